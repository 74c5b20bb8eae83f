// A still of the page against the native program's capture of the same beat at 320x180 (its
// --capture PNG): the PSNR of the canvas's picture, and the two side by side in WEB_OUT.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { nativeDemo, open, out, small, stateIs } from './session.mjs';

// The native program's picture of the beat, as a data: address.
function nativePicture(beat) {
  const stem = path.join(out, `native_${beat}`);
  for (const name of fs.readdirSync(out)) if (name.startsWith(`native_${beat}_`)) fs.rmSync(path.join(out, name));
  const capture = spawnSync(nativeDemo, ['--capture', `${stem}.png`, '--res', '320', '180', '--start', String(beat),
    '--end', String(beat + 0.1), '--fps', '10', '--renderers', '1'], { encoding: 'utf8' });
  assert.equal(capture.status, 0, capture.stderr);
  const picture = fs.readdirSync(out).find((name) => name.startsWith(`native_${beat}_`) && name.endsWith('.png'));
  return `data:image/png;base64,${fs.readFileSync(path.join(out, picture)).toString('base64')}`;
}

// Opens the page's still of the beat at 320x180 and compares it with the native program's:
// { width, height, psnr } (dB, 99 for the same picture). The two side by side, the page's on the
// left, go to WEB_OUT/NAME_BEAT.png.
export async function compareStill(beat, name) {
  const native = nativePicture(beat);
  const page = await open(`?beat=${beat}&${small}`);
  await stateIs(page, ['still']);
  const compared = await page.evaluate(async (url) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.getElementById('canvas');
    const { width, height } = canvas;
    const side = document.createElement('canvas');
    side.width = 2 * width;
    side.height = height;
    const g = side.getContext('2d');
    g.drawImage(canvas, 0, 0);
    g.drawImage(image, width, 0);
    const web = g.getImageData(0, 0, width, height).data;
    const desktop = g.getImageData(width, 0, width, height).data;
    let squares = 0;
    for (let i = 0; i < web.length; i += 4) {
      for (let c = 0; c < 3; ++c) squares += (web[i + c] - desktop[i + c]) ** 2;
    }
    const mse = squares / (width * height * 3);
    return { width, height, psnr: mse === 0 ? 99 : 10 * Math.log10(255 * 255 / mse), sideBySide: side.toDataURL() };
  }, native);
  await page.close();
  fs.writeFileSync(path.join(out, `${name}_${beat}.png`), Buffer.from(compared.sideBySide.split(',')[1], 'base64'));
  return { width: compared.width, height: compared.height, psnr: compared.psnr };
}
