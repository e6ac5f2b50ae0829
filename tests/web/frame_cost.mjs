// The game's cost per frame in the browser, for bench/browser_frame_cost.sh: opens the page at a scene with the
// bot playing, game time stepping by a fixed time per frame, and prints the page's "frame cost" lines.
//   node frame_cost.mjs URL --scene NAME --frame-time S --lines N [--width W --height H] [--nodraw]
import { chromium } from 'playwright-core';

const url = process.argv[2];
const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const scene = option('--scene', 'Sablo 1');
const frameTime = option('--frame-time', '0.0166667');
const wanted = Number(option('--lines', 3));
const width = Number(option('--width', 640)), height = Number(option('--height', 360));
if (!url) {
  console.error('usage: node frame_cost.mjs URL --scene NAME --frame-time S --lines N [--width W --height H]');
  process.exit(2);
}
const browser = await chromium.launch({
  executablePath: process.env.PEEKSHOT_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--no-first-run'],
});
let code = 0;
try {
  const page = await (await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 })).newPage();
  const costs = [];
  page.on('console', (m) => {
    const text = m.text();
    if (/^frame cost:/.test(text)) costs.push(text);
    if (/error/i.test(text)) console.log(`page: ${text}`);
  });
  const query = new URLSearchParams({ scene, frametime: frameTime });
  await page.goto(`${url}?${query}&autoplay&stats${process.argv.includes('--nodraw') ? '&nodraw' : ''}`);
  const start = Date.now();
  while (costs.length < wanted) {
    if (Date.now() - start > 600000) throw new Error(`only ${costs.length} of ${wanted} lines in 10 minutes`);
    await page.waitForTimeout(200);
  }
  for (const c of costs) console.log(c);
} catch (e) {
  console.error(`frame-cost: ${e.message}`);
  code = 1;
} finally {
  await browser.close();
}
process.exit(code);
