#!/usr/bin/env bash
# Writes the Debian changelog of this version: its entry made from VERSION,
# package/changes (one change a line) and the maintainer of
# package/control, dated by the last commit (SOURCE_DATE_EPOCH if set), so
# that two builds of one tree give the same bytes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
version=$(cat "$root/VERSION")
maintainer=$(sed -n 's/^Maintainer: //p' "$root/package/control")
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}
printf 'pubcvt (%s) unstable; urgency=medium\n\n' "$version"
while IFS= read -r change; do
  printf '  * %s\n' "$change"
done <"$root/package/changes"
printf '\n -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -R -d "@$epoch")"
