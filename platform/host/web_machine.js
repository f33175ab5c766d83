// The JavaScript half of the web machine (web_machine.cpp): the canvas, the
// pointer and key events, the waits in the browser's event loop, the
// speaker on Web Audio and the game directory's files in IndexedDB. Only
// standard web APIs; the page provides Module.canvas inside an element that
// gives the picture its room (the canvas is placed in it absolutely).
//
// Input is queued here and taken by the program when it polls; an event
// that arrives while the program waits ends the wait. Closing or reloading
// the page queues a close and lets the program run on at once, inside the
// page's last event, so that the files it writes on its way out are handed
// to IndexedDB before the page goes.

var LibraryLexikuloWeb = {
  $LexikuloWeb__deps: ['$FS', '$IDBFS', '$PATH', '$callUserCallback'],
  $LexikuloWeb: {
    events: [],
    wake: null,  // ends the current wait, when the program waits
    sleepId: 0,
    channel: null,
    started: false,
    audio: null,
    hz: 0,
    image: null,
    source: null,
    presented: false,
    closed: false,

    // Listeners go up with the machine, once.
    start: function() {
      if (LexikuloWeb.started) return;
      LexikuloWeb.started = true;
      var canvas = Module['canvas'];
      var area = canvas.parentElement;
      var pointer = function(e) {
        var rect = canvas.getBoundingClientRect();
        LexikuloWeb.push({kind: 1, buttons: e.buttons, x: e.clientX - rect.left,
                          y: e.clientY - rect.top, width: rect.width, height: rect.height});
      };
      canvas.addEventListener('pointerdown', function(e) {
        LexikuloWeb.startAudio();
        canvas.setPointerCapture(e.pointerId);
        pointer(e);
        e.preventDefault();
      });
      canvas.addEventListener('pointermove', pointer);
      canvas.addEventListener('pointerup', pointer);
      canvas.addEventListener('pointercancel', function(e) {
        LexikuloWeb.push({kind: 1, buttons: 0, x: -1, y: -1, width: 1, height: 1});
      });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('keydown', function(e) {
        LexikuloWeb.startAudio();
        var altGraph = e.getModifierState && e.getModifierState('AltGraph');
        var ctrl = e.ctrlKey && !altGraph, alt = e.altKey && !altGraph;
        // Alt+Enter switches full screen, as in the window; the page says how.
        if (alt && e.key === 'Enter') {
          if (Module['lexikuloToggleFullscreen']) Module['lexikuloToggleFullscreen']();
          e.preventDefault();
          return;
        }
        // The keys are the game's, but the browser keeps its shortcuts.
        if (!ctrl && !alt && !e.metaKey && ['F5', 'F11', 'F12'].indexOf(e.key) < 0) {
          e.preventDefault();
        }
        LexikuloWeb.push({kind: 2, ctrl: ctrl, alt: alt, key: e.key});
      });
      var resize = function() {
        LexikuloWeb.push({kind: 3, x: area.clientWidth, y: area.clientHeight,
                          width: window.devicePixelRatio || 1});
      };
      if (typeof ResizeObserver == 'function') new ResizeObserver(resize).observe(area);
      window.addEventListener('resize', resize);
      resize();
      // The program ends as soon as the page is to go: at beforeunload the
      // page still lives while what it stores is committed, at pagehide (where
      // a browser skips beforeunload) it may be torn down before that.
      window.addEventListener('beforeunload', LexikuloWeb.close);
      window.addEventListener('pagehide', LexikuloWeb.close);
    },

    push: function(event) {
      LexikuloWeb.events.push(event);
      if (LexikuloWeb.wake) LexikuloWeb.wake();
    },

    // The program runs its way out now, synchronously, inside this event.
    close: function() {
      if (LexikuloWeb.closed) return;
      LexikuloWeb.closed = true;
      LexikuloWeb.push({kind: 4});
    },

    sleep: function(ms, wakeUp) {
      var id = ++LexikuloWeb.sleepId;
      var timer = 0;
      LexikuloWeb.wake = function() {
        if (id !== LexikuloWeb.sleepId || !LexikuloWeb.wake) return;
        LexikuloWeb.wake = null;
        if (timer) clearTimeout(timer);
        callUserCallback(wakeUp);  // which takes the program's end in its stride
      };
      if (LexikuloWeb.events.length) return LexikuloWeb.wake();
      if (ms > 0) {
        timer = setTimeout(LexikuloWeb.wake, ms);
        return;
      }
      // A message comes back at once: setTimeout(0) would be held back to
      // 4 ms after a few rounds, which the computer's thinking would feel.
      if (!LexikuloWeb.channel) {
        LexikuloWeb.channel = new MessageChannel();
        LexikuloWeb.channel.port1.onmessage = function(e) {
          if (e.data === LexikuloWeb.sleepId && LexikuloWeb.wake) LexikuloWeb.wake();
        };
      }
      LexikuloWeb.channel.port2.postMessage(id);
    },

    // The sound starts with the first click or key, as browsers require.
    startAudio: function() {
      if (LexikuloWeb.audio) return;
      if (typeof AudioContext != 'function') return;
      var context = new AudioContext();
      var oscillator = context.createOscillator();
      oscillator.type = 'square';
      // A little softer than the bare square, as a small speaker sounds.
      var filter = context.createBiquadFilter();
      filter.type = 'lowpass';
      filter.frequency.value = 6000;
      var gain = context.createGain();
      gain.gain.value = 0;
      oscillator.connect(filter);
      filter.connect(gain);
      gain.connect(context.destination);
      oscillator.start();
      context.resume();
      LexikuloWeb.audio = {context: context, oscillator: oscillator, gain: gain};
      LexikuloWeb.tone(LexikuloWeb.hz);
    },

    tone: function(hz) {
      LexikuloWeb.hz = hz;
      var audio = LexikuloWeb.audio;
      if (!audio) return;
      var now = audio.context.currentTime;
      if (hz > 0) audio.oscillator.frequency.setValueAtTime(hz, now);
      audio.gain.gain.setValueAtTime(hz > 0 ? 0.08 : 0, now);
    },

    // The mount (IDBFS) that holds `path`, or its directory when it is gone.
    mountOf: function(path) {
      for (var p = path; p; p = p === '/' ? '' : PATH.dirname(p)) {
        try {
          return {mount: FS.lookupPath(p).node.mount, exists: p === path};
        } catch (e) {
        }
      }
      return null;
    },

    store: function(path) {
      var found = LexikuloWeb.mountOf(path);
      if (!found || found.mount.type !== IDBFS) return;
      var failed = function(error) {
        err('lexikulo: ' + path + ' could not be stored: ' + error);
        if (Module['lexikuloStoreFailed']) Module['lexikuloStoreFailed'](path);
      };
      // The database is open since the game directory was loaded, so the
      // transaction is made here and now, inside the current event.
      IDBFS.getDB(found.mount.mountpoint, function(error, db) {
        if (error) return failed(error);
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        transaction.onerror = function(e) {
          failed(transaction.error);
          e.preventDefault();
        };
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        var done = function(error) { if (error) failed(error); };
        if (found.exists) {
          IDBFS.loadLocalEntry(path, function(error, entry) {
            if (error) return failed(error);
            IDBFS.storeRemoteEntry(store, path, entry, done);
          });
        } else {
          IDBFS.removeRemoteEntry(store, path, done);
        }
        if (transaction.commit) transaction.commit();
      });
    },
  },

  lexikulo_web_take_events__deps: ['$LexikuloWeb'],
  lexikulo_web_take_events: function(buffer, max) {
    LexikuloWeb.start();
    var count = 0;
    while (count < max && LexikuloWeb.events.length) {
      var e = LexikuloWeb.events.shift();
      var at = buffer + count * 80;  // sizeof(TWebEvent)
      HEAP32[at >> 2] = e.kind;
      HEAP32[(at + 4) >> 2] = e.buttons || 0;
      HEAP32[(at + 8) >> 2] = e.ctrl ? 1 : 0;
      HEAP32[(at + 12) >> 2] = e.alt ? 1 : 0;
      HEAPF64[(at + 16) >> 3] = e.x || 0;
      HEAPF64[(at + 24) >> 3] = e.y || 0;
      HEAPF64[(at + 32) >> 3] = e.width || 0;
      HEAPF64[(at + 40) >> 3] = e.height || 0;
      stringToUTF8(e.key || '', at + 48, 32);
      ++count;
    }
    return count;
  },

  lexikulo_web_wait__deps: ['$LexikuloWeb'],
  lexikulo_web_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) { LexikuloWeb.sleep(ms, wakeUp); });
  },

  lexikulo_web_present__deps: ['$LexikuloWeb'],
  lexikulo_web_present: function(pixels, width, height, scale, left, top, widthCss, heightCss) {
    var canvas = Module['canvas'];
    if (canvas.width !== width * scale || canvas.height !== height * scale) {
      canvas.width = width * scale;
      canvas.height = height * scale;
    }
    var style = canvas.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = widthCss + 'px';
    style.height = heightCss + 'px';
    if (!LexikuloWeb.source || LexikuloWeb.source.width !== width ||
        LexikuloWeb.source.height !== height) {
      LexikuloWeb.source = document.createElement('canvas');
      LexikuloWeb.source.width = width;
      LexikuloWeb.source.height = height;
      LexikuloWeb.image = new ImageData(width, height);
    }
    LexikuloWeb.image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    LexikuloWeb.source.getContext('2d').putImageData(LexikuloWeb.image, 0, 0);
    // Whole multiples with sharp pixels here; the page's scaling of the
    // canvas to its shown size does the rest smoothly.
    var context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(LexikuloWeb.source, 0, 0, canvas.width, canvas.height);
    // For measuring how soon the page shows the game.
    if (!LexikuloWeb.presented) performance.mark('lexikulo-first-frame');
    LexikuloWeb.presented = true;
  },

  lexikulo_web_blank: function() {
    var canvas = Module['canvas'];
    var context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
  },

  lexikulo_web_tone__deps: ['$LexikuloWeb'],
  lexikulo_web_tone: function(hz) { LexikuloWeb.tone(hz); },

  lexikulo_web_store__deps: ['$LexikuloWeb', '$PATH'],
  lexikulo_web_store: function(path) { LexikuloWeb.store(UTF8ToString(path)); },
};

mergeInto(LibraryManager.library, LibraryLexikuloWeb);
