#!/usr/bin/env python3
"""Two headless runs of the automatic player under one seed press the same pixels on the same
frames and end in the same world; another seed plays differently."""
import subprocess
import sys
import tempfile
import os


def run(bx, mode, seed):
    with tempfile.TemporaryDirectory(prefix="bx-repeat-") as data:
        trace = os.path.join(data, "trace.jsonl")
        out = subprocess.run([bx, "--headless", "--autoplay", mode, "--frames", "4000", "--hash", "--seed", str(seed),
                              "--data-dir", data, "--trace", trace], stdout=subprocess.PIPE, check=True).stdout
        with open(trace, encoding="utf-8") as f:
            moves = [line for line in f if '"autoplay"' in line or '"shot"' in line]
    return out.decode().strip(), moves


def main():
    bx = sys.argv[1]
    failures = []
    for mode in ("play", "idle"):
        first, second = run(bx, mode, 7), run(bx, mode, 7)
        if first != second:
            failures.append("%s: two runs with seed 7 differ" % mode)
        if not first[1]:
            failures.append("%s: the player did nothing" % mode)
    if run(bx, "play", 7)[0] == run(bx, "play", 8)[0]:
        failures.append("play: seeds 7 and 8 end in the same world")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
