#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a temporary root, checks
# its file list and metadata, and converts a BMP with the installed picvert.
# Usage: package_test.sh <build dir> <source dir>
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/kavo_*.deb)
dpkg-deb -x "$deb" "$work/root"

expected=(
  usr/bin/kavo usr/bin/picvert usr/bin/folopen
  usr/share/applications/org.kavo.Kavo.desktop
  usr/share/metainfo/org.kavo.Kavo.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/org.kavo.Kavo.svg
  usr/share/doc/kavo/changelog.gz usr/share/doc/kavo/copyright
  usr/share/lintian/overrides/kavo
)
for page in kavo picvert folopen; do
  for dir in man1 ca/man1 es/man1; do
    expected+=("usr/share/man/$dir/$page.1.gz")
  done
done
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/org.kavo.Kavo.png")
done
status=0
for f in "${expected[@]}"; do
  [[ -s "$work/root/$f" ]] || { echo "missing from the package: $f"; status=1; }
done
for f in kavo picvert folopen; do
  [[ -x "$work/root/usr/bin/$f" ]] || { echo "not executable: usr/bin/$f"; status=1; }
done
# Nothing of the build (test programs, tools) slips into the package.
extra=$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[[ -z "$extra" ]] || { echo "unexpected files in the package:"; echo "$extra"; status=1; }

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libjpeg62-turbo xdg-utils fonts-liberation; do
  [[ "$depends" == *"$dep"* ]] || { echo "Depends lacks $dep: $depends"; status=1; }
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/org.kavo.Kavo.desktop" || status=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.kavo.Kavo.metainfo.xml" || status=1
fi
# The desktop entry and the metadata name and sum up the program in every interface language.
entry="$work/root/usr/share/applications/org.kavo.Kavo.desktop"
for key in 'Name[ca]' 'Comment[ca]' 'Name[es]' 'Comment[es]' Name Comment; do
  awk -F= -v key="$key" '$1 == key && $2 != "" { found = 1 } END { exit !found }' "$entry" ||
    { echo "the desktop entry has no $key"; status=1; }
done
metainfo="$work/root/usr/share/metainfo/org.kavo.Kavo.metainfo.xml"
for lang in ca es; do
  for tag in name summary; do
    grep -q "<$tag xml:lang=\"$lang\">" "$metainfo" || { echo "the metadata has no $tag in $lang"; status=1; }
  done
done
# Gzipped files carry no name and no time stamp (gzip -n), so two builds give the same bytes;
# the manual pages format without a warning.
while read -r gz; do
  header=$(head -c 8 "$gz" | od -An -tx1 | tr -d ' \n')
  flags=$((16#${header:6:2}))
  ((flags & 8)) && { echo "${gz#"$work/root/"} keeps its file name"; status=1; }
  [[ "${header:8:8}" == 00000000 ]] || { echo "${gz#"$work/root/"} keeps a time stamp"; status=1; }
done < <(find "$work/root" -name '*.gz')
if command -v groff >/dev/null; then
  while read -r page; do
    warnings=$(zcat "$page" | groff -k -man -ww -z -Tutf8 2>&1)
    [[ -z "$warnings" ]] || { echo "${page#"$work/root/"}: $warnings"; status=1; }
  done < <(find "$work/root/usr/share/man" -name '*.1.gz')
fi
# The copyright file is in Debian's machine-readable format.
head -n 1 "$work/root/usr/share/doc/kavo/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "the copyright file is not machine-readable"; status=1; }
# Stripped as Debian strips: no symbols, no .comment or .note section.
for f in kavo picvert folopen; do
  sections=$(readelf -S --wide "$work/root/usr/bin/$f")
  for section in .symtab .comment .note; do
    grep -q "\] $section " <<<"$sections" && { echo "usr/bin/$f keeps $section"; status=1; }
  done
done

# Debian's own checker. A release tree is built with the hardening flags and must give no tag
# at all; any other tree (the dev one) must give no error or warning.
if command -v lintian >/dev/null; then
  fail_on=error,warning
  grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" &&
    fail_on=error,warning,info,pedantic,experimental
  lintian_status=0
  findings=$(lintian -I -E --pedantic --fail-on "$fail_on" "$deb" 2>&1) || lintian_status=$?
  grep -v '^running with root privileges' <<<"$findings" || true
  ((lintian_status == 0)) || { echo "lintian fails on $fail_on (above)"; status=1; }
else
  echo "lintian is not installed: the package's check against Debian's rules is skipped"
fi

# A 2x2 24-bit BMP: blue, green / red, white (rows bottom-up, padded to 4 bytes).
bmp="$work/fig.bmp"
{
  printf 'BM'; printf '\x46\x00\x00\x00'; printf '\x00\x00\x00\x00'; printf '\x36\x00\x00\x00'
  printf '\x28\x00\x00\x00'; printf '\x02\x00\x00\x00'; printf '\x02\x00\x00\x00'
  printf '\x01\x00'; printf '\x18\x00'; printf '\x00\x00\x00\x00'; printf '\x10\x00\x00\x00'
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  printf '\x00\x00\xff\xff\xff\xff\x00\x00'
  printf '\xff\x00\x00\x00\xff\x00\x00\x00'
} >"$bmp"
(cd "$work" && "$work/root/usr/bin/picvert" fig) || { echo "installed picvert failed"; status=1; }
if [[ -f "$work/fig.jpg" ]]; then
  magic=$(head -c 3 "$work/fig.jpg" | od -An -tx1 | tr -d ' \n')
  [[ "$magic" == "ffd8ff" ]] || { echo "fig.jpg is not a JPEG ($magic)"; status=1; }
else
  echo "installed picvert wrote no fig.jpg"; status=1
fi
exit $status
