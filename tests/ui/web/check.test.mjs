// The page's check of an EDI log, in Debian's Chromium from file://: a log
// picked or dropped shows the findings and totals velmora-cli --check --json
// gives for the same log and options, row for row; the mended copy it saves
// is --check --mend's, byte for byte. Environment as page.test.mjs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { allowDownloads, assertSelfContained, axeViolations, downloaded, launchChromium } from './support.mjs';

const pagePath = process.env.VELMORA_PAGE;
const cli = process.env.VELMORA_CLI;
const sourceDir = process.env.VELMORA_SOURCE_DIR;
const artefacts = process.env.VELMORA_ARTEFACTS;
const work = mkdtempSync(join(tmpdir(), 'velmora-check-'));
let browser;
const requests = [];
const pageErrors = [];

before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
  assertSelfContained(requests, pageErrors);
});

const example = (name) => readFileSync(join(sourceDir, 'examples', name), 'latin1');
// A log in a folder of its own, as the user would pick it.
function logFile(name, text) {
  const folder = mkdtempSync(join(work, 'in-'));
  const path = join(folder, name);
  writeFileSync(path, text, 'latin1');
  return path;
}

async function checkPage() {
  const page = await browser.newPage();
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  await page.goto(pathToFileURL(pagePath).href);
  await page.click('#mode-check');
  return page;
}

// Picks the log and waits until its findings are shown.
async function open(page, path) {
  const name = path.split('/').at(-1);
  await (await page.$('#check-file')).uploadFile(path);
  await page.waitForFunction((shown) => document.getElementById('check-name').textContent === shown &&
                             !document.body.hasAttribute('data-checking'), {}, name);
}

const shown = (page) => page.evaluate(() => ({
  rows: [...document.querySelectorAll('#check-findings tbody tr')].map((row) =>
    [...row.cells].slice(0, 4).map((each) => each.textContent)),
  totals: Object.fromEntries([...document.querySelectorAll('#check-totals tbody tr')].map((row) =>
    [row.cells[0].textContent, [row.cells[1].textContent, row.cells[2].textContent]])),
  status: document.getElementById('check-status').textContent,
  summary: document.getElementById('check-summary').textContent,
  pattern: document.getElementById('check-pattern').textContent,
}));

const severityWords = { refused: 'refused', points: 'costs points', note: 'note' };
function cliFindings(path, args) {
  // It exits with 1 for a log with what robots refuse or points it costs.
  const json = JSON.parse(spawnSync(cli, ['--check', '--json', ...args, path], { encoding: 'utf8' }).stdout);
  return json.logs[0];
}

// The km example with faults planted: claimed points, an impossible time.
const planted = example('contest-expected-km.edi').replace('CQSOP=3454', 'CQSOP=3000')
  .replace(/^260606;1402;/m, '260606;2460;');

describe('the check in the page', () => {
  const cases = [
    { name: 'km.edi', text: example('contest-expected-km.edi'), scoring: 0, args: ['--scoring', 'km'] },
    { name: 'mgm.edi', text: example('contest-expected-mgm.edi'), scoring: 0, args: ['--scoring', 'km'] },
    { name: 'squares.edi', text: example('contest-expected-squares.edi'), scoring: 2,
      args: ['--scoring', 'squares'] },
    { name: 'log.edi', text: planted, scoring: 0, args: ['--scoring', 'km'] },
    { name: 'nocall.edi', text: planted.replace(/^PCall=.*$/m, 'PCall=').replace(/^PWWLo=.*$/m, 'PWWLo=ZZ99'),
      scoring: 0, args: ['--scoring', 'km'] },
  ];
  for (const { name, text, scoring, args } of cases) {
    test(`${name}: the findings and totals are velmora-cli's`, async () => {
      const page = await checkPage();
      const path = logFile(name, text);
      await open(page, path);
      if (scoring !== 0) {
        await page.select('#check-scoring', String(scoring));
        await page.waitForFunction((rule) => document.getElementById('check-summary').textContent.includes(rule),
                                   {}, `by the ${args[1]} rule`);
      }
      const log = cliFindings(path, args);
      // Alike findings past the tenth are folded; unfolded, they are all there.
      if ((await shown(page)).rows.some((row) => row[0] === '' && row[3].startsWith('and '))) {
        await page.click('#check-unfold');
        await page.waitForFunction(() => !document.body.hasAttribute('data-checking'));
      }
      const { rows, totals } = await shown(page);
      assert.deepEqual(rows, log.findings.map((finding) =>
        [finding.line === null ? '' : String(finding.line), finding.key, severityWords[finding.severity],
         finding.text]));
      assert.equal(totals.total[0], String(log.claimed.total));
      assert.match(totals.total[1], new RegExp(`^${log.recomputed.total ?? '-'}( \\(differs\\))?$`));
      await page.close();
    });
  }

  test('shows the line, and saves the mended copy as --check --mend writes it', async () => {
    const page = await checkPage();
    const folder = mkdtempSync(join(work, 'downloads-'));
    await allowDownloads(page, folder);
    const path = logFile('log.edi', planted);
    await open(page, path);
    assert.match((await shown(page)).status, /log\.edi: not as robots/);
    await page.click('#check-findings tbody button[aria-label$=" 41"]');
    await page.waitForSelector('#check-viewer[open] li.shown');
    assert.equal(await page.$eval('#check-viewer li.shown', (line) => line.textContent),
                 '260606;2460;QX1ABC/P;1;59;001;59;010;ABC;JO73AA;72;N;N;;');
    await page.click('#check-viewer-close');
    await page.click('#check-mend');
    const mended = await downloaded(page, 'log_mended.edi');
    spawnSync(cli, ['--check', '--mend', '--scoring', 'km', path]);
    assert.deepEqual(mended, readFileSync(path.replace(/\.edi$/, '_mended.edi')));
    assert.match((await shown(page)).status, /^Wrote log_mended\.edi/);
    await page.close();
  });

  test('the rule the claims follow is one click away; axe finds nothing', async () => {
    const page = await checkPage();
    await open(page, logFile('mgm.edi', example('contest-expected-mgm.edi')));
    assert.match((await shown(page)).pattern, /mgm/);
    await page.click('#check-useRule');
    await page.waitForFunction(() => document.getElementById('check-useRule').hidden);
    assert.equal(await page.$eval('#check-scoring', (choice) => choice.selectedIndex), 1);
    assert.match((await shown(page)).status, /the score stands/);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      assert.deepEqual(await axeViolations(page), [], scheme);
    }
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    await page.setViewport({ width: 1280, height: 800 });
    await page.screenshot({ path: join(artefacts, 'page-check.png'), fullPage: true });
    // A phone, and 200 % zoom: nothing reaches past the window's edge.
    for (const [width, scale] of [[390, 1], [640, 2]]) {
      await page.setViewport({ width, height: 800, deviceScaleFactor: scale });
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), `${width}`);
    }
    await page.close();
  });

  test('the keyboard alone checks a log, shows its line and mends it', async () => {
    const page = await checkPage();
    const folder = mkdtempSync(join(work, 'keys-'));
    await allowDownloads(page, folder);
    const path = logFile('log.edi', planted);
    await page.focus('#mode-check');
    await page.keyboard.press('Tab'); // from the mode to the drop zone, which is the file chooser
    assert.equal(await page.evaluate(() => document.activeElement.id), 'check-path');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press('Enter')]);
    await chooser.accept([path]);
    await page.waitForFunction(() => document.getElementById('check-name').textContent === 'log.edi' &&
                               !document.body.hasAttribute('data-checking'));
    // Tab on to the line of the refused time; Enter opens the log there, Escape closes it.
    for (let i = 0; i < 40 && await page.evaluate(() => document.activeElement.getAttribute('aria-label')) !==
         'Show the line 41'; ++i)
      await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#check-viewer[open] li.shown');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#check-viewer:not([open])');
    for (let i = 0; i < 40 && await page.evaluate(() => document.activeElement.id) !== 'check-mend'; ++i)
      await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await downloaded(page, 'log_mended.edi');
    assert.match((await shown(page)).status, /^Wrote log_mended\.edi/);
    await page.close();
  });

  test('the contest the log fits comes first; chosen, it is kept for the next log', async () => {
    const page = await checkPage();
    const september = example('contest-expected-km.edi').replace('TDate=20260606;20260607', 'TDate=20260905;20260906')
      .replace(/^260606;/gm, '260905;').replace(/^260607;/gm, '260906;');
    const path = logFile('sept.edi', september);
    await open(page, path);
    assert.equal(await page.$eval('#check-contest', (choice) => choice.options[0].textContent), 'IARU Region 1 VHF');
    assert.equal(await page.$eval('#check-contest', (choice) => choice.selectedIndex), 1, 'offered, not chosen');
    await page.select('#check-scoring', '2');
    await page.waitForFunction(() => !document.body.hasAttribute('data-checking'));
    await page.select('#check-contest', '0');
    await page.waitForFunction(() => !document.body.hasAttribute('data-checking') &&
                               document.getElementById('check-scoring').selectedIndex === 0);
    await page.reload();
    await page.click('#mode-check');
    await open(page, path);
    assert.equal(await page.$eval('#check-contest', (choice) => choice.selectedIndex), 0, 'kept');
    await page.close();
  });

  test('a long log shows its progress and its findings as it goes, and Cancel stops its check', async () => {
    const page = await checkPage();
    const head = example('contest-expected-km.edi');
    const lines = [];
    for (let i = 0; i < 60000; ++i) // the first line with a finding
      lines.push(`260606;1${String(100 + i % 400).slice(0, 3)};QX${i};1;${i ? 59 : 5};001;59;002;;JO73AA;72;;;;`);
    const text = head.slice(0, head.indexOf('[QSORecords;')) +
                 `[QSORecords;${lines.length}]\r\n${lines.join('\r\n')}\r\n[END;Tester]\r\n`;
    // Checked whole: rows in the table while the bar still shows.
    await page.evaluate(() => {
      const bar = document.getElementById('check-progress');
      window.rowsWhileChecking = 0;
      new MutationObserver(() => {
        if (!bar.hidden)
          window.rowsWhileChecking = Math.max(window.rowsWhileChecking,
                                              document.querySelectorAll('#check-findings tbody tr').length);
      }).observe(document.getElementById('check-mode'), { attributes: true, childList: true, subtree: true });
    });
    await open(page, logFile('whole.edi', text));
    assert.ok(await page.evaluate(() => window.rowsWhileChecking) > 0, 'the table fills as the check goes');
    const path = logFile('long.edi', text);
    // Cancel pressed the moment the bar shows, whatever the machine's speed.
    await page.evaluate(() => {
      const bar = document.getElementById('check-progress');
      new MutationObserver((_, observer) => {
        if (bar.hidden)
          return;
        observer.disconnect();
        window.focusAtBar = document.activeElement.id;
        document.getElementById('check-cancel').click();
      }).observe(bar, { attributes: true });
    });
    await (await page.$('#check-file')).uploadFile(path);
    await page.waitForFunction(() => window.focusAtBar && document.getElementById('check-progress').hidden &&
                               !document.body.hasAttribute('data-checking'));
    assert.equal(await page.evaluate(() => window.focusAtBar), 'check-cancel');
    assert.match(await page.$eval('#check-logError', (error) => error.textContent), /^The check was cancelled/);
    // A worker started anew (as after the other direction's Cancel) is given the log again when asked.
    await open(page, logFile('again.edi', planted));
    await page.evaluate(() => { endWorker(); startWorker(); });
    await page.click('#check-unfold');
    await page.waitForFunction(() => !document.body.hasAttribute('data-checking') &&
                               document.getElementById('check-unfold').textContent === 'Fold alike');
    assert.match((await shown(page)).status, /^again\.edi: not as robots/);
    // The page goes on: another log is checked.
    await open(page, logFile('km.edi', example('contest-expected-km.edi')));
    assert.match((await shown(page)).status, /^km\.edi: nothing refused/);
    await page.close();
  });

  test('an ADIF log is named as one, and a dropped log is checked', async () => {
    const page = await checkPage();
    await open(page, logFile('contest.adi', example('contest.adi')));
    assert.match(await page.$eval('#check-logError', (error) => error.textContent), /ADIF/);
    assert.ok(await page.$eval('#check-results', (results) => results.hidden));
    // A drop on the page in this mode checks the log.
    await page.evaluate((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], 'dropped.edi'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, example('contest-expected-km.edi'));
    await page.waitForFunction(() => document.getElementById('check-status').textContent.startsWith('dropped.edi'));
    assert.match((await shown(page)).summary, /QY2XYZ/);
    await page.close();
  });
});
