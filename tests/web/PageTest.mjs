// The browser page against the desktop engine: headless Chromium opens kavo.html from
// file://, a user types and clicks, and what the page shows and draws is held against what
// the native engine gives for the same input (kavo_page_reference).
//
// The practice pages that `kavo --worksheet ... --html FOLDER` writes are checked here too.
//
//   node PageTest.mjs PAGE REFERENCE KAVO
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const [pagePath, referencePath, kavoPath] = process.argv.slice(2);
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const FIGURE = 0, VELOCITY = 1, DISPLACEMENT = 2;
const LANGUAGES = [['Spanish', 2], ['Catalan', 1], ['English', 0]];
const CASES = [['both planes', true, true], ['table only', true, false],
               ['right plane only', false, true], ['left plane alone', false, false]];
// Generous: the test shares the machine with other builds and tests.
const WAIT = { timeout: 60000 };

let browser;
let profile;

before(async () => {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kavo-page-'));
  browser = await puppeteer.launch({
    executablePath: process.env.KAVO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    // root (as on a fresh machine) needs no-sandbox; the page is our own file.
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
});

after(async () => {
  await browser?.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

function reference(language, masses, angles, table, right) {
  const out = execFileSync(referencePath, [String(language), ...masses, ...angles,
                                           table ? '1' : '0', right ? '1' : '0']);
  return JSON.parse(out.toString('utf8'));
}

// Each page in a context of its own, so no test meets a language another one kept.
async function openPage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready=true]', WAIT);
  page.errors = errors;
  return page;
}

async function typeInto(page, id, text) {
  await page.focus('#' + id);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

async function setLanguage(page, language) {
  await page.select('#language', String(language));
}

async function setPlane(page, id, on) {
  if ((await page.$eval('#' + id, (e) => e.checked)) !== on) await page.click('#' + id);
}

// Types a problem as a user would: masses, then each angle with Enter, the planes, Calc.
async function enterProblem(page, masses, angles, table, right) {
  await setPlane(page, 'use-table', table);
  await setPlane(page, 'use-right', right);
  await typeInto(page, 'm1', masses[0]);
  await typeInto(page, 'alpha', angles[0]);
  await page.keyboard.press('Enter');
  await typeInto(page, 'm2', masses[1]);
  await typeInto(page, 'm3', masses[2]);
  await typeInto(page, 'beta', angles[1]);
  await page.keyboard.press('Enter');
  await page.click('#calc');
}

// Drawing calls equal field by field; numbers by value (0 and -0 draw the same, and the
// page's record reaches the test through JSON, which keeps no -0).
function sameRecord(actual, expected) {
  assert.equal(actual.length, expected.length, 'number of drawing calls');
  actual.forEach((call, n) => {
    assert.equal(call.length, expected[n].length);
    call.forEach((field, k) => {
      if (field !== expected[n][k]) {
        assert.fail(`call ${n} field ${k}: ${JSON.stringify(call)} != ${JSON.stringify(expected[n])}`);
      }
    });
  });
}

const text = (page, id) => page.$eval('#' + id, (e) => e.textContent);
const record = (page, slot) => page.evaluate((s) => window.kavoRecord(s), slot);

async function messagesShown(page) {
  const shown = [];
  while (await page.$eval('#message', (e) => e.open)) {
    shown.push({ text: await text(page, 'message-text'), title: await text(page, 'message-title') });
    await page.click('#message-ok');
  }
  return shown;
}

const WORKED = { masses: ['10', '20', '30'], angles: ['30', '60'] };

for (const [languageName, language] of LANGUAGES) {
  for (const [caseName, table, right] of CASES) {
    test(`worked example, ${languageName}, ${caseName}: the desktop's results, figure and graphs`,
         async () => {
      const want = reference(language, WORKED.masses, WORKED.angles, table, right);
      const page = await openPage();
      await setLanguage(page, language);
      await enterProblem(page, WORKED.masses, WORKED.angles, table, right);
      assert.equal(await text(page, 'results'), want.results);
      sameRecord(await record(page, FIGURE), want.figure);
      await typeInto(page, 'time', '5');
      await page.keyboard.press('Enter');
      sameRecord(await record(page, VELOCITY), want.velocityGraph);
      sameRecord(await record(page, DISPLACEMENT), want.displacementGraph);
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });
  }
}

const REFUSED = [
  ['a mass that is not a number', ['10', 'diez', '30'], ['30', '60']],
  ['an angle beyond 90 degrees', ['10', '20', '30'], ['30', '95']],
  ['a missing mass', ['', '20', '30'], ['30', '60']],
];
for (const [languageName, language] of LANGUAGES) {
  for (const [name, masses, angles] of REFUSED) {
    test(`${name}, ${languageName}: the desktop's messages, no results`, async () => {
      const want = reference(language, masses, angles, true, true);
      assert.ok(want.messages.length > 0);
      const page = await openPage();
      await setLanguage(page, language);
      await setPlane(page, 'use-table', true);
      const shown = [];
      await typeInto(page, 'm1', masses[0]);
      await typeInto(page, 'alpha', angles[0]);
      await page.keyboard.press('Enter');
      shown.push(...await messagesShown(page));
      await typeInto(page, 'm2', masses[1]);
      await typeInto(page, 'm3', masses[2]);
      await typeInto(page, 'beta', angles[1]);
      await page.keyboard.press('Enter');
      shown.push(...await messagesShown(page));
      await page.click('#calc');
      shown.push(...await messagesShown(page));
      assert.deepEqual(shown, want.messages);
      assert.equal(await text(page, 'results'), '');
      await page.browserContext().close();
    });
  }
}

test('new masses: whole kilograms from 10 to 50 for the planes in use, the same for a seed',
     async () => {
  const masses = async (seed) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(pageUrl + '?seed=' + seed);
    await page.waitForSelector('body[data-ready=true]', WAIT);
    await setPlane(page, 'use-table', false);
    await page.click('#generate');
    const shown = await Promise.all(['m1', 'm2', 'm3'].map(
        (id) => page.$eval('#' + id, (e) => e.value)));
    const forces = await text(page, 'forces-0');
    await context.close();
    return [shown, forces];
  };
  const [first, forces] = await masses(7);
  assert.equal(first[1], '', 'the table is out: m2 stays as it was');
  for (const m of [first[0], first[2]]) {
    assert.match(m, /^[1-5][0-9]$/);
    assert.ok(Number(m) >= 10 && Number(m) <= 50, m);
  }
  assert.notEqual(forces, '', 'the new mass is read: its forces show');
  assert.deepEqual((await masses(7))[0], first);
});

test('the animation of the worked example stops where and when the desktop\'s does', async () => {
  const want = reference(2, WORKED.masses, WORKED.angles, true, true);
  const page = await openPage();
  await enterProblem(page, WORKED.masses, WORKED.angles, true, true);
  await page.select('#speed', '3');
  await page.click('#play');
  await page.waitForFunction(() => document.getElementById('stop-message').textContent !== '',
                             WAIT);
  assert.equal(await text(page, 'stop-message'), want.stopMessage);
  assert.equal(await page.$eval('#time', (e) => e.value), want.stopTime);
  sameRecord(await record(page, FIGURE), want.stopFigure);
  assert.equal(await text(page, 'play'), await page.evaluate(() => Module.texts(2).PlayMotion));
  await page.browserContext().close();
});

test('keyboard only: the worked example typed, solved and played without a mouse', async () => {
  const want = reference(2, WORKED.masses, WORKED.angles, true, true);
  const page = await openPage();
  const focused = () => page.evaluate(() => document.activeElement.id);
  const tabTo = async (id) => {
    for (let n = 0; n < 40 && await focused() !== id; ++n) await page.keyboard.press('Tab');
    assert.equal(await focused(), id);
  };
  const order = [];
  await page.evaluate(() => document.activeElement.blur());
  for (let n = 0; n < 10; ++n) {
    await page.keyboard.press('Tab');
    order.push(await focused());
  }
  assert.deepEqual(order, ['language', 'm1', 'alpha', 'use-table', 'm2', 'use-right', 'm3',
                           'beta', 'generate', 'calc']);
  await tabTo('m1');
  await page.keyboard.type('10');
  await page.keyboard.press('Tab');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('30');
  await page.keyboard.press('Enter');
  await tabTo('m2');
  await page.keyboard.type('20');
  await tabTo('m3');
  await page.keyboard.type('30');
  await page.keyboard.press('Tab');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('60');
  await page.keyboard.press('Enter');
  await tabTo('calc');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, 'results'), want.results);
  // A refused angle: the message takes the focus and Enter closes it.
  await tabTo('beta');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('95');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#message', (e) => e.open), true);
  assert.equal(await focused(), 'message-ok');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#message', (e) => e.open), false);
  await typeInto(page, 'beta', '60');
  await page.keyboard.press('Enter');
  await tabTo('calc');
  await page.keyboard.press('Space');
  await tabTo('speed');
  await page.keyboard.press('End');
  await tabTo('play');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#play', (e) => e.getAttribute('aria-pressed')), 'true');
  await page.waitForFunction(() => document.getElementById('stop-message').textContent !== '',
                             WAIT);
  assert.equal(await text(page, 'stop-message'), want.stopMessage);
  await page.browserContext().close();
});

for (const ratio of [1, 1.5, 2, 3]) {
  test(`at device pixel ratio ${ratio} the canvases hold a pixel for every device pixel`,
       async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: ratio });
    await page.goto(pageUrl);
    await page.waitForSelector('body[data-ready=true]', WAIT);
    await enterProblem(page, WORKED.masses, WORKED.angles, true, true);  // the graphs show
    for (const [id, width, height] of [['figure', 302, 191], ['graph-velocity', 111, 79],
                                       ['graph-displacement', 111, 79]]) {
      const box = await page.$eval('#' + id, (e) => [e.width, e.height, e.clientWidth,
                                                      e.getBoundingClientRect().width]);
      assert.deepEqual(box.slice(0, 2), [Math.round(width * ratio), Math.round(height * ratio)],
                       id);
      assert.equal(box[3], width + 2, `${id}: its CSS size with the border`);
    }
    await context.close();
  });
}

test('the language chosen in the page is kept for the next visit', async () => {
  const page = await openPage();
  assert.equal(await page.$eval('html', (e) => e.lang), 'es');
  await setLanguage(page, 0);
  const english = await page.evaluate(() => Module.texts(0).MainWindowCaption.trim());
  assert.equal(await text(page, 'heading'), english.replace(/\s{2,}/g, ' '));
  await page.reload();
  await page.waitForSelector('body[data-ready=true]', WAIT);
  assert.equal(await page.$eval('html', (e) => e.lang), 'en');
  assert.equal(await page.$eval('#language', (e) => e.value), '0');
  await page.browserContext().close();
});

async function axeViolations(page) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
}

test('axe-core finds no violation, before and after Calc, in normal and high contrast',
     async () => {
  for (const contrast of ['no-preference', 'more']) {
    const page = await openPage();
    const devtools = await page.createCDPSession();
    await devtools.send('Emulation.setEmulatedMedia',
                        { features: [{ name: 'prefers-contrast', value: contrast }] });
    assert.deepEqual(await axeViolations(page), [], `at start, contrast ${contrast}`);
    await enterProblem(page, WORKED.masses, WORKED.angles, true, true);
    assert.deepEqual(await axeViolations(page), [], `after Calc, contrast ${contrast}`);
    await page.browserContext().close();
  }
});

// A right answer within the quiz's tolerance is accepted, written with a point or a comma;
// one just beyond it is not, nor one that is not a number.
for (const [languageName, language] of [['Spanish', 'es'], ['English', 'en']]) {
  test(`practice pages, ${languageName}: the tolerance of the Moodle questions, the solution on request`,
       async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kavo-practice-'));
    try {
      execFileSync(kavoPath, ['--worksheet', path.join(folder, 'sheet.pdf'), '--html', folder,
                              '--count', '3', '--seed', '11', '--motion', '--lang', language],
                   { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
      const pages = fs.readdirSync(folder).filter((f) => f.endsWith('.html')).sort();
      assert.deepEqual(pages, ['problem-01.html', 'problem-02.html', 'problem-03.html']);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      for (const name of pages) {
        await page.goto(pathToFileURL(path.join(folder, name)).href);
        assert.match(await text(page, 'practice-note'), /Moodle/);
        assert.equal(await page.$eval('#solution', (e) => e.open), false);
        const boxes = await page.$$eval('input[data-value]', (inputs) => inputs.map(
            (i) => [i.id, i.dataset.value.trim(), Number(i.dataset.tolerance)]));
        assert.ok(boxes.length >= 3, name);
        for (const [id, value, tolerance] of boxes) {
          assert.ok(tolerance > 0, `${name} ${id}`);
          const v = Number(value);
          const edges = [[String(v + tolerance * 0.9), true], [String(v + tolerance * 1.5), false]];
          // Every way of writing on the first page; the edges of the tolerance on all.
          const tries = name !== pages[0] ? edges : [
            [value, true], [value.replace('.', ','), true], ...edges,
            [String(v - tolerance * 0.9), true], [String(v - tolerance * 1.5), false],
            ['', false], ['tres', false]];
          for (const [typed, right] of tries) {
            await typeInto(page, id, typed);
            await page.click(`#${id}-check`);
            const said = await page.$eval(`#${id}-said`, (e) => [e.className, e.textContent]);
            assert.equal(said[0], right ? 'right' : 'wrong', `${name} ${id} = "${typed}"`);
          }
        }
        await page.click('#solution summary');
        assert.equal(await page.$eval('#solution', (e) => e.open), true);
        assert.deepEqual(await axeViolations(page), [], name);
      }
      await context.close();
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
}
