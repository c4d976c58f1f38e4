// The browser's results: the files of the program's folder (/brumziki, its current folder) are kept
// in IndexedDB, one record a file. They are read before the program starts. A save tries the Web
// Lock that every tab of the game shares, once; holding it, it reads the records again (another tab
// may have saved), lets the program read, merge and write, then writes the records that changed and
// lets the lock go. A save that found the lock taken writes a pending file of its own instead, and
// only files that changed since they were last read or written are stored: that new file, never the
// folder's older copy of the table over another tab's newer one. A browser that refuses storage
// (private windows may) is said so once, and the game plays on.
mergeInto(LibraryManager.library, {
  $BrumStorage__postset: 'addOnPreRun(function() { BrumStorage.open(); });',
  $BrumStorage: {
    folder: '/brumziki',
    lockName: 'brumziki-results',
    db: null,
    // The bytes each record held when last read or written, by file name.
    stored: {},
    release: null,

    open: function() {
      FS.mkdir(BrumStorage.folder);
      FS.chdir(BrumStorage.folder);
      addRunDependency('brum-storage');
      var done = function() { removeRunDependency('brum-storage'); };
      var refuse = function() {
        BrumStorage.db = null;
        if (Module['notice']) {
          Module['notice']('Этот браузер не даёт странице хранить данные: результаты не сохранятся.');
        }
        done();
      };
      var request;
      try {
        request = indexedDB.open('brumziki', 1);
      } catch (e) {
        refuse();
        return;
      }
      request.onupgradeneeded = function() { request.result.createObjectStore('files'); };
      request.onerror = function(e) { e.preventDefault(); refuse(); };
      request.onsuccess = function() {
        BrumStorage.db = request.result;
        BrumStorage.load().then(done, refuse);
      };
    },

    names: function() {
      return FS.readdir(BrumStorage.folder).filter(function(name) {
        return name !== '.' && name !== '..' && FS.isFile(FS.stat(BrumStorage.folder + '/' + name).mode);
      });
    },

    // The records become the folder's files; files without a record go.
    load: function() {
      return new Promise(function(resolve, reject) {
        var store = BrumStorage.db.transaction('files', 'readonly').objectStore('files');
        var keys = store.getAllKeys();
        var values = store.getAll();
        values.onsuccess = function() {
          var found = {};
          keys.result.forEach(function(name, i) { found[name] = values.result[i]; });
          BrumStorage.names().forEach(function(name) {
            if (!(name in found)) FS.unlink(BrumStorage.folder + '/' + name);
          });
          for (var name in found) {
            FS.writeFile(BrumStorage.folder + '/' + name, found[name]);
          }
          BrumStorage.stored = found;
          resolve();
        };
        values.onerror = function(e) { e.preventDefault(); reject(values.error); };
      });
    },

    same: function(a, b) {
      if (!a || !b || a.length !== b.length) return false;
      for (var i = 0; i < a.length; ++i) {
        if (a[i] !== b[i]) return false;
      }
      return true;
    },

    // The files that differ from their records are written, the records of files gone removed.
    store: function() {
      if (!BrumStorage.db) return Promise.resolve();
      return new Promise(function(resolve) {
        var transaction = BrumStorage.db.transaction('files', 'readwrite');
        var files = transaction.objectStore('files');
        var now = {};
        BrumStorage.names().forEach(function(name) {
          var bytes = FS.readFile(BrumStorage.folder + '/' + name);
          now[name] = bytes;
          if (!BrumStorage.same(bytes, BrumStorage.stored[name])) files.put(bytes, name);
        });
        for (var name in BrumStorage.stored) {
          if (!(name in now)) files.delete(name);
        }
        transaction.oncomplete = function() { BrumStorage.stored = now; resolve(); };
        transaction.onerror = function(e) { e.preventDefault(); resolve(); };
        transaction.onabort = function() { resolve(); };
      });
    },
  },

  // Tries the lock of the results once; when it is had, reads the records again. Answers whether
  // the program may read, merge and write now (also when there is no storage or no lock to take).
  brum_storage_lock__deps: ['$BrumStorage'],
  brum_storage_lock: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!BrumStorage.db) {
        wakeUp(1);
        return;
      }
      var reload = function() {
        BrumStorage.load().then(function() { wakeUp(1); }, function() { wakeUp(1); });
      };
      if (!navigator.locks) {
        reload();
        return;
      }
      navigator.locks.request(BrumStorage.lockName, {ifAvailable: true}, function(lock) {
        if (!lock) {
          wakeUp(0);
          return;
        }
        return new Promise(function(release) {
          BrumStorage.release = release;
          reload();
        });
      }).catch(function() { wakeUp(0); });
    });
  },

  // Writes what changed, then lets the lock go; the program goes on at once.
  brum_storage_unlock__deps: ['$BrumStorage'],
  brum_storage_unlock: function() {
    var release = BrumStorage.release;
    BrumStorage.release = null;
    BrumStorage.store().then(function() {
      if (release) release();
    });
  },
});
