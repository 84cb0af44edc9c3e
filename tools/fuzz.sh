#!/usr/bin/env bash
# Builds the fund file fuzzer with clang (address and undefined-behaviour sanitizers) in build-fuzz
# and runs it for $1 seconds (60 when omitted) from the seed corpus; fails on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUNDLEDGER_FUZZ_BUILD_DIR:-$root/build-fuzz}
bash "$root/tools/install-deps.sh"
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DFUNDLEDGER_FUZZ=ON -DFUNDLEDGER_BENCH=OFF
cmake --build "$build" --target fund_file_fuzzer
# New inputs go to a corpus inside the build folder; the repo's seeds stay as they are.
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/fuzz/fund_file_fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix="$build/" \
  "$corpus" "$root/tests/data/fuzz-corpus"
