#!/usr/bin/env bash
# Builds build/pubcvt_VERSION_ARCH.deb: the programs compiled as Debian
# builds its own (dpkg-buildflags with every hardening flag, the C library,
# libstdc++ and zlib shared, stripped), the files of tools/install_files.sh
# under /usr, and a control file whose Depends comes from dpkg-shlibdeps.
# Prints the package's name.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-deb}
out=${2:-build}
cd "$root"
for tool in dpkg-buildflags dpkg-shlibdeps dpkg-gencontrol dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install dpkg-dev" >&2; exit 1; }
done

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
# Build type None: the flags are dpkg-buildflags' alone, as debhelper does it.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DSTATIC_PROGRAMS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target pubcvt icopik pmicons pubcvt-thumbnailer pubcvt-rescue

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/debian/pubcvt  # where dpkg-shlibdeps looks for the package's files
STRIP_PROGRAMS=1 bash tools/install_files.sh "$build" "$stage" /usr

# dpkg-shlibdeps and dpkg-gencontrol read debian/control and debian/changelog.
mkdir -p "$work/debian" "$stage/DEBIAN"
cp package/control "$work/debian/control"
bash tools/make_changelog.sh >"$work/debian/changelog"
(cd "$work" && dpkg-shlibdeps -Tdebian/substvars debian/pubcvt/usr/bin/* &&
  dpkg-gencontrol -ppubcvt -Tdebian/substvars -Pdebian/pubcvt)
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

version=$(cat VERSION)
arch=$(dpkg --print-architecture)
mkdir -p "$out"
package="$out/pubcvt_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$package" >/dev/null
echo "$package"
