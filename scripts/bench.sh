#!/usr/bin/env bash
# Runs the benchmarks and prints their tables. Not part of ./test.sh: figures depend on the
# machine and on what else runs on it, and no test may depend on speed.
#
#   scripts/bench.sh              # micro benchmarks, start-up, then interaction
#   scripts/bench.sh micro        # only the micro benchmarks
#   scripts/bench.sh startup      # only start-up
#   scripts/bench.sh interaction  # only interaction
#   scripts/bench.sh highdensity  # only start-up on a 3840x2160 screen, at scale 1 and 2
#   scripts/bench.sh wayland      # only start-up on a headless sway, natively on Wayland
#
# Micro benchmarks (Google Benchmark, bench/*Bench.cpp): ring rendering of the three
# appearances on a 337x25 and a 17x213 highlight in pixels per second, and a jumper paint.
# Start-up (bench/StartupBench.cpp) runs the programs below on a private Xvfb with openbox,
# interleaved round by round: time from exec to the first complete frame (every shown window
# mapped and painted and the loop out of work, marked by controls/FrameMark.h in this build
# only), peak resident memory, and processor time while idle for 10 s, both taken 1 s after
# that frame (the help window comes 100 ms after it). The yardstick is
# bench/ReferenceViewer.cpp: the same photograph, maximised through the window manager under a
# menu-bar strip, with Xlib and libjpeg-turbo alone; each program's ratio is taken within each
# round, and the table gives their median and range. The programs run with a cache folder of
# the bench's own, where they keep fontconfig's answers between starts.
# Interaction (bench/InteractionBench.cpp) drives BoardAidFull with XTest and watches its pixels
# land with XDamage: first hover after start-up, later hovers, and a click on the menu bar, and
# the main window's puts after start-up step by step (the largest, and those of the whole window).
# The machine's load is printed with each table: the figures mean little on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" libbenchmark-dev libxdamage-dev
what=${1:-all}
build=build-bench

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBOARDAID_BENCH=ON -DBOARDAID_TESTS=OFF \
  >/dev/null
cmake --build "$build" -j"$(nproc)"

if [ "$what" = all ] || [ "$what" = micro ]; then
  echo "== Micro benchmarks"
  "$build/bench/micro_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
fi
[ "$what" = micro ] && exit 0

# The programs keep fontconfig's answers in a cache folder of the bench's own: the first round
# starts without them, later rounds take them as a user's later starts do. A folder that cannot
# be made keeps nothing, so the "-no-kept-fonts" line starts as the first start of all (its
# figure includes starting env, as the high-density lines' do).
cache=$(mktemp -d)
export XDG_CACHE_HOME=$cache
nowhere=/proc/boardaid-bench-no-cache

# One program a line: NAME=COMMAND. The first is the yardstick.
programs=(
  "reference=$build/bench/reference_viewer assets/photos/full-board.jpg"
  "BoardAidFull=$build/bin/BoardAidFull.exe"
  "BoardAidFull-no-kept-fonts=env XDG_CACHE_HOME=$nowhere $build/bin/BoardAidFull.exe"
  "BoardAidSlim=$build/bin/BoardAidSlim.exe"
  "BoardAidPick=$build/bin/BoardAidPick.exe"
  "UiDemo=$build/bin/UiDemo"
)

# On Wayland the yardstick is bench/WaylandReferenceViewer.cpp, the same photograph maximised
# under a menu strip with libwayland-client alone, interleaved with the programs on one private
# sway (headless, as an unprivileged user when run as root: sway refuses root).
if [ "$what" = wayland ]; then
  folder=$(mktemp -d)
  chmod 755 "$folder"
  mkdir -m 700 "$folder/run"
  as_compositor=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$folder/run"
    as_compositor=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  printf 'output HEADLESS-1 resolution 1280x1024\nxwayland disable\n' >"$folder/config"
  chmod 644 "$folder/config"
  "${as_compositor[@]}" env -i PATH=/usr/bin:/bin HOME="$folder" XDG_RUNTIME_DIR="$folder/run" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
    sway -c "$folder/config" >/dev/null 2>&1 &
  sway=$!
  trap 'kill $sway 2>/dev/null || true; rm -rf "$folder" "$cache"' EXIT
  for _ in $(seq 50); do ls "$folder/run"/wayland-* >/dev/null 2>&1 && break; sleep 0.1; done
  socket=$(ls "$folder/run"/wayland-* | grep -v '\.lock$' | head -n 1)
  export WAYLAND_DISPLAY=$socket
  unset DISPLAY
  echo "== Start-up on a headless sway ($(uptime))"
  "$build/bench/startup_bench" --runs 11 --idle 10 \
    "reference-wayland=$build/bench/wayland_reference_viewer assets/photos/full-board.jpg" \
    "BoardAidFull=env BOARDAID_BACKEND=wayland $build/bin/BoardAidFull.exe" \
    "BoardAidSlim=env BOARDAID_BACKEND=wayland $build/bin/BoardAidSlim.exe" \
    "BoardAidPick=env BOARDAID_BACKEND=wayland $build/bin/BoardAidPick.exe"
  exit 0
fi

# On the high-density screen each settings program runs at scale 1 and at scale 2, round by
# round, against the same yardstick.
screen=1280x1024x24
if [ "$what" = highdensity ]; then
  screen=3840x2160x24
  programs=("${programs[0]}")
  for program in BoardAidFull BoardAidSlim BoardAidPick; do
    programs+=("$program=$build/bin/$program.exe"
               "$program-2x=env BOARDAID_SCALE=2 $build/bin/$program.exe")
  done
fi

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
openbox=
trap 'kill $openbox $xvfb 2>/dev/null || true; rm -f "$displayfile"; rm -rf "$cache"' EXIT
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$displayfile")
openbox >/dev/null 2>&1 &
openbox=$!
sleep 1

if [ "$what" != interaction ]; then
  echo "== Start-up under Xvfb and openbox ($(uptime))"
  "$build/bench/startup_bench" --runs 11 --idle 10 "${programs[@]}"
fi
[ "$what" = startup ] || [ "$what" = highdensity ] && exit 0

# The clock ring of the full-height board: its middle on the 600x361 photograph.
echo "== Interaction, BoardAidFull ($(uptime))"
"$build/bench/interaction_bench" --tries 20 --title Setup --image 600x361 --ring 416,100 \
  -- "$build/bin/BoardAidFull.exe"
