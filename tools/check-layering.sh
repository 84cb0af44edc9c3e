#!/usr/bin/env bash
# Fails when a source file includes a header of another folder that its folder may not reach,
# or when ledger/ or store/ include Qt or the runtime's window side.
# Usage: check-layering.sh [source root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The folders each folder may include from, besides its own; store/ reaches ledger/, never back.
declare -A allowed=(
  [app]="ui ledger store forms runtime"
  [ui]="ledger store forms runtime"
  [forms]="runtime"
  [store]="ledger runtime"
  [ledger]="runtime"
  [runtime]=""
)
# The only runtime headers that stand without Qt.
plainRuntime="runtime/Gbk.h runtime/TextOps.h runtime/Value.h"

failed=0
complain() { echo "layering: $1" >&2; failed=1; }

for folder in "${!allowed[@]}"; do
  [ -d "$root/$folder" ] || continue
  while IFS= read -r -d '' file; do
    rel=${file#"$root/"}
    while IFS= read -r line; do
      target=$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1/p' <<<"$line")
      [ -n "$target" ] || continue
      case "$folder" in
        ledger | store)
          if [[ "$target" =~ ^Q[A-Za-z]*(/|$) || "$target" =~ ^Qt ]]; then
            complain "$rel includes Qt: $target"
            continue
          fi
          if [[ "$target" == runtime/* && " $plainRuntime " != *" $target "* ]]; then
            complain "$rel includes the runtime's window side: $target"
            continue
          fi
          ;;
      esac
      dest=${target%%/*}
      [ "$dest" != "$target" ] || continue
      [ -n "${allowed[$dest]+set}" ] || continue
      [ "$dest" = "$folder" ] && continue
      if [[ " ${allowed[$folder]} " != *" $dest "* ]]; then
        complain "$rel includes $target: $folder/ may not reach $dest/"
      fi
    done <"$file"
  done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

exit "$failed"
