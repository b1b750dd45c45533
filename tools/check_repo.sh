#!/usr/bin/env bash
# Checks that hold for the repository as a whole: every shell script is
# clean for the shell linter, every man page renders without groff warnings
# (those in the Windows zip in their Windows form too, which names nothing
# of Linux's),
# and `make install` / `make uninstall` into a DESTDIR leave exactly what
# they should: the files of tools/install_files.sh with their modes (and
# the package's programs stripped), then nothing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
cd "$root"

scripts=(.ci/run tools/*.sh bench/*.sh)
shellcheck "${scripts[@]}"

for page in man/*.1; do
  hosts=0
  case $page in man/pubcvt.1 | man/icopik.1 | man/pmicons.1) hosts="0 1" ;; esac
  for host in $hosts; do  # Linux's form, and Windows' for the zip (-rW1, plain ASCII)
    warnings=$(groff -ww -z -man -Tascii -rW"$host" "$page" 2>&1)
    if [ -n "$warnings" ]; then
      echo "$page (W=$host): $warnings" >&2
      exit 1
    fi
  done
  [ "$hosts" = "0" ] && continue
  linux_only=$(groff -man -rW1 -Tascii "$page" 2>/dev/null | grep -n -E 'FIFO|SIGPIPE|xargs|find /|/home/|dumb' || true)
  if [ -n "$linux_only" ]; then
    echo "$page describes Linux in its Windows form: $linux_only" >&2
    exit 1
  fi
done

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
make -s -o all install BUILD="$build" DESTDIR="$dest" PREFIX=/usr/local >/dev/null  # already built
expected=$(bash tools/install_files.sh "$build" "" /usr/local --list | sort)
installed=$(cd "$dest/usr/local" && find . -type f | sed 's|^\./||' | sort)
if [ "$expected" != "$installed" ]; then
  echo "make install installed: $installed" >&2
  exit 1
fi
# The programs may be run by everyone, the rest read; nothing more.
modes=$(cd "$dest/usr/local" && find . -type f -printf '%m %P\n' | sort -k2)
wanted=$(bash tools/install_files.sh "$build" "" /usr/local --list | sort |
  sed 's|^bin/.*|755 &|; t; s|^|644 |')
[ "$modes" = "$wanted" ] || { echo "installed modes: $modes" >&2; exit 1; }
# The package's programs are stripped as they are installed.
strip_dest=$(mktemp -d)
STRIP_PROGRAMS=1 bash tools/install_files.sh "$build" "$strip_dest" /usr
for program in "$strip_dest"/usr/bin/*; do
  if readelf -SW "$program" | grep -qE '\.symtab|\.comment'; then
    echo "$program: not stripped for the package" >&2
    exit 1
  fi
done
rm -rf "$strip_dest"
version=$(cat VERSION)
for page in "$dest"/usr/local/share/man/man1/*.1.gz; do
  man -l "$page" 2>/dev/null | grep -q "pubcvt $version" || { echo "$page: no version $version" >&2; exit 1; }
done
make -s uninstall DESTDIR="$dest" PREFIX=/usr/local
left=$(find "$dest" -type f)
if [ -n "$left" ]; then
  echo "make uninstall left: $left" >&2
  exit 1
fi
echo "repository checks passed"
