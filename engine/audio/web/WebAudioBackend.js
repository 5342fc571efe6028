// The browser half of WebAudioBackend: music in an <audio> element, effects through Web Audio.
// Files are read from the page's file system (the packaged assets) and decoded by the browser.
mergeInto(LibraryManager.library, {
  $VelmoraAudio: {
    context: null,      // the AudioContext, null when the browser has none
    effectsGain: null,  // every effect plays through it
    effectsVolume: 1,
    buffers: {},        // path -> Promise of an AudioBuffer (null when it cannot be decoded)
    effects: {},        // id -> {source, stopped}
    music: null,        // the <audio> element
    musicUrls: {},      // path -> object URL of the file's bytes
    musicPath: '',
    musicLoop: false,
    musicVolume: 1,
    musicWanted: false, // playing, or waiting for the first touch to play
    reported: {},
    unlockHandler: null,

    report: function(path, what) {
      if (VelmoraAudio.reported[path]) return;
      VelmoraAudio.reported[path] = true;
      console.warn('velmora: cannot ' + what + ' "' + path + '"');
    },

    bytesOf: function(path) {
      try {
        return FS.readFile(path);
      } catch (e) {
        return null;
      }
    },

    typeOf: function(path) {
      var lower = path.toLowerCase();
      if (lower.endsWith('.ogg')) return 'audio/ogg';
      if (lower.endsWith('.wav')) return 'audio/wav';
      return 'audio/mpeg';
    },

    // Browsers let a page make sound only after a touch or a key; the first one unlocks it.
    unlocked: function() {
      if (VelmoraAudio.context && VelmoraAudio.context.state === 'suspended')
        VelmoraAudio.context.resume();
      if (VelmoraAudio.musicWanted && VelmoraAudio.music && VelmoraAudio.music.paused)
        VelmoraAudio.startMusic();
    },

    startMusic: function() {
      var element = VelmoraAudio.music;
      var playing = element.play();
      if (playing && playing.catch) {
        // Refused until the first touch; unlocked() tries again then.
        playing.catch(function() {});
      }
    },

    buffer: function(path) {
      if (!(path in VelmoraAudio.buffers)) {
        var bytes = VelmoraAudio.bytesOf(path);
        VelmoraAudio.buffers[path] = !bytes ? Promise.resolve(null) :
          new Promise(function(resolve) {
            // Copied: the decoder takes the buffer over.
            var copy = bytes.slice().buffer;
            VelmoraAudio.context.decodeAudioData(copy, resolve, function() { resolve(null); });
          }).then(function(decoded) {
            if (!decoded) VelmoraAudio.report(path, 'play sound');
            return decoded;
          });
      }
      return VelmoraAudio.buffers[path];
    },
  },

  velmora_audio_open__deps: ['$VelmoraAudio'],
  velmora_audio_open: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context && !VelmoraAudio.context) {
      try {
        VelmoraAudio.context = new Context();
        VelmoraAudio.effectsGain = VelmoraAudio.context.createGain();
        VelmoraAudio.effectsGain.connect(VelmoraAudio.context.destination);
      } catch (e) {
        VelmoraAudio.context = null;
      }
    }
    if (!VelmoraAudio.context) console.warn('velmora: this browser has no Web Audio; effects stay silent');
    if (!VelmoraAudio.music) {
      VelmoraAudio.music = document.createElement('audio');
      VelmoraAudio.music.preload = 'auto';
    }
    if (!VelmoraAudio.unlockHandler) {
      VelmoraAudio.unlockHandler = function() { VelmoraAudio.unlocked(); };
      ['pointerdown', 'touchend', 'keydown'].forEach(function(type) {
        window.addEventListener(type, VelmoraAudio.unlockHandler, true);
      });
    }
  },

  velmora_audio_close__deps: ['$VelmoraAudio', 'velmora_audio_stop_music', 'velmora_audio_stop_all_effects'],
  velmora_audio_close: function() {
    _velmora_audio_stop_music();
    _velmora_audio_stop_all_effects();
  },

  velmora_audio_play_music__deps: ['$VelmoraAudio'],
  velmora_audio_play_music: function(pathPointer, loop) {
    var path = UTF8ToString(pathPointer);
    var element = VelmoraAudio.music;
    if (!element) return;
    element.pause();
    VelmoraAudio.musicWanted = false;
    if (!(path in VelmoraAudio.musicUrls)) {
      var bytes = VelmoraAudio.bytesOf(path);
      VelmoraAudio.musicUrls[path] = bytes ?
        URL.createObjectURL(new Blob([bytes], {type: VelmoraAudio.typeOf(path)})) : '';
    }
    var url = VelmoraAudio.musicUrls[path];
    if (!url) {
      VelmoraAudio.report(path, 'play music');
      return;
    }
    if (VelmoraAudio.musicPath !== path) {
      element.src = url;
      VelmoraAudio.musicPath = path;
    }
    element.currentTime = 0;
    element.loop = !!loop;
    element.volume = VelmoraAudio.musicVolume;
    VelmoraAudio.musicWanted = true;
    VelmoraAudio.startMusic();
  },

  velmora_audio_stop_music__deps: ['$VelmoraAudio'],
  velmora_audio_stop_music: function() {
    VelmoraAudio.musicWanted = false;
    if (VelmoraAudio.music) {
      VelmoraAudio.music.pause();
      if (VelmoraAudio.musicPath) VelmoraAudio.music.currentTime = 0;
    }
  },

  velmora_audio_pause_music__deps: ['$VelmoraAudio'],
  velmora_audio_pause_music: function() {
    VelmoraAudio.musicWanted = false;
    if (VelmoraAudio.music) VelmoraAudio.music.pause();
  },

  velmora_audio_resume_music__deps: ['$VelmoraAudio'],
  velmora_audio_resume_music: function() {
    var element = VelmoraAudio.music;
    if (!element || !VelmoraAudio.musicPath || element.ended) return;
    VelmoraAudio.musicWanted = true;
    VelmoraAudio.startMusic();
  },

  velmora_audio_music_volume__deps: ['$VelmoraAudio'],
  velmora_audio_music_volume: function(volume) {
    VelmoraAudio.musicVolume = volume;
    if (VelmoraAudio.music) VelmoraAudio.music.volume = volume;
  },

  velmora_audio_play_effect__deps: ['$VelmoraAudio'],
  velmora_audio_play_effect: function(id, pathPointer, loop) {
    var context = VelmoraAudio.context;
    if (!context) return;
    // Before the first touch the browser would only queue it, to sound much later.
    if (context.state !== 'running') return;
    var path = UTF8ToString(pathPointer);
    var effect = {source: null, stopped: false};
    VelmoraAudio.effects[id] = effect;
    VelmoraAudio.buffer(path).then(function(decoded) {
      if (!decoded || effect.stopped) {
        delete VelmoraAudio.effects[id];
        return;
      }
      var source = context.createBufferSource();
      source.buffer = decoded;
      source.loop = !!loop;
      source.connect(VelmoraAudio.effectsGain);
      source.onended = function() {
        if (VelmoraAudio.effects[id] === effect) delete VelmoraAudio.effects[id];
      };
      effect.source = source;
      source.start();
    });
  },

  velmora_audio_stop_effect__deps: ['$VelmoraAudio'],
  velmora_audio_stop_effect: function(id) {
    var effect = VelmoraAudio.effects[id];
    if (!effect) return;
    effect.stopped = true;
    if (effect.source) {
      try { effect.source.stop(); } catch (e) {}
    }
    delete VelmoraAudio.effects[id];
  },

  velmora_audio_stop_all_effects__deps: ['$VelmoraAudio', 'velmora_audio_stop_effect'],
  velmora_audio_stop_all_effects: function() {
    Object.keys(VelmoraAudio.effects).forEach(function(id) { _velmora_audio_stop_effect(id); });
  },

  velmora_audio_effects_volume__deps: ['$VelmoraAudio'],
  velmora_audio_effects_volume: function(volume) {
    VelmoraAudio.effectsVolume = volume;
    if (VelmoraAudio.effectsGain) VelmoraAudio.effectsGain.gain.value = volume;
  },
});
