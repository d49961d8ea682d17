#!/bin/sh
# Regenerates the board photographs in assets/photos/ (see docs/architecture.md).
# Needs root for apt-get when POV-Ray, numpy, Pillow or the DejaVu fonts
# are missing.  Extra arguments go to photogen.py (e.g. --debug DIR).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3

need=""
command -v povray >/dev/null 2>&1 || need="$need povray"
# The scene includes POV-Ray's standard shapes, which come in a package of their own.
[ -f /usr/share/povray-3.7/include/shapes.inc ] || need="$need povray-includes"
[ -x "$py" ] || need="$need python3"
"$py" -c 'import numpy' 2>/dev/null || need="$need python3-numpy"
"$py" -c 'import PIL' 2>/dev/null || need="$need python3-pil"
fonts=/usr/share/fonts/truetype/dejavu
[ -f "$fonts/DejaVuSans.ttf" ] || need="$need fonts-dejavu-core"
[ -f "$fonts/DejaVuSansCondensed-Bold.ttf" ] || need="$need fonts-dejavu-extra"

if [ -n "$need" ]; then
    echo "installing:$need"
    apt-get update
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $need
fi

exec "$py" "$here/photogen.py" "$@"
