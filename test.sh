#!/usr/bin/env bash
# Builds everything and runs every test: once in an optimised build, once under the address
# and undefined-behaviour sanitizers. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== Tests, optimised build"
run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== The Debian package: built, installed with apt, started from its menu entries"
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  scripts/test-deb.sh build-test
else
  echo "skipped: installing a package needs root or sudo without a password"
fi
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DBOARDAID_SANITIZE=ON
echo "== Fuzzing the readers of outside data, 60 s a target"
scripts/fuzz.sh 60
