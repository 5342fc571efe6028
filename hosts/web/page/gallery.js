// The page's gallery: every picture the game saves is kept in the browser (IndexedDB,
// database "velmora-gallery", store "pictures"), under a name of its date and time; the game
// itself goes on writing its one picture file. The gallery button opens a view of them all
// (newest first); a picture opens large, and its download and delete wait for the grown-up's
// gate. The "saved" card shows each new picture for two seconds over the game without taking
// its touches.
'use strict';

var VelmoraGallery = (function() {
  var DATABASE = 'velmora-gallery', STORE = 'pictures';
  var CARD_SECONDS = 2;
  var database = null;
  var urls = [];      // object URLs of the open view, revoked when it closes
  var cardTimer = 0;
  var listeners = [];

  function element(id) { return document.getElementById(id); }

  function open() {
    if (database) return database;
    database = new Promise(function(resolve, reject) {
      if (!window.indexedDB) {
        reject(new Error('this browser keeps no pictures (no IndexedDB)'));
        return;
      }
      var request = indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = function() {
        request.result.createObjectStore(STORE, {keyPath: 'id', autoIncrement: true});
      };
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function() { reject(request.error); };
    });
    database.catch(function() { database = null; });
    return database;
  }

  function transaction(mode, work) {
    return open().then(function(db) {
      return new Promise(function(resolve, reject) {
        var tx = db.transaction(STORE, mode);
        var result = work(tx.objectStore(STORE));
        tx.oncomplete = function() { resolve(result && 'result' in result ? result.result : result); };
        tx.onerror = function() { reject(tx.error); };
        tx.onabort = function() { reject(tx.error || new Error('aborted')); };
      });
    });
  }

  function two(n) { return (n < 10 ? '0' : '') + n; }

  // "Velmora 2027-01-01 16.45.12.png": the name a download gets, from the moment it was saved.
  function pictureName(time, type) {
    var d = new Date(time);
    return 'Velmora ' + d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) +
      ' ' + two(d.getHours()) + '.' + two(d.getMinutes()) + '.' + two(d.getSeconds()) +
      (type === 'image/png' ? '.png' : '.jpg');
  }

  // What the bytes are, whatever the game's file name says (the wardrobe writes JPEG data).
  function pictureType(bytes) {
    if (bytes.length > 3 && bytes[0] === 0x89 && bytes[1] === 0x50) return 'image/png';
    if (bytes.length > 3 && bytes[0] === 0xff && bytes[1] === 0xd8) return 'image/jpeg';
    return null;
  }

  function changed() { listeners.forEach(function(listener) { listener(); }); }

  function add(bytes) {
    var type = pictureType(bytes);
    if (!type) return Promise.reject(new Error('not a PNG or JPEG picture'));
    var time = Date.now();
    var picture = {time: time, name: pictureName(time, type), type: type,
                   blob: new Blob([bytes], {type: type})};
    return transaction('readwrite', function(store) { return store.add(picture); })
      .then(function(id) { changed(); return id; });
  }

  function list() {
    return transaction('readonly', function(store) { return store.getAll(); })
      .then(function(pictures) { return pictures.reverse(); });
  }

  function remove(id) {
    return transaction('readwrite', function(store) { return store.delete(id); }).then(changed);
  }

  // ---- The card: the new picture's thumbnail and "saved", over the game, for two seconds.
  function showCard(bytes) {
    var type = pictureType(bytes);
    var card = element('card');
    var image = element('card-picture');
    if (image.src) URL.revokeObjectURL(image.src);
    image.src = type ? URL.createObjectURL(new Blob([bytes], {type: type})) : '';
    card.hidden = false;
    // Restart the fade-in of a card already showing.
    card.classList.remove('shown');
    void card.offsetWidth;
    card.classList.add('shown');
    clearTimeout(cardTimer);
    cardTimer = setTimeout(function() {
      card.classList.remove('shown');
      card.hidden = true;
    }, CARD_SECONDS * 1000);
  }

  // ---- The view.
  function revokeAll() {
    urls.forEach(function(url) { URL.revokeObjectURL(url); });
    urls = [];
  }

  function urlOf(picture) {
    var url = URL.createObjectURL(picture.blob);
    urls.push(url);
    return url;
  }

  function render(options) {
    var grid = element('gallery-grid');
    return list().then(function(pictures) {
      revokeAll();
      grid.textContent = '';
      element('gallery-empty').hidden = pictures.length > 0;
      pictures.forEach(function(picture) {
        var button = document.createElement('button');
        button.type = 'button';
        button.className = 'thumbnail';
        button.setAttribute('aria-label', picture.name);
        var image = document.createElement('img');
        image.alt = '';
        image.src = urlOf(picture);
        button.appendChild(image);
        button.addEventListener('click', function() { openPicture(picture, options); });
        grid.appendChild(button);
      });
      return pictures.length;
    }, function(error) {
      grid.textContent = '';
      element('gallery-empty').hidden = false;
      element('gallery-empty').textContent = 'The pictures cannot be shown: ' + error.message;
      return 0;
    });
  }

  function openPicture(picture, options) {
    var viewer = element('viewer');
    element('viewer-picture').src = urlOf(picture);
    element('viewer-picture').alt = picture.name;
    viewer.hidden = false;
    element('viewer-download').onclick = function() {
      options.askGrownUp('download the picture').then(function(passed) {
        if (passed) options.download(picture.blob, picture.name);
      });
    };
    element('viewer-delete').onclick = function() {
      options.askGrownUp('delete the picture').then(function(passed) {
        if (!passed) return;
        remove(picture.id).then(function() {
          viewer.hidden = true;
          render(options);
        });
      });
    };
  }

  function closeView() {
    element('viewer').hidden = true;
    element('gallery').hidden = true;
    revokeAll();
  }

  return {
    pictureName: pictureName,
    pictureType: pictureType,
    add: add,
    list: list,
    remove: remove,
    showCard: showCard,
    onChange: function(listener) { listeners.push(listener); },
    // options: {askGrownUp(what) -> promise of bool, download(blob, name)}
    install: function(options) {
      element('gallery-button').hidden = false;
      element('gallery-button').addEventListener('click', function() {
        element('gallery').hidden = false;
        render(options);
      });
      element('gallery-close').addEventListener('click', closeView);
      element('viewer-close').addEventListener('click', function() {
        element('viewer').hidden = true;
      });
    },
    isOpen: function() { return !element('gallery').hidden; },
    // The browser's back: the large picture first, then the view.
    back: function() {
      if (!element('viewer').hidden) element('viewer').hidden = true;
      else closeView();
    },
  };
})();
