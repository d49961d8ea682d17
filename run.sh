#!/usr/bin/env bash
# Builds the programs and starts one on the current X display. Installs missing Debian
# packages first.
#   ./run.sh          the setup selector (or, while it is not built yet, what comes first)
#   ./run.sh full     the full-height board's settings program
#   ./run.sh slim     the low-profile board's settings program
#   ./run.sh demo     a form with every standard control of the platform layer
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./run.sh [full|slim|demo]"
  echo "  (none)  the setup selector"
  echo "  full    the full-height board's settings program"
  echo "  slim    the low-profile board's settings program"
  echo "  demo    a form with every standard control of the platform layer"
}
# The argument is checked before anything is installed or built.
case "${1:-}" in
  full) candidates=(BoardAidFull.exe) ;;
  slim) candidates=(BoardAidSlim.exe) ;;
  demo) candidates=(UiDemo) ;;
  "") candidates=(BoardAidPick.exe BoardAidFull.exe UiDemo) ;;
  -h|--help) usage; exit 0 ;;
  *) echo "run.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac
if [ $# -gt 1 ]; then echo "run.sh: one argument at most" >&2; usage >&2; exit 2; fi

. scripts/packages.sh
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: DISPLAY is not set, so there is nowhere to open a window." >&2
  echo "Run this from a desktop session, or give it a virtual display, for example:" >&2
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' ./run.sh" >&2
  exit 1
fi

need_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBOARDAID_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

for program in "${candidates[@]}"; do
  if [ -x "build/bin/$program" ]; then exec "build/bin/$program"; fi
done
echo "error: none of ${candidates[*]} was built" >&2
exit 1
