// The browser build in a real browser: Debian's Chromium, headless, software WebGL, the page served
// from 127.0.0.1. Checks the main menu is drawn, Play answers a real pointer event, a math level is
// completed through the page's driver hook, and the level it unlocked is still open after a reload.
// Usage: node page-test.js PAGE_DIR
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

let failures = 0;
let passes = 0;
function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAIL  ') + what);
  if (ok) passes++; else failures++;
}

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(req.url.split('?')[0])).replace(/^([/\\])+/, '');
    const file = path.join(dir, name || 'index.html');
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The colour of the screenshot at (x, y), read back by the browser's own PNG decoder.
async function pixels(page, png, points) {
  const url = 'data:image/png;base64,' + png.toString('base64');
  return page.evaluate(async ({ url, points }) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return points.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, { url, points });
}

async function drive(page, line) {
  return page.evaluate((l) => Module.drive(l), line);
}

async function waitFirstFrame(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameAt > 0, null,
                             { timeout: 60000 });
  return page.evaluate(() => Module.firstFrameAt);
}

// Frames the page's own loop drew in `ms` of real time.
async function framesPerSecond(page, ms) {
  const before = (await drive(page, 'state')).frame;
  await page.waitForTimeout(ms);
  const after = (await drive(page, 'state')).frame;
  return ((after - before) * 1000) / ms;
}

async function active(page, name) {
  const r = await drive(page, 'get ' + name);
  return r.ok && r.active === true;
}

async function text(page, name) {
  const r = await drive(page, 'get ' + name);
  return r.ok ? r.text : '';
}

// The page records adverts for `ads` only from the first driver command on, so just close whatever
// card is up (an error answer when there is none).
async function closeAdverts(page) {
  await drive(page, 'ad-close');
}

async function until(page, what, test, frames) {
  for (let i = 0; i < frames; i += 5) {
    if (await test()) return true;
    await drive(page, 'frames 5');
  }
  throw new Error('timed out waiting for ' + what);
}

// The quiz's arithmetic: whole numbers, division truncating toward zero.
function holds(a, op, b, r) {
  const v = { '+': a + b, '-': a - b, 'x': a * b, '\u00f7': b === 0 ? NaN : Math.trunc(a / b) }[op];
  return v === r;
}

async function answerQuestion(page) {
  const q = [await text(page, 'questionNumber1'), await text(page, 'questionOperator'),
             await text(page, 'questionNumber2'), await text(page, 'questionResult')];
  if (q.filter((s) => s === '?').length !== 1) return false;
  for (let i = 0; i < 4; i++) {
    const candidate = await text(page, 'Answer' + i);
    const filled = q.map((s) => (s === '?' ? candidate : s));
    const [a, op, b, r] = [Number(filled[0]), filled[1], Number(filled[2]), Number(filled[3])];
    if (holds(a, op, b, r)) {
      const pressed = await drive(page, 'press-label "' + candidate + '"');
      return pressed.ok;
    }
  }
  return false;
}

async function playMathLevelOne(page) {
  await drive(page, 'ad-ready A false');
  await drive(page, 'ad-ready B false');
  await until(page, 'the mode choice', () => active(page, 'MathQuizMode'), 120);
  check((await drive(page, 'press MathQuizMode')).ok, 'the math quiz is chosen through the hook');
  await until(page, 'the level selection', () => active(page, 'Level1'), 120);
  check((await drive(page, 'press Level1')).ok, 'level 1 is started through the hook');
  await until(page, 'the goal', () => active(page, 'ObjectiveDialogue'), 900);
  await until(page, 'the OK button', async () => (await drive(page, 'press OkButton')).ok, 300);
  await until(page, 'the quiz menu', () => active(page, 'PlayButton'), 300);
  await until(page, 'the quiz', async () => (await drive(page, 'press PlayButton')).ok, 300);
  for (let step = 0; step < 400; step++) {
    if (await active(page, 'LevelCompleteScreen')) return true;
    if (!(await answerQuestion(page))) await drive(page, 'frames 2');
    else await drive(page, 'frames 20');
  }
  return false;
}

(async () => {
  if (!fs.existsSync(path.join(pageDir, 'game.wasm'))) {
    console.log('no page in ' + pageDir + ': build it with scripts/build-web.sh');
    process.exit(1);
  }
  const server = await serve(pageDir);
  const url = 'http://127.0.0.1:' + server.address().port + '/index.html';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'game-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 1280, height: 720 },
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(url);
    const first = await waitFirstFrame(page);
    // Speed is printed as figures (target: first frame within 1.5 s, 30 fps or more), never asserted.
    console.log('figure: first frame drawn ' + Math.round(first) + ' ms after the page started loading');
    await page.waitForTimeout(500);

    const shot = await page.screenshot();
    const [play, backdrop, name] = await pixels(page, shot, [[640, 330], [640, 520], [150, 30]]);
    check(play[1] > play[0] + 40 && play[1] > play[2] + 40, 'Play is drawn green at its place ' + play);
    check(backdrop[0] > 220 && backdrop[1] > 210 && backdrop[2] > 180, 'the menu backdrop is drawn ' + backdrop);
    check(name[2] > name[0] + 60, 'the name button is drawn blue ' + name);

    const menuFps = await framesPerSecond(page, 3000);
    console.log('figure: main menu ' + menuFps.toFixed(1) + ' fps');

    await page.mouse.click(640, 370);
    await page.waitForTimeout(300);
    check(await active(page, 'ModeSelectoin'), 'a real click on Play opens the mode choice');
    await closeAdverts(page);

    check(await playMathLevelOne(page), 'math level 1 is completed through the page driver hook');
    const unlocked = await drive(page, 'expect-pref UnlockLevel_1 2');
    check(unlocked.ok, 'completing level 1 unlocks level 2');
    await page.waitForFunction(() => Module.storeSyncs > 0, null, { timeout: 10000 });

    await page.reload();
    await waitFirstFrame(page);
    const kept = await drive(page, 'expect-pref UnlockLevel_1 2');
    check(kept.ok, 'the unlock survives a reload' + (kept.ok ? '' : ': ' + kept.error));

    await drive(page, 'ad-ready A false');
    await drive(page, 'ad-ready B false');
    await drive(page, 'press PlayButtonClick');
    await drive(page, 'press MathQuizMode');
    await until(page, 'the level selection', () => active(page, 'Level2'), 120);
    check(!(await active(page, 'Lock2')), 'level 2 shows open after the reload');
    await drive(page, 'press Level1');
    await until(page, 'the goal', () => active(page, 'ObjectiveDialogue'), 900);
    await until(page, 'the OK button', async () => (await drive(page, 'press OkButton')).ok, 300);
    await until(page, 'the quiz menu', () => active(page, 'PlayButton'), 300);
    await until(page, 'the quiz', async () => (await drive(page, 'press PlayButton')).ok, 300);
    const quizFps = await framesPerSecond(page, 3000);
    console.log('figure: math question ' + quizFps.toFixed(1) + ' fps');
  } catch (e) {
    check(false, String(e && e.stack ? e.stack : e));
  } finally {
    check(errors.length === 0, 'no script errors on the page' + (errors.length ? ': ' + errors.join('; ') : ''));
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(passes + ' passed, ' + failures + ' failed');
  process.exit(failures ? 1 : 0);
})();
