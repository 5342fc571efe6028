// The JavaScript shell: the page's counterpart of the Java shell. Every static method the game
// calls over the bridge has its answer here; the C++ side reaches it through
// Module.velmoraPage (hosts/web/library_page.js).
//
//   AndroidJNI.SaveImageAndroidJNI    shares the saved picture once a grown-up passed the gate
//                                     (gate.js): the system's share sheet where the browser
//                                     has one, a download otherwise; then tells the game
//                                     (saveShareCallback), only when something was shared
//   ShellActivity.showMessageBox      a message box over the canvas
//   ShellActivity.showInterstitialAd  no adverts on the page: nothing is shown
//   Velmora.getInstance / showMore / hideMore / mainScreenTrue / mainScreenFalse
//                                     no promotion on the page: nothing is shown
//   Velmora.call_multilang            the language: noted
//   ShellGoogleAnalytics.*            no analytics service on the page: the calls are logged
//
// Every picture the game saves goes into the gallery (gallery.js) with a "saved" card.
//
// Under a script the shell only records (like the headless runner's simulated shell): no
// dialog, no gate, no share sheet, no download, no gallery; the script itself sends the
// shell's notices.
'use strict';

var VelmoraShell = {
  create: function(options) {
    var shell = {
      scripted: options.scripted,
      canvas: options.canvas,
      module: null,       // the emscripten module, once it exists
      dataMounted: false, // the writable folder lives in the browser's storage
      calls: [],          // every bridge call, "Class.method(arg, ...)", as the Java shell keeps them
      shots: {},          // script shots: name -> PNG data URL
      scriptStatus: null,
      syncing: false,
      syncAgain: false,
      messages: [],
      shares: [],         // what was shared, and how: {file, by: 'share sheet' | 'download'}
      kept: 0,            // pictures the gallery took since the page opened
      firstFrameMs: null, // performance.now() when the first frame was drawn
    };

    function log(text) {
      console.info('velmora shell: ' + text);
    }

    function shortName(className) {
      return className.substring(className.lastIndexOf('/') + 1);
    }

    function download(blob, name) {
      var url = URL.createObjectURL(blob);
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    }

    // The page offers its own files (a recorded session) the same way.
    shell.download = download;

    function shareDone(fileName, by) {
      shell.shares.push({file: fileName, by: by});
      if (shell.module && shell.module._velmora_share_done) shell.module._velmora_share_done();
    }

    // A plain file name of the writable folder, never a path into another one.
    function writableFile(fileName) {
      if (!fileName || fileName.indexOf('/') >= 0 || fileName === '.' || fileName === '..') {
        log('"' + fileName + '" is not a file of the writable folder');
        return null;
      }
      try {
        return FS.readFile('/data/' + fileName);
      } catch (e) {
        log('no picture "' + fileName + '"');
        return null;
      }
    }

    function share(fileName) {
      var bytes = writableFile(fileName);
      if (!bytes || shell.scripted) return;
      // The gate refused: nothing was shared, and the game hears nothing (as from a share
      // sheet closed without a choice).
      VelmoraGate.ask('share the picture').then(function(passed) {
        if (passed) shareNow(fileName, bytes);
      });
    }

    function shareNow(fileName, bytes) {
      var type = VelmoraGallery.pictureType(bytes) || 'image/png';
      var name = VelmoraGallery.pictureName(Date.now(), type);
      var file = null;
      try {
        file = new File([bytes], name, {type: type});
      } catch (e) {
        file = null;
      }
      if (file && navigator.canShare && navigator.canShare({files: [file]})) {
        navigator.share({files: [file], title: 'Velmora'}).then(function() {
          shareDone(fileName, 'share sheet');
        }, function(error) {
          // The player closed the sheet: nothing was shared.
          if (error && error.name === 'AbortError') return;
          download(new Blob([bytes], {type: type}), name);
          shareDone(fileName, 'download');
        });
        return;
      }
      download(new Blob([bytes], {type: type}), name);
      shareDone(fileName, 'download');
    }

    // The game wrote a picture (the main screen's camera, the wardrobe's done): the gallery
    // keeps it and the card shows it.
    shell.pictureSaved = function(fileName) {
      if (shell.scripted) return;
      var bytes = writableFile(fileName);
      if (!bytes) return;
      VelmoraGallery.showCard(bytes);
      VelmoraGallery.add(bytes).then(function() {
        shell.kept += 1;
      }, function(error) {
        console.warn('velmora: the gallery cannot keep the picture: ' + error.message);
      });
    };

    shell.firstFrame = function() {
      if (shell.firstFrameMs === null) shell.firstFrameMs = performance.now();
    };

    if (!shell.scripted) {
      VelmoraGallery.install({
        askGrownUp: function(what) { return VelmoraGate.ask(what); },
        download: download,
      });
    }

    var answers = {
      'com/plumvale/jni/AndroidJNI.SaveImageAndroidJNI': function(args) { share(args[0] || ''); },
      'org/gameshell/lib/ShellActivity.showMessageBox': function(args) {
        shell.messageBox(args[0] || '', args[1] || '');
      },
      'org/gameshell/lib/ShellActivity.showInterstitialAd': function() {},
      'com/tarnwick/velmora/Velmora.getInstance': function() {},
      'com/tarnwick/velmora/Velmora.showMore': function() {},
      'com/tarnwick/velmora/Velmora.hideMore': function() {},
      'com/tarnwick/velmora/Velmora.mainScreenTrue': function() {},
      'com/tarnwick/velmora/Velmora.mainScreenFalse': function() {},
      'com/tarnwick/velmora/Velmora.call_multilang': function(args) {
        shell.language = args[0] || '';
      },
      'org/gameshell/lib/ShellGoogleAnalytics.setTrackerWithTrackingId': function(args) {
        log('analytics tracker ' + (args[0] || ''));
      },
      'org/gameshell/lib/ShellGoogleAnalytics.sendScreen': function(args) {
        log('analytics screen ' + (args[0] || ''));
      },
    };

    shell.shellCall = function(className, methodName, args) {
      var key = className + '.' + methodName;
      shell.calls.push(shortName(className) + '.' + methodName + '(' + args.join(', ') + ')');
      var answer = answers[key];
      if (answer) {
        answer(args);
      } else {
        log('the page has no ' + key);
      }
    };

    // One box at a time, the next when it is closed.
    function showNextMessage() {
      var box = document.getElementById('message');
      if (!box || !box.hidden || shell.messages.length === 0) return;
      var message = shell.messages.shift();
      document.getElementById('message-title').textContent = message.title;
      document.getElementById('message-text').textContent = message.text;
      box.hidden = false;
      var button = box.querySelector('button');
      button.onclick = function() {
        box.hidden = true;
        shell.canvas.focus();
        showNextMessage();
      };
      button.focus();
    }

    shell.messageBox = function(title, text) {
      if (shell.scripted) return;
      shell.messages.push({title: title, text: text});
      showNextMessage();
    };

    // The writable folder to the browser's storage: one IndexedDB transaction holds the whole
    // change, so a page closed halfway keeps either the old settings or the new.
    shell.persist = function() {
      if (!shell.dataMounted) return;
      if (shell.syncing) {
        shell.syncAgain = true;
        return;
      }
      shell.syncing = true;
      FS.syncfs(false, function(error) {
        shell.syncing = false;
        if (error) console.warn('velmora: cannot keep the settings in this browser: ' + error);
        if (shell.syncAgain) {
          shell.syncAgain = false;
          shell.persist();
        }
      });
    };

    shell.saveShot = function(name) {
      var url = shell.canvas.toDataURL('image/png');
      shell.shots[name] = url;
      console.log('velmora: shot ' + name);
      if (options.downloadShots) {
        fetch(url).then(function(response) { return response.blob(); })
          .then(function(blob) { download(blob, name.substring(name.lastIndexOf('/') + 1)); });
      }
    };

    shell.scriptProblem = function(line, reason) {
      console.error('velmora: line ' + line + ': ' + reason);
    };

    shell.scriptFinished = function(status) {
      shell.scriptStatus = status;
      console.log('velmora: script finished with status ' + status);
    };

    return shell;
  },
};
