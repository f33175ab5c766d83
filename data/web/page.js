// The page around the game: the canvas for the web machine, the line below
// it for what the program prints and for the end of the game, and the
// fullscreen button. The program itself (lexikulo.js) starts when its
// files are loaded (files.js).
var Module = (function() {
  var status = document.getElementById('status');
  var say = function(text) {
    status.textContent = text;
  };
  var printed = function(text) {
    console.log(text);
    if (text) say(text);
  };
  // The picture's room goes full screen; the web machine places the picture.
  var toggleFullscreen = function() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.getElementById('screen').requestFullscreen().catch(function() {});
    }
  };
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  // A page brought back from the browser's cache has no program any more.
  window.addEventListener('pageshow', function(e) {
    if (e.persisted) location.reload();
  });
  return {
    canvas: document.getElementById('canvas'),
    print: printed,
    printErr: printed,
    onExit: function() {
      say('Das Spiel ist beendet. Zum Weiterspielen die Seite neu laden.');
    },
    lexikuloToggleFullscreen: toggleFullscreen,
    lexikuloFailed: function(error) {
      say('Das Spiel konnte nicht geladen werden: ' + error);
    },
    lexikuloStoreFailed: function(path) {
      say('Die Datei ' + path.replace(/^.*\//, '') + ' konnte im Browser nicht gespeichert werden.');
    },
  };
})();
