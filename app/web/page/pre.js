// Runs before main(): the save's folder is mounted on the browser's IndexedDB and filled from
// it, and this tab asks the browser's Web Locks for the save. main() waits for both.
Module.hrSave = (function () {
  var saveDir = '/save';
  var lockName = 'haulroad-save';
  var state = {
    lock: 'pending',       // 'held', 'in-use' or 'unsupported'
    restoreError: '',
    syncs: 0,              // copies made, and how long the last took (ms): for the test
    lastSyncMs: 0,
    syncError: '',
  };
  var syncing = false, again = false, waiters = [];
  var releaseLock = function () {};

  // One copy at a time; a write during a copy is followed by one more copy, so the last write
  // always lands. done() runs once nothing is left to copy.
  state.sync = function (done) {
    if (done) waiters.push(done);
    if (syncing) { again = true; return; }
    syncing = true;
    var started = performance.now();
    FS.syncfs(false, function (err) {
      syncing = false;
      state.syncs++;
      state.lastSyncMs = performance.now() - started;
      if (err) {
        // The game was told the write was saved: a failed copy is worth saying loudly.
        state.syncError = String(err);
        console.error('haulroad: the save could not be copied to the browser\'s storage: ' + err);
      }
      if (again) { again = false; state.sync(); return; }
      var w = waiters; waiters = [];
      w.forEach(function (f) { f(); });
    });
  };
  // Resolves once every copy asked for so far has landed.
  state.settled = function () {
    return new Promise(function (resolve) {
      if (!syncing) resolve(); else waiters.push(resolve);
    });
  };
  state.release = function () { releaseLock(); };

  // The save is held while the page lives. A tab being reloaded lets go of it as it unloads,
  // a moment after the new page asks, so the ask waits up to two seconds before it counts the
  // save as another tab's.
  function claim(done) {
    if (!navigator.locks || typeof AbortController === 'undefined') { done('unsupported'); return; }
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, 2000);
    navigator.locks.request(lockName, { signal: controller.signal }, function () {
      clearTimeout(timer);
      done('held');
      return new Promise(function (resolve) { releaseLock = resolve; });
    }).catch(function () { done('in-use'); });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    addRunDependency('hr-restore');
    FS.syncfs(true, function (err) {
      if (err) {
        state.restoreError = String(err);
        console.error('haulroad: the save could not be read from the browser\'s storage: ' + err);
      }
      removeRunDependency('hr-restore');
    });
    addRunDependency('hr-lock');
    claim(function (s) {
      if (state.lock !== 'pending') return;
      state.lock = s;
      removeRunDependency('hr-lock');
    });
  });

  // A tab going away copies once more (nothing should be left: every write was copied).
  addEventListener('pagehide', function () { if (state.lock === 'held') state.sync(); });
  return state;
})();
