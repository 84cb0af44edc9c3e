#!/usr/bin/env bash
# Fails when a tracked C++ source differs from the layout in .clang-format, and names those files.
# The layout is Debian's clang-format 14's reading of it; other versions may break lines differently.
# Fix: git ls-files '*.cpp' '*.h' | xargs clang-format -i
# Usage: check-format.sh [source root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
format=${CLANG_FORMAT:-clang-format}

if ! command -v "$format" >/dev/null; then
  echo "check-format: $format not found (bash tools/install-deps.sh installs it)" >&2
  exit 2
fi
version=$("$format" --version)
case "$version" in
  *" version 14."*) ;;
  *) echo "check-format: expected clang-format 14, found: $version" >&2 ;;
esac

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if ((${#files[@]} == 0)); then
  echo "check-format: no tracked sources under $root" >&2
  exit 2
fi

# --dry-run names each place on stderr; keep only the file names.
report=$("$format" --dry-run --Werror "${files[@]}" 2>&1) && status=0 || status=$?
if ((status == 0)); then
  echo "check-format: ${#files[@]} files in the layout"
  exit 0
fi
differing=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error):' <<<"$report" | cut -d: -f1 | sort -u || true)
if [ -z "$differing" ]; then
  echo "$report" >&2
  exit "$status"
fi
echo "check-format: not in the layout of .clang-format:" >&2
sed 's/^/  /' <<<"$differing" >&2
echo "check-format: $(grep -c . <<<"$differing") files; fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
exit 1
