#!/usr/bin/python3
"""The web edition in a real browser: headless Chromium on the page that
scripts/web builds (build-web/site), served on a free port of 127.0.0.1.

A player is entered with clicks and keys, a tile is dragged onto the board
and the move submitted; the canvas's pixels show the premium colours, the
laid tile and the message on the strip below the board. A game is saved
through the menu, the page is reloaded (which is closing the window: the
running game is kept under the date, and the files written then reach
IndexedDB), and both games are listed again; the saved one holds the
player's name with its umlaut, the kept one is the same game.

Pixels are read from the canvas itself; a pixel of the game's 640 x 480
screen is the middle of its square of canvas pixels. The colours expected
are the game's: its palette's 6-bit registers shown as 8-bit values
(v * 4 + v / 16), so 40 is 0xA2 and 63 is 0xFF.
"""

import pathlib
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser  # noqa: E402

SITE = pathlib.Path(__file__).resolve().parents[2] / "build-web" / "site"

# The premium colours after the board's fade-in, by square kind.
TRIPLE_WORD = 0xA20000   # entry 4: (40, 0, 0)
DOUBLE_WORD = 0xFF7979   # entry 3: (63, 30, 30)
TRIPLE_LETTER = 0x0000A2  # entry 1: (0, 0, 40)
DOUBLE_LETTER = 0x00FFFF  # entry 5: (0, 63, 63)
PLAIN = 0x00A200          # entry 2: (0, 40, 0)
# The 16-colour mode's standard colours of the faces.
YELLOW = 0xFFFF55   # a tile
RED_FACE = 0xFF5555  # the message box
GREY = 0x555555      # a name field of the saved games' list
BROWN = 0xAA5500     # the texts of the player entry

# Squares of each kind and the colours they show once the board is set up.
BOARD_COLOURS = {(1, 1): TRIPLE_WORD, (15, 15): TRIPLE_WORD, (8, 8): DOUBLE_WORD,
                 (2, 2): DOUBLE_WORD, (2, 6): TRIPLE_LETTER, (4, 1): DOUBLE_LETTER,
                 (2, 1): PLAIN}

# Reads the canvas: the colour of mode pixels, and how many mode pixels of
# a rectangle (inclusive) have a colour.
CANVAS_JS = """
var canvas = document.getElementById('canvas');
var k = canvas.width / 640;
var context = canvas.getContext('2d');
function at(x, y) {
  var d = context.getImageData(Math.floor(x * k + k / 2), Math.floor(y * k + k / 2), 1, 1).data;
  return d[0] << 16 | d[1] << 8 | d[2];
}
function count(x1, y1, x2, y2, rgb) {
  var w = Math.round((x2 - x1 + 1) * k), h = Math.round((y2 - y1 + 1) * k);
  var d = context.getImageData(Math.round(x1 * k), Math.round(y1 * k), w, h).data;
  var n = 0;
  for (var y = 0; y < y2 - y1 + 1; ++y) {
    for (var x = 0; x < x2 - x1 + 1; ++x) {
      var i = (Math.floor(y * k + k / 2) * w + Math.floor(x * k + k / 2)) * 4;
      if ((d[i] << 16 | d[i + 1] << 8 | d[i + 2]) === rgb) ++n;
    }
  }
  return n;
}
"""

# The stored file of the game directory, as IndexedDB holds it (IDBFS).
STORED_JS = """
var done = arguments[arguments.length - 1];
var request = indexedDB.open('/lexikulo');
request.onsuccess = function() {
  var db = request.result;
  var get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(arguments[0]);
  get.onsuccess = function() {
    var entry = get.result;
    done(entry && entry.contents ? Array.from(new Uint8Array(entry.contents.buffer,
        entry.contents.byteOffset, entry.contents.length)) : null);
  };
  get.onerror = function() { done(null); };
}.bind(null, arguments[0]);
request.onerror = function() { done(null); };
"""


class WebEdition(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (SITE / "index.html").exists():
            raise unittest.SkipTest("build the web edition first (scripts/web)")
        cls.stack = __import__("contextlib").ExitStack()
        cls.address = cls.stack.enter_context(browser.Serve(SITE))
        cls.driver = cls.stack.enter_context(browser.Chromium(1400, 1100))

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()

    # ---- The canvas ----

    def At(self, x, y):
        return self.driver.execute_script(CANVAS_JS + "return at(arguments[0], arguments[1]);",
                                          x, y)

    def Count(self, x1, y1, x2, y2, rgb):
        return self.driver.execute_script(
            CANVAS_JS + "return count(arguments[0], arguments[1], arguments[2], arguments[3],"
            " arguments[4]);", x1, y1, x2, y2, rgb)

    def WaitFor(self, what, condition, timeout=20, seen=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.1)
        self.fail("waited %d s for %s%s; the page's console: %s" % (
            timeout, what, "; seen: %s" % seen() if seen else "", self.driver.get_log("browser")))

    # ---- Input at pixels of the game's screen ----

    def Page(self, x, y):
        rect = self.driver.execute_script(
            "var r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        return (int(rect[0] + (x + 0.5) * rect[2] / 640),
                int(rect[1] + (y + 0.5) * rect[3] / 480))

    def Pointer(self):
        actions = ActionBuilder(self.driver)
        return actions, actions.pointer_action

    def MoveTo(self, x, y):
        actions, pointer = self.Pointer()
        pointer.move_to_location(*self.Page(x, y))
        actions.perform()
        time.sleep(0.3)

    def Click(self, x, y, right=False, wait=0.8):
        actions, pointer = self.Pointer()
        pointer.move_to_location(*self.Page(x, y))
        pointer.pause(0.1)
        pointer.pointer_down(button=2 if right else 0)
        pointer.pause(0.1)
        pointer.pointer_up(button=2 if right else 0)
        actions.perform()
        time.sleep(wait)

    def Drag(self, from_xy, to_xy):
        actions, pointer = self.Pointer()
        pointer.move_to_location(*self.Page(*from_xy))
        pointer.pause(0.1)
        pointer.pointer_down()
        pointer.pause(0.2)
        pointer.move_to_location(*self.Page(*to_xy))
        pointer.pause(0.2)
        pointer.pointer_up()
        actions.perform()
        time.sleep(0.5)

    def Type(self, text, wait=0.8):
        for key in text:
            ActionChains(self.driver).send_keys(key).perform()
            time.sleep(0.3)
        time.sleep(wait)

    # ---- The game's screens ----

    def EnterPlayerAndReachBoard(self):
        """One player (who plays against the computer), JÜRGEN, typed."""
        self.WaitFor("the player count", lambda: self.Count(11, 101, 89, 119, YELLOW) > 500)
        self.Click(50, 110)  # "1 Spieler"
        self.MoveTo(250, 250)
        # The cursor behind the name: the entry has emptied the key buffer.
        self.WaitFor("the name's entry", lambda: self.Count(10, 121, 40, 150, BROWN) > 5)
        self.Type("Jürgen")
        self.Type("\n")
        def squares():
            return {square: self.At(28 * square[0] + 14, 28 * square[1] + 14)
                    for square in BOARD_COLOURS}
        self.WaitFor("the board's premium colours", lambda: squares() == BOARD_COLOURS,
                     timeout=40, seen=lambda: {k: "%06X" % v for k, v in squares().items()})
        self.WaitFor("the rack", lambda: self.Count(501, 361, 519, 381, YELLOW) > 150)
        self.MoveTo(470, 250)

    def OpenSavedGames(self):
        self.MoveTo(160, 10)
        self.Click(160, 10, wait=1.5)
        self.WaitFor("the saved games", lambda: self.Count(401, 441, 479, 459, YELLOW) > 100)

    def ListedGames(self):
        """Name fields in the first column of the saved games' list."""
        return sum(self.Count(16, 42 + 20 * r, 109, 58 + 20 * r, GREY) > 600 for r in range(13))

    def test_a_game_is_played_saved_and_found_again_after_a_reload(self):
        self.driver.get(self.address)
        self.EnterPlayerAndReachBoard()

        canvas = self.driver.execute_script(
            "var c = document.getElementById('canvas'); return [c.width, c.height];")
        self.assertEqual(canvas[0] * 3, canvas[1] * 4, "the canvas keeps 4:3")
        self.assertEqual(canvas[0] % 640, 0, "the canvas is a whole multiple of the screen")

        # The first rack tile onto the centre: a single tile forms no word.
        self.assertGreater(self.Count(501, 181, 519, 201, YELLOW), 150, "a tile in slot 1")
        self.Drag((510, 191), (28 * 8 + 5, 28 * 8 + 5))
        self.WaitFor("the tile on the centre",
                     lambda: self.Count(227, 227, 249, 249, YELLOW) > 200)
        self.MoveTo(470, 250)
        self.Click(300, 300, right=True, wait=1.5)  # submits
        self.WaitFor("the message on the strip",
                     lambda: self.Count(32, 458, 444, 476, RED_FACE) > 4000)
        self.Click(470, 250, wait=1.5)  # dismissed; the tile goes back to the rack
        self.WaitFor("the tile back in the rack",
                     lambda: self.Count(501, 181, 519, 201, YELLOW) > 150 and
                     self.At(28 * 8 + 14, 28 * 8 + 14) == DOUBLE_WORD)

        self.OpenSavedGames()
        self.assertEqual(self.ListedGames(), 0, "no saved game yet")
        self.Click(440, 370)  # "Speichern"
        self.WaitFor("the name's keyboard", lambda: self.Count(1, 361, 19, 379, YELLOW) > 100)
        self.Type("WEB")
        self.Type("\n", wait=1.5)
        self.WaitFor("the game listed", lambda: self.ListedGames() == 1)
        self.Click(440, 450, wait=1.5)  # "Ende"

        # Closing the page ends the program inside the page's last event, and
        # what is written then still reaches IndexedDB: this listener runs
        # after the web machine's and writes what the page says by then.
        self.driver.execute_script("""
            window.addEventListener('beforeunload', function() {
              FS.writeFile('/lexikulo/closed.txt', document.getElementById('status').textContent);
              LexikuloWeb.store('/lexikulo/closed.txt');
            });""")
        dates = {time.strftime("%d%m%Y")}
        self.driver.refresh()
        dates.add(time.strftime("%d%m%Y"))  # the reload may fall on midnight
        self.assertEqual(bytes(self.driver.execute_async_script(STORED_JS, "/lexikulo/closed.txt")),
                         "Das Spiel ist beendet. Zum Weiterspielen die Seite neu laden.".encode())
        self.EnterPlayerAndReachBoard()
        self.OpenSavedGames()
        self.assertEqual(self.ListedGames(), 2, "WEB and the game kept by the reload")
        image = self.driver.execute_async_script(STORED_JS, "/lexikulo/WEB.dat")
        self.assertIsNotNone(image, "WEB.dat in IndexedDB")
        self.assertEqual(len(image), 26514)
        # The player's name as a string of the record: length, then CP437 (Ü is 154).
        self.assertIn(bytes([6]) + b"J\x9aRGEN", bytes(image))
        kept = [self.driver.execute_async_script(STORED_JS, "/lexikulo/%s.dat" % d) for d in dates]
        self.assertIn(image, kept, "the reload kept the running game under the date")


if __name__ == "__main__":
    unittest.main(verbosity=2)
