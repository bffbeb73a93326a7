// The page around the game: its command line from the address, the loading bar, full screen on
// the first tap, and the console as the game's terminal.
(function () {
  'use strict';
  // Options that stand alone on the command line: `?autoplay=1` is `--autoplay`, `?autoplay=idle`
  // is `--autoplay idle`, `?hash=0` leaves the flag out.
  var flags = { autoplay: true, headless: true, hash: true, validate: true, 'leak-check': true };

  function commandLine(search) {
    var args = [];
    new URLSearchParams(search).forEach(function (value, name) {
      if (!/^[a-z][a-z-]*$/.test(name)) return;
      if (name === 'trace' && value === 'console') value = '/dev/bx-trace';
      if (flags[name]) {
        if (value === '0') return;
        args.push('--' + name);
        if (value !== '' && value !== '1') args.push(value);
        return;
      }
      args.push('--' + name, value);
    });
    return args;
  }

  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  // What the game writes: results on stdout, its log on stderr as "[level] text" lines.
  function printError(text) {
    var line = String(text).replace(/\x1b\[[0-9;]*m/g, '');
    if (/^(\[error\]|\[critical\]|error:)/.test(line)) console.error(line);
    else if (/^\[warning\]/.test(line)) console.warn(line);
    else console.log(line);
  }

  var Module = {
    arguments: commandLine(location.search),
    canvas: canvas,
    print: function (text) { console.log(String(text)); },
    printErr: printError,
    // The toolchain reports the data download as "Downloading data... (done/total)".
    setStatus: function (text) {
      if (!text) return;
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (m) progress.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])) + '%';
      status.textContent = text.replace(/\s*\(.*\)\s*$/, '');
    },
    onRuntimeInitialized: function () {
      progress.style.width = '100%';
      loading.classList.add('done');
      canvas.focus();
    },
    // The end of a run that has one (--frames, --rounds): its exit status, as a process's.
    bxExit: function (code) {
      console.log('bx: exit ' + code);
      window.bxExitCode = code;
    },
    onAbort: function (what) {
      status.textContent = 'The game stopped: ' + what;
      loading.classList.remove('done');
    }
  };
  window.Module = Module;

  // Full screen and upright once the player touches the game (browsers allow both only then).
  function goFullScreen() {
    var root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen && matchMedia('(pointer: coarse)').matches) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
      }).catch(function () {});
    }
  }
  canvas.addEventListener('touchend', goFullScreen, { passive: true });

  var script = document.createElement('script');
  script.src = 'bx.js';
  script.onerror = function () { status.textContent = 'The game could not be loaded'; };
  document.body.appendChild(script);
})();
