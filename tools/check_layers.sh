#!/usr/bin/env bash
# The layering rules the compiler cannot see: the writers only return 1 or
# 0 and note why in their stage record (none reaches the error routine or
# errno), and only the host layer's own files name a host (_WIN32), never a
# header of it that the programs include. PrintMaster's records stand
# below every program: printmaster/ includes nothing but its own headers,
# and no other program includes icopik's own code (extractor/).
set -euo pipefail
cd "$(dirname "$0")/.."

failed=0
report() {
  echo "$1:" >&2
  echo "$2" >&2
  failed=1
}

found=$(git grep -n -E '#include "converter/fatal_error\.h"' -- 'converter/writers/' || true)
[ -z "$found" ] || report "a writer includes the error routine" "$found"
# errno assigned: "errno =" or "errno=", not "errno ==".
found=$(git grep -n -E '\berrno[[:space:]]*=([^=]|$)' -- 'converter/writers/' || true)
[ -z "$found" ] || report "a writer assigns errno" "$found"
found=$(git grep -n -w '_WIN32' -- '*.cpp' '*.h' ':!host/*.cpp' || true)
[ -z "$found" ] || report "_WIN32 outside the host layer's sources" "$found"
found=$(git grep -n -E '#include "' -- 'printmaster/' | grep -v -E '#include "printmaster/' || true)
[ -z "$found" ] || report "printmaster/ includes a program's code" "$found"
found=$(git grep -n -E '#include "extractor/' -- '*.cpp' '*.h' ':!extractor/' ':!tests/' ':!fuzz/' || true)
[ -z "$found" ] || report "icopik's code included by another program" "$found"
[ "$failed" -eq 0 ] && echo "layers kept"
exit "$failed"
