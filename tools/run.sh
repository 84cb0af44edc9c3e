#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUNDLEDGER_BENCH=OFF
cmake --build "$root/build" --target fundledger
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run it under a virtual one, for instance: xvfb-run -s '-screen 0 1280x800x24' $root/build/app/fundledger" >&2
  exit 1
fi
exec "$root/build/app/fundledger"
