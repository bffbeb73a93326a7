// Loads the navigation module (recast-navigation.wasm.js and its .wasm, copied next to the game's
// own files) before main runs: the game builds its surfaces while loading a level, synchronously,
// so the module must be ready by then. Its loader is an ES module, hence the dynamic import.

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
  addRunDependency('bx-nav');
  var loader = locateFile('recast-navigation.wasm.js');
  var options = {};
  if (ENVIRONMENT_IS_NODE) {
    // The module is built for pages; under node it is handed its code instead of fetching it.
    options['wasmBinary'] = require('fs').readFileSync(locateFile('recast-navigation.wasm.wasm'));
    loader = require('url').pathToFileURL(loader).href;
  } else {
    loader = new URL(loader, document.baseURI).href;
  }
  import(loader)
    .then(function(namespace) { return namespace['default'](options); })
    .then(function(navigation) {
      Module['bxNavModule'] = navigation;
      removeRunDependency('bx-nav');
    }, function(error) {
      abort('navigation module ' + loader + ' failed to load: ' + error);
    });
});
