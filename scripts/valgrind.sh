#!/usr/bin/env bash
# Runs every test program under valgrind's memcheck with leak checking. Fails on any memory
# error and on memory that is definitely or indirectly lost; what one-time caches of the system
# libraries keep for the life of the process is listed, reviewed, in scripts/valgrind.supp.
#
#   scripts/valgrind.sh                 # builds build-valgrind, runs every test program
#   scripts/valgrind.sh build x11_tests # an existing build folder, some programs
#
# It takes several minutes (the programs run some 20 to 50 times slower), so ./test.sh does not
# run it; run it after changes to ownership, the backends or the readers.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" valgrind
build=${1:-build-valgrind}
shift || true

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  mapfile -t programs < <(find "$build/tests" -maxdepth 1 -name '*_tests' -type f -executable \
                            -printf '%f\n' | sort)
fi

failed=()
for program in "${programs[@]}"; do
  echo "== $program under memcheck"
  log=$build/valgrind-$program.log
  start=$SECONDS
  if valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
       --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
       --suppressions=scripts/valgrind.supp --gen-suppressions=all --num-callers=40 \
       --log-file="$log" "$build/tests/$program" >"$build/valgrind-$program.out" 2>&1
  then
    echo "   clean, $((SECONDS - start)) s ($(grep -o 'ERROR SUMMARY.*' "$log" | head -1))"
  else
    echo "   FAILED, $((SECONDS - start)) s: see $log and $build/valgrind-$program.out"
    failed+=("$program")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "valgrind found problems in: ${failed[*]}"; exit 1; }
