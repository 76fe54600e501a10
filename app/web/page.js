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
  // The game's log reaches stderr as "[info] …" and "[error] …" lines: only errors are
  // errors to the browser's console.
  Module.print = function (text) { tbTest.log.push(text); console.log(text); };
  Module.printErr = function (text) {
    tbTest.log.push(text);
    if (/^\[info\] /.test(text)) console.log(text);
    else console.error(text);
  };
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
      watchPlace();
    }
  };

  // Where the game is decides two things of the page's own: the full-screen button shows
  // only on the home screen, the one screen with nothing of the game's under its corner,
  // and the screen is kept awake while a battle runs.
  var HOME = 0, BATTLE = 1;
  var place = -1;
  var wakeLock = null;
  function keepAwake(on) {
    if (!('wakeLock' in navigator)) return;
    if (on && !wakeLock) {
      wakeLock = 'asking';
      navigator.wakeLock.request('screen').then(function (lock) {
        wakeLock = lock;
        tbTest.wakeLock = true;
        lock.addEventListener('release', function () { wakeLock = null; tbTest.wakeLock = false; });
        if (place !== BATTLE) lock.release();
      }).catch(function () { wakeLock = null; });
    } else if (!on && wakeLock && wakeLock !== 'asking') {
      wakeLock.release();
    }
  }
  function showFullscreenButton() {
    var wanted = place === HOME && document.fullscreenEnabled && !document.fullscreenElement;
    $('fullscreen').classList.toggle('hidden', !wanted);
  }
  function watchPlace() {
    var now = Module._tb_web_where();
    if (now !== place) {
      place = now;
      showFullscreenButton();
    }
    // A lock is dropped by the browser whenever the tab is hidden: ask again on return.
    keepAwake(place === BATTLE && document.visibilityState === 'visible');
    coverIfUpright();
    tellSafeInsets();
    setTimeout(watchPlace, 250);
  }

  // The device's covered edges, from CSS, in the game's screen pixels: the window's points,
  // which are CSS pixels in the page.
  var insetsTold = '';
  function tellSafeInsets() {
    var style = getComputedStyle($('safe'));
    var px = function (v) { return Math.round(parseFloat(v) || 0); };
    var insets = [px(style.paddingLeft), px(style.paddingTop), px(style.paddingRight),
                  px(style.paddingBottom)];
    var key = insets.join(',');
    if (key === insetsTold) return;
    insetsTold = key;
    tbTest.safeInsets = insets;
    Module._tb_web_safe_insets(insets[0], insets[1], insets[2], insets[3]);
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
    // A shared map's link opens straight into its battle.
    if (params.has('map')) args.push('--map-code', params.get('map'));
    if (params.has('headless')) args.push('--state-out', '/tmp/state.json');
    return args;
  }

  function start(args) {
    tbTest.started = true;
    tbTest.args = args;
    Module._tb_web_text_hooks();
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
      console.warn('saves: browser storage refused (' + why + '); saves last until the tab closes');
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

  // Text and files for the map editor: Ctrl+V anywhere on the page, a map file (JSON)
  // dropped on it. The game checks both as it checks a map code.
  function callWithStrings(fn, strings) {
    var at = strings.map(function (s) {
      var size = lengthBytesUTF8(s) + 1;
      var p = Module._malloc(size);
      stringToUTF8(s, p, size);
      return p;
    });
    try { fn.apply(null, at); } finally { at.forEach(function (p) { Module._free(p); }); }
  }
  document.addEventListener('paste', function (e) {
    var text = e.clipboardData && e.clipboardData.getData('text');
    if (!text || !tbTest.started) return;
    e.preventDefault();
    callWithStrings(Module._tb_web_paste, [text]);
  });
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    var files = e.dataTransfer && e.dataTransfer.files;
    if (!files || !files.length || !tbTest.started) return;
    var file = files[0];
    // A map file is some 20 KB.
    if (file.size > 4 * 1024 * 1024) {
      console.error('drop: ' + file.name + ' is too big to be a map');
      return;
    }
    file.text().then(function (text) {
      callWithStrings(Module._tb_web_drop, [file.name, text]);
    }).catch(function (err) { console.error('drop: cannot read ' + file.name + ': ' + err); });
  });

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

  function goFullscreen(e) {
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
  }
  $('fullscreen').addEventListener('click', goFullscreen);
  $('turnfull').addEventListener('click', goFullscreen);
  if (!document.fullscreenEnabled) $('turnfull').classList.add('hidden');
  document.addEventListener('fullscreenchange', showFullscreenButton);

  // A phone held upright shows the turn card over the game (CSS decides when); while it
  // shows, the game is covered as by a hidden tab, so a battle pauses instead of running
  // on unseen. Turning back leaves the battle paused, for the player to resume.
  var covered = false;
  function coverIfUpright() {
    var shown = getComputedStyle($('turn')).display !== 'none';
    if (shown === covered || !Module._tb_web_covered) return;
    covered = shown;
    Module._tb_web_covered(shown ? 1 : 0);
  }
  window.addEventListener('resize', function () { if (tbTest.firstFrameMs !== null) coverIfUpright(); });

  // A window moved to a screen of another pixel ratio keeps its CSS size: only a resize
  // makes the game draw at the new ratio, so one is sent.
  function watchPixelRatio() {
    var query = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
    query.addEventListener('change', function () {
      window.dispatchEvent(new Event('resize'));
      watchPixelRatio();
    }, { once: true });
  }
  watchPixelRatio();

  // Offline play: a service worker keeps the versioned bundle. A new version found while
  // playing is installed beside this one and starts with the next visit.
  if ('serviceWorker' in navigator && window.isSecureContext && !params.has('nosw')) {
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) {
            tbTest.updateReady = true;
            notice('A new version is ready: it starts the next time the game is opened.');
          }
        });
      });
    }).catch(function (e) { console.log('offline play unavailable: ' + e); });
  }
})();
