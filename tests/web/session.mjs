// What the page tests share: the environment run.sh sets, one chromium and one host for the
// site per test file, and the helpers that open and watch the page.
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

// The test file's browser and host, made before its first test and closed after its last.
export const session = { server: null, browser: null };
before(async () => {
  assert.ok(site && zip && nativeDemo && out, 'WEB_SITE, WEB_ZIP, NATIVE_DEMO and WEB_OUT must be set');
  fs.mkdirSync(out, { recursive: true });
  session.server = await serveSite(site);
  session.browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: headlessArgs });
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

// From now on every frame the program draws is noted: [milliseconds, beat].
export const recordFrames = (page) => page.evaluate(() => {
  window.drawnFrames = [];
  const drawn = Module.cylindricaPage.frameDrawn;
  Module.cylindricaPage.frameDrawn = function (beat) {
    window.drawnFrames.push([performance.now(), beat]);
    drawn.call(this, beat);
  };
});

// A page at the address, clicked to play and past its first frame.
export async function playing(address, options) {
  const page = await open(address, options);
  await stateIs(page, ['waiting']);
  await page.mouse.click(10, 10);
  await page.waitForFunction(() => window.cylindrica.state === 'playing' && window.cylindrica.beat > 0,
    { timeout: 30000 });
  return page;
}
