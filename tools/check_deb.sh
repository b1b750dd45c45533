#!/usr/bin/env bash
# Checks the package tools/build_deb.sh made: it holds every file of
# tools/install_files.sh and nothing else, lintian passes it with no error
# or warning, its programs are dynamically linked with Debian's hardening,
# and, unpacked into a temporary folder, its pubcvt converts the sample as
# this tree's pubcvt does, its pmicons writes the sample's icons, its
# pubcvt-rescue a zip of both the same pictures and icons, and its
# thumbnailer draws the sample.
#   check_deb.sh BUILD DEB_BUILD
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
package="$root/$build/pubcvt_$(cat "$root/VERSION")_$(dpkg --print-architecture).deb"
[ -f "$package" ] || { echo "no package at $package (make deb)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=$(bash "$root/tools/install_files.sh" "" "" /usr --list | sed 's|^|./usr/|' | sort)
listed=$(dpkg-deb --contents "$package" | awk '$1 !~ /^d/ {print $6}' | sort)
if [ "$expected" != "$listed" ]; then
  diff <(echo "$expected") <(echo "$listed") >&2 || true
  echo "the package's files are not those of tools/install_files.sh" >&2
  exit 1
fi

lintian --fail-on error,warning "$package"

dpkg -x "$package" "$work/root"
bin=$work/root/usr/bin
for program in pubcvt icopik pmicons pubcvt-thumbnailer pubcvt-rescue; do
  readelf -d "$bin/$program" | grep -q 'NEEDED.*libc\.so' || { echo "$program: not linked to the shared C library" >&2; exit 1; }
  readelf -d "$bin/$program" | grep -q 'FLAGS.*BIND_NOW' || { echo "$program: not linked with -z now" >&2; exit 1; }
  readelf -lW "$bin/$program" | grep -q GNU_RELRO || { echo "$program: no RELRO" >&2; exit 1; }
  readelf -h "$bin/$program" | grep -q 'DYN (Position-Independent' || { echo "$program: not PIE" >&2; exit 1; }
done
readelf -d "$bin/pubcvt" | grep -q 'NEEDED.*libz\.so' || { echo "pubcvt: not linked to Debian's zlib" >&2; exit 1; }

mkdir "$work/deb" "$work/tree"
cp "$root/examples/sample.art" "$work/deb/"
cp "$root/examples/sample.art" "$work/tree/"
(cd "$work/deb" && "$bin/pubcvt" sample.art /fn >/dev/null && "$bin/pubcvt" sample.art /fp >/dev/null)
(cd "$work/tree" && "$root/$build/pubcvt" sample.art /fn >/dev/null && "$root/$build/pubcvt" sample.art /fp >/dev/null)
cmp "$work/deb/sample.pcx" "$work/tree/sample.pcx"
pngcheck -q "$work/deb/sample.png"
/usr/bin/python3 -c 'import sys; from PIL import Image, ImageChops
a, b = (Image.open(p).convert("1") for p in sys.argv[1:])
sys.exit(ImageChops.difference(a, b).getbbox() is not None)' "$work/deb/sample.png" "$work/tree/sample.png"
cp "$root/examples/PM/SAMPLE.SDR" "$root/examples/PM/SAMPLE.SHP" "$work/deb/"
[ "$(cd "$work/deb" && "$bin/pmicons" SAMPLE | wc -l)" = 6 ] || { echo "the package's pmicons did not write 6 icons" >&2; exit 1; }
(cd "$work/deb" && zip -q disk.zip sample.art SAMPLE.SDR SAMPLE.SHP && "$bin/pubcvt-rescue" /fn disk.zip rescued >/dev/null)
cmp "$work/deb/sample.png" "$work/deb/rescued/disk (PNG)/sample.png"
[ "$(find "$work/deb/rescued/disk (PNG)/SAMPLE" -name '*.png' | wc -l)" = 6 ] ||
  { echo "the package's pubcvt-rescue did not write the 6 icons" >&2; exit 1; }
"$bin/pubcvt-thumbnailer" -s 128 "$work/deb/sample.art" "$work/deb/thumbnail.png"
pngcheck -q "$work/deb/thumbnail.png"
echo "$package: its files, lintian and its programs pass"
