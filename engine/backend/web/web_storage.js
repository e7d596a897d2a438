// The page's half of WebStorage: the files of one folder kept in IndexedDB ("velk", store
// "files", one record per file name). Writes are marked by watching the file system's write,
// truncate, rename and unlink calls under the folder.
mergeInto(LibraryManager.library, {
  $VelkStorage: {
    folder: '',
    db: null,
    dirty: false,
    writing: false,
    retryAt: 0,
    saved: {},     // names of the files the database holds
    problem: '',   // 'full' or 'refused' while the last write failed
    kRetryMs: 5000,
    tell: function (kind) {
      if (VelkStorage.problem === kind) return;
      VelkStorage.problem = kind;
      var text = {
        refused: 'This browser does not let the game keep anything: your progress lasts only while the page is open.',
        full: 'The browser\'s storage for this page is full: your latest progress could not be saved.',
        '': ''
      }[kind];
      if (kind) console.warn('storage: ' + text);
      if (Module['velkNotice']) Module['velkNotice'](kind, text);
    },
    inFolder: function (path) {
      return typeof path === 'string' && path.indexOf(VelkStorage.folder + '/') === 0;
    },
    watch: function () {
      var mark = function (name) {
        var original = FS[name];
        FS[name] = function () {
          var first = arguments[0];
          var path = typeof first === 'string' ? first : first && first.path;
          if (VelkStorage.inFolder(path) || VelkStorage.inFolder(arguments[1])) VelkStorage.dirty = true;
          return original.apply(FS, arguments);
        };
      };
      ['write', 'truncate', 'rename', 'unlink'].forEach(mark);
      // ftruncate takes a descriptor.
      var ftruncate = FS.ftruncate;
      FS.ftruncate = function (fd, len) {
        var stream = FS.getStream(fd);
        if (stream && VelkStorage.inFolder(stream.path)) VelkStorage.dirty = true;
        return ftruncate.apply(FS, arguments);
      };
    },
    files: function () {
      var names = {};
      FS.readdir(VelkStorage.folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = VelkStorage.folder + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) names[name] = path;
      });
      return names;
    },
    save: function () {
      var db = VelkStorage.db;
      if (!db || !VelkStorage.dirty || VelkStorage.writing || Date.now() < VelkStorage.retryAt) return;
      VelkStorage.dirty = false;
      VelkStorage.writing = true;
      var files = VelkStorage.files();
      var transaction;
      try {
        transaction = db.transaction(['files'], 'readwrite');
        var store = transaction.objectStore('files');
        Object.keys(files).forEach(function (name) { store.put(FS.readFile(files[name]), name); });
        Object.keys(VelkStorage.saved).forEach(function (name) {
          if (!(name in files)) store.delete(name);
        });
      } catch (e) {
        VelkStorage.failed(e);
        return;
      }
      transaction.oncomplete = function () {
        VelkStorage.writing = false;
        VelkStorage.saved = files;
        VelkStorage.tell('');
      };
      transaction.onabort = function () { VelkStorage.failed(transaction.error); };
    },
    failed: function (error) {
      VelkStorage.writing = false;
      VelkStorage.dirty = true;
      VelkStorage.retryAt = Date.now() + VelkStorage.kRetryMs;
      VelkStorage.tell(error && error.name === 'QuotaExceededError' ? 'full' : 'refused');
    },
  },

  velk_storage_mount__deps: ['$VelkStorage'],
  velk_storage_mount: function (folder) {
    folder = UTF8ToString(folder);
    VelkStorage.folder = folder;
    FS.mkdirTree(folder);
    var done = function (lasting) {
      if (lasting) VelkStorage.watch();
      else VelkStorage.tell('refused');
      // Never inside the caller's frame.
      setTimeout(function () { Module['_velk_storage_mounted'](lasting ? 1 : 0); }, 0);
    };
    var request;
    try {
      request = indexedDB.open('velk', 1);
    } catch (e) {
      done(false);
      return;
    }
    request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
    request.onerror = function (e) {
      e.preventDefault();
      done(false);
    };
    request.onblocked = function () { done(false); };
    request.onsuccess = function () {
      var db = request.result;
      var transaction = db.transaction(['files'], 'readonly');
      var store = transaction.objectStore('files');
      var keys = store.getAllKeys();
      var values = store.getAll();
      transaction.oncomplete = function () {
        keys.result.forEach(function (name, i) {
          FS.writeFile(folder + '/' + name, new Uint8Array(values.result[i]));
          VelkStorage.saved[name] = folder + '/' + name;
        });
        VelkStorage.db = db;
        done(true);
      };
      transaction.onabort = function () { done(false); };
    };
    // A closed tab or a page going away writes what is left at once.
    var flush = function () {
      VelkStorage.retryAt = 0;
      VelkStorage.save();
    };
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
  },

  velk_storage_save__deps: ['$VelkStorage'],
  velk_storage_save: function () { VelkStorage.save(); },
});
