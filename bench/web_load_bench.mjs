// What the page costs to load: node bench/web_load_bench.mjs SITE [RUNS]
// SITE is the web build's page folder (build-web/web). Needs tests/web's puppeteer-core (npm ci
// there) and Debian's chromium. Serves SITE on 127.0.0.1 and opens it RUNS times (default 5),
// each in a fresh browser (nothing cached), at 1280x720:
//   - every file the page asked for, raw and gzipped at level 6 (a web server's usual), summed;
//   - the time from the start of navigation to "click to play" (the state "waiting": the
//     program and its data loaded, the program started), each run and the median.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { default: puppeteer } = await import(
  pathToFileURL(path.join(root, 'tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')));
const { serveSite } = await import(pathToFileURL(path.join(root, 'tests/web/serve.mjs')));

const site = process.argv[2] && path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 5);
if (!site) {
  console.error('usage: node bench/web_load_bench.mjs SITE [RUNS]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveSite(site);

const requested = new Set();
const toWaiting = [];
for (let run = 0; run < runs; ++run) {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'] });
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  page.on('response', (response) => {
    const url = new URL(response.url());
    if (url.protocol === 'http:' && response.status() === 200) requested.add(decodeURIComponent(url.pathname));
  });
  // The moment the page's state becomes "waiting", on the page's clock (0 = navigation start).
  await page.evaluateOnNewDocument(() => {
    new MutationObserver(() => {
      if (window.cylindrica?.state === 'waiting' && window.waitingAt === undefined) window.waitingAt = performance.now();
    }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.waitingAt !== undefined, { timeout: 300000 });
  toWaiting.push(await page.evaluate(() => window.waitingAt));
  await browser.close();
}
server.close();

let bytes = 0;
let gzipped = 0;
const rows = [];
for (const address of [...requested].sort()) {
  const file = path.join(site, address.endsWith('/') ? address + 'index.html' : address);
  const data = fs.readFileSync(file);
  const packed = zlib.gzipSync(data, { level: 6 }).length;
  rows.push(`| ${path.relative(site, file)} | ${data.length} | ${packed} |`);
  bytes += data.length;
  gzipped += packed;
}
console.log('| file | bytes | gzipped |\n|---|---|---|');
console.log(rows.join('\n'));
console.log(`| all ${requested.size} files | ${bytes} | ${gzipped} |`);
console.log(`\nnavigation to "click to play", ms: ${toWaiting.map((ms) => ms.toFixed(0)).join(', ')}` +
  ` (median ${median(toWaiting).toFixed(0)})`);
