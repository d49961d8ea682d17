#!/usr/bin/env bash
# Checks an installed tree: the three programs side by side, the commands on the PATH, their
# manual pages, --help and --version, the icons, the AppStream data, and for each desktop entry
# that it validates and that its command opens a window whose WM_CLASS is the entry's
# StartupWMClass. Needs an X display (DISPLAY).
#   check-desktop.sh <prefix>
set -euo pipefail
prefix=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

for program in BoardAidPick BoardAidFull BoardAidSlim; do
  [ -x "$prefix/lib/boardaid/$program.exe" ] || fail "$program.exe is not in $prefix/lib/boardaid"
done
for icon in share/icons/hicolor/48x48/apps/boardaid.png share/icons/hicolor/scalable/apps/boardaid.svg; do
  [ -s "$prefix/$icon" ] || fail "missing $icon"
done

metainfo=$prefix/share/metainfo/org.boardaid.BoardAidPick.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo" >/dev/null || fail "$metainfo does not validate"

export PATH="$prefix/bin:$PATH"
for command in boardaid-pick boardaid-full boardaid-slim; do
  [ -s "$prefix/share/man/man1/$command.1.gz" ] || fail "no manual page for $command"
  # Answered without a display, before any window opens.
  DISPLAY= "$command" --help | grep -q "^usage: $command " || fail "$command --help shows no usage"
  DISPLAY= "$command" --version | grep -Eq '^BoardAid[A-Za-z]+ \(BoardAid\) [0-9]+\.[0-9]+\.[0-9]+$' ||
    fail "$command --version shows no version"
done
for entry in "$prefix"/share/applications/boardaid-*.desktop; do
  name=$(basename "$entry")
  desktop-file-validate "$entry" || fail "$name does not validate"
  command=$(sed -n 's/^Exec=//p' "$entry")
  class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  target=$(readlink -f "$(command -v "$command")") || fail "$name: $command is not on the PATH"
  [ "$(dirname "$target")" = "$(readlink -f "$prefix/lib/boardaid")" ] ||
    fail "$name: $command leads to $target, not to the programs' folder"
  "$command" &
  pid=$!
  if ! timeout 15 xdotool search --sync --class "^$class\$" >/dev/null; then
    kill "$pid" 2>/dev/null || true
    fail "$name: no window of class $class appeared"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "ok: $name opens a $class window"
done
