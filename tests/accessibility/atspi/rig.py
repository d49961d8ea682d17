"""A private desktop for one program: Xvfb, a session bus, the accessibility bus switched on,
and the program; then pyatspi, with a way to wait for the program's events.

Exits with 77 (CTest's skip) naming the package when something it needs is not installed."""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def need(path_or_command, package):
    found = os.path.exists(path_or_command) or shutil.which(path_or_command)
    if not found:
        print(f"SKIP: {path_or_command} is missing (Debian package {package})")
        sys.exit(SKIP)


def check_packages():
    need("Xvfb", "xvfb")
    need("dbus-daemon", "dbus-daemon")
    need("dbus-send", "dbus-bin")
    need("/usr/libexec/at-spi-bus-launcher", "at-spi2-core")
    need("/usr/libexec/at-spi2-registryd", "at-spi2-core")
    need("xdotool", "xdotool")
    try:
        import gi  # noqa: F401
        gi.require_version("Atspi", "2.0")
        import pyatspi  # noqa: F401  (imported for real once the buses are set)
    except (ImportError, ValueError):
        print("SKIP: pyatspi is missing (Debian package python3-pyatspi)")
        sys.exit(SKIP)


class Desktop:
    """Xvfb and a session bus; the accessibility bus is started and switched on through it."""

    def __init__(self, accessibility=True):
        """Without accessibility, the session has no accessibility bus until start_bus."""
        self.processes = []
        self.runtime = tempfile.mkdtemp(prefix="atspi-test-")
        os.environ["XDG_RUNTIME_DIR"] = self.runtime
        read, write = os.pipe()
        self.processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.close(write)
        with os.fdopen(read) as pipe:
            os.environ["DISPLAY"] = ":" + pipe.readline().strip()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(bus)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        os.environ.pop("BOARDAID_ACCESSIBILITY", None)
        if accessibility:
            self.start_bus(True)

    def session_call(self, *args):
        subprocess.run(["dbus-send", "--session", "--print-reply", *args], check=True,
                       stdout=subprocess.DEVNULL)

    def start_bus(self, on):
        # The bus launcher sees our display; starting it by name returns once it owns the name.
        self.session_call("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.UpdateActivationEnvironment",
                          "dict:string:string:DISPLAY," + os.environ["DISPLAY"] +
                          ",XDG_RUNTIME_DIR," + self.runtime)
        self.session_call("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.StartServiceByName", "string:org.a11y.Bus",
                          "uint32:0")
        self.switch(on)

    def switch(self, on):
        """Turns the desktop's accessibility status on or off."""
        self.session_call("--dest=org.a11y.Bus", "/org/a11y/bus",
                          "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                          "string:IsEnabled", "variant:boolean:" + ("true" if on else "false"))

    def start(self, command, env=None, stdout=None):
        process = subprocess.Popen(command, env=dict(os.environ, **(env or {})), stdout=stdout,
                                   text=True)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.runtime, ignore_errors=True)


def wait_for_session_connection(pid, limit_s=30):
    """Waits until process pid is connected to the session bus: it has asked for the
    accessibility status by then, or is about to."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    found = []

    def owner_changed(_connection, _sender, _path, _interface, _signal, args):
        name, _old, new = args.unpack()
        if new and name == new and owner_pid(bus, name) == pid:
            found.append(name)

    subscription = bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus",
                                        "NameOwnerChanged", "/org/freedesktop/DBus", None,
                                        Gio.DBusSignalFlags.NONE, owner_changed)
    try:
        names = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "ListNames", None, None,
                              Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        found.extend(n for n in names if n.startswith(":") and owner_pid(bus, n) == pid)
        expired = []
        timer = GLib.timeout_add_seconds(limit_s, lambda: expired.append(1) or False)
        while not found:
            if expired:
                raise AssertionError("the program never connected to the session bus")
            GLib.MainContext.default().iteration(True)
        if not expired:
            GLib.source_remove(timer)
    finally:
        bus.signal_unsubscribe(subscription)


def owner_pid(bus, name):
    from gi.repository import Gio, GLib
    try:
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                             GLib.Variant("(s)", (name,)), None, Gio.DBusCallFlags.NONE, -1,
                             None).unpack()[0]
    except GLib.Error:
        return None  # gone already


class Listener:
    """Collects the events of the kinds given and waits for a condition to hold, looking again
    after each event that arrives. The time limit only turns a hang into a failure."""

    def __init__(self, pyatspi, kinds, limit_s=30):
        from gi.repository import GLib
        self.GLib = GLib
        self.pyatspi = pyatspi
        self.events = []
        self.limit_s = limit_s
        pyatspi.Registry.registerEventListener(self.events.append, *kinds)

    def wait(self, what, condition):
        context = self.GLib.MainContext.default()
        expired = []
        timer = self.GLib.timeout_add_seconds(self.limit_s, lambda: expired.append(1) or False)
        try:
            while True:
                result = condition()
                if result:
                    return result
                if expired:
                    raise AssertionError(f"gave up waiting for {what}")
                context.iteration(True)
        finally:
            if not expired:
                self.GLib.source_remove(timer)


def press_key(name):
    """Presses a key as the user would, on whatever window has the keyboard."""
    subprocess.run(["xdotool", "key", name], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "1", text], check=True)
