// The game's cost per frame in the browser, for bench/browser_frame_cost.sh: opens the page at a scene with the
// bot playing, game time stepping by a fixed time per frame, and prints the page's "frame cost" lines. With
// --profile FILE it also records Chromium's CPU profile over the frames after the first line (a .cpuprofile that
// DevTools opens) and prints the functions with the most time of their own (a build linked with
// --profiling-funcs names the wasm functions); --profile-after K starts it after K lines instead.
//   node frame_cost.mjs URL --scene NAME --frame-time S --lines N [--width W --height H] [--nodraw] [--nosound]
//        [--unpaced] [--profile FILE [--top K] [--profile-after K]]   (PEEKSHOT_JS_FLAGS: flags for the page's V8)
import { writeFileSync } from 'node:fs';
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
const profileFile = option('--profile', '');
const top = Number(option('--top', 40));
const profileAfter = Number(option('--profile-after', 1));
if (!url) {
  console.error('usage: node frame_cost.mjs URL --scene NAME --frame-time S --lines N [--width W --height H] ' +
                '[--nodraw] [--nosound] [--unpaced] [--profile FILE [--top K] [--profile-after K]]');
  process.exit(2);
}

// Self time per function name, in ms, highest first, from a CDP profile (samples and their time deltas).
function selfTimes(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const ms = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    const f = node.callFrame;
    const name = f.functionName || `(${f.url ? f.url.split('/').pop() : 'anonymous'}:${f.lineNumber})`;
    ms.set(name, (ms.get(name) || 0) + (profile.timeDeltas[i] || 0) / 1000);
  }
  return [...ms.entries()].sort((a, b) => b[1] - a[1]);
}

const browser = await chromium.launch({
  executablePath: process.env.PEEKSHOT_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--no-first-run',
    ...(process.env.PEEKSHOT_JS_FLAGS ? [`--js-flags=${process.env.PEEKSHOT_JS_FLAGS}`] : [])],
});
let code = 0;
try {
  const page = await (await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 })).newPage();
  const costs = [];
  page.on('console', (m) => {
    for (const text of m.text().split('\n')) {  // the page writes a frame's lines as one message
      if (/^frame cost:/.test(text)) costs.push(text);
      if (/error/i.test(text) || process.env.PEEKSHOT_BROWSER_LOG) console.log(`page: ${text}`);
    }
  });
  const query = new URLSearchParams({ scene, frametime: frameTime });
  const flags = ['nodraw', 'nosound', 'unpaced'].filter((f) => process.argv.includes(`--${f}`))
    .map((f) => `&${f}`).join('');
  await page.goto(`${url}?${query}&autoplay&stats${flags}`);
  // The page's clock: Chromium coarsens performance.now() to 100 us unless the page is cross-origin isolated.
  const isolated = await page.evaluate(() => window.crossOriginIsolated === true);
  console.log(`frame-cost: page ${isolated ? 'is' : 'is not'} cross-origin isolated`);
  const start = Date.now();
  const waitFor = async (n) => {
    while (costs.length < n) {
      if (Date.now() - start > 600000) throw new Error(`only ${costs.length} of ${wanted} lines in 10 minutes`);
      await page.waitForTimeout(50);
    }
  };
  let cdp = null;
  if (profileFile) {
    await waitFor(profileAfter);
    cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
  }
  await waitFor(wanted);
  if (cdp) {
    const { profile } = await cdp.send('Profiler.stop');
    writeFileSync(profileFile, JSON.stringify(profile));
    const times = selfTimes(profile);
    const total = times.reduce((s, [, t]) => s + t, 0);
    console.log(`frame-cost: profile in ${profileFile}, ${total.toFixed(0)} ms sampled; most time of their own:`);
    for (const [name, t] of times.slice(0, top))
      console.log(`  ${t.toFixed(1).padStart(8)} ms ${(100 * t / total).toFixed(1).padStart(5)}%  ${name}`);
  }
  for (const c of costs) console.log(c);
} catch (e) {
  console.error(`frame-cost: ${e.message}`);
  code = 1;
} finally {
  await browser.close();
}
process.exit(code);
