#!/usr/bin/env bash
# The Debian packages each make verb needs, and the one way they are
# installed: `packages.sh VERB` looks for the verb's packages and, for
# those missing, as root, says what it installs and runs apt-get with its
# own progress shown; as anyone else it prints the apt-get line to run and
# stops (status 1).
#   build    make, make demo: compilers, CMake and zlib, no more
#   check    make check: GoogleTest, what the native tests judge by and what
#            makes and opens the disks pubcvt-rescue's tests give it, and
#            Node.js for the page's unit tests
#   deb      make deb: what builds the package and what its checks run (7-Zip
#            for the package's pubcvt-rescue)
#   web      make web: emscripten (and npm where no Node.js brings it)
#   windows  make windows, dist-windows: mingw-w64, its zlib, wine, GoogleTest's
#            sources, and what writes the zip's manuals
#   test     make test and CI: every verb's, and the browsers, the fuzzers'
#            compiler, the formatter and what makes the archives the page's
#            tests drop
set -euo pipefail

build_packages=(cmake g++ make zlib1g-dev)
check_packages=("${build_packages[@]}" libgtest-dev netpbm libtiff-tools giflib-tools imagemagick python3-pil pngcheck libwpg-tools
  librsvg2-bin libxml2-utils shellcheck groff-base man-db shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin time
  7zip unzip zip dosfstools mtools jlha-utils util-linux potrace nodejs)
deb_packages=("${build_packages[@]}" dpkg-dev binutils lintian pngcheck python3-pil zip 7zip)
web_packages=("${build_packages[@]}" emscripten node-acorn)
command -v npm >/dev/null || web_packages+=(npm)
windows_packages=("${build_packages[@]}" g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 googletest groff-base python3)
# shellcheck disable=SC2034 # read by its name, as the other lists
test_packages=("${check_packages[@]}" "${deb_packages[@]}" "${web_packages[@]}" "${windows_packages[@]}" clang clang-format libclang-rt-14-dev chromium firefox-esr zip
  jlha-utils dosfstools mtools)

verb=${1:?usage: packages.sh build|check|deb|web|windows|test}
case $verb in
  build | check | deb | web | windows | test) ;;
  *) echo "packages.sh: no verb $verb" >&2; exit 2 ;;
esac
# Not a Debian system: the packages are the user's to find.
command -v dpkg-query >/dev/null || exit 0
declare -n listed="${verb}_packages"
mapfile -t wanted < <(printf '%s\n' "${listed[@]}" | sort -u)

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "make $verb needs these Debian packages, which are missing: ${missing[*]}" >&2
  echo "Install them as root, then run make again:" >&2
  echo "  sudo $install_line" >&2
  exit 1
fi
echo "make $verb needs these Debian packages, which are missing; installing them: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -o DPkg::Lock::Timeout=900
apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=900 "${missing[@]}"
