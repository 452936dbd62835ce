#!/usr/bin/env bash
# Builds the browser page and times it in headless Chromium (see README.md).
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
"$top/scripts/install-deps.sh"
"$top/scripts/web.sh" --quiet
node "$top/bench/web/PageBench.mjs" "$top/build/web/kavo.html"
