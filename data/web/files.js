// The game directory of the web edition, before the program starts: the
// directory /lexikulo on IndexedDB (IDBFS), loaded with what earlier visits
// left there (saved games, high scores, colours, accepted words), and the
// game's data, lexikulo.bit and lexikulo.doc, fetched from beside the page.
// The data is written into the directory but never stored: only what the
// program itself writes is (web_machine.js stores each change at once).
// The program starts in the directory, as it starts in its game directory.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var home = '/lexikulo';
  var dataFiles = ['lexikulo.bit', 'lexikulo.doc'];
  var fetched = dataFiles.map(function(name) {
    return fetch(name).then(function(response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return response.arrayBuffer();
    });
  });
  FS.mkdir(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('lexikulo-home');
  var loaded = new Promise(function(resolve, reject) {
    FS.syncfs(true, function(error) { error ? reject(error) : resolve(); });
  });
  Promise.all([loaded].concat(fetched)).then(function(results) {
    dataFiles.forEach(function(name, i) {
      FS.writeFile(home + '/' + name, new Uint8Array(results[i + 1]));
    });
    FS.chdir(home);
    removeRunDependency('lexikulo-home');
  }).catch(function(error) {
    if (Module['lexikuloFailed']) Module['lexikuloFailed'](String(error));
  });
});
