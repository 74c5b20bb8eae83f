// The page in Debian's chromium, headless on SwiftShader's WebGL 2, driven over the DevTools
// protocol (puppeteer-core, pinned by package-lock.json): playing, refusals, and stills against
// the native program's captures. The site is the web zip's folder, served on 127.0.0.1
// (session.mjs says what run.sh sets up).
// Run: node --test tests/web/page_test.mjs (tests/web/run.sh sets it up).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { leastSquaresSlope } from './least_squares.mjs';
import { chromium, headlessArgs, nativeDemo, open, out, playedToTheEnd, recordFrames, session, small, stateIs, whileWaiting }
  from './session.mjs';
import { compareStill } from './stills.mjs';

// The program's own message for a command line: what it writes after "Error: ".
function nativeMessage(args) {
  const run = spawnSync(nativeDemo, args, { env: { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' }, encoding: 'utf8' });
  const line = run.stderr.split('\n').find((l) => l.startsWith('Error: '));
  assert.ok(line, `${nativeDemo} ${args.join(' ')} gave no error: ${run.stderr}`);
  return line.slice('Error: '.length);
}

describe('playing', () => {
  test('waits for a click with the clock still; from the click the picture moves at the music\'s pace, ' +
       'with no hold and no jump while the sound joins it', async () => {
    const page = await open(`?start=100&${small}`);
    const printed = [];
    page.on('console', (message) => printed.push(message.text()));
    await stateIs(page, ['waiting']);
    await recordFrames(page);
    // The page's own frames for a while: no frame of the demo, no sound.
    assert.deepEqual(await whileWaiting(page), { frames: 0, state: 'suspended', moved: 0 });
    const clicked = await page.evaluate(() => performance.now());
    await page.mouse.click(320, 180);
    // Three seconds from the click: the audio context starts and the sound joins the picture.
    await page.waitForFunction((at) => window.drawnFrames.length > 0 && window.drawnFrames.at(-1)[0] - at > 3000,
      { timeout: 30000 }, clicked);
    const frames = await page.evaluate(() => window.drawnFrames);
    assert.equal(await page.evaluate(() => window.cylindrica.state), 'playing');
    // The first frame is at the start beat and the time since the click (and the frame's own
    // lead, a few milliseconds).
    const first = 100 + (frames[0][0] - clicked) / 1000 * 2.5;
    assert.ok(frames[0][1] >= 100 && frames[0][1] <= first + 0.05, `the first frame, ${frames[0][0] - clicked} ms after the click, is at beat ${frames[0][1]}`);
    // No two frames in a row stand still, no frame steps ahead of the time since the one before
    // by more than 0.05 beats (20 ms), and the picture keeps to the click's clock.
    let holds = 0;
    for (let k = 1; k < frames.length; ++k) {
      holds = frames[k][1] > frames[k - 1][1] ? 0 : holds + 1;
      assert.ok(holds <= 2, `frames ${k - holds} to ${k} stand at beat ${frames[k][1]}`);
      const step = frames[k][1] - frames[k - 1][1] - (frames[k][0] - frames[k - 1][0]) / 1000 * 2.5;
      assert.ok(step <= 0.05, `frame ${k} jumps ${step.toFixed(3)} beats`);
    }
    const drift = frames.at(-1)[1] - 100 - (frames.at(-1)[0] - clicked) / 1000 * 2.5;
    assert.ok(Math.abs(drift) <= 0.1, `${drift.toFixed(3)} beats off the click's clock after 3 s`);
    // The music waited for its context from the click on, and it runs: no silent clock.
    assert.equal(await page.evaluate(() => Module.cylindricaAudio.context.state), 'running');
    assert.deepEqual(printed.filter((text) => text.includes('silent clock')), []);
    fs.writeFileSync(path.join(out, 'click_to_first_frame_ms.txt'), `${(frames[0][0] - clicked).toFixed(1)}\n`);
    await page.close();
  });

  test('a click while the data still arrive starts the show as soon as it can, without the button', async () => {
    const page = await session.browser.newPage();
    await page.setViewport({ width: 640, height: 360 });
    // A link at 10 Mbit/s: the music and the captions take seconds to arrive.
    const devtools = await page.createCDPSession();
    await devtools.send('Network.emulateNetworkConditions',
      { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    await page.evaluateOnNewDocument(() => {
      window.states = [];
      new MutationObserver(() => {
        if (window.states.at(-1) !== document.body.dataset.state) window.states.push(document.body.dataset.state);
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
    });
    await page.goto(`${session.server.url}?start=100&${small}`);
    await page.waitForFunction(() => window.Module?.calledRun && window.cylindrica.state === 'loading', { timeout: 30000 });
    await page.mouse.click(320, 180);
    assert.match(await page.$eval('#line', (line) => line.textContent), /^Loading… /, 'the progress is still shown');
    await page.waitForFunction(() => window.cylindrica.beat > 100.5, { timeout: 60000 });
    assert.deepEqual(await page.evaluate(() => window.states), ['playing']);
    await page.close();
  });

  test('plays at 2.5 beats a second, never backwards, ends by itself, and plays again', async () => {
    const { page, frames } = await playedToTheEnd(`?start=296&${small}`);
    for (let k = 1; k < frames.length; ++k) assert.ok(frames[k][1] >= frames[k - 1][1], `frame ${k} went back`);
    // The clock from its first move (the first buffer heard) to the end.
    const moving = frames.filter(([, beat]) => beat > 296 && beat < 304).map(([ms, beat]) => [ms / 1000, beat]);
    const rate = leastSquaresSlope(moving);
    fs.writeFileSync(path.join(out, 'beats_per_second.txt'), `${rate.toFixed(4)} over ${moving.length} frames\n`);
    assert.ok(Math.abs(rate / 2.5 - 1) <= 0.02, `${rate} beats a second`);
    await page.click('#again');
    await page.waitForFunction(() => window.cylindrica.state === 'playing' && window.cylindrica.beat < 5,
      { timeout: 30000 });
    await page.close();
  });

  test('Alt+Enter is left to the page, and ArrowUp seeks forward 6.25 beats', async () => {
    const page = await open(`?start=100&${small}`);
    await stateIs(page, ['waiting']);
    await page.mouse.click(320, 180);
    await page.waitForFunction(() => window.cylindrica.beat > 101, { timeout: 30000 });
    await recordFrames(page);
    // The program's own fullscreen toggle would hide the cursor over the canvas; the step after
    // the key's takes a frame.
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => window.drawnFrames.length > 3);
    assert.notEqual(await page.$eval('#canvas', (canvas) => getComputedStyle(canvas).cursor), 'none');
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    await page.keyboard.press('ArrowUp');
    await page.waitForFunction(() => window.cylindrica.beat > 108, { timeout: 30000 });
    const frames = await page.evaluate(() => window.drawnFrames);
    // The jump: the largest step between frames, less the time between them at 2.5 beats a second.
    let jump = 0;
    for (let k = 1; k < frames.length; ++k) {
      const step = frames[k][1] - frames[k - 1][1] - (frames[k][0] - frames[k - 1][0]) / 1000 * 2.5;
      jump = Math.max(jump, step);
    }
    assert.ok(Math.abs(jump - 6.25) < 0.3, `jumped ${jump} beats`);
    await page.close();
  });
});

describe('refusals', () => {
  const cases = [
    // address, the desktop's command line, the page's message: the address's value, then the
    // program's refusal from where it stops quoting the value
    ['?start=abc', ['--start', 'abc'], 'start=abc: ', "--start: 'abc' is "],
    ['?start=400', ['--start', '400'], 'start=400: ', "--start: '400' is "],
    ['?beat=-3', ['--still', '-3'], 'beat=-3: ', "--still: '-3' is "],
    ['?beat=400', ['--still', '400'], 'beat=400: ', "--still: '400' is "],
    ['?res=12x', ['--res', '12', ''], 'res=12x: ', '--res: '],
    ['?res=0x180', ['--res', '0', '180'], 'res=0x180: ', '--res: '],
  ];
  for (const [address, args, said, replaced] of cases) {
    test(`${address} shows the command line's message in the address's terms`, async () => {
      const native = nativeMessage(args);
      assert.ok(native.startsWith(replaced), native);
      const expected = said + native.slice(replaced.length);
      const page = await open(address);
      await stateIs(page, ['failed']);
      assert.equal(await page.evaluate(() => window.cylindrica.message), expected);
      assert.equal(await page.$eval('#line', (line) => line.textContent), expected);
      await page.close();
    });
  }

  const missing = [
    // data file, the page's message
    ['mzk.mp3', 'Failed to load music'],
    ['post_intro.frag', 'Error: could not open shader file.'],
  ];
  for (const [file, message] of missing) {
    test(`without ${file} the page says "${message}"`, async () => {
      const page = await open(`missing/${file}/?${small}`);
      await stateIs(page, ['failed']);
      assert.equal(await page.evaluate(() => window.cylindrica.message), message);
      await page.close();
    });
  }

  test('a browser without WebGL 2 is told so', async () => {
    const noWebgl = await puppeteer.launch({ executablePath: chromium, headless: true,
      args: [...headlessArgs, '--disable-webgl2'] });
    try {
      const page = await open(`?${small}`, { browser: noWebgl });
      await stateIs(page, ['failed']);
      assert.match(await page.evaluate(() => window.cylindrica.message), /cannot draw with WebGL 2/);
    } finally {
      await noWebgl.close();
    }
  });
});

describe('stills against the native program', () => {
  // One beat of each section, captions included.
  const beats = [20, 48, 80, 144, 176, 208, 262, 290];
  const results = [];
  after(() => {
    const table = results.map(([beat, psnr]) => `${beat}\t${psnr.toFixed(2)}`).join('\n');
    fs.writeFileSync(path.join(out, 'still_psnr.tsv'), `beat\tPSNR dB\n${table}\n`);
  });
  for (const beat of beats) {
    test(`beat ${beat}`, async () => {
      const compared = await compareStill(beat, 'side_by_side');
      results.push([beat, compared.psnr]);
      assert.deepEqual([compared.width, compared.height], [320, 180]);
      assert.ok(compared.psnr >= 30, `PSNR ${compared.psnr.toFixed(2)} dB`);
    });
  }
});

describe('a lost WebGL context', () => {
  // Takes the page's context away as a GPU reset would (WEBGL_lose_context, kept on the page as
  // window.contextLoss to give it back). The number of frames drawn until then.
  const lose = (page) => page.evaluate(() => {
    window.contextLoss = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.contextLoss.loseContext();
    return window.drawnFrames.length;
  });
  const saidLost = (page) => page.waitForFunction(
    () => window.cylindrica.context === 'lost' && !document.getElementById('lost').hidden);
  // The share of the canvas's pixels (sampled at 160x90) that differ from the commonest colour:
  // 0 when the frame is one flat colour, as a frame drawn with objects the context has lost is.
  const pictureSpread = (page) => page.evaluate(() => {
    const sample = document.createElement('canvas');
    sample.width = 160;
    sample.height = 90;
    const g = sample.getContext('2d');
    g.drawImage(document.getElementById('canvas'), 0, 0, sample.width, sample.height);
    const data = g.getImageData(0, 0, sample.width, sample.height).data;
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      const key = (data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return 1 - Math.max(...counts.values()) / (data.length / 4);
  });
  const playingFrom100 = async () => {
    const page = await open(`?start=100&${small}`);
    await stateIs(page, ['waiting']);
    await recordFrames(page);
    await page.mouse.click(320, 180);
    // Past the first nine frames, after which each frame is drawn ahead of the clock by the
    // time frames take to be seen (app/present_lead.h): the lead is then in force on both
    // sides of the loss.
    await page.waitForFunction(() => window.drawnFrames.length > 12, { timeout: 30000 });
    return page;
  };

  test('is said over the canvas; restored, the frames go on at the beat the music has reached', async () => {
    const page = await playingFrom100();
    const spreadBefore = await pictureSpread(page);
    const drawn = await lose(page);
    await saidLost(page);
    // Two seconds of the page's animation frames (or more, on a slow machine), lost: the music
    // plays on, nothing is drawn. A clock that stood still would then be 5 beats behind.
    const whileLost = await page.evaluate(() => new Promise((resolve) => {
      let left = 120;
      const tick = () => (--left > 0 ? requestAnimationFrame(tick) : resolve(window.drawnFrames.length));
      requestAnimationFrame(tick);
    }));
    assert.equal(whileLost, drawn, 'frames drawn while the context was lost');
    const restored = await page.evaluate(() => {
      window.contextLoss.restoreContext();
      return performance.now();
    });
    // The picture of the same section as before the loss (the city, beats 96 to 128).
    await page.waitForFunction((n) => window.drawnFrames.length > n + 2, { timeout: 30000 }, drawn);
    const spreadAfter = await pictureSpread(page);
    assert.ok(spreadAfter > 0.1, `${spreadAfter} of the picture differs from its commonest colour after the restore ` +
      `(${spreadBefore} before), at beat ${await page.evaluate(() => window.cylindrica.beat)}`);
    assert.equal(await page.evaluate(() => window.cylindrica.context), 'ok');
    assert.equal(await page.$eval('#lost', (lost) => lost.hidden), true);
    await page.waitForFunction((n) => window.drawnFrames.at(-1)[1] > window.drawnFrames[n][1] + 7.5, { timeout: 30000 }, drawn);
    const frames = await page.evaluate(() => window.drawnFrames);
    fs.writeFileSync(path.join(out, 'context_restore_to_frame_ms.txt'), `${(frames[drawn][0] - restored).toFixed(1)}\n`);
    // Each frame's beat less 2.5 beats a second of the page's time: one value while the clock
    // runs at the music's pace. Medians, as a loaded machine delays a frame now and then.
    const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
    const offset = ([ms, beat]) => beat - ms / 1000 * 2.5;
    const before = median(frames.slice(Math.max(0, drawn - 8), drawn).map(offset));
    const after = median(frames.slice(drawn).map(offset));
    // A clock that stood still through the loss would be 5 beats behind, one started anew 10.
    assert.ok(Math.abs(after - before) < 1.25, `the frames after the restore are ${(after - before).toFixed(2)} beats ` +
      `off the line of those before; frames [ms, beat] around the loss: ${JSON.stringify(frames.slice(Math.max(0, drawn - 4), drawn + 3))}`);
    // The rate after the restore: the median slope between frames at least a second apart.
    const slopes = [];
    for (let i = drawn; i < frames.length; ++i) {
      for (let k = i + 1; k < frames.length; ++k) {
        const seconds = (frames[k][0] - frames[i][0]) / 1000;
        if (seconds >= 1) slopes.push((frames[k][1] - frames[i][1]) / seconds);
      }
    }
    const rate = median(slopes);
    assert.ok(Math.abs(rate / 2.5 - 1) <= 0.05, `${rate} beats a second after the restore`);
    await page.close();
  });

  test('lost again while its objects are made anew, it waits for the next restore', async () => {
    const page = await playingFrom100();
    const drawn = await lose(page);
    await saidLost(page);
    // The first framebuffer check after the restore takes the context away again, in the middle
    // of the rebuild, as a second GPU reset would.
    await page.evaluate(() => {
      const proto = WebGL2RenderingContext.prototype;
      const check = proto.checkFramebufferStatus;
      proto.checkFramebufferStatus = function (target) {
        proto.checkFramebufferStatus = check;
        window.contextLoss.loseContext();
        window.lostInRebuild = true;
        return check.call(this, target);
      };
      window.contextLoss.restoreContext();
    });
    await page.waitForFunction(() => window.lostInRebuild && (window.cylindrica.context === 'lost' || window.cylindrica.state === 'failed'),
      { timeout: 30000 });
    assert.notEqual(await page.evaluate(() => window.cylindrica.state), 'failed',
      `the page failed: ${await page.evaluate(() => window.cylindrica.message)}`);
    assert.equal(await page.evaluate(() => window.drawnFrames.length), drawn, 'frames drawn while lost');
    await page.evaluate(() => window.contextLoss.restoreContext());
    await page.waitForFunction((n) => window.drawnFrames.length > n + 2, { timeout: 30000 }, drawn);
    assert.ok(await pictureSpread(page) > 0.1, 'the picture after the second restore');
    assert.equal(await page.evaluate(() => window.cylindrica.state), 'playing');
    await page.close();
  });

  test('a still is drawn again once the context is given back', async () => {
    const page = await open(`?beat=100&${small}`);
    await stateIs(page, ['still']);
    assert.ok(await pictureSpread(page) > 0.1, 'the still before the loss');
    await page.evaluate(() => {
      window.contextLoss = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.contextLoss.loseContext();
    });
    await saidLost(page);
    await page.evaluate(() => window.contextLoss.restoreContext());
    await page.waitForFunction(() => window.cylindrica.context === 'ok', { timeout: 30000 });
    // The picture comes back once the program has made its objects anew and drawn the beat.
    const deadline = Date.now() + 60000;
    let spread = 0;
    while ((spread = await pictureSpread(page)) <= 0.1 && Date.now() < deadline) {
      await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
    }
    assert.ok(spread > 0.1, `${spread} of the still differs from its commonest colour after the restore`);
    assert.equal(await page.evaluate(() => window.cylindrica.state), 'still');
    await page.close();
  });

  test('lost while the program starts, the start waits for the restore, then plays and draws', async () => {
    const page = await session.browser.newPage();
    await page.setViewport({ width: 640, height: 360 });
    // The third program's link takes the context away, in the middle of the shaders' part of the
    // start, and gives it back 300 ms later.
    await page.evaluateOnNewDocument(() => {
      const proto = WebGL2RenderingContext.prototype;
      const link = proto.linkProgram;
      let links = 0;
      proto.linkProgram = function (program) {
        if (++links === 3) {
          const loss = this.getExtension('WEBGL_lose_context');
          loss.loseContext();
          window.lostInStart = true;
          setTimeout(() => loss.restoreContext(), 300);
        }
        return link.call(this, program);
      };
    });
    await page.goto(`${session.server.url}?start=100&${small}`);
    await stateIs(page, ['waiting', 'failed']);
    assert.equal(await page.evaluate(() => window.cylindrica.message), '', 'no shader is said to have failed');
    assert.ok(await page.evaluate(() => window.lostInStart));
    await page.mouse.click(320, 180);
    await page.waitForFunction(() => window.cylindrica.beat > 101, { timeout: 30000 });
    const deadline = Date.now() + 30000;
    let spread = 0;
    while ((spread = await pictureSpread(page)) <= 0.1 && Date.now() < deadline) {
      await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
    }
    assert.ok(spread > 0.1, `${spread} of the picture differs from its commonest colour`);
    await page.close();
  });

  test('never given back, the page says to reload, and its button does', async () => {
    const page = await playingFrom100();
    await lose(page);
    await saidLost(page);
    await page.waitForFunction(() => window.cylindrica.context === 'gone', { timeout: 30000 });
    assert.match(await page.$eval('#lost-line', (line) => line.textContent), /Reload the page/);
    await Promise.all([page.waitForNavigation(), page.click('#reload')]);
    await stateIs(page, ['waiting']);
    assert.equal(await page.evaluate(() => window.cylindrica.context), 'ok');
    await page.close();
  });
});
