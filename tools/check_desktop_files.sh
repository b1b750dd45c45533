#!/usr/bin/env bash
# The file types as a desktop sees them: package/pubcvt.xml built into the
# mime database of a fresh XDG_DATA_HOME by update-mime-database, then
# xdg-mime (through File::MimeInfo) names the new types for an ART picture
# and a shape library by their names, and for a shape library by its bytes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
for tool in update-mime-database xdg-mime mimetype; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing: apt-get install shared-mime-info xdg-utils libfile-mimeinfo-perl" >&2
    exit 1
  }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/mime/packages" "$home/files"
cp "$root/package/pubcvt.xml" "$home/mime/packages/"
export XDG_DATA_HOME=$home XDG_DATA_DIRS=/usr/share
update-mime-database "$home/mime"
cp "$root/examples/sample.art" "$home/files/X.ART"
cp "$root/examples/PM/SAMPLE.SHP" "$home/files/X.SHP"
cp "$root/examples/PM/SAMPLE.SHP" "$home/files/shapes.bin"
expect() {
  local got
  got=$(xdg-mime query filetype "$home/files/$1")
  if [ "$got" != "$2" ]; then
    echo "xdg-mime names $1 $got, not $2" >&2
    exit 1
  fi
}
expect X.ART image/x-first-publisher-art
expect X.SHP application/x-printmaster-shapes
# No name to go by: the shape head's magic.
got=$(mimetype --brief --magic-only "$home/files/shapes.bin")
[ "$got" = application/x-printmaster-shapes ] || { echo "magic names shapes.bin $got" >&2; exit 1; }
echo "file types known"
