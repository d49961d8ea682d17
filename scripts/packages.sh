# The Debian packages the project needs, and a function that installs the missing ones.
# Sourced by run.sh and test.sh.

BUILD_PACKAGES=(
  g++ make cmake pkg-config
  libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra  # stand-ins for the Windows families
  libx11-dev libxext-dev
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev  # the Wayland backend
  libsystemd-dev  # sd-bus, for screen readers over the accessibility bus
)
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev
  libxtst-dev xvfb xauth openbox xdotool
  metacity i3-wm xfwm4 mutter dbus-daemon  # other window managers the X11 tests run under; xfwm4 and mutter in a D-Bus session
  icewm  # a window manager with a task bar, for what the popups ask of it
  sway grim wtype wl-clipboard  # the Wayland tests: a headless compositor, its screenshots, keys, another client's clipboard
  libsystemd-dev  # keys on mutter through its D-Bus remote-desktop session (sd-bus)
  desktop-file-utils dpkg-dev lintian appstream
  clang libclang-rt-dev  # libFuzzer (scripts/fuzz.sh)
  at-spi2-core dbus-bin python3-pyatspi orca  # the accessibility bus, a client, a screen reader
)

# need_packages PACKAGE...: installs the packages that are not installed yet, with apt-get as
# root or through sudo; stops with a clear message when neither is possible.
need_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: missing Debian packages: ${missing[*]}" >&2
      echo "       Install them as root (apt-get install ${missing[*]}); this account has no sudo." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing missing Debian packages: ${missing[*]}"
  if ! "${sudo[@]}" apt-get update -qq ||
     ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "error: could not install: ${missing[*]}" >&2
    exit 1
  fi
}
