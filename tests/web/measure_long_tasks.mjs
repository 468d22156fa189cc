// The page's tasks after its first frame, from a Chromium performance trace of
// a load left alone (no key, no throttling): the longest task on the page's
// main thread from its first drawn frame (the 'kolvex-first-frame' mark) until
// the asset packs are all in and a few seconds more, and every task over 50 ms,
// longest first. Each task's wall time, as Lighthouse counts it, and beside it
// the main thread's own CPU time in it: on a loaded machine a task's wall time
// is mostly the thread waiting for a core. The page is Kolvex's, or the one
// named beside the folder (the bench's bare raylib page, which sets the same
// mark). Exits non-zero when the page never draws its first frame.
// Usage: node tests/web/measure_long_tasks.mjs build/web [bare/bare_page.html]
import puppeteer from 'puppeteer-core';
import { kChromium, kChromiumArgs } from './chromium.mjs';
import { serveFolder } from './serve_static.mjs';

const kRuns = 3;
const kDeadlineMs = 120000;
const kPollMs = 100;
const kMark = 'kolvex-first-frame';
// What the page still does once its packs are in: the last uploads and loads.
const kSettleMs = 4000;
// A task longer than this blocks the page (Lighthouse's long task).
const kLongTaskMs = 50;
const kBlankPageTeardown = 'LayerTreeHost::~LayerTreeHost';

const [folder, pageName = 'kolvex.html'] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node measure_long_tasks.mjs <folder> [page.html]');
  process.exit(2);
}

// The main thread's tasks that begin at or after the first frame: wall and CPU
// ms, and whether the task only tore down the blank page's compositor that the
// browser opened before navigating (a wait for the GPU process that every page
// loaded so has, the bare page too), which is told apart, not counted as the
// page's own.
function tasksAfterFirstFrame(events) {
  const first = events.find((event) => event.name === kMark);
  if (!first) throw new Error(`the trace holds no first frame (${kMark})`);
  // The page's main thread: the one named so in the process that drew the frame.
  const main = events.find((event) => event.name === 'thread_name' && event.pid === first.pid &&
    event.args?.name === 'CrRendererMain');
  const onMain = events.filter((event) => event.pid === main.pid && event.tid === main.tid && event.ph === 'X');
  const teardowns = onMain.filter((event) => event.name === kBlankPageTeardown);
  return onMain.filter((event) => event.name === 'RunTask' && event.ts >= first.ts)
    .map((event) => ({
      wall: event.dur / 1000,
      cpu: (event.tdur ?? event.dur) / 1000,
      teardown: teardowns.some((inner) => inner.ts >= event.ts && inner.ts + inner.dur <= event.ts + event.dur),
    }));
}

// Polled through the protocol rather than puppeteer's evaluate, which tells the
// page a user acted: the game would open its audio and load its music as at a
// player's first key, and the load would no longer be one left alone.
async function waitUntil(session, expression) {
  const deadline = Date.now() + kDeadlineMs;
  for (;;) {
    const { result } = await session.send('Runtime.evaluate', { expression, returnByValue: true });
    if (result.value) return;
    if (Date.now() > deadline) throw new Error(`not within ${kDeadlineMs / 1000} s: ${expression}`);
    await new Promise((resolve) => setTimeout(resolve, kPollMs));
  }
}

async function measureOnce(url) {
  const browser = await puppeteer.launch({ executablePath: kChromium, headless: true, args: kChromiumArgs });
  try {
    const page = await browser.newPage();
    await page.tracing.start({
      categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'cc', '__metadata'],
    });
    const session = await page.createCDPSession();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    // Kolvex's line of packs still coming is hidden once they are all in.
    await waitUntil(session, `performance.getEntriesByName('${kMark}').length > 0 &&
      !document.getElementById('streaming')?.checkVisibility()`);
    await new Promise((resolve) => setTimeout(resolve, kSettleMs));
    const { result: acted } = await session.send('Runtime.evaluate',
      { expression: 'navigator.userActivation.hasBeenActive', returnByValue: true });
    if (acted.value) throw new Error('the page had a user\'s action: the load was not left alone');
    const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
    return tasksAfterFirstFrame(trace.traceEvents ?? trace);
  } finally {
    await browser.close();
  }
}

const ms = (value) => value.toFixed(0);
const { server, base } = await serveFolder(folder, { precompressed: true });
try {
  const longest = [];
  for (let i = 0; i < kRuns; ++i) {
    const all = await measureOnce(base + pageName);
    const tasks = all.filter((task) => !task.teardown).sort((a, b) => b.wall - a.wall);
    const teardown = all.filter((task) => task.teardown).map((task) => `${ms(task.wall)} ms`).join(', ') || 'none';
    const top = tasks[0] ?? { wall: 0, cpu: 0 };
    longest.push(top);
    const long = tasks.filter((task) => task.wall > kLongTaskMs);
    const busiest = Math.max(0, ...tasks.map((task) => task.cpu));
    console.log(`${pageName} run ${i + 1}: longest task of the page's own after the first frame ${ms(top.wall)} ms ` +
      `(CPU ${ms(top.cpu)} ms); over ${kLongTaskMs} ms, wall (CPU): ` +
      `${long.length ? long.map((task) => `${ms(task.wall)} (${ms(task.cpu)})`).join(', ') + ' ms' : 'none'}; ` +
      `most CPU in one task ${ms(busiest)} ms; the blank page's compositor torn down: ${teardown}`);
  }
  const sorted = longest.slice().sort((a, b) => a.wall - b.wall);
  console.log(`${pageName}: longest task of the page's own after the first frame, unthrottled: median ` +
    `${ms(sorted[Math.floor(sorted.length / 2)].wall)} ms over ${kRuns} runs ` +
    `(${longest.map((task) => `${ms(task.wall)} ms, CPU ${ms(task.cpu)}`).join('; ')})`);
} finally {
  server.close();
}
