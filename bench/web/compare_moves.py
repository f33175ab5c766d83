#!/usr/bin/python3
"""A computer move at level 350 natively and in the web edition, in one run:
the native move_timing program of the build with the tests (build/, as
scripts/test makes it), then the same program built for the web in
headless Chromium (build-web/, as scripts/web makes it), with the ratio of
the two. Both programs are built here first.

    bench/web/compare_moves.py [ROUNDS]
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402

LINE = re.compile(r"screen (\d) moves (\d+) ms_per_move ([0-9.]+)")


def Figures(text):
    return {int(m.group(1)): float(m.group(3)) for m in LINE.finditer(text)}


def Native(rounds):
    dictionary = ROOT / "build" / "gamedir" / "lexikulo.bit"
    program = ROOT / "build" / "bench" / "move_timing"
    return Figures(subprocess.run([str(program), str(dictionary), str(rounds)], check=True,
                                  capture_output=True, text=True).stdout)


def Web(rounds):
    built = ROOT / "build-web" / "bin"
    with tempfile.TemporaryDirectory() as site:
        for name in ("move_timing.js", "move_timing.wasm", "move_timing.data"):
            os.symlink(built / name, pathlib.Path(site) / name)
        os.symlink(ROOT / "bench" / "web" / "move_timing.html", pathlib.Path(site) / "index.html")
        with browser.Serve(site) as address, browser.Chromium() as driver:
            driver.get(address + "?rounds=%d" % rounds)
            deadline = time.monotonic() + 600
            while time.monotonic() < deadline:
                text = driver.find_element("id", "out").text
                if "exit " in text:
                    break
                time.sleep(0.5)
            return Figures(text)


def Build():
    for build in ("build", "build-web"):
        subprocess.run(["cmake", "--build", str(ROOT / build), "--target", "move_timing"],
                       check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    Build()
    native, web = Native(rounds), Web(rounds)
    for screen in (1, 0):
        if screen not in native or screen not in web:
            sys.exit("compare_moves: no figures (native %s, web %s)" % (native, web))
        print("level 350, %s: native %.2f ms, web %.2f ms per move, %.2f times" % (
            "with screen" if screen else "no screen", native[screen], web[screen],
            web[screen] / native[screen]))


if __name__ == "__main__":
    main()
