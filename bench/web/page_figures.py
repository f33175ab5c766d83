#!/usr/bin/python3
"""The web edition's page as a visitor meets it, in headless Chromium on
this machine: what it transfers compressed (gzip -9 of each file of
build-web/site), how soon the first frame of the game is drawn after the
navigation starts (each load in a fresh browser with an empty cache), and
what the page costs while the game waits for a click (the main thread's
busy time over 10 s, from the DevTools protocol). Build first (scripts/web).

    bench/web/page_figures.py [LOADS]
"""

import gzip
import pathlib
import statistics
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402

SITE = ROOT / "build-web" / "site"
FIRST_FRAME_JS = """
var mark = performance.getEntriesByName('lexikulo-first-frame')[0];
return mark ? mark.startTime : null;
"""


def CompressedSizes():
    return {f.name: len(gzip.compress(f.read_bytes(), 9)) for f in sorted(SITE.iterdir())}


def FirstFrame(driver, address):
    driver.get(address)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        ms = driver.execute_script(FIRST_FRAME_JS)
        if ms is not None:
            return ms
        time.sleep(0.05)
    sys.exit("page_figures: no frame within 30 s")


def IdleBusyShare(driver, seconds=10):
    driver.execute_cdp_cmd("Performance.enable", {})

    def busy():
        metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    time.sleep(2)  # past the start-up
    before = busy()
    time.sleep(seconds)
    return (busy() - before) / seconds


def main():
    loads = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    sizes = CompressedSizes()
    for name, size in sizes.items():
        print("%-14s %9d bytes compressed" % (name, size))
    print("%-14s %9d bytes compressed" % ("all", sum(sizes.values())))
    frames = []
    with browser.Serve(SITE) as address:
        for _ in range(loads):
            with browser.Chromium() as driver:
                frames.append(FirstFrame(driver, address))
                if len(frames) == loads:
                    idle = IdleBusyShare(driver)
    print("first frame    %s ms after the navigation started (median %.0f ms)" % (
        ", ".join("%.0f" % ms for ms in frames), statistics.median(frames)))
    print("waiting        main thread busy %.2f %% of the time" % (100 * idle))


if __name__ == "__main__":
    main()
