#!/usr/bin/env bash
# Checks that hold for the repository as a whole: every shell script is
# clean for the shell linter, both man pages render without groff warnings
# (in their Windows form too, which names nothing of Linux's),
# and `make install` / `make uninstall` into a DESTDIR leave exactly what
# they should.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
cd "$root"

scripts=(.ci/run tools/*.sh bench/*.sh)
shellcheck "${scripts[@]}"

for page in man/pubcvt.1 man/icopik.1; do
  for host in 0 1; do  # Linux's form, and Windows' for the zip (-rW1)
    warnings=$(groff -ww -z -man -rW"$host" "$page" 2>&1)
    if [ -n "$warnings" ]; then
      echo "$page (W=$host): $warnings" >&2
      exit 1
    fi
  done
  linux_only=$(groff -man -rW1 -Tascii "$page" 2>/dev/null | grep -n -E 'FIFO|SIGPIPE|xargs|find /|/home/|dumb' || true)
  if [ -n "$linux_only" ]; then
    echo "$page describes Linux in its Windows form: $linux_only" >&2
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
