// Runs inside the game's module before main: the browser's differences from a desktop that live
// in the file system and the environment.
(function () {
  'use strict';
  // The store lives in memory, mirrored in IndexedDB: loaded here before main, written back after
  // every commit of the store (the game calls bxPersist) and when the page goes away.
  var storeRoot = '/store';
  var syncing = false;
  var again = false;

  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('bx: the progress could not be kept in the browser: ' + error);
      if (again) {
        again = false;
        persist();
      }
    });
  }
  Module['bxPersist'] = persist;
  // Whether every commit so far has reached IndexedDB (a page about to reload can wait for it).
  Module['bxStoreIdle'] = function () {
    return !syncing && !again;
  };

  // trace=console: each trace line goes to the console, prefixed so a reader can pick it out.
  function traceDevice() {
    var bytes = [];
    var decoder = new TextDecoder();
    FS.createDevice('/dev', 'bx-trace', null, function (byte) {
      if (byte === null || byte === undefined) return;
      if (byte === 10) {
        console.log('bx-trace ' + decoder.decode(new Uint8Array(bytes)));
        bytes = [];
      } else {
        bytes.push(byte);
      }
    });
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // The page's canvas is the only display; the store's folder is the mirrored one.
    ENV['SDL_VIDEODRIVER'] = 'emscripten';
    ENV['XDG_DATA_HOME'] = storeRoot;
    traceDevice();
    FS.mkdir(storeRoot);
    FS.mount(IDBFS, {}, storeRoot);
    addRunDependency('bx-store');
    FS.syncfs(true, function (error) {
      // Without IndexedDB (a private window may refuse it) the game still plays, unsaved.
      if (error) console.warn('bx: no saved progress could be read from the browser: ' + error);
      removeRunDependency('bx-store');
    });
    addEventListener('pagehide', persist);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
  });
})();
