#!/usr/bin/env bash
# The layering rules the compiler cannot see: the writers only return 1 or
# 0 and note why in their stage record (none reaches the error routine or
# errno), and only the host layer's own files name a host (_WIN32), never a
# header of it that the programs include. Each module includes only from
# the modules below it (PrintMaster's records from nothing at all), and no
# other program includes icopik's own code (extractor/).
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
# Each module's folder and the folders it may include from: the host layer
# and PrintMaster's records at the bottom, the converter on the host, the
# programs on those.
for rule in "host:host" "printmaster:printmaster" "converter:converter host" \
  "extractor:extractor host printmaster" "icons:icons converter host printmaster" \
  "pmicons:pmicons icons converter host printmaster" "thumbnailer:thumbnailer icons converter host printmaster" \
  "rescue:rescue converter host"; do
  folder=${rule%%:*}
  allowed=${rule#*:}
  found=$(git grep -n -E '#include "[^"]*/' -- "$folder/" | grep -v -E "#include \"(${allowed// /|})/" || true)
  [ -z "$found" ] || report "$folder/ includes from outside $allowed" "$found"
done
found=$(git grep -n -E '#include "extractor/' -- '*.cpp' '*.h' ':!extractor/' ':!tests/' ':!fuzz/' || true)
[ -z "$found" ] || report "icopik's code included by another program" "$found"
[ "$failed" -eq 0 ] && echo "layers kept"
exit "$failed"
