#!/usr/bin/env bash
# Every option that the built kavo's --help lists, in each of its languages, stands in each of
# kavo's manual pages (English, Spanish, Catalan), so the pages cannot fall behind the program.
# Usage: man_options_test.sh <kavo binary> <folder of the manual page sources>
set -euo pipefail
kavo=$1
man=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

options_of() { { grep -o -- '--[a-z][a-z0-9-]*' || true; } | sort -u; }

status=0
for lang in es ca en; do
  "$kavo" --help --lang "$lang" >"$work/help.$lang" || { echo "kavo --help --lang $lang failed"; exit 1; }
  options_of <"$work/help.$lang" >"$work/options.$lang"
done
cat "$work"/options.* | sort -u >"$work/options"
(($(wc -l <"$work/options") > 10)) || { echo "kavo --help lists too few options:"; cat "$work/help.es"; exit 1; }
# The help itself lists the same options in every language.
for lang in es ca en; do
  missing=$(comm -23 "$work/options" "$work/options.$lang")
  [[ -z "$missing" ]] || { echo "kavo --help --lang $lang lacks:" $missing; status=1; }
done

for page in "$man/kavo.1" "$man/es/kavo.1" "$man/ca/kavo.1"; do
  # The page as written: roff's \- is a plain hyphen-minus in an option name.
  sed 's/\\-/-/g' "$page" | options_of >"$work/page"
  missing=$(comm -23 "$work/options" "$work/page")
  [[ -z "$missing" ]] || { echo "${page#"$man/"} lacks" $missing; status=1; }
  # An option the program no longer knows is as wrong as one it never mentions.
  extra=$(comm -13 "$work/options" "$work/page")
  [[ -z "$extra" ]] || { echo "${page#"$man/"} names options kavo --help does not list:" $extra; status=1; }
done
exit $status
