// The page around the game: it sizes the canvas, turns the pointer, keys, back navigation and
// visibility into the shell's calls, keeps the writable folder in the browser's storage and
// starts the module (velmora.js) with a command line like the headless runner's. Once it has
// been visited, the page is installable and plays offline (sw.js, manifest.webmanifest).
//
// URL parameters (all optional):
//   script=FILE        play a runner script (fetched from beside the page) instead of the
//                      player, and print the runner's trace on the console
//   commands=TEXT      the same with the script's lines in the parameter itself
//   frame=WxH          a script's drawing surface (default 768x1024, as velmora-headless)
//   seed=N, no-java, missing-java=CLASS.METHOD (repeatable): as velmora-headless
//   redraw=full        every frame drawn whole (default redraw=changed: a frame that changes
//                      nothing draws nothing)
//   data=keep          a script's writable folder is the one kept in the browser (as the
//                      player's is), so that two scripts see each other's settings, like two
//                      runs of velmora-headless with one --data folder
//   trace              print the trace while the player plays
//   shots=keep         a script's shots stay in the page (window.velmora.shots) instead of
//                      being offered as downloads
//   record=1           the player's session is recorded as a runner script (every touch, key
//                      and lifecycle event at its frame); the "Save this session" link in the
//                      corner downloads it, and window.velmora.recording() returns its text
'use strict';

(function() {
  var params = new URLSearchParams(window.location.search);
  var canvas = document.getElementById('canvas');
  var statusLine = document.getElementById('status');
  var scriptUrl = params.get('script');
  var scriptText = params.get('commands');
  var scripted = scriptUrl !== null || scriptText !== null;
  var keepData = !scripted || params.get('data') === 'keep';

  // The design's proportions: portrait 768 x 1024.
  var ASPECT = 768 / 1024;
  // Sharper than this costs more than it shows on a phone.
  var MOST_PIXEL_RATIO = 2;

  var shell = VelmoraShell.create({
    scripted: scripted,
    canvas: canvas,
    downloadShots: params.get('shots') !== 'keep',
  });
  var trace = [];
  // What tests and curious players can look at from the console.
  window.velmora = {trace: trace, shell: shell, shots: shell.shots, calls: shell.calls};

  var args = ['--assets', '/assets', '--data', '/data'];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('redraw')) args.push('--redraw', params.get('redraw'));
  if (params.has('no-java')) args.push('--no-java');
  params.getAll('missing-java').forEach(function(method) { args.push('--missing-java', method); });
  if (params.has('trace')) args.push('--trace');
  if (scripted) args.push('--script', '/script', '--frame', params.get('frame') || '768x1024');
  // Where the module writes the recording (its memory file system, not the kept data folder).
  var RECORDING = '/session.script';
  var recording = !scripted && params.has('record');
  if (recording) args.push('--record', RECORDING);

  if (scripted) {
    // A shot reads the canvas after the frame was shown.
    var getContext = canvas.getContext.bind(canvas);
    canvas.getContext = function(type, attributes) {
      return getContext(type, Object.assign({}, attributes, {preserveDrawingBuffer: true}));
    };
  }

  // ---- Canvas size: the largest 3:4 area in the window; the drawing buffer in device
  // pixels. Under a script the drawing buffer keeps the script's frame size.
  function layOut() {
    var width = window.innerWidth, height = window.innerHeight;
    var aspect = scripted ? canvas.width / canvas.height : ASPECT;
    var cssWidth = Math.min(width, height * aspect);
    var cssHeight = cssWidth / aspect;
    canvas.style.width = Math.floor(cssWidth) + 'px';
    canvas.style.height = Math.floor(cssHeight) + 'px';
    if (scripted) return false;
    var ratio = Math.min(window.devicePixelRatio || 1, MOST_PIXEL_RATIO);
    var pixelWidth = Math.max(1, Math.round(cssWidth * ratio));
    var pixelHeight = Math.max(1, Math.round(cssHeight * ratio));
    if (canvas.width === pixelWidth && canvas.height === pixelHeight) return false;
    canvas.width = pixelWidth;
    canvas.height = pixelHeight;
    return true;
  }
  if (scripted) {
    var frame = /^(\d+)x(\d+)$/.exec(params.get('frame') || '768x1024');
    if (frame) {
      canvas.width = Number(frame[1]);
      canvas.height = Number(frame[2]);
    }
  }
  layOut();
  shell.canvasResized = layOut;
  window.addEventListener('resize', function() {
    if (layOut() && Module.calledRun) Module._velmora_canvas_resized();
  });

  // ---- The finger: pointer events (mouse, pen and touch alike) in canvas pixels. Each
  // pointer gets the lowest free touch id, as a phone numbers its fingers.
  var touchIds = {};
  function freeTouchId() {
    var used = Object.keys(touchIds).map(function(key) { return touchIds[key]; });
    for (var id = 0; ; ++id) if (used.indexOf(id) < 0) return id;
  }
  function toCanvas(event) {
    var box = canvas.getBoundingClientRect();
    return {
      x: (event.clientX - box.left) * canvas.width / box.width,
      y: (event.clientY - box.top) * canvas.height / box.height,
    };
  }
  function touch(phase, event) {
    if (!Module.calledRun) return;
    var point = toCanvas(event);
    Module._velmora_touch(phase, touchIds[event.pointerId], point.x, point.y);
  }
  canvas.addEventListener('pointerdown', function(event) {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    event.preventDefault();
    canvas.focus();
    if (event.pointerId in touchIds) return;
    touchIds[event.pointerId] = freeTouchId();
    try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
    touch(0, event);
  });
  canvas.addEventListener('pointermove', function(event) {
    if (!(event.pointerId in touchIds)) return;
    event.preventDefault();
    touch(1, event);
  });
  function lift(phase) {
    return function(event) {
      if (!(event.pointerId in touchIds)) return;
      event.preventDefault();
      touch(phase, event);
      delete touchIds[event.pointerId];
    };
  }
  canvas.addEventListener('pointerup', lift(2));
  canvas.addEventListener('pointercancel', lift(3));
  // No long-press menu, selection or pinch anywhere on the page: it is a game, not a document.
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'].forEach(function(name) {
    document.addEventListener(name, function(event) { event.preventDefault(); });
  });

  // ---- The back key: Escape or Backspace, and the browser's own back navigation, which a
  // history entry of the page's own turns into the game's back key. With the gate or the
  // gallery open, back closes that instead (the gate as a refusal).
  function back() {
    if (VelmoraGate.isOpen()) {
      VelmoraGate.refuse();
    } else if (VelmoraGallery.isOpen()) {
      VelmoraGallery.back();
    } else if (Module.calledRun) {
      Module._velmora_back();
    }
  }
  window.addEventListener('keydown', function(event) {
    if (event.repeat || !(event.key === 'Escape' || event.key === 'Backspace')) return;
    if (!document.getElementById('message').hidden) return;
    event.preventDefault();
    back();
  });
  if (!scripted) {
    history.replaceState({velmora: 'page'}, '');
    history.pushState({velmora: 'game'}, '');
    window.addEventListener('popstate', function() {
      back();
      history.pushState({velmora: 'game'}, '');
    });
  }

  // ---- Offline: the service worker keeps this build's files; a newer build it finds on a
  // later visit takes over, and a page nobody has touched yet starts again on it at once.
  var touched = false;
  window.addEventListener('pointerdown', function() { touched = true; }, true);
  if ('serviceWorker' in navigator && window.isSecureContext) {
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function() {
      if (hadController && !touched && !scripted) window.location.reload();
      hadController = true;
    });
    navigator.serviceWorker.register('sw.js').then(function(registration) {
      // Asked at once rather than whenever the browser gets round to it: a new build on the
      // server takes over on this visit. Offline the question fails, quietly.
      if (hadController) return registration.update().catch(function() {});
    }, function(error) {
      console.warn('velmora: the page will not play offline: ' + error.message);
    });
  }

  // ---- Background and foreground: a hidden page is an app in the background.
  document.addEventListener('visibilitychange', function() {
    if (Module.calledRun) Module._velmora_visibility(document.hidden ? 0 : 1);
  });

  canvas.addEventListener('webglcontextlost', function(event) {
    event.preventDefault();
    statusLine.textContent = 'The browser took the drawing away: reload the page to play on.';
  });

  // ---- Before main(): the writable folder from the browser's storage, the script's text.
  function mountData() {
    FS.mkdir('/data');
    // A script starts with an empty writable folder, as velmora-headless does.
    if (!keepData) return;
    try {
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
    } catch (e) {
      console.warn('velmora: no storage in this browser; settings last until the page closes');
      return;
    }
    addRunDependency('velmora-data');
    FS.syncfs(true, function(error) {
      if (error) {
        console.warn('velmora: cannot read the settings kept in this browser: ' + error);
      } else {
        shell.dataMounted = true;
      }
      removeRunDependency('velmora-data');
    });
  }

  function loadScript() {
    if (!scripted) return;
    if (scriptText !== null) {
      FS.writeFile('/script', scriptText);
      return;
    }
    addRunDependency('velmora-script');
    fetch(scriptUrl, {cache: 'no-store'}).then(function(response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.text();
    }).then(function(text) {
      FS.writeFile('/script', text);
    }).catch(function(error) {
      // main() then says it cannot read the script.
      console.error('velmora: cannot fetch the script ' + scriptUrl + ': ' + error.message);
    }).then(function() {
      removeRunDependency('velmora-script');
    });
  }

  // ---- The recording: what the player did so far, as velmora-headless replays it.
  function recordingText() {
    if (!recording || !Module.calledRun) return null;
    var path = Module.UTF8ToString(Module._velmora_recording());
    return path ? FS.readFile(path, {encoding: 'utf8'}) : null;
  }
  window.velmora.recording = recordingText;
  if (recording) {
    var saveLink = document.createElement('a');
    saveLink.id = 'save-session';
    saveLink.href = '#';
    saveLink.textContent = 'Save this session';
    saveLink.addEventListener('click', function(event) {
      event.preventDefault();
      var text = recordingText();
      if (text !== null) shell.download(new Blob([text], {type: 'text/plain'}), 'velmora-session.script');
    });
    document.body.appendChild(saveLink);
  }

  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    velmoraPage: shell,
    preRun: [mountData, loadScript],
    print: function(line) {
      trace.push(line);
      console.log(line);
    },
    printErr: function(line) {
      console.error(line);
    },
    setStatus: function(text) {
      // "Downloading data... (12/34)" while the assets arrive.
      var progress = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
      statusLine.textContent = !text ? '' : progress ?
        'Loading… ' + Math.round(100 * progress[1] / progress[3]) + ' %' : 'Loading…';
    },
    onRuntimeInitialized: function() {
      shell.module = Module;
      statusLine.textContent = '';
      canvas.focus();
    },
    onAbort: function(what) {
      statusLine.textContent = 'Velmora stopped: ' + what;
    },
  };

  if (!window.WebAssembly) {
    statusLine.textContent = 'This browser cannot run Velmora (it has no WebAssembly).';
  }
})();
