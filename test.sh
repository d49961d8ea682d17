#!/usr/bin/env bash
# Builds everything and runs every test: once in an optimised build with GCC, once under the
# address and undefined-behaviour sanitizers with clang, so that both compilers stay free of
# warnings (they are errors here). Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DBOARDAID_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== Tests, optimised build"
run_suite build-test -DCMAKE_BUILD_TYPE=Release
echo "== The Debian package: lintian, installed with apt, started from its menu entries"
scripts/test-deb.sh build-test
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan-clang -DCMAKE_BUILD_TYPE=Debug -DBOARDAID_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++
echo "== Fuzzing the readers of outside data, 60 s a target"
scripts/fuzz.sh 60
