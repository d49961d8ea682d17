"""One program under a private desktop with the accessibility bus on, as a screen reader or a
test robot meets it: the tree's shape, then the settings programs driven by actions alone.

usage: program_test.py PROGRAM {full|slim|pick} [--scale N] [--tree FILE]"""

import argparse
import subprocess

import rig

# What each program shows: its main window's children, its menus and spots, and for the
# settings programs what choosing 8X draws.
PROGRAMS = {
    "full": {
        "main": "Setup",
        "children": ["menu bar", "label", "image map"],
        "menus": ["File", "Settings", "Help"],
        "spots": ["Baud Multiplier", "Port Termination"],
        "eight_x": "cap on the left pair",
        "after_combo": ["Previous", "Next"],  # the popup's tab order
    },
    "slim": {
        "main": "Setup",
        "children": ["menu bar", "label", "image map"],
        "menus": ["File", "Settings", "Help"],
        "spots": ["Baud Multiplier", "Port Termination"],
        "eight_x": "fitted",
        "after_combo": ["Previous", "Next"],
    },
    "pick": {
        "main": "Setup Selector",
        "children": ["panel", "panel", "text"],
        "memo": (304, 216, 185, 201),  # its place in the window, as the form gives it
    },
}

HELP = "Instructions for Settings utility"


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def name_of(app):
    """An application's name; None for one that left the bus while the desktop still lists it."""
    from gi.repository import GLib
    try:
        return app.name
    except GLib.Error:
        return None


def find(node, test):
    if test(node):
        return node
    for child in children(node):
        found = find(child, test)
        if found is not None:
            return found
    return None


def named(role, name):
    return lambda n: n.getRoleName() == role and n.name == name


def has_state(node, state):
    return node.getState().contains(state)


def tree_text(node, depth=0):
    states = sorted(s.value_nick for s in node.getState().getStates())
    line = "  " * depth + f"[{node.getRoleName()}] {node.name!r} {' '.join(states)}"
    return "\n".join([line] + [tree_text(c, depth + 1) for c in children(node)])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("which", choices=PROGRAMS)
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--tree")
    parser.add_argument("--switch-on-later", action="store_true",
                        help="start with accessibility off, turn it on, then off again")
    args = parser.parse_args()
    rig.check_packages()
    program, which = args.program, args.which
    expected = PROGRAMS[which]
    # The bus launcher started just now may miss a change of the status (it hears of it through
    # dconf): a program that starts with it off finds it running and settled.
    desktop = rig.Desktop(accessibility=not args.switch_on_later)
    try:
        if args.switch_on_later:
            desktop.start_bus(False)
        import pyatspi
        listener = rig.Listener(pyatspi, ["object:children-changed", "object:state-changed",
                                          "object:property-change:accessible-name", "focus:",
                                          "window:activate"])
        process = desktop.start([program], env={"BOARDAID_SCALE": str(args.scale)})
        screen = pyatspi.Registry.getDesktop(0)

        def application():
            assert process.poll() is None, "the program ended"
            for app in children(screen):
                if app is not None and name_of(app) == program.rsplit("/", 1)[-1].split(".")[0]:
                    return app
            return None

        if args.switch_on_later:
            rig.wait_for_session_connection(process.pid)
            assert application() is None, "on the accessibility bus while it is off"
            desktop.switch(True)
        app = listener.wait("the program on the accessibility bus", application)
        if args.switch_on_later:
            desktop.switch(False)
            listener.wait("the program to leave the accessibility bus",
                          lambda: application() is None)
            return
        main_window = listener.wait(
            "its main window", lambda: find(app, named("frame", expected["main"])))
        check_shape(main_window, expected)
        check_extents(pyatspi, main_window, expected, args.scale)
        if which == "pick":
            write_tree(app, args.tree)
            type_in_order(pyatspi, listener, main_window)
            return
        start = listener.wait("the help window's Start button",
                              lambda: find(app, named("push button", "Start")))
        write_tree(app, args.tree)
        drive_settings(pyatspi, listener, app, start, expected)
        # The menu's Exit ends the program as a user's choice would, and cleanly.
        find(main_window, named("menu item", "Exit")).queryAction().doAction(0)
        assert process.wait(timeout=30) == 0, process.returncode
    finally:
        desktop.close()


def write_tree(app, path):
    if path:
        with open(path, "w") as out:
            out.write(tree_text(app) + "\n")


def check_extents(pyatspi, main_window, expected, scale):
    """Extents are the screen's pixels: the window where the X server has it, and controls at
    their place in it, scaled."""
    geometry = subprocess.run(["xdotool", "search", "--name", "^" + expected["main"] + "$",
                               "getwindowgeometry", "--shell"], check=True, capture_output=True,
                              text=True).stdout
    x = dict(line.split("=") for line in geometry.split())
    window = main_window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    assert (window.x, window.y, window.width, window.height) == (
        int(x["X"]), int(x["Y"]), int(x["WIDTH"]), int(x["HEIGHT"])), (window, x)
    if "memo" not in expected:
        return
    memo = find(main_window, lambda n: n.getRoleName() == "text").queryComponent()
    inside = memo.getExtents(pyatspi.WINDOW_COORDS)
    assert (inside.x, inside.y, inside.width, inside.height) == tuple(
        v * scale for v in expected["memo"]), inside
    on_screen = memo.getExtents(pyatspi.DESKTOP_COORDS)
    assert (on_screen.x, on_screen.y) == (window.x + inside.x, window.y + inside.y), on_screen


def check_shape(main_window, expected):
    roles = [c.getRoleName() for c in children(main_window)]
    assert roles == expected["children"], roles
    assert main_window.getRoleName() == "frame"
    assert "Component" in main_window.get_interfaces()
    if "menus" not in expected:
        return
    bar = children(main_window)[0]
    assert [m.name for m in children(bar)] == expected["menus"], [m.name for m in children(bar)]
    spots = children(children(main_window)[2])
    assert [s.name for s in spots] == expected["spots"], [s.name for s in spots]
    for spot in spots:
        assert spot.getRoleName() == "push button"
        assert "Action" in spot.get_interfaces()
    settings = children(bar)[1]
    assert [i.name for i in children(settings)] == expected["spots"]


def drive_settings(pyatspi, listener, app, start, expected):
    clock = find(app, named("push button", expected["spots"][0]))
    assert has_state(clock, pyatspi.STATE_HAS_POPUP)
    assert has_state(clock, pyatspi.STATE_COLLAPSED)

    # Start hides the help window and opens the first spot's popup.
    assert start.queryAction().getName(0) == "click"
    start.queryAction().doAction(0)
    popup = listener.wait("the clock popup", lambda: find(app, named("frame", expected["spots"][0])))
    listener.wait("the help window to go", lambda: find(app, named("frame", HELP)) is None)
    listener.wait("the spot to be expanded", lambda: has_state(clock, pyatspi.STATE_EXPANDED))

    # Done closes it; the spot's own action opens it again.
    find(popup, named("push button", "Done")).queryAction().doAction(0)
    listener.wait("the popup to close",
                  lambda: find(app, named("frame", expected["spots"][0])) is None)
    assert has_state(clock, pyatspi.STATE_COLLAPSED)
    clock.queryAction().doAction(0)
    popup = listener.wait("the clock popup again",
                          lambda: find(app, named("frame", expected["spots"][0])))
    listener.wait("the popup to be active", lambda: has_state(popup, pyatspi.STATE_ACTIVE))

    # Choosing 8X through the combo box's selection moves the jumper drawing.
    combo = find(popup, lambda n: n.getRoleName() == "combo box")
    assert combo.name == "1X", combo.name
    items = children(children(combo)[0])
    assert [i.name for i in items] == ["1X", "8X"], [i.name for i in items]
    assert combo.querySelection().selectChild(1)
    listener.wait("the combo box to say 8X", lambda: combo.name == "8X")
    listener.wait("the jumper to show " + expected["eight_x"],
                  lambda: find(popup, named("image", expected["eight_x"])))
    assert combo.querySelection().getSelectedChild(0).name == "8X"

    # The keyboard moves the focus: the focus event names the control it moved to.
    focused = listener.wait("a focused control in the popup",
                            lambda: find(popup, lambda n: has_state(n, pyatspi.STATE_FOCUSED)))
    assert focused == combo, (focused.getRoleName(), focused.name)
    target = tab_to(pyatspi, listener, focused)
    assert target.name == expected["after_combo"][0], target.name
    assert not has_state(combo, pyatspi.STATE_FOCUSED)

    # A screen reader's own key: it takes the press, and the program never sees it.
    taken = []

    def take(event):
        taken.append(event.event_string)
        return event.event_string == "Tab"

    pyatspi.Registry.registerKeystrokeListener(
        take, mask=pyatspi.allModifiers(), kind=(pyatspi.KEY_PRESSED_EVENT,), synchronous=True,
        preemptive=True)
    rig.press_key("Tab")
    listener.wait("the screen reader to take Tab", lambda: "Tab" in taken)
    pyatspi.Registry.deregisterKeystrokeListener(
        take, mask=pyatspi.allModifiers(), kind=(pyatspi.KEY_PRESSED_EVENT,))
    # Had the program seen that Tab, this one would go past the next button.
    target = tab_to(pyatspi, listener, target)
    assert target.name == expected["after_combo"][1], target.name


def tab_to(pyatspi, listener, focused):
    """Presses Tab and returns the control the focus event names."""
    del listener.events[:]
    rig.press_key("Tab")

    def moved():
        for event in listener.events:
            if (event.type == "object:state-changed:focused" and event.detail1 == 1 and
                    event.source != focused):
                return event.source
        return None

    target = listener.wait("the focus event of the next control", moved)
    assert has_state(target, pyatspi.STATE_FOCUSED)
    assert target.getRoleName() == "push button", target.getRoleName()
    return target


def type_in_order(pyatspi, listener, main_window):
    """Keys held for a screen reader that lets them through reach the program, all, in order."""
    memo = find(main_window, lambda n: n.getRoleName() == "text")
    assert has_state(memo, pyatspi.STATE_FOCUSED)
    seen = []

    def watch(event):
        seen.append(event.event_string)
        return False

    pyatspi.Registry.registerKeystrokeListener(
        watch, mask=pyatspi.allModifiers(), kind=(pyatspi.KEY_PRESSED_EVENT,), synchronous=True)
    text = memo.queryText()
    before = text.getText(0, -1)
    assert text.caretOffset == 0
    typed = "Jumper J3, 8X!"
    rig.type_text(typed)
    def characters():
        return "".join(s for s in seen if len(s) == 1)

    listener.wait("the memo to hold what was typed, and the listener to hear it",
                  lambda: len(text.getText(0, -1)) >= len(typed + before) and
                  len(characters()) >= len(typed))
    assert text.getText(0, -1) == typed + before, text.getText(0, -1)
    assert characters() == typed, seen
    assert "Shift_L" in seen, seen


if __name__ == "__main__":
    main()
