#!/usr/bin/env bash
# Installs, non-interactively, the Debian packages the tests need, and only
# those that are missing: the independent decoders the outputs are judged by,
# emscripten for the web page and chromium for its browser tests, mingw-w64
# and wine for the Windows programs, and what builds and judges the Debian
# package and the desktop's file types; zip, jlha-utils, dosfstools and
# mtools make the archives and disk images the browser tests drop; 7zip
# opens them for pubcvt-rescue, unzip unpacks them again for its tests.
set -euo pipefail

packages=(cmake g++ make zlib1g-dev libgtest-dev clang clang-format libclang-rt-14-dev shellcheck groff-base man-db netpbm libtiff-tools
  giflib-tools imagemagick python3-pil pngcheck libwpg-tools librsvg2-bin libxml2-utils emscripten node-acorn chromium firefox-esr
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 googletest dpkg-dev binutils lintian shared-mime-info
  xdg-utils libfile-mimeinfo-perl libglib2.0-bin time zip jlha-utils dosfstools mtools 7zip unzip util-linux potrace)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
