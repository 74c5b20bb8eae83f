// The web build's figures beside the native program's, in one run:
//   node bench/web_page_bench.mjs SITE NATIVE_BENCH [OUT.json] [--only sizes|click|sections|llvmpipe|profile|calls|cputime|split|floor]...
// SITE is the web build's page folder (build-web/web), NATIVE_BENCH the native benchmark
// (build/bench/demo_bench), which also names the sections measured and their beats
// (`demo_bench --sections`). Needs tests/web's puppeteer-core (npm ci there) and Debian's chromium.
// Measures:
//   sizes     each file's download size, raw and gzipped
//   click     from the click to the first frame (median of 5 page loads, the data already loaded)
//   sections  per section at 1280x720, a fresh page playing 4 s from the section's beat: the
//             frames a second the page draws in headless Chromium (SwiftShader), the CPU of a
//             frame (the page's animation-frame callback, which runs the demo's step), and the
//             longest frame of the first second against the median frame; beside them the native
//             program's frame on Mesa's no-op driver (1920x1080; with no rasterizing the size
//             does not matter), from NATIVE_BENCH in the same run
//   llvmpipe  with sections: the native program's frame on llvmpipe at 1280x720 beside them
//   profile   where the page's main thread spends a frame: a DevTools CPU profile of 2 s in
//             each section, self time by kind (the program's WebAssembly, emscripten's GL glue, the
//             WebGL calls themselves, the rest)
//   calls     per frame, the calls from the WebAssembly into JavaScript and the WebGL calls
//   cputime   per frame, the CPU time of the renderer's main thread (Linux's schedstat, which
//             counts only the time the thread ran: unlike the callback's duration it holds up
//             while other work loads the machine), over 3 s per section
//   split     the callback's WebAssembly against its WebGL calls: per section, 3 s of play as it is,
//             then 3 s with the WebGL calls that return nothing (draws, uniforms, bindings, state)
//             made into empty functions (the picture is then wrong; creations and queries still
//             run): the callback's mean and the renderer main thread's CPU a frame, both ways
//   floor     what the browser itself charges a frame and a WebGL call: an empty page with a
//             1280x720 WebGL 2 canvas (its drawing kept, as the demo's) whose animation-frame
//             callback clears it and makes N pairs of the show's commonest calls (a matrix
//             uniform and a draw of a zero-area triangle, which the GPU process does not
//             rasterize), for N = 0, 500 and 2000: the callback's median and the renderer's
//             main-thread CPU a frame
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { default: puppeteer } = await import(
  pathToFileURL(path.join(root, 'tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')));
const { serveSite } = await import(pathToFileURL(path.join(root, 'tests/web/serve.mjs')));

const argv = process.argv.slice(2);
const only = [];
const positional = [];
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === '--only' && i + 1 < argv.length) only.push(argv[++i]);
  else positional.push(path.resolve(argv[i]));
}
const [site, nativeBench, jsonOut] = positional;
if (!site || !nativeBench) {
  console.error('usage: node bench/web_page_bench.mjs SITE NATIVE_BENCH [OUT.json] [--only sizes|click|sections|llvmpipe|profile|calls|cputime|split|floor]...');
  process.exit(2);
}
const wanted = (part) => only.length === 0 || only.includes(part);
// The sections, in the native benchmark's order: [{ section: 'N name', beat }].
const sectionList = spawnSync(nativeBench, ['--sections'], { encoding: 'utf8' });
if (sectionList.status !== 0) throw new Error(`${nativeBench} --sections: ${sectionList.stderr}`);
const sections = JSON.parse(sectionList.stdout);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const loadAverage = () => os.loadavg().map((l) => l.toFixed(2)).join(' ');

// Download sizes: every file of the folder, raw and gzipped (level 6, a web server's usual).
function sizes() {
  const rows = [];
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) walk(file);
      else {
        const data = fs.readFileSync(file);
        rows.push({ file: path.relative(site, file), bytes: data.length, gzipped: zlib.gzipSync(data, { level: 6 }).length });
      }
    }
  };
  walk(site);
  return rows.sort((a, b) => b.bytes - a.bytes);
}

// In the page before its script: every animation-frame callback timed ([start, ms]); with
// `counting`, the calls from the WebAssembly into JavaScript (every import of the module) and
// the WebGL calls, each callback's counts noted with it; with `splitting`, the WebGL methods that
// return nothing can be made empty (window.emptyWebGL).
function instrument(counting, splitting) {
  window.callbacks = [];
  window.calls = { imports: 0, webgl: 0 };
  if (counting) {
    const wrapImports = (imports) => {
      for (const space of new Set(Object.values(imports || {}))) {
        for (const [name, value] of Object.entries(space)) {
          if (typeof value !== 'function') continue;
          space[name] = function (...args) { ++window.calls.imports; return value.apply(this, args); };
        }
      }
      return imports;
    };
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = (source, imports) => instantiate(source, wrapImports(imports));
    const streaming = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = (source, imports) => streaming(source, wrapImports(imports));
    const proto = WebGL2RenderingContext.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
      const descriptor = Object.getOwnPropertyDescriptor(proto, name);
      if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
      const method = descriptor.value;
      proto[name] = function (...args) { ++window.calls.webgl; return method.apply(this, args); };
    }
  }
  if (splitting) {
    // Methods that return nothing, made empty while window.emptyWebGL is set.
    const proto = WebGL2RenderingContext.prototype;
    const empty = /^(draw|uniform|bind|vertexAttrib|enable|disable|clear|viewport|bufferData|bufferSubData|blend|depth|cull|active|colorMask|scissor|pixelStorei|texParameter|texImage2D|useProgram|framebuffer|readBuffer|drawBuffers|delete)/;
    window.emptyWebGL = false;
    for (const name of Object.getOwnPropertyNames(proto)) {
      const descriptor = Object.getOwnPropertyDescriptor(proto, name);
      if (typeof descriptor.value !== 'function' || !empty.test(name)) continue;
      const method = descriptor.value;
      proto[name] = function (...args) { return window.emptyWebGL ? undefined : method.apply(this, args); };
    }
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    const imports = window.calls.imports;
    const webgl = window.calls.webgl;
    callback(time);
    window.callbacks.push([start, performance.now() - start, window.calls.imports - imports, window.calls.webgl - webgl]);
  });
}

const server = await serveSite(site);
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'] });

// A page at the address, playing after a click; each frame drawn noted in window.drawnFrames.
async function playing(address, { counting = false, splitting = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.evaluateOnNewDocument(instrument, counting, splitting);
  await page.goto(server.url + address);
  await page.waitForFunction(() => window.cylindrica.state === 'waiting', { timeout: 120000 });
  await page.evaluate(() => {
    window.drawnFrames = [];
    const drawn = Module.cylindricaPage.frameDrawn;
    Module.cylindricaPage.frameDrawn = function (beat) {
      window.drawnFrames.push(performance.now());
      drawn.call(this, beat);
    };
    window.clickedAt = performance.now();
  });
  await page.mouse.click(640, 360);
  return page;
}

const playedFor = (page, ms) => page.waitForFunction((span) => window.drawnFrames.length > 1 && window.drawnFrames.at(-1) - window.drawnFrames[0] > span,
  { timeout: 120000, polling: 200 }, ms);

const results = { date: new Date().toISOString().slice(0, 10), load_average_at_start: loadAverage() };
if (wanted('sizes')) results.sizes = sizes();

if (wanted('click')) {
  results.click_to_first_frame_ms = [];
  for (let run = 0; run < 5; ++run) {
    const page = await playing('?start=100&res=1280x720');
    await page.waitForFunction(() => window.drawnFrames.length > 0, { timeout: 30000 });
    results.click_to_first_frame_ms.push(await page.evaluate(() => window.drawnFrames[0] - window.clickedAt));
    await page.close();
  }
}

// A frame's length is the time from the frame before it drawn to it drawn (the first frame's, from
// the click). The first second: the frames drawn within 1 s of the first.
function frameFigures(clickedAt, frames, callbacks) {
  const lengths = frames.map((at, k) => at - (k === 0 ? clickedAt : frames[k - 1]));
  const firstSecond = lengths.filter((_, k) => frames[k] - frames[0] <= 1000);
  // The same figure for a second well inside the section, where nothing is built: its scatter.
  const laterSecond = lengths.filter((_, k) => frames[k] - frames[0] > 2000 && frames[k] - frames[0] <= 3000);
  const drawing = callbacks.filter(([start]) => start >= clickedAt).map(([, ms]) => ms);
  const firstCallbacks = callbacks.filter(([start]) => start >= clickedAt && start - frames[0] <= 1000).map(([, ms]) => ms);
  return {
    fps: (frames.length - 1) / ((frames.at(-1) - frames[0]) / 1000),
    cpu_ms: median(drawing.slice(1)),
    cpu_p25_ms: [...drawing.slice(1)].sort((a, b) => a - b)[Math.floor((drawing.length - 1) / 4)],
    frames: frames.length,
    median_frame_ms: median(lengths.slice(1)),
    longest_first_second_ms: Math.max(...firstSecond),
    longest_first_second_at: lengths.indexOf(Math.max(...firstSecond)),
    longest_third_second_ms: Math.max(...laterSecond),
    longest_callback_first_second_ms: Math.max(...firstCallbacks),
  };
}

// The native benchmark's results for these arguments.
function native(args) {
  const json = path.join(os.tmpdir(), `web_page_bench_native_${process.pid}.json`);
  const run = spawnSync(nativeBench, [...args, '--no-callgrind', '--json', json], { cwd: path.join(root, 'data'), encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${nativeBench}: ${run.stderr}`);
  const parsed = JSON.parse(fs.readFileSync(json, 'utf8'));
  fs.rmSync(json);
  return parsed;
}

// The native frame per section on the no-op driver; taken before and after the page's sections,
// whose figures are set against the mean of the two.
const noopFrames = () => native(['--only', 'noop']).noop_driver.sections.map((s) => s.frame_ms);
const noopBefore = wanted('sections') ? noopFrames() : [];

if (wanted('sections')) {
  results.sections = [];
  for (const { section, beat } of sections) {
    const page = await playing(`?start=${beat}&res=1280x720`);
    await playedFor(page, 4000);
    const { clickedAt, frames, callbacks } = await page.evaluate(() => ({ clickedAt: window.clickedAt, frames: window.drawnFrames, callbacks: window.callbacks }));
    results.sections.push({ section, beat, ...frameFigures(clickedAt, frames, callbacks), load_average: loadAverage() });
    await page.close();
  }
}

// Self time of a CPU profile by kind of code.
function selfTimeByKind(profile) {
  const kinds = {};
  const kindOf = new Map();
  const top = {};
  for (const node of profile.nodes) {
    const { functionName, url } = node.callFrame;
    let kind = 'other JavaScript';
    if (url.endsWith('.wasm') || functionName.startsWith('$') || functionName.startsWith('wasm-function')) kind = 'WebAssembly';
    else if (url.endsWith('demo.js') && /^_(emscripten_)?gl[A-Z]/.test(functionName)) kind = 'GL glue (demo.js)';
    else if (url.endsWith('demo.js')) kind = 'other demo.js';
    else if (url === '' && /^\(/.test(functionName)) kind = functionName;
    else if (url === '') kind = 'browser built-ins (WebGL calls)';
    kindOf.set(node.id, [kind, `${functionName || '(anonymous)'} ${url.split('/').at(-1)}`]);
  }
  const deltas = profile.timeDeltas;
  for (let k = 0; k < profile.samples.length; ++k) {
    const [kind, name] = kindOf.get(profile.samples[k]);
    const ms = (deltas[k + 1] ?? 0) / 1000;
    kinds[kind] = (kinds[kind] || 0) + ms;
    top[name] = (top[name] || 0) + ms;
  }
  delete top['(idle) '];
  const heaviest = Object.entries(top).sort((a, b) => b[1] - a[1]).slice(0, 12);
  return { kinds, heaviest };
}

if (wanted('profile')) {
  results.profiles = [];
  for (const { section, beat } of sections) {
    const page = await playing(`?start=${beat}&res=1280x720`);
    await playedFor(page, 1000);
    const session = await page.target().createCDPSession();
    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', { interval: 100 });
    const framesBefore = await page.evaluate(() => window.callbacks.length);
    await session.send('Profiler.start');
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const { profile } = await session.send('Profiler.stop');
    const callbacks = (await page.evaluate(() => window.callbacks.length)) - framesBefore;
    const { kinds, heaviest } = selfTimeByKind(profile);
    delete kinds['(idle)'];
    const perFrame = Object.fromEntries(Object.entries(kinds).map(([kind, ms]) => [kind, ms / callbacks]));
    results.profiles.push({ section, beat, callbacks, per_frame_ms: perFrame,
      heaviest_per_frame_ms: heaviest.map(([fn, ms]) => [fn, ms / callbacks]), load_average: loadAverage() });
    await page.close();
  }
}

if (wanted('calls')) {
  results.calls = [];
  for (const { section, beat } of sections) {
    const page = await playing(`?start=${beat}&res=1280x720`, { counting: true });
    await playedFor(page, 1000);
    const { clickedAt, callbacks } = await page.evaluate(() => ({ clickedAt: window.clickedAt, callbacks: window.callbacks }));
    const drawing = callbacks.filter(([start]) => start >= clickedAt).slice(1);
    results.calls.push({ section, beat, imports_per_frame: median(drawing.map((c) => c[2])),
      webgl_per_frame: median(drawing.map((c) => c[3])) });
    await page.close();
  }
}
// The nanoseconds the main threads of the browser's renderer processes have run so far.
function rendererMainThreadNs() {
  const browserPid = browser.process().pid;
  const parentOf = (pid) => Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
  let total = 0;
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      if (!fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      let pid = Number(entry);
      while (pid > 1 && pid !== browserPid) pid = parentOf(pid);
      if (pid !== browserPid) continue;
      total += Number(fs.readFileSync(`/proc/${entry}/task/${entry}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // a process that ended meanwhile
    }
  }
  return total;
}

// 3 s of the page's play: its frames, the renderer main thread's CPU a frame (ms) and the mean of
// its animation-frame callbacks (ms).
async function playSpan(page) {
  const before = [rendererMainThreadNs(), await page.evaluate(() => window.callbacks.length)];
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const after = [rendererMainThreadNs(), await page.evaluate(() => window.callbacks.length)];
  const callbacks = await page.evaluate((from) => window.callbacks.slice(from).map(([, ms]) => ms), before[1]);
  const frames = after[1] - before[1];
  return { frames, main_thread_ms: (after[0] - before[0]) / 1e6 / frames,
    callback_mean_ms: callbacks.reduce((sum, ms) => sum + ms, 0) / callbacks.length };
}

if (wanted('split')) {
  results.split = [];
  for (const { section, beat } of sections) {
    const page = await playing(`?start=${beat}&res=1280x720`, { splitting: true });
    await playedFor(page, 1000);
    const asItIs = await playSpan(page);
    await page.evaluate(() => { window.emptyWebGL = true; });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const emptyWebGL = await playSpan(page);
    results.split.push({ section, beat, as_it_is: asItIs, empty_webgl: emptyWebGL, load_average: loadAverage() });
    await page.close();
  }
}

if (wanted('cputime')) {
  results.cputime = [];
  for (const { section, beat } of sections) {
    const page = await playing(`?start=${beat}&res=1280x720`);
    await playedFor(page, 1000);
    const { frames, main_thread_ms } = await playSpan(page);
    results.cputime.push({ section, beat, frames, main_thread_ms_per_frame: main_thread_ms,
      load_average: loadAverage() });
    await page.close();
  }
}

// An empty WebGL 2 page making `pairs` pairs of calls each animation frame: its callback's median
// (ms) and its renderer's main-thread CPU a frame (ms, schedstat) over 3 s, after 1 s to settle.
async function floorFrame(pairs) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(server.url + 'index.html');
  await page.evaluate((pairs) => {
    document.body.innerHTML = '';
    const canvas = document.createElement('canvas');
    canvas.width = 1280;
    canvas.height = 720;
    document.body.append(canvas);
    const gl = canvas.getContext('webgl2', { preserveDrawingBuffer: true });
    const shader = (type, text) => {
      const made = gl.createShader(type);
      gl.shaderSource(made, text);
      gl.compileShader(made);
      return made;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\nuniform mat4 modelMat;\nin vec3 position;\n' +
      'void main() { gl_Position = modelMat * vec4(position, 1.0); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\nprecision highp float;\nout vec4 color;\n' +
      'void main() { color = vec4(1.0); }'));
    gl.linkProgram(program);
    gl.useProgram(program);
    const matrix = gl.getUniformLocation(program, 'modelMat');
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(9), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 0, 0);
    const values = new Float32Array(16);
    window.callbacks = [];
    const frame = () => {
      const start = performance.now();
      gl.clear(gl.COLOR_BUFFER_BIT);
      for (let k = 0; k < pairs; ++k) {
        values[0] = k;
        gl.uniformMatrix4fv(matrix, false, values);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
      }
      window.callbacks.push(performance.now() - start);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, pairs);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const before = [rendererMainThreadNs(), await page.evaluate(() => window.callbacks.length)];
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const after = [rendererMainThreadNs(), await page.evaluate(() => window.callbacks.length)];
  const callbacks = await page.evaluate((from) => window.callbacks.slice(from), before[1]);
  await page.close();
  return { callback_ms: median(callbacks), main_thread_ms: (after[0] - before[0]) / 1e6 / (after[1] - before[1]),
    frames: after[1] - before[1] };
}

if (wanted('floor')) {
  results.floor = { pairs: {} };
  for (const pairs of [0, 500, 2000]) results.floor.pairs[pairs] = await floorFrame(pairs);
  const { pairs: f } = results.floor;
  results.floor.us_per_call = ((f[2000].main_thread_ms - f[0].main_thread_ms) / 4000) * 1000;
  results.floor.load_average = loadAverage();
}

await browser.close();
server.close();

if (wanted('sections')) {
  const llvmpipe = wanted('llvmpipe') ? native(['--only', 'frames']).frames.find((f) => f.size === '1280x720').sections : [];
  const noopAfter = noopFrames();
  results.native_load_average = loadAverage();
  results.sections = results.sections.map((s, k) => {
    const noop = (noopBefore[k] + noopAfter[k]) / 2;
    return { ...s, native_frame_ms: llvmpipe[k]?.frame_ms ?? NaN, native_fps: 1000 / (llvmpipe[k]?.frame_ms ?? NaN),
      fps_ratio: s.fps / (1000 / (llvmpipe[k]?.frame_ms ?? NaN)), noop_frame_ms: noop, noop_frame_runs_ms: [noopBefore[k], noopAfter[k]],
      cpu_over_noop: s.cpu_ms / noop };
  });
}
if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(results, null, 1) + '\n');

const fixed = (value, digits = 1) => value.toFixed(digits);
console.log(`load average at the start: ${results.load_average_at_start}`);
if (results.sizes) {
  console.log('| file | bytes | gzipped |\n|---|---|---|');
  for (const row of results.sizes) console.log(`| ${row.file} | ${row.bytes} | ${row.gzipped} |`);
}
if (results.click_to_first_frame_ms) {
  const ms = results.click_to_first_frame_ms;
  console.log(`\nclick to first frame, ms: ${ms.map((v) => fixed(v)).join(', ')} (median ${fixed(median(ms))})`);
}
if (results.sections) {
  console.log('\n| section (beat) | page fps | page CPU/frame ms | no-op frame ms | CPU/no-op | native frame ms | native fps | page/native fps | median frame ms | longest in 1st s ms | longest/median | longest in 3rd s / median | load |');
  console.log('|---|---|---|---|---|---|---|---|---|---|---|---|---|');
  for (const s of results.sections) {
    console.log(`| ${s.section} (${s.beat}) | ${fixed(s.fps)} | ${fixed(s.cpu_ms, 2)} | ${fixed(s.noop_frame_ms, 2)} | ${fixed(s.cpu_over_noop, 2)} | ` +
      `${fixed(s.native_frame_ms)} | ${fixed(s.native_fps)} | ${fixed(s.fps_ratio, 2)} | ${fixed(s.median_frame_ms)} | ` +
      `${fixed(s.longest_first_second_ms)} (#${s.longest_first_second_at}) | ${fixed(s.longest_first_second_ms / s.median_frame_ms, 2)} | ` +
      `${fixed(s.longest_third_second_ms / s.median_frame_ms, 2)} | ${s.load_average} |`);
  }
  console.log(`native measured under load ${results.native_load_average}`);
}
if (results.profiles) {
  for (const p of results.profiles) {
    console.log(`\n${p.section} (${p.beat}), ${p.callbacks} frames, ms a frame: ` +
      Object.entries(p.per_frame_ms).sort((a, b) => b[1] - a[1]).map(([kind, ms]) => `${kind} ${fixed(ms, 2)}`).join(', '));
    for (const [fn, ms] of p.heaviest_per_frame_ms) console.log(`    ${fixed(ms, 3)}  ${fn}`);
  }
}
if (results.cputime) {
  console.log('\n| section (beat) | frames | renderer main thread CPU a frame ms | load |\n|---|---|---|---|');
  for (const c of results.cputime) console.log(`| ${c.section} (${c.beat}) | ${c.frames} | ${fixed(c.main_thread_ms_per_frame, 2)} | ${c.load_average} |`);
}
if (results.calls) {
  console.log('\n| section (beat) | calls into JavaScript a frame | WebGL calls a frame |\n|---|---|---|');
  for (const c of results.calls) console.log(`| ${c.section} (${c.beat}) | ${c.imports_per_frame} | ${c.webgl_per_frame} |`);
}
if (results.split) {
  console.log('\n| section (beat) | callback mean ms | with empty WebGL | main thread ms | with empty WebGL | frames | load |\n|---|---|---|---|---|---|---|');
  for (const c of results.split) {
    console.log(`| ${c.section} (${c.beat}) | ${fixed(c.as_it_is.callback_mean_ms, 2)} | ${fixed(c.empty_webgl.callback_mean_ms, 2)} | ` +
      `${fixed(c.as_it_is.main_thread_ms, 2)} | ${fixed(c.empty_webgl.main_thread_ms, 2)} | ${c.as_it_is.frames}, ${c.empty_webgl.frames} | ${c.load_average} |`);
  }
}
if (results.floor) {
  const f = results.floor;
  console.log(`\nan empty page (1280x720 WebGL 2 canvas), a frame: ${Object.entries(f.pairs).map(([n, p]) =>
    `${n} pairs: callback ${fixed(p.callback_ms, 2)} ms, main thread ${fixed(p.main_thread_ms, 2)} ms (${p.frames} frames)`).join('; ')}; ` +
    `${fixed(f.us_per_call, 2)} us a WebGL call (load ${f.load_average})`);
}
