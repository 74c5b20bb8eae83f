// The page as web people check a page before they share it: axe-core's accessibility rules on
// each screen a viewer sees, and a phone held upright.
// Run: node --test tests/web/audit_test.mjs (tests/web/run.sh sets it up).
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import { open, playing, small, stateIs } from './session.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// axe-core's violations on the page as it is now: "rule (impact): where" for each.
async function violations(page) {
  await page.addScriptTag({ path: axePath });
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`));
}

describe('axe-core finds nothing', () => {
  test('on the start screen', async () => {
    const page = await open(`?start=100&${small}`);
    await stateIs(page, ['waiting']);
    assert.deepEqual(await violations(page), []);
    await page.close();
  });

  test('on the playing page with its controls shown', async () => {
    const page = await playing(`?start=100&${small}`);
    await page.mouse.move(300, 100);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).visibility === 'visible');
    assert.deepEqual(await violations(page), []);
    await page.close();
  });

  test('on the end screen', async () => {
    const page = await playing(`?start=302&${small}`);
    await stateIs(page, ['ended'], 30000);
    assert.deepEqual(await violations(page), []);
    await page.close();
  });
});

describe('a phone held upright (390x844, device scale 3, touch)', () => {
  test('draws the show in its 16:9 shape, whole, and every control is a thumb-sized target on the screen', async () => {
    const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const page = await open('?start=100', { viewport });
    await stateIs(page, ['waiting']);
    assert.deepEqual(await page.$eval('#canvas', (canvas) => [canvas.width, canvas.height]), [1170, 658]);
    const cdp = await page.createCDPSession();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 400 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction(() => window.cylindrica.state === 'playing' && window.cylindrica.beat > 100,
      { timeout: 60000 });
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).visibility === 'visible');
    const targets = await page.$$eval('#controls button, #seek', (elements) => elements
      .filter((element) => getComputedStyle(element).display !== 'none')
      .map((element) => {
        const box = element.getBoundingClientRect();
        return { id: element.id, left: box.left, top: box.top, right: box.right, bottom: box.bottom };
      }));
    assert.ok(targets.length >= 5, JSON.stringify(targets));
    for (const box of targets) {
      assert.ok(box.right - box.left >= 44 && box.bottom - box.top >= 44, `#${box.id} is smaller than 44 px: ${JSON.stringify(box)}`);
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= 390 && box.bottom <= 844, `#${box.id} is off the screen: ${JSON.stringify(box)}`);
    }
    await page.close();
  });
});
