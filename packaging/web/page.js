// Cylindrica's page: fetches the program's data while the program loads, starts the program
// with the options the address names, waits for the viewer's first click or key (a page may
// play sound only after one) and shows what the program does. For scripts that embed or test
// the page, window.cylindrica holds:
//   state    "loading", "waiting" (for the click or key), "playing", "ended", "still" (the beat
//            the address names, drawn once), "failed"
//   beat     the beat of the last frame drawn
//   message  why, once failed
//   context  "ok"; "lost" while the browser has taken the canvas's WebGL context away (the
//            music plays on, nothing is drawn); "gone" when it has not come back within
//            lostWait ms (the page says to reload)
// The address's options, named as the program's: start=BEAT, res=WxH (the size of the pictures
// drawn; by default the window's size in device pixels, at most 1920x1080), beat=BEAT (a still).
(function () {
  'use strict';
  const page = (window.cylindrica = { state: 'loading', beat: 0, message: '', context: 'ok' });
  const maxWidth = 1920;
  const maxHeight = 1080;
  const params = new URLSearchParams(location.search);
  const still = params.has('beat');
  const element = (id) => document.getElementById(id);
  const canvas = element('canvas');
  const screen = element('screen');
  const line = element('line');
  const credits = element('credits');
  const again = element('again');
  let gestured = false;  // the viewer has clicked or pressed a key
  // The program's lines for a shader that does not build (the compiler's log follows them on
  // the console): the desktop program goes on without it; the page stops at start-up and shows
  // them.
  const shaderFailure = /^(Error: could not open shader file|Error when creating a shader)/;
  const shaderLog = [];
  const programLine = (text) => {
    const line = text.trim();
    if (shaderFailure.test(line) && !shaderLog.includes(line)) shaderLog.push(line);
  };
  // True once the page has failed, now or before: what the program says after is ignored.
  const failedAtStart = () => {
    if (page.state !== 'failed' && shaderLog.length > 0) fail(shaderLog.join('\n'));
    return page.state === 'failed';
  };

  function setState(state) {
    page.state = state;
    document.body.className = state;
  }

  function fail(text) {
    page.message = text;
    setState('failed');
    line.textContent = text;
    credits.hidden = true;
    again.hidden = true;
    screen.hidden = false;
  }

  // The program's command line: the address's values are passed on as they are, so that a bad
  // one gets the command line's own message.
  function programArguments() {
    const args = ['--windowed', '--res'];
    const res = params.get('res');
    if (res === null) {
      const ratio = window.devicePixelRatio || 1;
      args.push(String(Math.min(maxWidth, Math.round(innerWidth * ratio))),
                String(Math.min(maxHeight, Math.round(innerHeight * ratio))));
    } else {
      args.push(...res.split('x'));
    }
    const start = still ? params.get('beat') : params.get('start');
    if (start !== null) args.push('--start', start);
    return args;
  }

  // Every data file, fetched at once; a file the host does not have is left out, and the program
  // then names it as it does on the desktop.
  function fetchData() {
    const files = window.cylindricaFiles || [];
    const total = files.reduce((sum, file) => sum + file[1], 0);
    let loaded = 0;
    const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
    const progress = () => {
      if (page.state === 'loading') line.textContent = `Loading… ${megabytes(loaded)} of ${megabytes(total)} MB`;
    };
    progress();
    return Promise.all(files.map(async ([path]) => {
      let response;
      try {
        response = await fetch('data/' + path);
      } catch (error) {
        return null;
      }
      if (!response.ok) return null;
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        loaded += value.length;
        progress();
      }
      const data = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
      let at = 0;
      for (const chunk of chunks) {
        data.set(chunk, at);
        at += chunk.length;
      }
      return [path, data];
    }));
  }

  function writeData(FS, fetched) {
    for (const file of fetched) {
      if (file === null) continue;
      const [path, data] = file;
      const folder = path.split('/').slice(0, -1).join('/');
      if (folder) FS.mkdirTree('/' + folder);
      FS.writeFile('/' + path, data);
    }
  }

  // The program's audio context (platform/web_audio.h), resumed while the viewer's click, key or
  // touch is being handled: some browsers (Safari) refuse a resume that comes later.
  function resumeSound() {
    const context = Module.cylindricaAudio && Module.cylindricaAudio.context;
    if (context && context.state !== 'running') context.resume();
  }

  function play() {
    resumeSound();
    Module.cylindricaPage.playing = true;
    setState('playing');
    screen.hidden = true;
    canvas.focus();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // The first click or key starts the music; that key goes no further (Space would pause it).
  // F is the page's fullscreen key.
  window.addEventListener('keydown', (event) => {
    if (event.key === 'f' || event.key === 'F') {
      if (page.state === 'playing' || page.state === 'waiting' || page.state === 'ended') toggleFullscreen();
      event.stopPropagation();
      return;
    }
    if (page.state === 'playing') resumeSound();
    if (page.state !== 'loading' && page.state !== 'waiting') return;
    gestured = true;
    if (page.state === 'waiting') play();
    event.stopPropagation();
    event.preventDefault();
  }, true);
  // A click or touch: the first starts the music; a later one resumes a context that the browser
  // has suspended.
  const gesture = () => {
    gestured = true;
    if (page.state === 'waiting') {
      play();
    } else if (page.state === 'playing') {
      resumeSound();
    }
  };
  window.addEventListener('click', gesture);
  window.addEventListener('touchend', gesture);
  element('fullscreen').addEventListener('click', toggleFullscreen);
  again.addEventListener('click', (event) => {
    event.stopPropagation();
    again.hidden = true;
    credits.hidden = true;
    play();
    Module._cylindrica_playAgain();
  });

  // A lost WebGL context (a GPU reset, a phone switching apps): said over the canvas until the
  // browser gives it back, when the program makes what it draws with anew and draws on at the
  // music's beat (platform/gl_context_web.cpp).
  const lostWait = 5000;  // ms
  const lost = element('lost');
  const lostLine = element('lost-line');
  const reload = element('reload');
  let lostTimer = 0;
  canvas.addEventListener('webglcontextlost', () => {
    if (page.state === 'failed') return;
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

  if (location.protocol === 'file:') {
    fail('A browser runs WebAssembly only from a web address: serve this folder over HTTP ' +
         '(for example "python3 -m http.server" in it) and open http://localhost:8000/ instead.');
    return;
  }
  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser cannot draw with WebGL 2, which Cylindrica needs. Turn on hardware ' +
         'acceleration in its settings, or try a recent Firefox, Chrome, Edge or Safari, or ' +
         'download the program for your system.');
    return;
  }

  const data = fetchData();
  window.Module = {
    canvas,
    arguments: programArguments(),
    // What the program tells the page (platform/host_web.cpp, platform/message_box_web.cpp).
    cylindricaPage: {
      playing: false,
      still,
      ready() {
        if (failedAtStart()) return;
        if (gestured) {
          play();
        } else {
          setState('waiting');
          line.textContent = 'click or press a key to play';
        }
      },
      ended() {
        if (page.state === 'failed') return;  // a failure while playing ends the loop too
        setState('ended');
        line.textContent = '';
        credits.hidden = false;
        again.hidden = false;
        screen.hidden = false;
        this.playing = false;
      },
      stillDrawn() {
        if (failedAtStart()) return;
        setState('still');
        screen.hidden = true;
      },
      frameDrawn(beat) {
        page.beat = beat;
      },
      failed(caption, text) {
        fail(text);
      },
    },
    preRun: [() => {
      Module.addRunDependency('data');
      data.then((fetched) => {
        writeData(Module.FS, fetched);
        Module.removeRunDependency('data');
      });
    }],
    // The program has returned from main: by then it has started its loop, drawn its still or
    // said why not. Anything else must not leave the page loading for ever.
    postRun: [() => {
      if (!failedAtStart() && page.state === 'loading') fail('The demo could not start; the browser\'s console says why.');
    }],
    onAbort(what) {
      if (page.state !== 'failed') fail('The demo stopped: ' + what);
    },
    print: (text) => {
      console.log(text);
      programLine(text);
    },
    printErr: (text) => {
      console.warn(text);
      programLine(text);
    },
  };
  const program = document.createElement('script');
  program.src = 'demo.js';
  program.onerror = () => fail('demo.js could not be loaded from this address.');
  document.body.appendChild(program);
})();
