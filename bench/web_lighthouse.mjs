// Lighthouse's audit of the served page: node bench/web_lighthouse.mjs SITE [RUNS]
// SITE is the web build's page folder (build-web/web). Needs bench/web's lighthouse (npm ci
// there; pinned to 12.2.3, the last for Node 20) and Debian's chromium. Serves SITE on 127.0.0.1
// with gzip as common hosts do (tests/web/serve.mjs) and runs Lighthouse's desktop preset RUNS
// times (default 3), each in a fresh chromium, with its own throttling (10 Mbit/s, 40 ms round
// trips, simulated). Prints each run's scores and metrics and their medians: the scores of
// performance, accessibility, best practices and SEO; first and largest contentful paint, total
// blocking time, cumulative layout shift, time to interactive (ms but CLS), main-thread work and
// script boot-up (ms), the bytes of every response (KiB); last, which of the page's goals the
// medians miss, or that every one holds.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const modules = path.join(root, 'bench/web/node_modules');
const { default: lighthouse } = await import(pathToFileURL(path.join(modules, 'lighthouse/core/index.js')));
const { default: desktopConfig } = await import(pathToFileURL(path.join(modules, 'lighthouse/core/config/desktop-config.js')));
const chromeLauncher = await import(pathToFileURL(path.join(modules, 'chrome-launcher/dist/index.js')));
const { serveSite } = await import(pathToFileURL(path.join(root, 'tests/web/serve.mjs')));

const site = process.argv[2] && path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 3);
if (!site || !(runs > 0)) {
  console.error('usage: node bench/web_lighthouse.mjs SITE [RUNS]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const columns = {
  performance: (lhr) => lhr.categories.performance.score * 100,
  accessibility: (lhr) => lhr.categories.accessibility.score * 100,
  'best practices': (lhr) => lhr.categories['best-practices'].score * 100,
  seo: (lhr) => lhr.categories.seo.score * 100,
  FCP: (lhr) => lhr.audits['first-contentful-paint'].numericValue,
  LCP: (lhr) => lhr.audits['largest-contentful-paint'].numericValue,
  TBT: (lhr) => lhr.audits['total-blocking-time'].numericValue,
  CLS: (lhr) => lhr.audits['cumulative-layout-shift'].numericValue,
  TTI: (lhr) => lhr.audits.interactive.numericValue,
  'main thread': (lhr) => lhr.audits['mainthread-work-breakdown'].numericValue,
  'boot-up': (lhr) => lhr.audits['bootup-time'].numericValue,
  KiB: (lhr) => lhr.audits['total-byte-weight'].numericValue / 1024,
};
const shown = (name, value) => (name === 'CLS' ? value.toFixed(3) : value.toFixed(0));

const server = await serveSite(site);
const rows = [];
console.log(`| run | ${Object.keys(columns).join(' | ')} |\n|---|${Object.keys(columns).map(() => '---').join('|')}|`);
for (let run = 1; run <= runs; ++run) {
  const chrome = await chromeLauncher.launch({ chromePath: '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'] });
  try {
    const { lhr } = await lighthouse(server.url, { port: chrome.port, output: 'json', logLevel: 'error' }, desktopConfig);
    const row = Object.fromEntries(Object.entries(columns).map(([name, read]) => [name, read(lhr)]));
    rows.push(row);
    const failed = Object.values(lhr.categories).flatMap((category) => category.auditRefs)
      .map((ref) => lhr.audits[ref.id]).filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode === 'binary');
    console.log(`| ${run} | ${Object.entries(row).map(([name, value]) => shown(name, value)).join(' | ')} |` +
      (failed.length ? `  failed: ${failed.map((audit) => audit.id).join(', ')}` : ''));
  } finally {
    await chrome.kill();
  }
}
const medians = Object.fromEntries(Object.keys(columns).map((name) => [name, median(rows.map((row) => row[name]))]));
console.log(`| median | ${Object.keys(columns).map((name) => shown(name, medians[name])).join(' | ')} |`);
server.close();
// The page's goals for the medians: scores at least, the blocking time at most.
const missed = [
  ['performance', medians.performance >= 90], ['accessibility', medians.accessibility >= 100],
  ['best practices', medians['best practices'] >= 100], ['TBT', medians.TBT <= 150],
].filter(([, held]) => !held).map(([name]) => `${name} ${shown(name, medians[name])}`);
console.log(missed.length ? `budgets missed: ${missed.join('; ')}` : 'every budget holds (performance >= 90, accessibility and best practices 100, TBT <= 150 ms)');
