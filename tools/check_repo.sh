#!/usr/bin/env bash
# Checks that hold for the repository as a whole: every shell script is
# clean for the shell linter, both man pages render without groff warnings,
# and `make install` / `make uninstall` into a DESTDIR leave exactly what
# they should.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
cd "$root"

scripts=(.ci/run tools/*.sh bench/*.sh)
shellcheck "${scripts[@]}"

for page in man/pubcvt.1 man/icopik.1; do
  warnings=$(groff -ww -z -man "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings" >&2
    exit 1
  fi
done

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
make -s -o all install BUILD="$build" DESTDIR="$dest" PREFIX=/usr/local >/dev/null  # already built
for file in bin/pubcvt bin/icopik share/man/man1/pubcvt.1 share/man/man1/icopik.1; do
  [ -f "$dest/usr/local/$file" ] || { echo "make install did not install $file" >&2; exit 1; }
done
man -l "$dest/usr/local/share/man/man1/pubcvt.1" >/dev/null
make -s uninstall DESTDIR="$dest" PREFIX=/usr/local
left=$(find "$dest" -type f)
if [ -n "$left" ]; then
  echo "make uninstall left: $left" >&2
  exit 1
fi
echo "repository checks passed"
