#!/usr/bin/env bash
# tools/packages.sh on a machine it does not touch: dpkg-query, id and
# apt-get replaced by stubs. Nothing missing: silent, status 0. Missing and
# not root: the one apt-get line to run, status 1, nothing installed.
# Missing and root: the packages named, then apt-get's update and install
# with its own output, non-interactively.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
# dpkg-query says installed for every package but those in $MISSING.
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
for package; do :; done
case " $MISSING " in *" $package "*) exit 1 ;; esac
printf 'install ok installed'
STUB
cat >"$stubs/id" <<'STUB'
#!/bin/sh
echo "$USER_ID"
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $* (DEBIAN_FRONTEND=$DEBIAN_FRONTEND)" >>"$APT_LOG"
echo "apt says: $1"
STUB
chmod +x "$stubs"/*

fail() {
  echo "packages.sh: $1" >&2
  exit 1
}
run() {  # run VERB MISSING USER_ID: packages.sh's output and status in $said and $status
  status=0
  said=$(PATH="$stubs:$PATH" MISSING=$2 USER_ID=$3 APT_LOG="$stubs/apt.log" bash "$root/tools/packages.sh" "$1" 2>&1) || status=$?
}

run build "" 1000
if [ "$status" != 0 ] || [ -n "$said" ]; then fail "nothing missing: status $status, said: $said"; fi

run build "g++ zlib1g-dev" 1000
[ "$status" = 1 ] || fail "missing as a user: status $status"
grep -qx '  sudo apt-get install -y --no-install-recommends g++ zlib1g-dev' <<<"$said" || fail "missing as a user said: $said"
[ ! -e "$stubs/apt.log" ] || fail "apt-get ran for a user"

run check "libgtest-dev" 0
[ "$status" = 0 ] || fail "missing as root: status $status, said: $said"
grep -q 'installing them: libgtest-dev$' <<<"$said" || fail "missing as root said: $said"
grep -qx 'apt says: install' <<<"$said" || fail "apt-get's own output not shown: $said"
expected="apt-get update -o DPkg::Lock::Timeout=900 (DEBIAN_FRONTEND=noninteractive)
apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=900 libgtest-dev (DEBIAN_FRONTEND=noninteractive)"
[ "$(cat "$stubs/apt.log")" = "$expected" ] || fail "apt-get ran as: $(cat "$stubs/apt.log")"

# The build packages alone for make and make demo; the test list holds every verb's.
run build "cmake g++ make zlib1g-dev libgtest-dev emscripten" 1000
grep -qx '  sudo apt-get install -y --no-install-recommends cmake g++ make zlib1g-dev' <<<"$said" || fail "build asked for: $said"
for verb in check deb web windows test; do
  run "$verb" "cmake" 1000
  grep -q 'install -y --no-install-recommends cmake$' <<<"$said" || fail "$verb does not need cmake: $said"
done
run test "libgtest-dev emscripten wine dpkg-dev" 1000
grep -q 'dpkg-dev emscripten libgtest-dev wine$' <<<"$said" || fail "test does not hold every verb's: $said"
run nonsense "" 1000
[ "$status" = 2 ] || fail "an unknown verb: status $status"
echo "packages.sh asks, installs and stays silent as it should"
