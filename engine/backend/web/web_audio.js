// The page's half of WebAudioBackend: decoded buffers by path, voices by id (0 is the music),
// two buses (effects, music) for the volumes.
mergeInto(LibraryManager.library, {
  $VelkAudio: {
    context: null,
    buses: [null, null],  // effects, music
    buffers: {},          // path -> {buffer, waiting: [callbacks], failed}
    voices: {},           // id -> voice
    ended: [],
    open: function () {
      if (VelkAudio.context) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        console.warn('sound: this browser has no Web Audio; the game is silent');
        return;
      }
      var context = new Context();
      VelkAudio.context = context;
      Module['velkAudio'] = VelkAudio;  // for the page's tests
      for (var i = 0; i < 2; ++i) {
        VelkAudio.buses[i] = context.createGain();
        VelkAudio.buses[i].connect(context.destination);
      }
      // Browsers hold the sound until the player touches the page or presses a key.
      var wake = function () {
        if (context.state === 'suspended') context.resume();
      };
      ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
        window.addEventListener(type, wake, {capture: true, passive: true});
      });
      wake();
    },
    load: function (path, done) {
      var entry = VelkAudio.buffers[path];
      if (entry) {
        if (done) {
          if (entry.buffer || entry.failed) done(entry);
          else entry.waiting.push(done);
        }
        return;
      }
      entry = {buffer: null, failed: false, waiting: done ? [done] : []};
      VelkAudio.buffers[path] = entry;
      var finish = function () {
        var waiting = entry.waiting;
        entry.waiting = [];
        waiting.forEach(function (f) { f(entry); });
      };
      if (!VelkAudio.context || !path) {
        entry.failed = true;
        finish();
        return;
      }
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        console.warn(path + ': cannot load sound: ' + e);
        entry.failed = true;
        finish();
        return;
      }
      // decodeAudioData takes its own copy of the bytes.
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      VelkAudio.context.decodeAudioData(copy, function (buffer) {
        entry.buffer = buffer;
        finish();
      }, function (error) {
        console.warn(path + ': cannot decode sound: ' + error);
        entry.failed = true;
        finish();
      });
    },
    start: function (voice) {
      var context = VelkAudio.context;
      var source = context.createBufferSource();
      source.buffer = voice.buffer;
      source.loop = voice.loop;
      source.playbackRate.value = voice.rate;
      source.connect(voice.gain);
      var duration = voice.buffer.duration;
      var offset = voice.offset;
      if (voice.loop) offset = duration > 0 ? offset % duration : 0;
      if (!voice.loop && offset >= duration) {
        VelkAudio.end(voice);
        return;
      }
      source.onended = function () {
        if (voice.source === source && !voice.paused) VelkAudio.end(voice);
      };
      voice.source = source;
      voice.startedAt = context.currentTime;
      voice.offset = offset;
      source.start(0, offset);
    },
    halt: function (voice) {
      if (!voice.source) return;
      var source = voice.source;
      voice.source = null;
      source.onended = null;
      try { source.stop(); } catch (e) {}
      source.disconnect();
    },
    end: function (voice) {
      VelkAudio.halt(voice);
      if (VelkAudio.voices[voice.id] !== voice) return;
      delete VelkAudio.voices[voice.id];
      VelkAudio.ended.push(voice.id);
    },
  },

  velk_audio_open__deps: ['$VelkAudio'],
  velk_audio_open: function () { VelkAudio.open(); },

  velk_audio_close__deps: ['$VelkAudio'],
  velk_audio_close: function () {
    Object.keys(VelkAudio.voices).forEach(function (id) { VelkAudio.halt(VelkAudio.voices[id]); });
    VelkAudio.voices = {};
    VelkAudio.ended = [];
  },

  velk_audio_load__deps: ['$VelkAudio'],
  velk_audio_load: function (path) { VelkAudio.load(UTF8ToString(path), null); },

  velk_audio_unload__deps: ['$VelkAudio'],
  velk_audio_unload: function (path) {
    path = UTF8ToString(path);
    // Kept while a voice plays it.
    for (var id in VelkAudio.voices) {
      if (VelkAudio.voices[id].path === path) return;
    }
    delete VelkAudio.buffers[path];
  },

  velk_audio_play__deps: ['$VelkAudio'],
  velk_audio_play: function (id, path, loop, rate, pan, gain, music) {
    path = UTF8ToString(path);
    var old = VelkAudio.voices[id];
    if (old) {
      VelkAudio.halt(old);
      delete VelkAudio.voices[id];
    }
    var context = VelkAudio.context;
    var voice = {id: id, path: path, loop: !!loop, rate: rate, offset: 0, paused: false, source: null,
                 buffer: null, gain: null};
    VelkAudio.voices[id] = voice;
    // A one-shot effect that cannot be heard now (no sound, or sound held until the first touch)
    // is over at once rather than all such effects sounding together later.
    if (!context || (!music && !loop && context.state !== 'running')) {
      VelkAudio.end(voice);
      return;
    }
    voice.gain = context.createGain();
    voice.gain.gain.value = Math.max(0, gain);
    var target = VelkAudio.buses[music ? 1 : 0];
    if (context.createStereoPanner && pan !== 0) {
      var panner = context.createStereoPanner();
      panner.pan.value = Math.max(-1, Math.min(1, pan));
      voice.gain.connect(panner);
      panner.connect(target);
    } else {
      voice.gain.connect(target);
    }
    VelkAudio.load(path, function (entry) {
      if (VelkAudio.voices[id] !== voice) return;
      if (!entry.buffer) {
        VelkAudio.end(voice);
        return;
      }
      voice.buffer = entry.buffer;
      if (!voice.paused) VelkAudio.start(voice);
    });
  },

  velk_audio_stop__deps: ['$VelkAudio'],
  velk_audio_stop: function (id) {
    var voice = VelkAudio.voices[id];
    if (!voice) return;
    VelkAudio.halt(voice);
    delete VelkAudio.voices[id];
  },

  velk_audio_pause__deps: ['$VelkAudio'],
  velk_audio_pause: function (id) {
    var voice = VelkAudio.voices[id];
    if (!voice || voice.paused) return;
    voice.paused = true;
    if (voice.source) {
      voice.offset += (VelkAudio.context.currentTime - voice.startedAt) * voice.rate;
      VelkAudio.halt(voice);
    }
  },

  velk_audio_resume__deps: ['$VelkAudio'],
  velk_audio_resume: function (id) {
    var voice = VelkAudio.voices[id];
    if (!voice || !voice.paused) return;
    voice.paused = false;
    if (voice.buffer) VelkAudio.start(voice);
  },

  velk_audio_set_bus_volume__deps: ['$VelkAudio'],
  velk_audio_set_bus_volume: function (music, volume) {
    var bus = VelkAudio.buses[music ? 1 : 0];
    if (bus) bus.gain.value = Math.max(0, volume);
  },

  velk_audio_collect_ended__deps: ['$VelkAudio'],
  velk_audio_collect_ended: function (out, capacity) {
    var count = Math.min(capacity, VelkAudio.ended.length);
    for (var i = 0; i < count; ++i) HEAP32[(out >> 2) + i] = VelkAudio.ended[i];
    VelkAudio.ended.splice(0, count);
    return count;
  },
});
