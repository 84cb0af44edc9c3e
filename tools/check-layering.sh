#!/usr/bin/env bash
# Fails when a source file includes a header of another folder that its folder may not reach,
# names a header by a path that climbs (".."), includes a runtime header outside the runtime's
# public ones from another folder, or when ledger/ or store/ include Qt or the runtime's window side.
# Usage: check-layering.sh [source root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

folders=(app ui forms store ledger runtime)
present=()
for f in "${folders[@]}"; do [ -d "$f" ] && present+=("$f"); done

grep -rHE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "${present[@]}" | awk '
  BEGIN {
    # The folders each folder may include from, besides its own; store/ reaches ledger/, never back.
    allowed["app"] = " ui ledger store forms runtime "
    allowed["ui"] = " ledger store forms runtime "
    allowed["forms"] = " runtime "
    allowed["store"] = " ledger runtime "
    allowed["ledger"] = " runtime "
    allowed["runtime"] = " "
    # The only runtime headers that stand without Qt.
    plain = " runtime/Gbk.h runtime/TextOps.h runtime/Value.h "
    # What the other folders may include of the runtime; the rest is its own inside.
    public = plain "runtime/Runtime.h runtime/MemoryObjects.h "
    failed = 0
  }
  {
    file = $0; sub(/:.*/, "", file)
    line = substr($0, length(file) + 2)
    if (!match(line, /[<"][^>"]+[>"]/)) next
    target = substr(line, RSTART + 1, RLENGTH - 2)
    folder = file; sub(/\/.*/, "", folder)
    dest = target; sub(/\/.*/, "", dest)
    # Every include is named from the source root, so a path that climbs would slip past the arrows.
    if (target ~ /(^|\/)\.\.(\/|$)/) {
      print "layering: " file " includes by a path that climbs: " target > "/dev/stderr"; failed = 1; next
    }
    if (folder == "ledger" || folder == "store") {
      # Qt names its headers QString and QtCore/QString, and also qstring.h.
      if (target ~ /^Q/ || target ~ /(^|\/)q[a-z0-9_]*\.h$/) {
        print "layering: " file " includes Qt: " target > "/dev/stderr"; failed = 1; next
      }
      if (dest == "runtime" && index(plain, " " target " ") == 0) {
        print "layering: " file " includes the runtime'"'"'s window side: " target > "/dev/stderr"; failed = 1; next
      }
    }
    if (dest == "runtime" && folder != "runtime" && index(public, " " target " ") == 0) {
      print "layering: " file " includes " target ", which is not one of the runtime'"'"'s public headers:" public > "/dev/stderr"; failed = 1; next
    }
    if (dest == target || !(dest in allowed) || dest == folder) next
    if (index(allowed[folder], " " dest " ") == 0) {
      print "layering: " file " includes " target ": " folder "/ may not reach " dest "/" > "/dev/stderr"; failed = 1
    }
  }
  END { exit failed }
'
