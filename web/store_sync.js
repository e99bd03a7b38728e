// The player's store and services files live in the browser's IndexedDB: read in before the
// game starts, written back after every committed write (the game calls storeCommitted from
// its SQLite commit hook) and once more when the page is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SKYLORN_ASSETS = '/assets';
  ENV.XDG_DATA_HOME = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('skylorn-store');
  FS.syncfs(true, function (error) {
    if (error) console.warn('skylorn: warning: the saved progress cannot be read: ' + error);
    removeRunDependency('skylorn-store');
  });
});

(function () {
  var writing = false;
  var again = false;
  function writeBack() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn('skylorn: warning: progress not saved in the browser: ' + error);
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  // After the frame that committed: a frame's several writes go out together.
  var scheduled = false;
  Module.storeCommitted = function () {
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () {
      scheduled = false;
      writeBack();
    }, 0);
  };
  window.addEventListener('pagehide', writeBack);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') writeBack();
  });
})();
