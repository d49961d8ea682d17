"""Loaded by the Orca the test starts (through PYTHONPATH): Orca writes its debug file in
blocks, so lines would reach the test only when a block fills. The one file the test names in
ORCA_LINE_BUFFERED_FILE is opened line-buffered instead, so that the test reads each spoken
line as it is logged."""

import builtins
import os

_open = builtins.open
_path = os.environ.get("ORCA_LINE_BUFFERED_FILE")


def _line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if _path and file == _path and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _line_buffered_open
