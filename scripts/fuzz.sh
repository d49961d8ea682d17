#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with the address and undefined-behaviour sanitizers) and
# runs each on its seed corpus and its regression cases for a bounded time.
#
#   scripts/fuzz.sh            # every target, 60 s each
#   scripts/fuzz.sh 600 rtf    # one target, ten minutes
#
# Targets: form_reader, rtf, picture, font_matches. Seeds live in fuzz/corpus/<target>, inputs that once made
# a target fail in fuzz/regressions/<target>; both are replayed before fuzzing starts. What the
# fuzzer learns goes to build-fuzz/corpus/<target>, outside the source tree. A crash leaves its
# input in build-fuzz/ and ends the script with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(form_reader rtf picture font_matches)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBOARDAID_FUZZ=ON -DBOARDAID_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  learned=build-fuzz/corpus/$target
  mkdir -p "$learned"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048
           -artifact_prefix="build-fuzz/crash-$target-" -print_final_stats=1)
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  echo "== Fuzzing $target for ${seconds}s"
  inputs=("$learned" "fuzz/corpus/$target")
  # A target whose fuzzing never failed has no regression folder (git keeps no empty ones).
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  "build-fuzz/fuzz/fuzz_$target" "${options[@]}" "${inputs[@]}" 2>&1 |
    grep -v '^#[0-9]*\s*\(NEW\|REDUCE\|pulse\)'
done
