// The page around the game: loading bar, messages, saves kept in the browser, the full
// screen button, and the small hook the browser tests drive the game through.
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('canvas');
  var saveFolder = '/save';
  var tbTest = { log: [], errors: [], started: false, firstFrameMs: null, finished: false,
                 finalState: null, persistent: null, saves: 0, notices: [] };
  window.tbTest = tbTest;

  function fail(text) {
    $('loading').classList.add('hidden');
    $('turn').classList.add('hidden');
    $('failtext').textContent = text;
    $('failure').classList.remove('hidden');
    tbTest.errors.push(text);
  }
  $('retry').addEventListener('click', function () { window.location.reload(); });

  function notice(text) {
    tbTest.notices.push(text);
    var box = $('notice');
    box.textContent = text;
    box.classList.remove('hidden');
    setTimeout(function () { box.classList.add('hidden'); }, 6000);
  }

  // What the game needs of the browser, checked before anything is downloaded.
  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run WebAssembly, which the game needs. Try a recent browser.');
    Module.preRun = [function () { throw 'no WebAssembly'; }];
    return;
  }
  var probe = document.createElement('canvas');
  if (!(probe.getContext('webgl2') || probe.getContext('webgl'))) {
    fail('This browser cannot draw with WebGL, which the game needs. ' +
         'Turn on hardware acceleration or try another browser.');
  }

  Module.canvas = canvas;
  Module.print = function (text) { tbTest.log.push(text); console.log(text); };
  Module.printErr = function (text) { tbTest.log.push(text); console.error(text); };
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) $('fill').style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
  };
  Module.onAbort = function (what) {
    fail('The game stopped because of an error. (' + what + ')');
  };
  window.addEventListener('error', function (event) {
    if (!tbTest.started) fail('The game could not be loaded. Check the connection and try again.');
    else fail('The game stopped because of an error. (' + event.message + ')');
  });
  window.addEventListener('unhandledrejection', function (event) {
    fail('The game could not be loaded. Check the connection and try again. (' + event.reason + ')');
  });

  // Saves: the data folder is IndexedDB-backed and read back before the first frame. A
  // browser that refuses (private mode) plays on with saves held in memory, and says so.
  var syncing = false;
  var again = false;
  Module.tbPersistData = function () {
    if (!tbTest.persistent) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('saves: cannot write to the browser storage: ' + err);
      else tbTest.saves++;
      if (again) { again = false; Module.tbPersistData(); }
    });
  };
  Module.tbFrameDone = function () {
    if (tbTest.firstFrameMs === null) {
      tbTest.firstFrameMs = performance.now();
      $('loading').classList.add('hidden');
      $('turn').classList.add('ready');
      if (document.fullscreenEnabled) $('fullscreen').classList.remove('hidden');
      showIcon();
    }
  };

  function showIcon() {
    try {
      var sizes = Module._malloc(8);
      var pixels = Module._tb_web_icon(sizes, sizes + 4);
      if (!pixels) return;
      var w = HEAP32[sizes >> 2];
      var h = HEAP32[(sizes >> 2) + 1];
      Module._free(sizes);
      var c = document.createElement('canvas');
      c.width = w; c.height = h;
      var ctx = c.getContext('2d');
      var img = ctx.createImageData(w, h);
      for (var i = 0; i < w * h; i++) {
        var argb = HEAPU32[(pixels >> 2) + i];
        img.data[i * 4] = (argb >>> 16) & 255;
        img.data[i * 4 + 1] = (argb >>> 8) & 255;
        img.data[i * 4 + 2] = argb & 255;
        img.data[i * 4 + 3] = argb >>> 24;
      }
      ctx.putImageData(img, 0, 0);
      $('icon').href = c.toDataURL('image/png');
    } catch (e) { console.error('icon: ' + e); }
  }

  // The game's arguments: its data and text resources, and for tests and measurements a
  // few of the command line's own options from the address.
  function gameArguments() {
    var args = ['--data-dir', saveFolder, '--assets', '/assets'];
    ['level', 'seed', 'seconds', 'frames', 'window', 'players', 'partner'].forEach(function (name) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    });
    ['autoplay', 'editor', 'headless'].forEach(function (name) {
      if (params.has(name)) args.push('--' + name);
    });
    if (params.has('headless')) args.push('--state-out', '/tmp/state.json');
    return args;
  }

  function start(args) {
    tbTest.started = true;
    tbTest.args = args;
    try {
      Module.callMain(args);
    } catch (e) {
      if (e !== 'unwind') throw e;
    }
    // A headless run has ended here; a windowed one goes on in the animation frames.
    if (args.indexOf('--headless') >= 0) {
      try { tbTest.finalState = JSON.parse(FS.readFile('/tmp/state.json', { encoding: 'utf8' })); }
      catch (e) { tbTest.errors.push('no state: ' + e); }
      // What the run saved (a won level) is kept as a windowed run's saves are.
      Module.tbPersistData();
      tbTest.finished = true;
      Module.tbFrameDone();
    }
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(saveFolder);
    // A replay run (tests) plays in a fresh folder and keeps nothing.
    if (params.has('replay')) { tbTest.persistent = false; return; }
    // Private modes refuse in different ways: no IndexedDB at all, one that throws when
    // touched, or one whose database never opens. Each plays on from memory.
    function refused(why) {
      tbTest.persistent = false;
      console.error('saves: browser storage refused (' + why + '); saves last until the tab closes');
      notice('This browser keeps no saves here: progress lasts until the tab is closed.');
    }
    try {
      if (!window.indexedDB) { refused('no IndexedDB'); return; }
      FS.mount(IDBFS, {}, saveFolder);
    } catch (e) { refused(e); return; }
    addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) refused(err);
      else tbTest.persistent = true;
      removeRunDependency('saves');
    });
  });

  Module.onRuntimeInitialized = function () {
    var args = gameArguments();
    if (!params.has('replay')) { start(args); return; }
    // A recording fetched from the same place as the page, replayed headless.
    fetch(params.get('replay')).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.text();
    }).then(function (text) {
      FS.writeFile('/tmp/replay.jsonl', text);
      start(['--assets', '/assets', '--headless', '--replay', '/tmp/replay.jsonl',
             '--state-out', '/tmp/state.json']);
    }).catch(function (e) { fail('Cannot load the replay: ' + e); });
  };

  // The page never scrolls, zooms or opens a menu under the game.
  ['contextmenu', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // Sound may start only after a gesture; until then the game plays silent.
  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
  // Keys reach the game wherever the focus is.
  document.addEventListener('pointerdown', function () { canvas.focus(); }, true);

  $('fullscreen').addEventListener('click', function (e) {
    e.stopPropagation();
    var root = document.documentElement;
    var done = root.requestFullscreen ? root.requestFullscreen() : null;
    if (done && done.then) {
      done.then(function () {
        if (screen.orientation && screen.orientation.lock) {
          screen.orientation.lock('landscape').catch(function () {});
        }
      }).catch(function () {});
    }
  });
  document.addEventListener('fullscreenchange', function () {
    $('fullscreen').classList.toggle('hidden', !!document.fullscreenElement);
  });
})();
