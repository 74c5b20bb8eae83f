// Cylindrica's page: loads the program and its data (load.js), starts the program with the
// options the address names, waits for the viewer's first click, tap or key (a page may play
// sound only after one), shows what the program does and gives the viewer its controls
// (controls.js). For scripts that embed or test the page, window.cylindrica holds:
//   state    "loading", "waiting" (for the click, tap or key), "playing", "ended", "still" (the
//            beat the address names, drawn once), "failed"
//   beat     the beat of the last frame drawn
//   paused   true while the viewer has paused the music
//   muted    true while the sound is off (remembered for the next visit)
//   idleMs   how long the controls stay without a mouse move, tap or key
//   message  why, once failed
//   context  "ok"; "lost" while the browser has taken the canvas's WebGL context away (the
//            music plays on, nothing is drawn); "gone" when it has not come back within
//            lostWait ms (the page says to reload)
// The address's options, passed on to the program: start=BEAT (its --start), res=WxH (its --res:
// the size of the pictures drawn; by default the largest 16:9 in the window's device pixels, at
// most 1920x1080), beat=BEAT (its --still). The program and the page talk only through the channel
// that web/page.h declares: Module.cylindricaPage below, and the program's exported
// Module._cylindrica_* functions.
(function () {
  'use strict';
  const page = (window.cylindrica = { state: 'loading', beat: 0, paused: false, muted: false, idleMs: 0, message: '', context: 'ok' });
  const maxWidth = 1920;
  const maxHeight = 1080;
  const keySpace = 32;  // the program's pause key (window/window.h)
  const params = new URLSearchParams(location.search);
  const still = params.has('beat');
  const element = (id) => document.getElementById(id);
  const canvas = element('canvas');
  const screen = element('screen');
  const line = element('line');
  const credits = element('credits');
  const start = element('start');
  const again = element('again');
  let gestured = false;  // the viewer has clicked, tapped or pressed a key
  // What the program said of shaders that did not build, each once (the compiler's log follows on
  // the console): the desktop program goes on without them; the page stops at start-up and shows
  // them.
  const shaderLog = [];
  // True once the page has failed: what the program says after is ignored.
  const hasFailed = () => page.state === 'failed';
  // Called where start-up ends (ready, the still drawn, main returned): fails the page with
  // shaderLog, unless it is empty or the page has failed already.
  function failOnShaderLog() {
    if (!hasFailed() && shaderLog.length > 0) fail(shaderLog.join('\n'));
  }

  function setState(state) {
    page.state = state;
    document.body.dataset.state = state;
  }

  function fail(text) {
    page.message = text;
    setState('failed');
    line.textContent = text;
    credits.hidden = true;
    start.hidden = true;
    again.hidden = true;
    screen.hidden = false;
  }

  // The program's command line: the address's values are passed on as they are, so that a bad
  // one gets the command line's own refusal; fromAddress notes which key gave which option.
  const fromAddress = [];
  function programArguments() {
    const args = ['--windowed', '--res'];
    const res = params.get('res');
    if (res === null) {
      // The show's own 16:9, as large as the window holds in device pixels (the canvas is then
      // letterboxed in either orientation), at most maxWidth x maxHeight.
      const ratio = window.devicePixelRatio || 1;
      const width = Math.max(16, Math.min(maxWidth, Math.round(innerWidth * ratio),
                                          Math.floor(Math.round(innerHeight * ratio) * maxWidth / maxHeight)));
      args.push(String(width), String(Math.round(width * maxHeight / maxWidth)));
    } else {
      args.push(...res.split('x'));
      fromAddress.push({ option: '--res', key: 'res', value: res });
    }
    const [key, option] = still ? ['beat', '--still'] : ['start', '--start'];
    const value = params.get(key);
    if (value !== null) {
      args.push(option, value);
      fromAddress.push({ option, key, value });
    }
    return args;
  }

  // A refusal of the command line in the address's terms: "--start: 'abc' is not a beat (…)"
  // becomes "start=abc: not a beat (…)"; a value that is part of the address's ("res=12x" gave
  // "12" and "") stays quoted. Any other text is left as it is.
  function inAddressTerms(text) {
    for (const { option, key, value } of fromAddress) {
      if (!text.startsWith(`${option}: `)) continue;
      let rest = text.slice(option.length + 2);
      if (rest.startsWith(`'${value}' is `)) rest = rest.slice(value.length + 6);
      return `${key}=${value}: ${rest}`;
    }
    return text;
  }

  // A data file into the program's file system, where it opens it (nothing for one that could
  // not be loaded: the program names it).
  function writeData(FS, path, data) {
    if (data === null) return;
    const folder = path.split('/').slice(0, -1).join('/');
    if (folder) FS.mkdirTree('/' + folder);
    FS.writeFile('/' + path, data);
  }

  // The program's loop plays from now on (a later call changes nothing of that) and the program
  // resumes its audio context at once. Called while the viewer's click, key or touch is being
  // handled, as some browsers (Safari) refuse a resume that comes later.
  function playAndResumeSound() {
    Module._cylindrica_play();
  }

  function play() {
    playAndResumeSound();
    setState('playing');
    screen.hidden = true;
    canvas.focus();
    controls.show();
  }

  function toggleFullscreen() {
    const root = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(() => {});
    } else if (root.webkitRequestFullscreen) {
      root.webkitRequestFullscreen();
    }
  }

  // What the controls ask of the program: the same requests as its keys (web/page.h).
  function togglePause() {
    if (page.state !== 'playing') return;
    Module._cylindrica_pressKey(keySpace);
    page.paused = !page.paused;
    controls.showPaused();
  }
  const controls = window.makeControls({
    togglePause,
    seek(beat) {
      if (page.state === 'playing') Module._cylindrica_seek(beat);
    },
    setMuted(muted) {
      page.muted = muted;
      if (Module.calledRun) Module._cylindrica_setMuted(muted ? 1 : 0);
    },
    toggleFullscreen,
    paused: () => page.paused,
  });
  page.idleMs = controls.idleMs;
  page.muted = controls.muted();

  // The first click, tap or key starts the music; that key goes no further (Space would pause
  // it), nor does Tab, which moves to the play button. While playing, the page takes K and
  // Space (pause), M (mute) and F (fullscreen); the program gets the desktop's other keys.
  window.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey) return;  // the browser's own
    const key = event.key.toLowerCase();
    const playing = page.state === 'playing';
    if (playing) playAndResumeSound();
    if (key === 'f' && (playing || page.state === 'waiting' || page.state === 'ended')) {
      toggleFullscreen();
    } else if (playing && (key === 'k' || key === ' ') && !(key === ' ' && event.target.tagName === 'BUTTON')) {
      if (!event.repeat) togglePause();
      event.preventDefault();
    } else if (playing && key === 'm') {
      controls.toggleMute();
    } else if (playing && key === ' ') {
      // Space on a focused button presses it.
    } else if (page.state === 'loading' || page.state === 'waiting') {
      if (key === 'tab') return;
      gestured = true;
      if (page.state === 'waiting') play();
      event.preventDefault();
    } else {
      return;
    }
    event.stopPropagation();
  }, true);
  // A click or touch: the first starts the music; a later one resumes a context that the browser
  // has suspended.
  const gesture = () => {
    gestured = true;
    if (page.state === 'waiting') {
      play();
    } else if (page.state === 'playing') {
      playAndResumeSound();
    }
  };
  window.addEventListener('click', gesture);
  window.addEventListener('touchend', gesture);
  again.addEventListener('click', (event) => {
    event.stopPropagation();
    again.hidden = true;
    credits.hidden = true;
    page.paused = false;
    controls.showPaused();
    play();
    Module._cylindrica_playAgain();
  });

  // A lost WebGL context (a GPU reset, a phone switching apps): said over the canvas until the
  // browser gives it back, when the program makes what it draws with anew and draws on at the
  // music's beat (window/gl_context_web.cpp).
  const lostWait = 5000;  // ms
  const lost = element('lost');
  const lostLine = element('lost-line');
  const reload = element('reload');
  let lostTimer = 0;
  canvas.addEventListener('webglcontextlost', () => {
    if (hasFailed()) return;
    page.context = 'lost';
    lostLine.textContent = 'The browser has taken the picture away for a moment; the music plays on.';
    reload.hidden = true;
    lost.hidden = false;
    clearTimeout(lostTimer);
    lostTimer = setTimeout(() => {
      page.context = 'gone';
      lostLine.textContent = 'The browser has not given the picture back. Reload the page to see the demo again.';
      reload.hidden = false;
    }, lostWait);
  });
  canvas.addEventListener('webglcontextrestored', () => {
    clearTimeout(lostTimer);
    page.context = 'ok';
    lost.hidden = true;
  });
  reload.addEventListener('click', (event) => {
    event.stopPropagation();
    location.reload();
  });

  // Where the program's start has ended: anything but its loop, its still or its word on why
  // not must not leave the page loading for ever.
  let startGoesOn = false;
  function failUnlessStarted() {
    failOnShaderLog();
    if (page.state === 'loading') fail('The demo could not start; the browser\'s console says why.');
  }

  // The loading progress: the megabytes of the program and of the data files loaded. The
  // program's WebAssembly, its script and the data start together (startLoading).
  const files = window.cylindricaFiles || [];
  const program = window.cylindricaProgram || { script: ['demo.js', 0], wasm: ['demo.wasm', 0, 1] };
  const total = files.reduce((sum, file) => sum + file[1], program.script[1] + program.wasm[1]);
  let loaded = 0;
  const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
  const progress = (bytes) => {
    loaded += bytes;
    if (page.state === 'loading') line.textContent = `Loading… ${megabytes(loaded)} of ${megabytes(total)} MB`;
  };
  progress(0);
  // The program starts once its own files and the small data files are in; the large ones (the
  // music and the captions) go on arriving meanwhile, and its start waits where it reads one still
  // arriving (stillArriving). A still's start is taken in one go: it waits for them all.
  const smallBytes = 64 * 1024;
  const arriving = new Set(still ? [] : files.filter(([, bytes]) => bytes > smallBytes).map(([path]) => path));
  let fileSystemReady;
  const fileSystem = new Promise((resolve) => { fileSystemReady = resolve; });
  let compiled;  // the program's WebAssembly, compiled
  let data;      // [path, bytes or null] for each data file, as they arrive
  let webgl;     // whether the page draws with WebGL 2
  function startLoading() {
    compiled = window.cylindricaLoad.compileProgram(program.wasm, progress);
    data = window.cylindricaLoad.loadData(files, progress);
    for (const [path, loaded] of data) {
      if (!arriving.has(path)) continue;
      Promise.all([loaded, fileSystem]).then(([bytes]) => {
        writeData(Module.FS, path, bytes);
        arriving.delete(path);
      });
    }
    webgl = window.cylindricaLoad.checkWebgl2();
    window.cylindricaLoad.addScript(program.script[0]).then((ok) => {
      if (ok) progress(program.script[1]);
      else fail(`${program.script[0]} could not be loaded from this address.`);
    });
  }

  window.Module = {
    canvas,
    arguments: programArguments(),
    // What the program tells the page, exactly the methods web/page.h declares.
    cylindricaPage: {
      startGoesOn() {
        startGoesOn = true;
      },
      startEnded() {
        startGoesOn = false;
        failUnlessStarted();
      },
      ready() {
        failOnShaderLog();
        if (hasFailed()) return;
        if (gestured) {
          play();
        } else {
          setState('waiting');
          line.textContent = matchMedia('(pointer: coarse)').matches ? 'tap to play' : 'click or press a key to play';
          start.hidden = false;
          start.focus();
        }
      },
      ended() {
        if (hasFailed()) return;  // a failure while playing ends the loop too
        setState('ended');
        line.textContent = '';
        credits.hidden = false;
        again.hidden = false;
        screen.hidden = false;
        again.focus();
      },
      stillDrawn() {
        failOnShaderLog();
        if (hasFailed()) return;
        setState('still');
        screen.hidden = true;
      },
      frameDrawn(beat) {
        page.beat = beat;
        controls.beatDrawn(beat);
      },
      failed(caption, text) {
        fail(inAddressTerms(text));
      },
      shaderFailed(text) {
        if (!shaderLog.includes(text)) shaderLog.push(text);
      },
      stillArriving(path) {
        return arriving.has(path);
      },
    },
    // The WebAssembly compiled above, instantiated with the imports of the program's script.
    instantiateWasm(imports, done) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
        .catch((error) => fail(error.message));
      return {};
    },
    // main runs once the small data files are in and WebGL 2 is known to draw.
    preRun: [() => {
      Module.addRunDependency('data');
      const small = data.filter(([path]) => !arriving.has(path));
      Promise.all(small.map(([, loaded]) => loaded)).then((loaded) => {
        small.forEach(([path], k) => writeData(Module.FS, path, loaded[k]));
        fileSystemReady();
        Module.removeRunDependency('data');
      });
      Module.addRunDependency('webgl');
      webgl.then((drawn) => {
        if (!drawn) {
          fail('This browser cannot draw with WebGL 2, which Cylindrica needs. Turn on hardware ' +
               'acceleration in its settings, or try a recent Firefox, Chrome, Edge or Safari, or ' +
               'download the program for your system.');
          return;
        }
        Module.removeRunDependency('webgl');
      });
    }],
    // Before main: the sound as the viewer left it.
    onRuntimeInitialized() {
      Module._cylindrica_setMuted(page.muted ? 1 : 0);
    },
    // The program has returned from main: by then it has started its loop, drawn its still or
    // said why not, unless its start goes on in parts (then when they end).
    postRun: [() => {
      if (!startGoesOn) failUnlessStarted();
    }],
    onAbort(what) {
      if (!hasFailed()) fail('The demo stopped: ' + what);
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  controls.applyMuted();
  // The page shows itself before it loads: the loading starts once the browser has shown its first
  // content (the title and the progress line), so that nothing of the megabytes comes before it
  // (what a page's first and largest contentful paints are judged by). Where the browser does not
  // report its paints, after the next frame; at the latest after a second; at once in a tab opened
  // behind, which paints nothing.
  let loadingStarted = false;
  const startLoadingOnce = () => {
    if (loadingStarted) return;
    loadingStarted = true;
    startLoading();
  };
  if (document.visibilityState === 'hidden') {
    startLoadingOnce();
  } else if (PerformanceObserver.supportedEntryTypes?.includes('paint')) {
    new PerformanceObserver((list, observer) => {
      if (!list.getEntriesByName('first-contentful-paint').length) return;
      observer.disconnect();
      setTimeout(startLoadingOnce, 0);
    }).observe({ type: 'paint', buffered: true });
    setTimeout(startLoadingOnce, 1000);
  } else {
    requestAnimationFrame(() => setTimeout(startLoadingOnce, 0));
  }
})();
