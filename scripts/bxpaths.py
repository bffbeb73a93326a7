"""Where the scripts find the checkout and the `bx` they run: one place, one order of presets.

A script imports it from its own folder:
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from bxpaths import ROOT, find_bx
"""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The quick builds first: a script run by hand after `scripts/test` finds the build it just made.
PRESETS = ("debug", "release", "asan")


def bx_path(preset):
    """Where the `bx` of `preset` is built."""
    return os.path.join(ROOT, "build", preset, "src", "bx")


def find_bx(first=None):
    """The `bx` of the first preset that has one built, trying `first` before the usual order (a
    soak wants the sanitizers); when none is built, the path of the first tried, so the error names
    the build to make."""
    order = ((first,) if first else ()) + tuple(p for p in PRESETS if p != first)
    for preset in order:
        path = bx_path(preset)
        if os.access(path, os.X_OK):
            return path
    return bx_path(order[0])
