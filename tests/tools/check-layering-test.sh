#!/usr/bin/env bash
# The layering check passes on the sources and fails on each kind of wrong include planted in a copy.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/tools/check-layering.sh"
bash "$check" "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plant()
{
  local file=$1 include=$2
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$root/app" "$root/ui" "$root/forms" "$root/ledger" "$root/store" "$root/runtime" "$work/tree/"
  mkdir -p "$(dirname "$work/tree/$file")"
  printf '#include %s\n' "$include" >>"$work/tree/$file"
  if bash "$check" "$work/tree" 2>/dev/null; then
    echo "not caught: $include in $file" >&2
    exit 1
  fi
}
plant ledger/Planted.cpp '"store/Database.h"'
plant ledger/Planted.cpp '"ui/Handlers.h"'
plant ledger/Planted.h '<QString>'
plant store/Planted.cpp '"runtime/Runtime.h"'
plant store/Planted.cpp '"forms/MainWindowIds.h"'
plant runtime/Planted.cpp '"ledger/NumberRules.h"'
plant ui/Planted.cpp '"app/ProgramEntry.h"'
plant ledger/Planted.cpp '"../ui/Handlers.h"'
plant store/Planted.cpp '"../ledger/../ui/Handlers.h"'
plant ui/Planted.cpp '"../runtime/GridView.h"'
plant store/Planted.cpp '<qstring.h>'
plant ledger/Planted.h '<qwidget.h>'
plant store/Planted.cpp '<QtCore/qstring.h>'
plant ui/Planted.cpp '"runtime/GridUnits.h"'
plant forms/Planted.h '"runtime/FormWindow.h"'
echo "layering check: passes on the sources, fails on every planted include"
