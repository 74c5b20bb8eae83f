// The page in Debian's firefox-esr, driven over WebDriver BiDi (puppeteer-core), with no sound
// output: it waits for the click, plays in time on the silent clock, ends by itself, shows and
// hides its controls, and draws stills as the native program does. Firefox draws WebGL 2 with
// Mesa's software renderer only in a window (not headless), so the test runs under Xvfb:
//   xvfb-run -a -s '-screen 0 1280x800x24' node --test tests/web/firefox_test.mjs
// (tests/web/run.sh sets it up; session.mjs says what it sets).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { leastSquaresSlope } from './least_squares.mjs';
import { controlsComeAndGo, open, out, playedToTheEnd, playing, recordFrames, session, small, stateIs, whileWaiting }
  from './session.mjs';
import { compareStill } from './stills.mjs';

const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';
session.launch = () => puppeteer.launch({
  browser: 'firefox',
  executablePath: firefox,
  headless: false,
  extraPrefsFirefox: {
    // WebGL on Mesa's software renderer, which Firefox otherwise refuses.
    'webgl.force-enabled': true,
    'webgl.disable-fail-if-major-performance-caveat': true,
    // No sound output, whatever the machine has: Firefox's audio library gets no context, as when
    // no backend opens (no sound server and no sound card: the same page behaviour, measured).
    // Its audio context then stays "suspended" after the click and its resume never settles.
    // (media.cubeb.backend naming a backend that does not exist is no such setting: the library
    // falls back to its usual backends and plays.)
    'media.cubeb.force_null_context': true,
  },
});

describe('playing without a sound output', () => {
  test('waits for a click with the clock still, then plays at 2.5 beats a second and says once that it is silent',
    async () => {
      const page = await open(`?start=100&${small}`);
      const notices = [];
      page.on('console', (message) => {
        if (message.text().includes('silent clock')) notices.push(message.text());
      });
      await stateIs(page, ['waiting']);
      await recordFrames(page);
      assert.deepEqual(await whileWaiting(page), { frames: 0, state: 'suspended', moved: 0 });
      const clicked = await page.evaluate(() => performance.now());
      await page.mouse.click(320, 180);
      // Ten seconds of frames from beat 100.5 on.
      await page.waitForFunction(() => {
        const moving = window.drawnFrames.filter(([, beat]) => beat > 100.5);
        return moving.length > 1 && moving.at(-1)[0] - moving[0][0] >= 10000;
      }, { timeout: 60000, polling: 200 });
      const frames = await page.evaluate(() => window.drawnFrames);
      for (let k = 1; k < frames.length; ++k) assert.ok(frames[k][1] >= frames[k - 1][1], `frame ${k} went back`);
      const moving = frames.filter(([, beat]) => beat > 100.5).map(([ms, beat]) => [ms / 1000, beat]);
      const rate = leastSquaresSlope(moving);
      // The first frame past the start beat, from the click: the clock runs from the click on,
      // while the context is still given its time to start.
      const movedMs = frames.find(([, beat]) => beat > 100)[0] - clicked;
      fs.writeFileSync(path.join(out, 'firefox_beats_per_second.txt'),
        `${rate.toFixed(4)} over ${moving.length} frames; the picture moved ${movedMs.toFixed(0)} ms after the click\n`);
      assert.ok(Math.abs(rate / 2.5 - 1) <= 0.03, `${rate} beats a second`);
      assert.ok(movedMs <= 500, `the picture moved ${movedMs.toFixed(0)} ms after the click`);
      assert.equal(await page.evaluate(() => Module.cylindricaAudio.context.state), 'suspended',
        'the audio context ran: the test had a sound output');
      assert.equal(notices.length, 1, notices.join('\n'));
      assert.match(notices[0], /^audio: no output device \(.*suspended.*\); playing on a silent clock$/);
      await page.close();
    });

  test('ends by itself', async () => {
    const { page, frames } = await playedToTheEnd(`?start=296&${small}`);
    assert.ok(frames.at(-1)[1] >= 304, `the last frame drawn is at beat ${frames.at(-1)[1]}`);
    await page.close();
  });
});

test('the controls appear on a mouse move and hide after the idle time', async () => {
  const page = await playing(`?start=100&${small}`);
  await controlsComeAndGo(page);
  await page.close();
});

describe('stills against the native program', () => {
  const results = [];
  after(() => {
    const table = results.map(([beat, psnr]) => `${beat}\t${psnr.toFixed(2)}`).join('\n');
    fs.writeFileSync(path.join(out, 'firefox_still_psnr.tsv'), `beat\tPSNR dB\n${table}\n`);
  });
  // The intro with its caption, the city, the closing captions with their look.
  for (const beat of [20, 80, 262]) {
    test(`beat ${beat}`, async () => {
      const compared = await compareStill(beat, 'firefox_side_by_side');
      results.push([beat, compared.psnr]);
      assert.deepEqual([compared.width, compared.height], [320, 180]);
      assert.ok(compared.psnr >= 30, `PSNR ${compared.psnr.toFixed(2)} dB`);
    });
  }
});
