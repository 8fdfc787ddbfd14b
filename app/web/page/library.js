// The page's side of app/web/Page.h: functions the game calls, over the state that
// app/web/page/pre.js sets up before main().
mergeInto(LibraryManager.library, {
  hr_page_save_lock: function () {
    var state = Module.hrSave.lock;
    return state === 'held' ? 0 : state === 'in-use' ? 1 : 2;
  },

  hr_page_restore_error__deps: ['malloc'],
  hr_page_restore_error: function () {
    var text = Module.hrSave.restoreError;
    if (!text) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },

  hr_page_sync_save: function () {
    Module.hrSave.sync();
  },

  hr_page_open_tab: function (url) {
    // noopener: the store's page gets no handle on the game's.
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  // SDL's audio resumes the page's sound on the first touch with these; nothing else of ours
  // names them, so they come in with the first frame.
  hr_page_first_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  hr_page_first_frame: function () {
    Module.hrPage.firstFrame();
  },

  hr_page_thanks: function () {
    Module.hrSave.sync(function () {
      Module.hrSave.release();
    });
    Module.hrPage.thanks();
  },

  hr_page_problem: function (why) {
    Module.onAbort(UTF8ToString(why));
  },

  hr_page_set_probe_host: function (host) {
    Module.hrPage.probeHost = host;
  },
});
