// What the page costs to load, as viewers arrive: node bench/web_load_bench.mjs SITE [RUNS] [PROFILE...]
// SITE is the web build's page folder (build-web/web). Needs tests/web's puppeteer-core (npm ci
// there) and Debian's chromium. Serves SITE on 127.0.0.1 with gzip as common hosts do
// (tests/web/serve.mjs) and opens it RUNS times (default 3) for each profile, each time in a fresh
// browser (nothing cached), at 1280x720:
//   quiet    no limit
//   desktop  10 Mbit/s down, 40 ms round trips (DevTools network emulation; Lighthouse's desktop)
//   phone    the same with the CPU throttled 4x (a mid-range phone)
// and reports for each run, and their medians:
//   button    navigation start to "click to play" (the state "waiting"), ms
//   wire      bytes over the wire (the encoded lengths of every response)
//   task      the longest main-thread task before the button, ms (the Long Tasks API)
//   moving    a click on the button to the first frame drawn past the start beat, ms
// and, last, which of the page's budgets (below) a median misses, or that every one holds.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { default: puppeteer } = await import(
  pathToFileURL(path.join(root, 'tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')));
const { serveSite } = await import(pathToFileURL(path.join(root, 'tests/web/serve.mjs')));

const profiles = {
  quiet: { network: null, cpu: 1 },
  desktop: { network: { download: 10e6 / 8, upload: 10e6 / 8, latency: 40 }, cpu: 1 },
  phone: { network: { download: 10e6 / 8, upload: 10e6 / 8, latency: 40 }, cpu: 4 },
};
// The page's goals, each the most a profile's median may be (ms, or bytes for wire): every
// profile's wire and task; the desktop's button and moving, the phone's button.
const budgets = {
  quiet: { wire: 4.5e6, task: 200 },
  desktop: { button: 5000, wire: 4.5e6, task: 200, moving: 100 },
  phone: { button: 8000, wire: 4.5e6, task: 200 },
};
const site = process.argv[2] && path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 3);
const chosen = process.argv.length > 4 ? process.argv.slice(4) : Object.keys(profiles);
if (!site || !(runs > 0) || chosen.some((name) => !profiles[name])) {
  console.error(`usage: node bench/web_load_bench.mjs SITE [RUNS] [${Object.keys(profiles).join('|')}...]`);
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const startBeat = 100;

// One fresh browser on the page under the profile: the figures of one run.
async function loadOnce(server, { network, cpu }) {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'] });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let wire = 0;
    cdp.on('Network.loadingFinished', (event) => { wire += event.encodedDataLength; });
    if (network) {
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: network.latency,
        downloadThroughput: network.download, uploadThroughput: network.upload });
    }
    if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    // When the state becomes "waiting", and every long task until then (page clock, ms).
    await page.evaluateOnNewDocument(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longTasks.push([entry.startTime, entry.duration]);
      }).observe({ type: 'longtask', buffered: true });
      new MutationObserver(() => {
        if (window.cylindrica?.state === 'waiting' && window.waitingAt === undefined) window.waitingAt = performance.now();
      }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    });
    await page.goto(`${server.url}?start=${startBeat}`);
    await page.waitForFunction(() => window.waitingAt !== undefined, { timeout: 300000 });
    const button = await page.evaluate(() => window.waitingAt);
    const task = await page.evaluate((until) => Math.max(0, ...window.longTasks
      .filter(([start]) => start < until).map(([, duration]) => duration)), button);
    await page.evaluate((beat) => {
      window.movedAt = undefined;
      const drawn = Module.cylindricaPage.frameDrawn;
      Module.cylindricaPage.frameDrawn = function (b) {
        if (b > beat && window.movedAt === undefined) window.movedAt = performance.now();
        drawn.call(this, b);
      };
      document.getElementById('start').addEventListener('click', () => { window.clickedAt = performance.now(); },
        { capture: true });
    }, startBeat);
    await page.click('#start');
    await page.waitForFunction(() => window.movedAt !== undefined, { timeout: 60000 });
    const moving = await page.evaluate(() => window.movedAt - window.clickedAt);
    return { button, wire, task, moving };
  } finally {
    await browser.close();
  }
}

const server = await serveSite(site);
const columns = ['button', 'wire', 'task', 'moving'];
const missed = [];
console.log(`| profile | run | ${columns.join(' | ')} |\n|---|---|${columns.map(() => '---').join('|')}|`);
for (const name of chosen) {
  const results = [];
  for (let run = 1; run <= runs; ++run) {
    const result = await loadOnce(server, profiles[name]);
    results.push(result);
    console.log(`| ${name} | ${run} | ${columns.map((c) => result[c].toFixed(0)).join(' | ')} |`);
  }
  const medians = Object.fromEntries(columns.map((c) => [c, median(results.map((r) => r[c]))]));
  console.log(`| ${name} | median | ${columns.map((c) => medians[c].toFixed(0)).join(' | ')} |`);
  for (const [column, most] of Object.entries(budgets[name])) {
    if (medians[column] > most) missed.push(`${name} ${column} ${medians[column].toFixed(0)} > ${most}`);
  }
}
server.close();
console.log(missed.length ? `budgets missed: ${missed.join('; ')}` : 'every budget holds');
