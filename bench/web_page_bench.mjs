// The web build's figures beside the native program's, in one run:
//   node bench/web_page_bench.mjs SITE NATIVE_BENCH [OUT.json]
// SITE is the web build's page folder (build-web/web), NATIVE_BENCH the native benchmark
// (build/bench/demo_bench). Needs tests/web's puppeteer-core (npm ci there) and Debian's chromium.
// Measures: each file's download size, raw and gzipped; from the click to the first frame
// (median of 5 page loads, the data already loaded); per section at 1280x720, the frames a
// second the page draws in headless Chromium (SwiftShader) over 4 s of play and the CPU of a
// frame (the page's animation-frame callback, which runs the demo's step), against the native
// program's frame time on llvmpipe at the same size.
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

const [site, nativeBench, jsonOut] = process.argv.slice(2).map((a) => path.resolve(a));
if (!site || !nativeBench) {
  console.error('usage: node bench/web_page_bench.mjs SITE NATIVE_BENCH [OUT.json]');
  process.exit(2);
}
const sections = [[0, 'intro', 20], [1, 'spiral chains', 48], [2, 'city', 80], [3, 'city', 112], [4, 'tree', 144],
  [5, 'arc', 176], [6, 'field', 208], [7, 'field', 240], [8, 'greetings', 262], [9, 'thanks', 290]];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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

const server = await serveSite(site);
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'] });

// A page at the address, playing after a click; each animation-frame callback timed.
async function playing(address) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.evaluateOnNewDocument(() => {
    window.callbackMs = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      window.callbackMs.push(performance.now() - start);
    });
  });
  await page.goto(server.url + address);
  await page.waitForFunction(() => window.cylindrica.state === 'waiting', { timeout: 120000 });
  await page.evaluate(() => {
    window.frames = [];
    const drawn = Module.cylindricaPage.frameDrawn;
    Module.cylindricaPage.frameDrawn = function (beat) {
      window.frames.push(performance.now());
      drawn.call(this, beat);
    };
    window.clickedAt = performance.now();
  });
  await page.mouse.click(640, 360);
  return page;
}

const clickToFirstFrame = [];
for (let run = 0; run < 5; ++run) {
  const page = await playing('?start=100&res=1280x720');
  await page.waitForFunction(() => window.frames.length > 0, { timeout: 30000 });
  clickToFirstFrame.push(await page.evaluate(() => window.frames[0] - window.clickedAt));
  await page.close();
}

const web = [];
for (const [index, name, beat] of sections) {
  const page = await playing(`?start=${beat}&res=1280x720`);
  await page.waitForFunction(() => window.frames.length > 0, { timeout: 30000 });
  await page.evaluate(() => { window.callbackMs = []; window.frames = []; });
  await page.waitForFunction(() => window.frames.length > 1 && window.frames.at(-1) - window.frames[0] > 4000,
    { timeout: 120000, polling: 200 });
  const { frames, callbackMs } = await page.evaluate(() => ({ frames: window.frames, callbackMs: window.callbackMs }));
  web.push({ section: `${index} ${name}`, beat, fps: (frames.length - 1) / ((frames.at(-1) - frames[0]) / 1000),
    cpu_ms: median(callbackMs.filter((ms) => ms > 0.5)) });
  await page.close();
}
await browser.close();
server.close();

const nativeJson = path.join(os.tmpdir(), `web_page_bench_native_${process.pid}.json`);
const native = spawnSync(nativeBench, ['--only', 'frames', '--json', nativeJson], { cwd: path.join(root, 'data'), encoding: 'utf8' });
if (native.status !== 0) throw new Error(`${nativeBench}: ${native.stderr}`);
const nativeFrames = JSON.parse(fs.readFileSync(nativeJson, 'utf8')).frames.find((f) => f.size === '1280x720').sections;
fs.rmSync(nativeJson);

const results = { date: new Date().toISOString().slice(0, 10), sizes: sizes(), click_to_first_frame_ms: clickToFirstFrame,
  sections: web.map((w, k) => ({ ...w, native_frame_ms: nativeFrames[k].frame_ms, native_fps: 1000 / nativeFrames[k].frame_ms,
    ratio: w.fps / (1000 / nativeFrames[k].frame_ms) })) };
if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(results, null, 1) + '\n');

console.log('| file | bytes | gzipped |\n|---|---|---|');
for (const row of results.sizes) console.log(`| ${row.file} | ${row.bytes} | ${row.gzipped} |`);
console.log(`\nclick to first frame, ms: ${clickToFirstFrame.map((ms) => ms.toFixed(1)).join(', ')} (median ${median(clickToFirstFrame).toFixed(1)})\n`);
console.log('| section (beat) | web fps | web CPU/frame ms | native frame ms | native fps | web/native |\n|---|---|---|---|---|---|');
for (const s of results.sections) {
  console.log(`| ${s.section} (${s.beat}) | ${s.fps.toFixed(1)} | ${s.cpu_ms.toFixed(1)} | ${s.native_frame_ms.toFixed(1)} | ${s.native_fps.toFixed(1)} | ${s.ratio.toFixed(2)} |`);
}
