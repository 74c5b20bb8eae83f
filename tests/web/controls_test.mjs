// The page as a viewer handles it, in headless chromium: the controls over the canvas, touch,
// the page opened from the disk, the zip's layout, and the two screenshots docs/web.md shows
// (tools/web_screenshots.sh copies them there from WEB_OUT).
// Run: node --test tests/web/controls_test.mjs (tests/web/run.sh sets it up).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';
import { controlsBecome, controlsComeAndGo, controlsShown, open, out, playing, recordFrames, session, site, small,
  stateIs, zip } from './session.mjs';

describe('controls', () => {
  test('appear on a mouse move and on a key, and hide after the idle time', async () => {
    const page = await playing(`?start=100&${small}`);
    await controlsComeAndGo(page);
    await page.keyboard.press('Shift');
    assert.ok(await controlsShown(page), 'shown after a key');
    await controlsBecome(page, false);
    await page.close();
  });

  test('a click on the seek bar seeks to the beat under it, within a bar', async () => {
    const page = await playing(`?start=100&${small}`);
    await page.mouse.move(300, 100);
    const box = await (await page.$('#seek')).boundingBox();
    await recordFrames(page);
    await page.mouse.click(box.x + (box.width * 200) / 304, box.y + box.height / 2);
    await page.waitForFunction(() => window.drawnFrames.some(([, beat]) => beat > 150), { timeout: 30000 });
    const landed = await page.evaluate(() => window.drawnFrames.find(([, beat]) => beat > 150)[1]);
    assert.ok(Math.abs(landed - 200) <= 4, `landed on beat ${landed}`);
    assert.equal(await page.$eval('#seek', (seek) => Number(seek.getAttribute('aria-valuenow')) >= 196), true);
    await page.close();
  });

  test('pause stops the clock and play resumes it', async () => {
    const page = await playing(`?start=100&${small}`);
    await page.mouse.move(300, 100);
    await page.click('#pause');
    assert.equal(await page.evaluate(() => window.cylindrica.paused), true);
    // Once the pause is heard, frame after frame shows the same beat.
    await recordFrames(page);
    await page.waitForFunction(() => window.drawnFrames.length >= 12 &&
      window.drawnFrames.slice(-10).every(([, beat]) => beat === window.drawnFrames.at(-1)[1]), { timeout: 30000 });
    const stood = await page.evaluate(() => window.drawnFrames.at(-1)[1]);
    assert.ok(await controlsShown(page), 'paused, the controls stay');
    await page.click('#pause');
    await page.waitForFunction((b) => window.cylindrica.beat > b + 1, { timeout: 30000 }, stood);
    assert.equal(await page.evaluate(() => window.cylindrica.paused), false);
    await page.close();
  });

  test('mute silences the sound but not the clock, and is remembered', async () => {
    // Whatever the program plays reaches the destination through a tap the test reads.
    const page = await session.browser.newPage();
    await page.setViewport({ width: 640, height: 360 });
    await page.evaluateOnNewDocument(() => {
      const connect = AudioNode.prototype.connect;
      AudioNode.prototype.connect = function (target, ...rest) {
        if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
        const context = target.context;
        if (!window.tap) {
          window.tap = context.createAnalyser();
          connect.call(window.tap, target);
        }
        return connect.call(this, window.tap, ...rest);
      };
      window.loudness = () => {
        const samples = new Float32Array(window.tap.fftSize);
        window.tap.getFloatTimeDomainData(samples);
        return samples.reduce((peak, x) => Math.max(peak, Math.abs(x)), 0);
      };
    });
    await page.goto(`${session.server.url}?start=100&${small}`);
    await stateIs(page, ['waiting']);
    await page.mouse.click(10, 10);
    await page.waitForFunction(() => window.loudness() > 0.01, { timeout: 30000, polling: 50 });
    await page.keyboard.press('m');
    assert.equal(await page.evaluate(() => window.cylindrica.muted), true);
    const mutedAt = await page.evaluate(() => window.cylindrica.beat);
    // Silent in every read from now on, while the clock goes on.
    await page.evaluate(() => { window.quietReads = 0; });
    await page.waitForFunction((b) => {
      window.quietReads = window.loudness() === 0 ? window.quietReads + 1 : 0;
      return window.quietReads >= 20 && window.cylindrica.beat > b + 2;
    }, { timeout: 30000, polling: 50 }, mutedAt);
    const next = await open(`?start=100&${small}`);
    await stateIs(next, ['waiting']);
    assert.equal(await next.evaluate(() => window.cylindrica.muted), true, 'muted on the next visit');
    await next.close();
    await page.bringToFront();  // a page behind another draws no frames
    await page.mouse.move(300, 100);
    await page.click('#mute');
    await page.waitForFunction(() => window.loudness() > 0.01, { timeout: 30000, polling: 50 });
    await page.close();
  });

  test('copies a link to this moment, at the bar of the beat shown', async () => {
    const page = await playing(`?start=150&${small}`);
    await page.mouse.move(300, 100);
    await page.click('#pause');
    const beat = await page.evaluate(() => window.cylindrica.beat);
    await page.click('#link');
    await page.waitForFunction(() => !document.getElementById('notice').hidden);
    const link = new URL((await page.$eval('#notice', (notice) => notice.textContent)).match(/\S+$/)[0]);
    const start = Number(link.searchParams.get('start'));
    assert.equal(start % 4, 0, link.href);
    assert.ok(Math.abs(start - beat) <= 3, `start=${start} for beat ${beat}`);
    assert.equal(link.searchParams.get('res'), '320x180');
    await page.close();
  });

  test("a still's picture has no control in it, also after a mouse move", async () => {
    const page = await open(`?beat=144&${small}`, { viewport: { width: 320, height: 180 } });
    await stateIs(page, ['still']);
    await page.mouse.move(100, 100);
    await page.mouse.move(160, 170);
    const shot = await page.screenshot({ encoding: 'base64' });
    const psnr = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const side = document.createElement('canvas');
      side.width = 640;
      side.height = 180;
      const g = side.getContext('2d');
      g.drawImage(document.getElementById('canvas'), 0, 0);
      g.drawImage(image, 320, 0);
      const canvas = g.getImageData(0, 0, 320, 180).data;
      const seen = g.getImageData(320, 0, 320, 180).data;
      let squares = 0;
      for (let i = 0; i < canvas.length; i += 4) {
        for (let c = 0; c < 3; ++c) squares += (canvas[i + c] - seen[i + c]) ** 2;
      }
      const mse = squares / (320 * 180 * 3);
      return mse === 0 ? 99 : 10 * Math.log10((255 * 255) / mse);
    }, shot);
    assert.ok(psnr >= 40, `the window shows more than the picture: PSNR ${psnr.toFixed(1)} dB`);
    await page.close();
  });
});

describe('touch', () => {
  const tap = async (cdp, x, y) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };

  test('a tap starts the show, and a tap on the picture then toggles the controls', async () => {
    const page = await open(`?start=100&${small}`);
    await stateIs(page, ['waiting']);
    const cdp = await page.createCDPSession();
    await tap(cdp, 320, 180);
    await page.waitForFunction(() => window.cylindrica.state === 'playing' && window.cylindrica.beat > 100.5,
      { timeout: 30000 });
    assert.ok(await controlsShown(page));
    await tap(cdp, 320, 100);
    await controlsBecome(page, false);
    await tap(cdp, 320, 100);
    await controlsBecome(page, true);
    await page.close();
  });
});

describe('from the disk', () => {
  test('the page opened as a file:// address waits for a click, plays and ends by itself', async () => {
    const page = await open(`${pathToFileURL(path.join(site, 'index.html')).href}?start=296&${small}`);
    await stateIs(page, ['waiting']);
    await page.mouse.click(320, 180);
    await stateIs(page, ['ended'], 60000);
    await page.close();
  });

  test("the zip's root holds index.html, README.txt and fewer than 1,000 files; the program is 1.5 MB at most", () => {
    const listing = spawnSync('unzip', ['-Z1', zip], { encoding: 'utf8' });
    assert.equal(listing.status, 0, listing.stderr);
    const entries = listing.stdout.split('\n').filter((name) => name && !name.endsWith('/'));
    assert.ok(entries.includes('index.html'), entries.slice(0, 10).join(', '));
    assert.ok(entries.includes('README.txt'));
    assert.ok(entries.length < 1000, `${entries.length} files`);
    const programBytes = ['demo.js', 'demo.wasm'].reduce((sum, name) => sum + fs.statSync(path.join(site, name)).size, 0);
    assert.ok(programBytes <= 1.5e6, `the program, demo.js and demo.wasm, is ${programBytes} bytes`);
  });
});

describe('screenshots', () => {
  const viewport = { width: 960, height: 540 };
  test('the start screen', async () => {
    const page = await open('', { viewport });
    await stateIs(page, ['waiting']);
    fs.writeFileSync(path.join(out, 'page_start.png'), await page.screenshot());
    await page.close();
  });

  test('the page playing with its controls shown', async () => {
    const page = await playing('?start=176', { viewport });
    await page.waitForFunction(() => window.cylindrica.beat > 178, { timeout: 60000 });
    await page.mouse.move(480, 200);
    await page.mouse.move(480, 300);
    await controlsBecome(page, true);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
    fs.writeFileSync(path.join(out, 'page_playing.png'), await page.screenshot());
    await page.close();
  });
});
