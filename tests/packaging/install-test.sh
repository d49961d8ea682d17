#!/usr/bin/env bash
# Installs the build into a fresh prefix with cmake --install and checks what landed there.
#   install-test.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
find "$prefix" -type f -o -type l | sed "s|^$prefix/||" | sort
xvfb-run -a -s "-screen 0 1024x768x24" "$(dirname "$0")/check-desktop.sh" "$prefix"
