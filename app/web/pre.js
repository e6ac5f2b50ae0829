// Runs inside the game's module before main: the save folder on IndexedDB, loaded before the game starts and
// written back when the game asks (after each store flush) and when the page is hidden or left; audio unlocked by
// the first touch.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('peekshot-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('saves: cannot read the stored game (' + err + '): starting afresh');
    removeRunDependency('peekshot-saves');
  });
});

(function () {
  // One copy to IndexedDB at a time; a request during a copy is served by one more copy after it.
  var copying = false, again = false;
  Module.peekshotSyncSaves = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('saves: cannot write the stored game (' + err + ')');
      if (Module.peekshotSaved) Module.peekshotSaved(err);
      if (again) { again = false; Module.peekshotSyncSaves(); }
    });
  };
  var leave = function () { if (typeof FS !== 'undefined' && FS.root) Module.peekshotSyncSaves(); };
  document.addEventListener('visibilitychange', function () { if (document.hidden) leave(); });
  window.addEventListener('pagehide', leave);

  // Browsers keep audio silent until a touch, click or key: the first one resumes the game's audio contexts.
  var unlock = function () {
    try {
      if (typeof AL !== 'undefined' && AL.contexts) {
        for (var id in AL.contexts) {
          var c = AL.contexts[id];
          if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
        }
      }
    } catch (e) { console.error('audio: ' + e); }
  };
  ['touchend', 'pointerup', 'keydown'].forEach(function (name) { window.addEventListener(name, unlock, true); });
})();
