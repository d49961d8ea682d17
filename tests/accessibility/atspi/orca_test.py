"""The settings program with Orca reading it: focus coming to the clock combo box makes Orca
say the box's name and its current item, and the keyboard path through that setting is
spoken. Orca's --debug-file logs what it would say even without a speech server.

usage: orca_test.py PROGRAM [--speech FILE]"""

import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

import program_test as pt
import rig


class SpeechLog:
    """Orca's spoken lines as it logs them, read as they come."""

    # SPEECH OUTPUT: 'text'{'voice': ...} (the voice part may be missing)
    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(\{.*\})?$")

    def __init__(self, path, limit_s=30):
        self.orca = None
        self.lines = []
        self.limit_s = limit_s
        self.tail = subprocess.Popen(["tail", "-n", "+1", "-F", path], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)

    def wait_for(self, what, spoken):
        """Reads lines until spoken(lines) holds; the time limit only turns a hang into a
        failure."""
        deadline = time.monotonic() + self.limit_s
        watched = [self.tail.stdout] + ([self.orca.stdout] if self.orca else [])
        while not spoken(self.lines):
            left = deadline - time.monotonic()
            ready = select.select(watched, [], [], max(left, 0))[0] if left > 0 else []
            if not ready:
                raise AssertionError(f"Orca never said {what}; it said {self.lines}")
            if self.orca and self.orca.stdout in ready:
                output = self.orca.stdout.readline()
                if not output:
                    raise AssertionError(f"Orca ended before it said {what}; another Orca of "
                                         "this user makes it refuse to start")
                continue
            match = self.LINE.search(self.tail.stdout.readline().rstrip("\n"))
            if match:
                self.lines.append(match.group(1))

    def close(self):
        self.tail.terminate()
        self.tail.wait()


def said(text):
    return lambda lines: text in lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--speech")
    args = parser.parse_args()
    rig.check_packages()
    rig.need("orca", "orca")
    desktop = rig.Desktop()
    prefs = tempfile.mkdtemp(prefix="orca-prefs-")
    log_path = os.path.join(prefs, "orca.log")
    open(log_path, "w").close()
    speech = SpeechLog(log_path)
    try:
        import pyatspi
        listener = rig.Listener(pyatspi, ["object:children-changed", "object:state-changed",
                                          "object:property-change:accessible-name"])
        process = desktop.start([args.program])
        screen = pyatspi.Registry.getDesktop(0)
        name = os.path.basename(args.program).split(".")[0]
        app = listener.wait("the program", lambda: next(
            (a for a in pt.children(screen) if a is not None and a.name == name), None))
        start = listener.wait("the Start button",
                              lambda: pt.find(app, pt.named("push button", "Start")))
        here = os.path.dirname(os.path.abspath(__file__))
        # Never --replace: it kills every other Orca of this user, a person's own included.
        speech.orca = desktop.start(
            ["orca", "-u", prefs, "--debug-file", log_path],
            env={"HOME": prefs, "PYTHONPATH": os.path.join(here, "orca_site"),
                 "ORCA_LINE_BUFFERED_FILE": log_path}, stdout=subprocess.PIPE)
        speech.wait_for("that it is on", said("Screen reader on."))

        # Start opens the clock popup with the focus on its combo box.
        start.queryAction().doAction(0)
        popup = listener.wait("the clock popup",
                              lambda: pt.find(app, pt.named("frame", "Baud Multiplier")))
        combo = pt.find(popup, lambda n: n.getRoleName() == "combo box")
        listener.wait("the combo box to have the focus",
                      lambda: pt.has_state(combo, pyatspi.STATE_FOCUSED))
        speech.wait_for("the combo box's name", said("1X combo box."))
        speech.wait_for("its current item", said("1X."))

        # The keyboard path through the setting: the next item, then on to the next control.
        rig.press_key("Down")
        listener.wait("8X", lambda: combo.name == "8X")
        speech.wait_for("the new item", said("8X."))
        rig.press_key("Tab")
        speech.wait_for("the next button", said("Previous push button."))
        assert process.poll() is None, "the program ended"
    finally:
        lines = list(speech.lines)
        speech.close()
        desktop.close()
        shutil.rmtree(prefs, ignore_errors=True)
        if args.speech:
            with open(args.speech, "w") as out:
                out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
