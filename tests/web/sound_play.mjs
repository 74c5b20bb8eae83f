// Plays the page as a slow device would, its sound going out to the PulseAudio server of the
// environment (tests/web/sound_test.sh starts one): Debian's chromium, headless on SwiftShader,
// its main thread throttled by DevTools' CPU throttling.
//   node sound_play.mjs SITE RATE OUT
// SITE is the web build's folder; RATE the throttling factor (Emulation.setCPUThrottlingRate;
// 4 is DevTools' "mid-tier mobile"). The page plays at 1280x720 from beat 192 until it has drawn
// beat 244.5 (21 s of music: the sound joins the picture about a second after the click, so that
// about 20 s are heard). Written to OUT:
//   frames.log   a frame log as the program's DEMO_FRAME_LOG has it, one line a frame drawn:
//                <ns> <ns> <beat> <lead bytes>, the times (CLOCK_MONOTONIC, as the recorder's)
//                its animation frame began (the clock is read then) and the page was told of
//                it (after its swap), its beat and the lead it was drawn with
//   play.txt     "name value" lines: beats_per_second (the clock: least squares over the
//                frames' beats less their lead, at their animation frames' start, once the
//                clock moves), picture_beats_per_second (the beats drawn, when drawn), frames,
//                and the page's memory (MB) while it waits for the click
//                and after the 21 s: its JavaScript heap, its WebAssembly memory and the
//                renderer process's resident memory
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { leastSquaresSlope } from './least_squares.mjs';
import { serveSite } from './serve.mjs';

const [site, rateText, out] = process.argv.slice(2);
const rate = Number(rateText);
if (!site || !(rate >= 1) || !out) {
  console.error('usage: node sound_play.mjs SITE RATE OUT');
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const startBeat = 192;
const endBeat = 244.5;
const [width, height] = [1280, 720];

// Nanoseconds to add to the page's performance.now() (ms) to read the monotonic clock: node's
// hrtime is CLOCK_MONOTONIC, as chromium's clock under performance.now() is. The reading with
// the shortest round trip is taken.
async function monotonicOffset(page) {
  let best = null;
  for (let k = 0; k < 20; ++k) {
    const before = process.hrtime.bigint();
    const pageMs = await page.evaluate(() => performance.now());
    const after = process.hrtime.bigint();
    const trip = after - before;
    if (best === null || trip < best.trip) best = { trip, offset: Number((before + after) / 2n) - pageMs * 1e6 };
  }
  return best.offset;
}

// The lead in seconds each frame was drawn with, as the viewer takes it (app/present_lead.h):
// the median of the nine frames before it, each from its clock reading to its swap (at most
// 1 s); none before nine frames.
function leads(frames) {
  const latencies = frames.map(([start, drawn]) => Math.min(1, Math.max(0, (drawn - start) / 1000)));
  return frames.map((frame, k) => {
    if (k < 9) return 0;
    return latencies.slice(k - 9, k).sort((a, b) => a - b)[4];
  });
}

// Resident MB of this chromium's renderer processes (the page's; the decoded track the browser
// holds is there, outside the JavaScript heap).
function rendererMegabytes(browserPid) {
  const processes = new Map();  // pid: [parent, status, command line]
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      processes.set(Number(pid), [Number(status.match(/^PPid:\s+(\d+)/m)[1]), status, command]);
    } catch {
      // a process that has gone meanwhile
    }
  }
  const descends = (pid) => {
    for (let at = pid; at > 1 && processes.has(at); at = processes.get(at)[0]) if (at === browserPid) return true;
    return false;
  };
  let kilobytes = 0;
  for (const [pid, [, status, command]] of processes) {
    if (command.includes('--type=renderer') && descends(pid)) kilobytes += Number(status.match(/^VmRSS:\s+(\d+)/m)[1]);
  }
  return kilobytes / 1024;
}

// The page's memory in MB: the JavaScript heap in use, the WebAssembly memory and the
// renderer's resident memory.
const memory = async (page, browserPid) => ({
  ...await page.evaluate(() => ({
    js_heap_mb: performance.memory ? performance.memory.usedJSHeapSize / 1e6 : -1,
    wasm_memory_mb: Module.HEAP8 ? Module.HEAP8.length / 1e6 : -1,
  })),
  renderer_rss_mb: rendererMegabytes(browserPid),
});

const server = await serveSite(site);
// Sound on (puppeteer mutes a headless browser unless told not to), no autoplay: the click
// starts it as a viewer's would.
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, ignoreDefaultArgs: ['--mute-audio'],
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--window-size=${width},${height}`] });
let failed = false;
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'warning' || message.type() === 'error') console.log(`page: ${message.text()}`);
  });
  await page.setViewport({ width, height });
  // Each animation frame's start: the program reads its clock then.
  await page.evaluateOnNewDocument(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      window.frameStart = performance.now();
      callback(time);
    });
  });
  await page.goto(`${server.url}?start=${startBeat}&res=${width}x${height}`, { timeout: 120000 });
  await page.waitForFunction(() => ['waiting', 'failed'].includes(window.cylindrica.state), { timeout: 120000 });
  if (await page.evaluate(() => window.cylindrica.state) === 'failed') {
    throw new Error(`the page failed: ${await page.evaluate(() => window.cylindrica.message)}`);
  }
  const waiting = await memory(page, browser.process().pid);
  const offset = await monotonicOffset(page);
  await page.evaluate(() => {
    window.drawnFrames = [];
    const drawn = Module.cylindricaPage.frameDrawn;
    Module.cylindricaPage.frameDrawn = function (beat) {
      window.drawnFrames.push([window.frameStart, performance.now(), beat]);
      drawn.call(this, beat);
    };
  });
  const devtools = await page.createCDPSession();
  await devtools.send('Emulation.setCPUThrottlingRate', { rate });
  await page.mouse.click(width / 2, height / 2);
  // 21 s of music, at the pace of the page's frames under throttling.
  await page.waitForFunction((beat) => window.cylindrica.beat >= beat || window.cylindrica.state !== 'playing',
    { timeout: 180000, polling: 1000 }, endBeat);
  await devtools.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const playing = await memory(page, browser.process().pid);
  const frames = await page.evaluate(() => window.drawnFrames);
  const state = await page.evaluate(() => window.cylindrica.state);
  await page.close();
  if (state !== 'playing') throw new Error(`the page stopped playing: ${state}`);

  fs.mkdirSync(out, { recursive: true });
  const lead = leads(frames);
  const ns = (ms) => Math.round(ms * 1e6 + offset);
  const log = frames.map(([start, drawn, beat], k) =>
    `${ns(start)} ${ns(drawn)} ${beat} ${Math.round(lead[k] * 44100) * 4}\n`);
  fs.writeFileSync(path.join(out, 'frames.log'), log.join(''));
  const clock = frames.map(([start, , beat], k) => [start / 1000, beat - lead[k] * 2.5]).filter(([, beat]) => beat > startBeat);
  const picture = frames.filter(([, , beat]) => beat > startBeat).map(([, drawn, beat]) => [drawn / 1000, beat]);
  const slope = (points) => (points.length > 2 ? leastSquaresSlope(points).toFixed(4) : 'none');
  const figures = {
    beats_per_second: slope(clock),
    picture_beats_per_second: slope(picture),
    frames: frames.length,
    js_heap_mb_waiting: waiting.js_heap_mb.toFixed(1),
    js_heap_mb_playing: playing.js_heap_mb.toFixed(1),
    wasm_memory_mb_waiting: waiting.wasm_memory_mb.toFixed(1),
    wasm_memory_mb_playing: playing.wasm_memory_mb.toFixed(1),
    renderer_rss_mb_waiting: waiting.renderer_rss_mb.toFixed(1),
    renderer_rss_mb_playing: playing.renderer_rss_mb.toFixed(1),
  };
  fs.writeFileSync(path.join(out, 'play.txt'),
    Object.entries(figures).map(([name, value]) => `${name} ${value}\n`).join(''));
} catch (error) {
  console.error(`sound_play: ${error.message}`);
  failed = true;
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
