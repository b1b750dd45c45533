#!/usr/bin/env bash
# The file types as a desktop sees them: package/pubcvt.xml built into the
# mime database of a fresh XDG_DATA_HOME by update-mime-database, then
# xdg-mime (through File::MimeInfo) and GIO name the new types for an ART
# picture and a name list by their names, and for a shape library by its
# bytes whatever its name, while a GIS shapefile (*.shp too) is none of
# them. Every type the thumbnailer file and the page's manifest name is
# one the mime file defines, and the thumbnailer takes both pictures.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
for tool in update-mime-database xdg-mime mimetype gio; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing: apt-get install shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin" >&2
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
cp "$root/examples/PM/SAMPLE.SHP" "$home/files/shapes"
cp "$root/examples/PM/SAMPLE.SDR" "$home/files/X.SDR"
# A GIS shapefile's header: its file code 9994, big-endian.
printf '\000\000\047\012%096d' 0 >"$home/files/roads.shp"
expect() {
  local got
  got=$(xdg-mime query filetype "$home/files/$1")
  [ "$got" = "$2" ] || { echo "xdg-mime names $1 $got, not $2" >&2; exit 1; }
  got=$(gio info -a standard::content-type "$home/files/$1" | sed -n 's/^ *standard::content-type: //p')
  [ "$got" = "$2" ] || { echo "GIO names $1 $got, not $2" >&2; exit 1; }
}
expect X.ART image/x-first-publisher-art
expect X.SHP application/x-printmaster-shapes
expect shapes application/x-printmaster-shapes
expect X.SDR application/x-printmaster-names
expect roads.shp application/octet-stream

defined=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/package/pubcvt.xml" | sort)
thumbnailed=$(sed -n 's/^MimeType=//p' "$root/package/pubcvt.thumbnailer" | tr ';' '\n' | sed '/^$/d' | sort)
[ "$thumbnailed" = "$(printf '%s\n' application/x-printmaster-shapes image/x-first-publisher-art)" ] || {
  echo "the thumbnailer file's MimeType= is not the ART and shape types: $thumbnailed" >&2
  exit 1
}
manifest=$(grep -o '"[a-z]*/x-[a-z-]*"' "$root/web/manifest.webmanifest" | tr -d '"' | sort -u)
for type in $thumbnailed $manifest; do
  grep -qx "$type" <<<"$defined" || { echo "$type is no type package/pubcvt.xml defines" >&2; exit 1; }
done
echo "file types known"
