// What the page tests share: the environment run.sh sets, one browser (chromium unless the test
// file launches another) and one host for the site per test file, and the helpers that open and
// watch the page.
//   WEB_SITE     the unpacked web zip
//   WEB_ZIP      the zip itself
//   NATIVE_DEMO  the native program (its --capture PNGs and its command-line messages)
//   WEB_OUT      where the side-by-side stills, the screenshots and the measured figures go
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serveSite } from './serve.mjs';

export const site = process.env.WEB_SITE;
export const zip = process.env.WEB_ZIP;
export const nativeDemo = process.env.NATIVE_DEMO;
export const out = process.env.WEB_OUT;
export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
export const headlessArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--mute-audio'];
export const small = 'res=320x180';

// The test file's browser and host, made before its first test and closed after its last. A test
// file that drives another browser sets `launch` (which returns puppeteer's browser) as it loads.
export const session = {
  server: null,
  browser: null,
  launch: () => puppeteer.launch({ executablePath: chromium, headless: true, args: headlessArgs }),
};
before(async () => {
  assert.ok(site && zip && nativeDemo && out, 'WEB_SITE, WEB_ZIP, NATIVE_DEMO and WEB_OUT must be set');
  fs.mkdirSync(out, { recursive: true });
  session.server = await serveSite(site);
  session.browser = await session.launch();
});
after(async () => {
  await session.browser?.close();
  session.server?.close();
});

// A fresh page at the address (relative to the host, or a whole file:// address), 640x360 unless
// told, with the page's errors on the test's output.
export async function open(address, { browser = session.browser, viewport = { width: 640, height: 360 } } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => console.log(`page error at ${address}: ${error.message}`));
  await page.goto(address.startsWith('file:') ? address : session.server.url + address);
  return page;
}

export const stateIs = (page, states, timeout = 60000) =>
  page.waitForFunction((s) => s.includes(window.cylindrica.state), { timeout }, states);

// A waiting page's own animation frames for 2.5 s (150 at 60 Hz, longer on a slower display): the
// frames the program drew meanwhile (recordFrames first), the audio context's state after them
// and how far its clock moved. Longer than the music waits for a context to run before it plays
// silently (sound/clock_watch.h), which counts from the click, not from the start-up.
export const whileWaiting = (page) => page.evaluate(() => new Promise((resolve) => {
  const context = Module.cylindricaAudio.context;
  const before = context.currentTime;
  let left = 150;
  const tick = () => (--left > 0 ? requestAnimationFrame(tick)
    : resolve({ frames: window.drawnFrames.length, state: context.state, moved: context.currentTime - before }));
  requestAnimationFrame(tick);
}));

// From now on every frame the program draws is noted: [milliseconds, beat].
export const recordFrames = (page) => page.evaluate(() => {
  window.drawnFrames = [];
  const drawn = Module.cylindricaPage.frameDrawn;
  Module.cylindricaPage.frameDrawn = function (beat) {
    window.drawnFrames.push([performance.now(), beat]);
    drawn.call(this, beat);
  };
});

// A page at the address (one near the end: ?start=296), clicked to play and left to end by
// itself: the page and every frame it drew, [milliseconds, beat].
export async function playedToTheEnd(address) {
  const page = await open(address);
  await stateIs(page, ['waiting']);
  await recordFrames(page);
  await page.mouse.click(320, 180);
  await stateIs(page, ['ended'], 30000);
  return { page, frames: await page.evaluate(() => window.drawnFrames) };
}

// A page at the address, clicked to play and past its first frame.
export async function playing(address, options) {
  const page = await open(address, options);
  await stateIs(page, ['waiting']);
  await page.mouse.click(10, 10);
  await page.waitForFunction(() => window.cylindrica.state === 'playing' && window.cylindrica.beat > 0,
    { timeout: 30000 });
  return page;
}

// Whether the page's controls are shown now.
export const controlsShown = (page) =>
  page.$eval('#controls', (toolbar) => getComputedStyle(toolbar).visibility === 'visible');
// Waits, at most the idle time and 10 s more, for the controls to show or hide.
export async function controlsBecome(page, shown) {
  const idleMs = await page.evaluate(() => window.cylindrica.idleMs);
  await page.waitForFunction((s) => (getComputedStyle(document.getElementById('controls')).visibility === 'visible') === s,
    { timeout: idleMs + 10000, polling: 100 }, shown);
}

// The controls of a page that has just started playing: shown, hidden after the idle time, shown
// again by a mouse move and hidden again.
export async function controlsComeAndGo(page) {
  assert.ok(await controlsShown(page), 'shown as the show starts');
  await controlsBecome(page, false);
  await page.mouse.move(200, 100);
  await page.mouse.move(210, 110);
  assert.ok(await controlsShown(page), 'shown after a mouse move');
  await controlsBecome(page, false);
}
