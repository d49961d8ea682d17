#!/usr/bin/env bash
# Installs the build into a fresh prefix with cmake --install and checks what landed there.
#   install-test.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
find "$prefix" -type f -o -type l | sed "s|^$prefix/||" | sort
# The server picks a free display and names it, so tests running beside this one with their
# own servers cannot take the same number between a look and a start.
mkfifo "$prefix/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$prefix/display" 2>/dev/null &
xvfb=$!
read -r display <"$prefix/display" || true
[ -n "${display:-}" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$display "$(dirname "$0")/check-desktop.sh" "$prefix"
