// The page shown but not in front rests: in a headed Chromium (a blurred page
// stays visible only with real windows), another browser window takes the
// focus; the page's main loop then still runs its passes, which keep the music
// fed, but draws at most one pass in six, and draws every pass again once it is
// back in front. Counted in passes of the main loop, not by the clock.
// Usage: tests/with_display.sh node tests/web/test_blurred_page.mjs build/web
import puppeteer from 'puppeteer-core';
import { kChromium, kChromiumArgs } from './chromium.mjs';
import { recordFrames } from './record_frames.mjs';
import { serveFolder } from './serve_static.mjs';

// At rest, five passes that only refill the music come before each that draws.
const kRestPassesPerDraw = 6;
const kPasses = 4 * kRestPassesPerDraw;
const kTimeoutMs = 60000;

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node test_blurred_page.mjs <folder with kolvex.html>');
  process.exit(2);
}

// Runs in the page: counts the main loop's passes that drew anything.
function countDrawnPasses() {
  window.kolvexDrawn = 0;
  let drew = false;
  const gl = Module.ctx;
  for (const name of ['drawElements', 'drawArrays']) {
    const original = gl[name].bind(gl);
    gl[name] = (...args) => {
      drew = true;
      return original(...args);
    };
  }
  const after = Module.postMainLoop;
  Module.postMainLoop = () => {
    after();
    if (drew) window.kolvexDrawn++;
    drew = false;
  };
}

const passes = (page) => page.evaluate(`({ all: window.kolvexFrames.length, drawn: window.kolvexDrawn,
  focused: document.hasFocus(), visible: document.visibilityState === 'visible' })`);

// The next `count` passes from now, once `ready` holds for the page.
async function nextPasses(page, count, ready, what) {
  const start = await passes(page);
  await page.waitForFunction(`window.kolvexFrames.length >= ${start.all + count}`, { timeout: kTimeoutMs });
  const end = await passes(page);
  if (!ready(end)) throw new Error(`${what}: the page is not as the case needs (${JSON.stringify(end)})`);
  return { all: end.all - start.all, drawn: end.drawn - start.drawn };
}

function check(condition, what) {
  if (!condition) throw new Error(what);
  console.log(`ok: ${what}`);
}

const { server, base } = await serveFolder(folder, {});
const browser = await puppeteer.launch({ executablePath: kChromium, headless: false, args: kChromiumArgs });
try {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordFrames);
  await page.goto(base + 'kolvex.html');
  await page.waitForFunction('window.kolvexFrames && window.kolvexFrames.length > 0', { timeout: kTimeoutMs });
  await page.evaluate(countDrawnPasses);
  const front = await nextPasses(page, kPasses, (p) => p.focused, 'in front');
  check(front.drawn === front.all, `in front every pass draws (${front.drawn} of ${front.all})`);

  const session = await browser.target().createCDPSession();
  const { targetId } = await session.send('Target.createTarget', { url: 'about:blank', newWindow: true });
  await page.waitForFunction('!document.hasFocus()', { timeout: kTimeoutMs });
  await nextPasses(page, kRestPassesPerDraw, () => true, 'settling');
  const away = await nextPasses(page, kPasses, (p) => !p.focused && p.visible, 'another window in front');
  check(away.drawn >= 1 && away.drawn <= Math.ceil(away.all / kRestPassesPerDraw),
    `shown but not in front, ${away.drawn} of ${away.all} passes draw`);

  await session.send('Target.closeTarget', { targetId });
  await page.bringToFront();
  await page.waitForFunction('document.hasFocus()', { timeout: kTimeoutMs });
  await nextPasses(page, 2, () => true, 'coming back');
  const back = await nextPasses(page, kPasses, (p) => p.focused, 'back in front');
  check(back.drawn === back.all, `back in front every pass draws again (${back.drawn} of ${back.all})`);
} finally {
  await browser.close();
  server.close();
}
