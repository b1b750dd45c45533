#!/usr/bin/env bash
# The programs build where GoogleTest is not installed: a configuration of
# its own that cannot find it (CMAKE_DISABLE_FIND_PACKAGE_GTest), its
# program targets alone (unoptimised, which compiles fastest), and each of
# the programs runs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
programs=(pubcvt icopik pmicons pubcvt-thumbnailer pubcvt-rescue)
said=$(cmake -S "$root" -B "$scratch" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
grep -q 'GoogleTest not found: the programs are built, the tests are not' <<<"$said" || {
  echo "the configuration did not say the tests are left out:" >&2
  echo "$said" >&2
  exit 1
}
cmake --build "$scratch" -j 4 --target "${programs[@]}" >/dev/null
for program in "${programs[@]}"; do
  "$scratch/$program" --version >/dev/null || { echo "$program --version failed" >&2; exit 1; }
done
echo "the programs build and run without GoogleTest"
