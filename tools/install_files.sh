#!/usr/bin/env bash
# Installs the five programs from BUILD and their files into DESTDIR under
# PREFIX: what `make install` and the Debian package both hold, from this
# one list. The man pages get the version of the file VERSION and are
# gzipped. With --list it only prints the files, relative to PREFIX. With
# STRIP_PROGRAMS=1 the programs are stripped as dh_strip strips them (the
# package's): no symbols, no .comment or .note sections.
#   install_files.sh BUILD DESTDIR PREFIX [--list]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
dest=$2$3
programs=(pubcvt icopik pmicons pubcvt-thumbnailer pubcvt-rescue)
files=()
for program in "${programs[@]}"; do files+=("bin/$program" "share/man/man1/$program.1.gz"); done
files+=(share/mime/packages/pubcvt.xml share/thumbnailers/pubcvt.thumbnailer
  share/doc/pubcvt/copyright share/doc/pubcvt/changelog.gz)
if [ "${4:-}" = --list ]; then
  printf '%s\n' "${files[@]}"
  exit 0
fi

version=$(cat "$root/VERSION")
install -d "$dest/bin" "$dest/share/man/man1" "$dest/share/mime/packages" "$dest/share/thumbnailers" \
  "$dest/share/doc/pubcvt"
for program in "${programs[@]}"; do
  install -m 755 "$build/$program" "$dest/bin/"
  if [ "${STRIP_PROGRAMS:-}" = 1 ]; then
    strip --remove-section=.comment --remove-section=.note --strip-unneeded "$dest/bin/$program"
  fi
  sed "s/@VERSION@/$version/" "$root/man/$program.1" | gzip -9n >"$dest/share/man/man1/$program.1.gz"
  chmod 644 "$dest/share/man/man1/$program.1.gz"
done
install -m 644 "$root/package/pubcvt.xml" "$dest/share/mime/packages/"
install -m 644 "$root/package/pubcvt.thumbnailer" "$dest/share/thumbnailers/"
install -m 644 "$root/package/copyright" "$dest/share/doc/pubcvt/"
bash "$root/tools/make_changelog.sh" | gzip -9n >"$dest/share/doc/pubcvt/changelog.gz"
chmod 644 "$dest/share/doc/pubcvt/changelog.gz"
