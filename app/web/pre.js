// Runs before the game's main(): the store's folder lives in IndexedDB, so progress, settings and the
// player's name outlive a reload. main() waits until the saved files are read back in.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/little-quests';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('saved-progress');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saved progress could not be read: ' + err);
    removeRunDependency('saved-progress');
  });
});

// Called by the game after each committed write. One write-through at a time; a write that comes in
// meanwhile is written by one more pass when the running one ends.
Module.storeSyncs = 0;
Module.syncStore = (function () {
  var running = false, again = false;
  function pass() {
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('Saved progress could not be written: ' + err);
      else Module.storeSyncs++;
      if (again) { again = false; pass(); }
    });
  }
  return function () { if (running) again = true; else pass(); };
})();

// The driver's commands from the page (tests, scripted play): one command line in, its JSON answer out.
Module.drive = function (line) {
  return JSON.parse(Module.ccall('game_drive', 'string', ['string'], [line]));
};
