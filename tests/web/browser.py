"""Headless Chromium on a page served from this machine, for the web
edition's browser test and the move timing comparison.

Serve(directory) serves a folder on 127.0.0.1 on a free port, in a thread of
this process, until the with-block ends. Chromium(url) starts Debian's
chromium through chromium-driver with a fresh profile and no network beyond
the page (no sync, no component updates, no QUIC), and quits it at the end.
"""

import contextlib
import functools
import http.server
import os
import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def Serve(directory):
    """Yields the base address, http://127.0.0.1:PORT/."""
    handler = functools.partial(_QuietHandler, directory=str(directory))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()
        thread.join()


@contextlib.contextmanager
def Chromium(width=1100, height=900):
    """Yields a selenium driver of a headless Chromium window of the size."""
    profile = tempfile.mkdtemp(prefix="lexikulo-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile,
                 "--window-size=%d,%d" % (width, height)):
        options.add_argument(flag)
    # The page's console, for the messages of a failing test.
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # Chromium's sandbox cannot run as root (CI does); a user keeps it.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
