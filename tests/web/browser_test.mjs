// Plays the browser build in Debian's Chromium, headless, by touch, as a player would: the menu, PLAY, the
// interstitial's close button, OK, the soldier's run to the first cover, a touch on the fire button (the ammo label
// changes); then the autoplay bot (?autoplay) clears the first level, the page is reloaded, and the stored unlock
// is still there. Writes screenshots and figures (start-up time, frame cost) to the output folder.
//   node browser_test.mjs URL OUT_DIR [--width W --height H] [--scale DEVICE_PIXEL_RATIO] [--touch-only]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { checkPicture } from './png_check.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node browser_test.mjs URL OUT_DIR [--width W --height H] [--scale RATIO] [--touch-only]');
  process.exit(2);
}
const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const width = option('--width', 1280), height = option('--height', 720);
const deviceScale = option('--scale', 1);
const touchOnly = process.argv.includes('--touch-only');
fs.mkdirSync(outDir, { recursive: true });

function findChromium() {
  if (process.env.PEEKSHOT_CHROMIUM) return process.env.PEEKSHOT_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH (install Debian\'s chromium, or set PEEKSHOT_CHROMIUM)');
  }
}

class Done extends Error {}
const lines = [];
let failures = 0;
const step = (text) => console.log(`browser-test: ${text}`);
const fail = (text) => { failures += 1; console.log(`browser-test: FAILED: ${text}`); };

async function until(what, fn, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  // Software WebGL2 and no calls home (the machine's network is closed).
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--disable-default-apps',
    // Audio waits for the page's first touch, as in a phone's browser; with any other policy headless Chromium
    // lets a page's audio run from the start, and the unlock would go unproven.
    '--autoplay-policy=document-user-activation-required'],
});
const context = await browser.newContext({
  viewport: { width, height }, deviceScaleFactor: deviceScale, hasTouch: true, isMobile: true,
});
const page = await context.newPage();
// The page writes the game's lines of a frame as one console message.
page.on('console', (m) => {
  for (const text of m.text().split('\n')) {
    lines.push(text);
    if (process.env.PEEKSHOT_BROWSER_LOG) console.log(`  page: ${text}`);
  }
});
page.on('pageerror', (e) => fail(`page error: ${e.message}`));
const cdp = await context.newCDPSession(page);

// Reads the page as a script of its own would, not as a user: the driver's page.evaluate counts as a user gesture,
// which would let the audio start before any touch.
async function evaluate(fn, arg) {
  const reply = await cdp.send('Runtime.evaluate', {
    expression: `(${fn})(${JSON.stringify(arg === undefined ? null : arg)})`, returnByValue: true, awaitPromise: true,
    userGesture: false,
  });
  if (reply.exceptionDetails) throw new Error(`in the page: ${reply.exceptionDetails.exception?.description || reply.exceptionDetails.text}`);
  return reply.result.value;
}
const probe = (request) => evaluate((r) => window.peekshot.probe(r), request);
const sawLine = (re) => lines.some((l) => re.test(l));

async function touch(type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}
async function tap(x, y, holdMs = 120) {
  await touch('touchStart', x, y);
  await page.waitForTimeout(holdMs);
  await touch('touchEnd', x, y);
}
// Taps the centre of an active interface element, found as a player would see it.
async function tapElement(objectPath, what, timeoutMs = 60000) {
  const found = await until(`${what} on screen`, async () => {
    const p = await probe({ object: objectPath });
    return p.active && p.centre ? p : null;
  }, timeoutMs);
  step(`tapping ${what} at (${found.centre[0].toFixed(0)}, ${found.centre[1].toFixed(0)})`);
  await tap(found.centre[0], found.centre[1]);
}

async function openPage(query) {
  const loadStart = Date.now();
  await page.goto(`${url}${query}`);
  await until('the first frame', () => evaluate(() => window.peekshot && window.peekshot.firstFrameMs !== null), 120000);
  const marks = await evaluate(() => {
    const p = window.peekshot;
    return { firstFrameMs: p.firstFrameMs, readyMs: p.readyMs, mainMs: p.mainMs };
  });
  const ms = (v) => (typeof v === 'number' ? v.toFixed(0) : '?');
  step(`first menu frame ${ms(marks.firstFrameMs)} ms after navigation start (module ready at ` +
       `${ms(marks.readyMs)} ms, game started at ${ms(marks.mainMs)} ms; ${Date.now() - loadStart} ms wall)`);
  return marks.firstFrameMs;
}

try {
  // 1. A player's first visit: menu, PLAY, the interstitial, OK, the first cover, a shot.
  const firstFrameMs = await openPage('?stats');
  await until('the menu', async () => (await probe({})).scene === 'menu', 30000);
  const quit = await probe({ object: 'Canvas/Quit' });
  if (quit.active) fail('the menu shows QUIT in the browser');
  await page.screenshot({ path: path.join(outDir, 'menu.png') });
  const audioBefore = await evaluate(() => (typeof AL !== 'undefined' && AL.contexts
    ? Object.values(AL.contexts).filter(Boolean).map((c) => c.audioCtx.state) : []));
  await tapElement('Canvas/Play', 'PLAY');
  const audioAfter = await until('the audio unlocked', () => evaluate(() => {
    const states = typeof AL !== 'undefined' && AL.contexts
      ? Object.values(AL.contexts).filter(Boolean).map((c) => c.audioCtx.state) : [];
    return states.length > 0 && states.every((st) => st === 'running') ? states : null;
  }), 5000).catch(() => null);
  step(`audio before the first touch: ${audioBefore.join(',') || 'none'}; after: ${audioAfter ? audioAfter.join(',') : 'not running'}`);
  if (audioBefore.length === 0) fail('the game made no audio context');
  if (audioBefore.some((st) => st === 'running')) fail('the audio ran before any touch, so its unlock is not shown');
  if (!audioAfter) fail('the first touch did not unlock the audio');
  await tapElement('Ad Overlay/FullScreen/Close', 'CLOSE on the interstitial');
  await until('the level', async () => (await probe({})).scene === 'Sablo 1', 60000);
  await tapElement('Canvas/ObjectivePanel/OK', 'OK on the objective');
  const moving = { object: 'Player', component: 'PointToPointCover', field: 'isMoving' };
  await until('the soldier running', async () => (await probe(moving)).value === true, 60000);
  step('the soldier runs to the first cover');
  await until('the soldier at the first cover', async () => (await probe(moving)).value === false, 180000);
  step('the soldier reached the first cover');
  const label = { object: 'Canvas/WeaponHUD/Data/Label', component: 'Text', field: 'text' };
  const fire = await until('the fire button', async () => {
    const p = await probe({ object: 'Canvas/FireButton' });
    return p.active && p.centre ? p : null;
  }, 30000);
  // A shot takes a round from the magazine and leaves the reserve as it was ("30/120" -> "29/120"); the label may
  // also change when the soldier takes another gun in hand at the cover, which is not a shot.
  const rounds = (text) => String(text).split('/').map(Number);
  const isShot = (from, to) => rounds(to)[0] < rounds(from)[0] && rounds(to)[1] === rounds(from)[1];
  let before = (await probe(label)).value;
  step(`ammo at the touch: ${before}`);
  await touch('touchStart', fire.centre[0], fire.centre[1]);
  let shot = null;
  try {
    shot = await until('a round fired', async () => {
      const now = (await probe(label)).value;
      if (now === before) return null;
      if (isShot(before, now)) return [before, now];
      step(`ammo label changed without a shot: ${before} -> ${now}`);
      before = now;
      return null;
    }, 30000);
    await page.waitForTimeout(400);
    await page.screenshot({ path: path.join(outDir, 'fight.png') });
  } finally {
    await touch('touchEnd', fire.centre[0], fire.centre[1]);
  }
  step(`the touch fired: ammo ${shot[0]} -> ${shot[1]}`);
  const picture = checkPicture(fs.readFileSync(path.join(outDir, 'fight.png')));
  step(`fight screenshot: ${picture.width}x${picture.height}, opaque ${picture.opaque}, ${picture.colours} colours, ` +
       `luma spread ${picture.lumaSpread.toFixed(1)}`);
  if (!picture.opaque) fail('the fight screenshot is not fully opaque');
  if (picture.colours < 64 || picture.lumaSpread < 10) fail('the fight screenshot is blank');

  // 2. The bot clears the first level; the unlock outlives a reload at once after it.
  if (touchOnly) throw new Done();
  const stored = await probe({ pref: '0UnLockLevel' });
  if (stored.stored !== null && stored.stored >= 1) fail(`the unlock was stored before the level was cleared (${stored.stored})`);
  lines.length = 0;
  // The bot plays in a smaller view: the software rasteriser's frame rate sets how fast game time runs.
  await page.setViewportSize({ width: Math.round(width / 2), height: Math.round(height / 2) });
  const warmFirstFrameMs = await openPage('?autoplay&stats');
  await evaluate(() => {
    window.peekshotSaves = 0;
    Module.peekshotSaved = () => { window.peekshotSaves += 1; };
  });
  await until('the bot to clear the first level', () => sawLine(/autoplay: cleared level 0 of mode 0/), 900000);
  step(lines.find((l) => /autoplay: cleared level 0/.test(l)));
  // Each cleared point changes the navigation mesh: built by the navigation worker, or in the frame when its
  // reply was not back in time (a loaded machine).
  const nav = await probe({});
  step(`navigation rebuilt ${nav.navBuiltBeside} time(s) by the worker, ${nav.navBuiltInFrame} in the frame`);
  if (!(nav.navBuiltBeside + nav.navBuiltInFrame >= 1)) fail('the cleared points changed no navigation mesh');
  await until('the unlock in the store', async () => ((await probe({ pref: '0UnLockLevel' })).stored || 0) >= 1, 60000);
  await until('the saves written to IndexedDB', () => evaluate(() => window.peekshotSaves > 0), 30000);
  const costs = lines.filter((l) => /^frame cost:/.test(l));
  for (const c of costs) step(`browser ${c}`);
  await openPage('');
  const unlock = await probe({ pref: '0UnLockLevel' });
  const selection = await probe({ pref: 'LevelSelection' });
  step(`after the reload: 0UnLockLevel = ${unlock.stored}, LevelSelection = ${selection.stored}`);
  if (!(unlock.stored >= 1)) fail('the unlock of the second level was lost by the reload');
  fs.writeFileSync(path.join(outDir, 'figures.json'),
    JSON.stringify({ firstFrameMs, warmFirstFrameMs, frameCost: costs, width, height }, null, 1));
} catch (e) {
  if (!(e instanceof Done)) {
    fail(e.message);
    await page.screenshot({ path: path.join(outDir, "failure.png") }).catch(() => {});
  }
  fs.writeFileSync(path.join(outDir, 'console.log'), lines.join('\n'));
} finally {
  await browser.close();
}
if (failures > 0) {
  console.log(`browser-test: ${failures} failure(s); screenshots and log in ${outDir}`);
  process.exit(1);
}
console.log('browser-test: passed');
