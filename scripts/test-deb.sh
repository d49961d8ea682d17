#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it with apt (which brings in its
# dependencies, as on a fresh machine), checks the installed programs and desktop entries under
# a virtual display, and removes the package again. Needs root or sudo.
#   scripts/test-deb.sh <build folder>
set -euo pipefail
build=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi; }

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/boardaid_*.deb | head -n 1)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for library in libjpeg62-turbo libx11 libfreetype6 libfontconfig1 fonts-liberation2 fonts-dejavu-core \
    fonts-dejavu-extra; do
  case "$depends" in *"$library"*) ;; *) echo "FAIL: the package does not depend on $library" >&2; exit 1 ;; esac
done

as_root apt-get install -y "$deb" >/dev/null
trap 'as_root apt-get remove -y boardaid >/dev/null' EXIT
xvfb-run -a -s "-screen 0 1024x768x24" "$here/../tests/packaging/check-desktop.sh" /usr
echo "ok: the package installs and its menu entries start the programs"
