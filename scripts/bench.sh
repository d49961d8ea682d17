#!/usr/bin/env bash
# Runs the benchmarks and prints their tables. Not part of ./test.sh: figures depend on the
# machine and on what else runs on it, and no test may depend on speed.
#
#   scripts/bench.sh          # micro benchmarks, then whole-process start-up
#   scripts/bench.sh micro    # only the micro benchmarks
#   scripts/bench.sh startup  # only start-up
#
# Micro benchmarks (Google Benchmark, bench/*Bench.cpp): ring rendering of the three
# appearances on a 337x25 and a 17x213 highlight in pixels per second, and a jumper paint.
# Start-up (bench/StartupBench.cpp) runs each program below on a private Xvfb with openbox:
# time from exec to the first complete frame (every shown window mapped and painted and the
# loop out of work, marked by controls/FrameMark.h in this build only), peak resident memory,
# and processor time while idle for 10 s, both taken 1 s after that frame (the help window
# comes 100 ms after it), against bench/ReferenceViewer.cpp, which shows the same photograph
# with Xlib and libjpeg-turbo alone.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" libbenchmark-dev
what=${1:-all}
build=build-bench

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBOARDAID_BENCH=ON -DBOARDAID_TESTS=OFF \
  >/dev/null
cmake --build "$build" -j"$(nproc)"

if [ "$what" != startup ]; then
  echo "== Micro benchmarks"
  "$build/bench/micro_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
fi
[ "$what" = micro ] && exit 0

# One program a line: NAME=COMMAND. The first is the yardstick.
# The second row is the yardstick put at the size of a maximised window on this screen with
# openbox (1280x1024 less its 19-pixel title bar): what painting that much costs by itself.
programs=(
  "reference=$build/bench/reference_viewer assets/photos/full-board.jpg"
  "reference-window-sized=$build/bench/reference_viewer assets/photos/full-board.jpg 1280x1005"
  "UiDemo=$build/bin/UiDemo"
  "BoardAidFull=$build/bin/BoardAidFull.exe"
  "BoardAidSlim=$build/bin/BoardAidSlim.exe"
)

echo "== Start-up under Xvfb and openbox"
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill $openbox $xvfb 2>/dev/null || true; rm -f "$displayfile"' EXIT
openbox=
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$displayfile")
openbox >/dev/null 2>&1 &
openbox=$!
sleep 1
"$build/bench/startup_bench" --runs 5 --idle 10 "${programs[@]}"
