// The page's second direction, ADIF → EDI, in Debian's Chromium from file://:
// an ADIF log picked, its contest chosen, the header typed or filled from an
// EDI log, Start; each EDI log saved must be velmora-cli --to-edi's, byte for
// byte, with the same header and options. Environment as page.test.mjs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync,
         writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { allowDownloads, assertSelfContained, axeViolations, downloaded, launchChromium,
         saveLink } from './support.mjs';

const pagePath = process.env.VELMORA_PAGE;
const cli = process.env.VELMORA_CLI;
const sourceDir = process.env.VELMORA_SOURCE_DIR;
const artefacts = process.env.VELMORA_ARTEFACTS;
const { unzipSync } = createRequire(join(sourceDir, 'ui', 'web', 'package.json'))('fflate');
const work = mkdtempSync(join(tmpdir(), 'velmora-way-back-'));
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

// ADIF records: each {field: value}; the own station's fields unless given.
function adif(records) {
  const field = (name, value) => `<${name}:${Buffer.byteLength(value)}>${value}`;
  return 'Made for a test\n<ADIF_VER:5>3.1.4 <EOH>\n' + records.map((record) => Object.entries({
    STATION_CALLSIGN: 'QY2XYZ', MY_GRIDSQUARE: 'JO62QM', ...record,
  }).filter(([, value]) => value !== '').map(([name, value]) => field(name, value)).join(' ') +
    ' <EOR>\n').join('');
}
// A contest on 2 m and 70 cm, 2026-06-06 14:00 to 14:39 UTC.
function contest(day = '20260606') {
  const records = [];
  for (let i = 0; i < 40; ++i)
    records.push({ CALL: `QX${i % 9}A${String.fromCharCode(65 + i % 26)}`, QSO_DATE: day,
                   TIME_ON: `14${String(i).padStart(2, '0')}`, BAND: i % 3 ? '2m' : '70cm',
                   MODE: i % 2 ? 'SSB' : 'CW', RST_SENT: '59', RST_RCVD: '57', STX: `${i + 1}`,
                   SRX: `${100 + i}`, GRIDSQUARE: ['JO73AA', 'JN79XX', 'JO40', 'KO02MM'][i % 4],
                   CONTEST_ID: 'IARU-R1-VHF' });
  return records;
}
function writeFile(name, text) {
  const folder = mkdtempSync(join(work, 'in-'));
  const path = join(folder, name);
  writeFileSync(path, text);
  return path;
}

// velmora-cli --to-edi over a copy of the log: its EDI logs by name.
function cliLogs(log, args) {
  const folder = mkdtempSync(join(work, 'cli-'));
  const copy = join(folder, log.split('/').pop());
  copyFileSync(log, copy);
  execFileSync(cli, ['--to-edi', ...args, copy], { stdio: 'pipe' });
  return Object.fromEntries(readdirSync(folder).filter((name) => name.endsWith('.edi'))
    .map((name) => [name, readFileSync(join(folder, name))]));
}

async function openPage(width = 900, height = 800) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  const downloads = mkdtempSync(join(work, 'downloads-'));
  await allowDownloads(page, downloads);
  await page.goto(pathToFileURL(pagePath).href);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.bringToFront();
  return page;
}

async function wayBack(page) {
  await page.click('#mode-adif');
  await page.waitForSelector('#adif-mode:not([hidden])');
}
async function pickAdif(page, path) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#back-choose')]);
  await chooser.accept([path]);
  await page.waitForFunction(() => !document.getElementById('back-summary').hidden ||
                             !document.getElementById('back-log-error').hidden);
}
async function type(page, id, text) {
  await page.$eval(`#${id}`, (input) => { input.value = ''; });
  await page.type(`#${id}`, text);
}
async function start(page) {
  await page.click('#back-start');
  await page.waitForFunction(() => !document.body.hasAttribute('data-back-running') &&
                             !/^Writing/.test(document.getElementById('back-status').textContent));
}
const backStatus = (page) => page.$eval('#back-status', (line) => line.textContent);
async function saved(page) {
  const names = await page.$$eval('#back-rows a.save', (links) => links.map((link) => link.download));
  const files = {};
  for (const name of names)
    files[name] = await saveLink(page, '#back-rows a.save', name);
  return files;
}
function shot(page, name) {
  if (!artefacts)
    return Promise.resolve();
  mkdirSync(artefacts, { recursive: true });
  return page.screenshot({ path: join(artefacts, name), fullPage: true });
}

describe('ADIF → EDI', () => {
  test('writes a two-band contest as velmora-cli --to-edi does, and keeps the header', async () => {
    const log = writeFile('contest.adi', adif(contest()));
    const page = await openPage();
    assert.match(await page.$eval('#adif-mode', (mode) => mode.hidden ? '' : 'shown'), /^$/);
    await wayBack(page);
    await pickAdif(page, log);
    assert.equal(await page.$eval('#back-log-name', (line) => line.textContent),
                 'contest.adi: 40 QSOs from 50 MHz up, in 1 period of activity.');
    assert.deepEqual(await page.$$eval('#back-bands tbody tr', (rows) => rows.map((row) =>
      [...row.cells].map((cell) => cell.textContent))),
    [['144 MHz', '26', '2026-06-06 14:01', '2026-06-06 14:38', 'IARU-R1-VHF'],
     ['432 MHz', '14', '2026-06-06 14:00', '2026-06-06 14:39', 'IARU-R1-VHF']]);
    assert.equal(await page.$eval('#back-from', (input) => input.value), '2026-06-06 14:00');
    assert.equal(await page.$eval('#back-to', (input) => input.value), '2026-06-06 14:40');
    assert.equal(await page.$eval('#back-TDate-first', (input) => input.value), '2026-06-06');
    assert.equal(await page.$eval('#back-TDate-last', (input) => input.value), '2026-06-06');
    // What the log gives shows greyed in the empty fields.
    assert.equal(await page.$eval('#back-PWWLo', (input) => input.placeholder), 'JO62QM');
    await type(page, 'back-PSect', 'SINGLE');
    await type(page, 'back-RHBBS', 'qy2xyz@example.org');
    await type(page, 'back-SPowe', '0,5');
    await type(page, 'back-remarks', 'Portable on the hill');
    await page.select('#back-scoring', '1');
    await start(page);
    assert.equal(await backStatus(page),
                 '2 EDI logs written from contest.adi: 144 MHz 26 QSOs, 432 MHz 14 QSOs.');
    const expected = cliLogs(log, ['--from', '2026-06-06T14:00', '--to', '2026-06-06T14:40',
                                   '--set', 'PSect=SINGLE', '--set', 'RHBBS=qy2xyz@example.org',
                                   '--set', 'SPowe=0,5', '--remark', 'Portable on the hill',
                                   '--scoring', 'mgm']);
    assert.deepEqual(Object.keys(expected).sort(),
                     ['QY2XYZ_144MHz_20260606.edi', 'QY2XYZ_432MHz_20260606.edi']);
    assert.deepEqual(await saved(page), expected);
    const row = await page.$eval('#back-rows li', (item) => ({
      stats: item.querySelector('.stats').textContent,
      picture: item.querySelector('svg').getAttribute('aria-label'),
      worked: item.querySelectorAll('.grid-worked').length,
    }));
    // mgm scores 4-character locators too: four squares, all near.
    assert.match(row.stats, /^144 MHz: 26 QSOs, \d+ points, 4 large squares, best DX QX\w+ in \w{6}, \d+ km$/);
    assert.equal(row.worked, 4);
    // The preview is the file.
    await page.click('#back-rows details summary');
    await page.waitForFunction(() => document.querySelector('#back-rows pre').textContent !== '');
    assert.equal(await page.$eval('#back-rows pre', (pre) => pre.textContent),
                 expected['QY2XYZ_144MHz_20260606.edi'].toString('latin1'));
    // Every log as a ZIP.
    await page.click('#back-save-all');
    await page.waitForFunction(() => /holds every EDI log/.test(document.getElementById('back-status').textContent));
    const zip = unzipSync(await downloaded(page, 'QY2XYZ_20260606_EDI.zip'));
    assert.deepEqual(Object.fromEntries(Object.entries(zip).map(([name, bytes]) => [name, Buffer.from(bytes)])),
                     expected);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      assert.deepEqual(await axeViolations(page), [], `written, ${scheme}`);
      await shot(page, `web-adif-to-edi-desktop-${scheme}.png`);
    }
    await page.emulateMediaFeatures([]);
    // Each log checked as it was written, the row says so; its findings one click away.
    assert.match(await page.$eval('#back-rows .notes li', (note) => note.textContent),
                 /^checked: nothing refused, the score stands/);
    await page.click('#back-rows .check-log');
    await page.waitForFunction(() => /^QY2XYZ_144MHz_20260606\.edi: nothing refused, the score stands\.$/.test(
      document.getElementById('check-status').textContent));
    assert.match(await page.$eval('#check-summary', (summary) => summary.textContent), /by the mgm rule/);
    await page.click('#mode-adif');

    // A reload keeps the mode and the header; Forget clears what is kept.
    await page.reload();
    await page.waitForSelector('#adif-mode:not([hidden])');
    assert.equal(await page.$eval('#back-PSect', (input) => input.value), 'SINGLE');
    assert.equal(await page.$eval('#back-RHBBS', (input) => input.value), 'qy2xyz@example.org');
    assert.equal(await page.$eval('#back-remarks', (input) => input.value), 'Portable on the hill');
    assert.equal(await page.$eval('#back-scoring', (input) => input.value), '1');
    // Forget asks first: No keeps everything, Yes clears it.
    await page.click('#back-forget');
    await page.waitForSelector('#question[open]');
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#back-RHBBS', (input) => input.value), 'qy2xyz@example.org');
    await page.click('#back-forget');
    await page.waitForSelector('#question[open]');
    await page.click('#question-yes');
    await page.waitForFunction(() => document.getElementById('back-RHBBS').value === '');
    assert.equal(await page.evaluate(() => localStorage.getItem('VELMORA.wayBack')), null);
    await page.reload();
    assert.equal(await page.$eval('#back-PSect', (input) => input.value), '');
    await page.close();
  });

  test('offers the contest the log fits first; chosen, it writes as --contest does, and is kept', async () => {
    const records = contest('20260905').map((record, i) => ({ ...record, TIME_ON: `15${String(i).padStart(2, '0')}` }));
    const log = writeFile('september.adi', adif(records));
    const page = await openPage();
    await wayBack(page);
    await pickAdif(page, log);
    const first = await page.$eval('#back-contest', (choice) => ({ label: choice.options[0].textContent,
                                                                     value: choice.options[0].value }));
    assert.equal(first.label, 'IARU Region 1 VHF 2026, 40 QSOs');
    await page.select('#back-scoring', '1');
    await page.select('#back-contest', first.value);
    assert.equal(await page.$eval('#back-from', (input) => input.value), '2026-09-05 14:00');
    assert.equal(await page.$eval('#back-to', (input) => input.value), '2026-09-06 14:00');
    assert.equal(await page.$eval('#back-scoring', (choice) => choice.value), '0', "the contest's rule");
    assert.equal(await page.$eval('#back-PSect-warning', (warning) => warning.textContent),
                 'IARU Region 1 VHF wants a section: SINGLE, MULTI or 6 HOURS.', 'its sections');
    assert.deepEqual(await page.$$eval('#back-PSect-suggestions option', (all) => all.map((each) => each.value)),
                     ['SINGLE', 'MULTI', '6 HOURS']);
    await type(page, 'back-PSect', 'SINGLE');
    await start(page);
    const mine = await saved(page), theirs = cliLogs(log, ['--contest', 'iaru-r1-vhf', '--set', 'PSect=SINGLE']);
    for (const name of Object.keys(theirs))
      assert.equal(mine[name]?.toString('latin1'), theirs[name].toString('latin1'), name);
    await page.reload();
    await pickAdif(page, log);
    assert.equal(await page.$eval('#back-contest', (choice) => choice.value), first.value, 'kept for the next log');
    await page.close();
  });

  test('fills the header from an EDI log as --header does', async () => {
    const log = writeFile('contest.adi', adif(contest()));
    const page = await openPage();
    await wayBack(page);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#back-fill')]);
    await chooser.accept([join(sourceDir, 'examples', 'cup.edi')]);
    await page.waitForFunction(() => /filled the form/.test(document.getElementById('back-status').textContent));
    await pickAdif(page, log);
    // The template's own locator yields to the log's: what the file takes shows as the hint.
    assert.equal(await page.$eval('#back-PWWLo', (input) => input.value), '');
    await page.waitForFunction(() => document.getElementById('back-PWWLo').placeholder !== '');
    assert.equal(await page.$eval('#back-PWWLo', (input) => input.placeholder), 'JO62QM');
    await start(page);
    const expected = cliLogs(log, ['--from', '2026-06-06T14:00', '--to', '2026-06-06T14:40',
                                   '--header', join(sourceDir, 'examples', 'cup.edi')]);
    assert.deepEqual(await saved(page), expected);
    // Not an EDI log: said at the button.
    const [again] = await Promise.all([page.waitForFileChooser(), page.click('#back-fill')]);
    await again.accept([log]);
    await page.waitForSelector('#back-fill-error:not([hidden])');
    assert.match(await page.$eval('#back-fill-error', (error) => error.textContent),
                 /"contest\.adi" is not an EDI log/);
    await page.close();
  });

  test('refuses a logbook of many years until a period is chosen', async () => {
    const book = writeFile('logbook.adi', adif([...contest('20240907'), ...contest()]));
    const page = await openPage();
    await wayBack(page);
    await pickAdif(page, book);
    const options = await page.$$eval('#back-contest option', (all) => all.map((o) => o.textContent));
    // The contest of the table one period falls in, two periods, the most
    // recent first, and the contest ID; the whole log is no contest, so it
    // is not offered.
    assert.deepEqual(options, ['IARU Region 1 VHF 2024, 40 QSOs', '2026-06-06 14:00 to 14:39, 40 QSOs: 144 MHz 26, 432 MHz 14 (IARU-R1-VHF)',
                               'IARU Region 1 VHF 2024: 2024-09-07 14:00 to 14:39, 40 QSOs: 144 MHz 26, 432 MHz 14 (IARU-R1-VHF)',
                               'Contest ID IARU-R1-VHF']);
    await page.select('#back-contest', 'id:IARU-R1-VHF');
    await start(page);
    assert.equal(await backStatus(page), 'Nothing written: "logbook.adi" holds QSOs of more than one ' +
                 'contest. Choose one of its periods or a contest ID under Contest.');
    assert.equal(await page.$$eval('#back-left-out li', (items) => items.length), 2);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'back-contest');
    // A period longer than 72 hours is no contest either.
    await page.select('#back-contest', 'period:0');
    await type(page, 'back-to', '2026-06-06 14:00');
    await start(page);
    assert.equal(await backStatus(page), 'Nothing written: mend the field marked.');
    assert.equal(await page.$eval('#back-to', (input) => input.getAttribute('aria-invalid')), 'true');
    await page.select('#back-contest', 'period:0');
    await start(page);
    assert.deepEqual(Object.keys(await saved(page)).sort(),
                     ['QY2XYZ_144MHz_20240907.edi', 'QY2XYZ_432MHz_20240907.edi']);
    await page.close();
  });

  test('says what is wrong with a file in place', async () => {
    const page = await openPage();
    await wayBack(page);
    const cases = [
      ['x.txt', 'Just some text\n', '"x.txt" is not an ADIF log: it holds no ADIF field.'],
      ['hf.adi', adif([{ CALL: 'QX1ABC', QSO_DATE: '20260606', TIME_ON: '1400', BAND: '20m' }]),
       '"hf.adi" holds no QSO from 50 MHz up.'],
      ['dmr.adi', adif([{ CALL: 'QX1ABC', QSO_DATE: '20260606', TIME_ON: '1400', BAND: '70cm', MODE: 'DMR' },
                        { CALL: 'QX2ABC', QSO_DATE: '20260606', TIME_ON: '1410', BAND: '70cm', GRIDSQUARE: 'GG66' }]),
       '"dmr.adi" holds no QSO from 50 MHz up that makes a line: its QSOs are 1 QSO farther than any ' +
       'terrestrial contact, 1 DMR QSO (repeaters and reflectors), which no contest log takes.'],
    ];
    for (const [name, text, said] of cases) {
      await pickAdif(page, writeFile(name, text));
      assert.equal(await page.$eval('#back-log-error', (error) => error.textContent), said);
      assert.equal(await page.$eval('#back-start', (button) => button.getAttribute('aria-disabled')), 'true');
    }
    // No own locator in the log nor the form: asked for at its field.
    await pickAdif(page, writeFile('rover.adi', adif(contest().map((qso) => ({ ...qso, MY_GRIDSQUARE: '' })))));
    await start(page);
    assert.equal(await backStatus(page), 'Nothing written: the own locator is missing.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'back-PWWLo');
    assert.match(await page.$eval('#back-PWWLo-error', (error) => error.textContent), /type it here/);
    // Checked as typed.
    await page.type('#back-PWWLo', 'JO6');
    assert.equal(await page.$eval('#back-PWWLo-error', (error) => error.textContent),
                 'A 6-character locator, such as JO62QM.');
    await page.type('#back-PWWLo', '2qm');
    assert.equal(await page.$eval('#back-PWWLo', (input) => input.hasAttribute('aria-invalid')), false);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      assert.deepEqual(await axeViolations(page), [], `errors, ${scheme}`);
    }
    await page.close();
  });

  test('the keyboard alone is enough, and a phone shows it all', async () => {
    const log = writeFile('contest.adi', adif(contest()));
    const page = await openPage(390, 844);
    // A drop-down shows its choice whole where the text is narrower than its box.
    await page.evaluate(() => {
      const context = document.createElement('canvas').getContext('2d');
      window.fits = (select) => {
        const style = getComputedStyle(select);
        context.font = style.font;
        const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 24;
        return context.measureText(select.selectedOptions[0]?.text ?? '').width <= room;
      };
    });
    // The direction: Tab to it, an arrow key to the other.
    await page.focus('#mode-edi');
    await page.keyboard.press('ArrowRight');
    await page.waitForSelector('#adif-mode:not([hidden])');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'back-choose');
    const choosing = page.waitForFileChooser();
    await page.evaluate(() => 0); // the chooser is intercepted before the key goes
    await page.keyboard.press('Enter');
    await (await choosing).accept([log]);
    await page.waitForSelector('#back-summary:not([hidden])');
    // On to the section field by Tab, typed there, then to Start.
    while (await page.evaluate(() => document.activeElement.id) !== 'back-PSect')
      await page.keyboard.press('Tab');
    await page.keyboard.type('MULTI');
    await page.focus('#back-start');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /EDI logs written/.test(document.getElementById('back-status').textContent));
    const expected = cliLogs(log, ['--from', '2026-06-06T14:00', '--to', '2026-06-06T14:40',
                                   '--set', 'PSect=MULTI']);
    assert.deepEqual(await saved(page), expected);
    // Nothing wider than the phone.
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390),
              'no sideways scrolling at 390 px');
    const narrow = await page.$$eval('#adif-mode input, #adif-mode select, #adif-mode button',
      (controls) => controls.filter((control) => control.offsetParent && control.getBoundingClientRect().right > 390)
        .map((control) => control.id));
    assert.deepEqual(narrow, []);
    // Every choice reads whole: where a drop-down cuts it, in full below it.
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#adif-mode select')]
      .filter((select) => select.offsetParent && !fits(select)).map((select) => select.id)
      .filter((id) => { const line = document.getElementById(`${id}-chosen`);
                        return !line.offsetParent || line.textContent !== document.getElementById(id).selectedOptions[0].text ||
                               line.scrollWidth > line.clientWidth; })), []);
    await page.setViewport({ width: 1280, height: 800 });
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#adif-mode select')]
      .filter((select) => select.offsetParent && !fits(select)).map((select) => select.id)), [],
      'at 1280 px every drop-down shows its choice whole');
    await page.setViewport({ width: 390, height: 844 });
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await shot(page, `web-adif-to-edi-phone-${scheme}.png`);
    }
    await page.close();
  });
});

// Files dropped on the page, as a browser hands them over.
async function drop(page, files) {
  await page.evaluate((all) => {
    const data = new DataTransfer();
    for (const { name, text } of all)
      data.items.add(new File([text], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, files);
}
const logError = (page) => page.$eval('#back-log-error', (error) => error.hidden ? '' : error.textContent);
async function axeClean(page, state) {
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    assert.deepEqual(await axeViolations(page), [], `${state}, ${scheme}`);
  }
  await page.emulateMediaFeatures([]);
}

describe('ADIF → EDI, as contesters run into it', () => {
  test('a period typed leads: the days follow it, and the list says it is typed', async () => {
    const page = await openPage();
    await wayBack(page);
    const log = writeFile('contest.adi', adif(contest()));
    await pickAdif(page, log);
    const chosen = await page.$eval('#back-contest', (select) => select.value);
    const value = (id) => page.$eval(`#${id}`, (field) => field.value);
    await type(page, 'back-from', '2026-06-05 14:00');
    assert.equal(await value('back-contest'), 'typed');
    assert.equal(`${await value('back-TDate-first')} ${await value('back-TDate-last')}`, '2026-06-05 2026-06-06');
    await type(page, 'back-PSect', 'SINGLE');
    await start(page);
    const expected = cliLogs(log, ['--from', '2026-06-05T14:00', '--to', '2026-06-06T14:40', '--set', 'PSect=SINGLE']);
    assert.deepEqual(await saved(page), expected);
    assert.match(Object.values(expected)[0].toString('latin1'), /TDate=20260605;20260606\r\n/);
    await type(page, 'back-from', '2026-06-06 14:00');
    assert.equal(await value('back-contest'), chosen, 'the choice\'s own period again');
    await page.close();
  });

  test('refuses impossible moments and days at their fields', async () => {
    const page = await openPage();
    await wayBack(page);
    const log = writeFile('contest.adi', adif(contest()));
    await pickAdif(page, log);
    const error = (id) => page.$eval(`#${id}-error`, (field) => field.hidden ? '' : field.textContent);
    await type(page, 'back-from', '2020-02-30 10:00');
    assert.equal(await error('back-from'), '2020-02-30 is no day of February 2020.');
    assert.equal(await error('back-to'), '', 'To is not to blame for From');
    for (const [bad, said] of [['2020-12-32 00:00', '2020-12-32 is no day of December 2020.'],
                               ['2020-13-45 99:99', '2020-13-45 is no day: there is no month 13.'],
                               ['2026-06-06 24:00', '24:00 is no time of day (00:00 to 23:59).'],
                               ['tomorrow', 'A moment of the calendar as YYYY-MM-DD HH:MM.']]) {
      await type(page, 'back-to', bad);
      assert.equal(await error('back-to'), said, bad);
    }
    await start(page);
    assert.equal(await backStatus(page), 'Nothing written: mend the field marked.');
    assert.equal(await page.$$eval('#back-rows li', (rows) => rows.length), 0);
    // Nor does the core take a bound it cannot read as none.
    const answer = await page.evaluate(async () => (await askWorker({
      back: 'run', file: back.file, template: '', settings: '', remarks: '', from: '2020-12-32T00:00', to: '',
      contestId: '', scoring: 0, multiplier: 1, withEme: false, version: 'test' })).answer);
    assert.deepEqual(answer, { error: 'From: 2020-12-32 is no day of December 2020.' });
    // The contest's days: real ones, in order.
    await page.select('#back-contest', 'period:0');
    await type(page, 'back-TDate-first', '2026-13-99');
    assert.equal(await error('back-TDate-first'), '2026-13-99 is no day: there is no month 13.');
    await type(page, 'back-TDate-first', '26-06-07');
    assert.equal(await error('back-TDate-first'), 'A day of the calendar as YYYY-MM-DD.');
    await type(page, 'back-TDate-first', '2026-06-07');
    await type(page, 'back-TDate-last', '2026-06-06');
    assert.equal(await error('back-TDate-last'), 'On or after the first day.');
    await type(page, 'back-TDate-last', '2026-06-08');
    assert.equal(await error('back-TDate-last'), '');
    await start(page);
    const expected = cliLogs(log, ['--from', '2026-06-06T14:00', '--to', '2026-06-06T14:40',
                              '--set', 'TDate=20260607;20260608']);
    assert.deepEqual(await saved(page), expected);
    await axeClean(page, 'field errors');
    await page.close();
  });

  test('names a bad file by what it is, and takes one log of several', async () => {
    const page = await openPage();
    await wayBack(page);
    // The section's warning shows while the field is empty.
    assert.match(await page.$eval('#back-PSect-warning', (line) => line.textContent), /want a section/);
    const cases = [
      ['log.edi', readFileSync(join(sourceDir, 'examples', 'cup.edi'), 'latin1'),
       '"log.edi" is an EDI log: use EDI \u2192 ADIF, or Fill from an EDI log\u2026'],
      ['log.adx', '<?xml version="1.0" encoding="UTF-8"?>\n<ADX><HEADER/><RECORDS/></ADX>\n',
       '"log.adx" is ADX (XML): export it from your logbook as ADI.'],
      ['empty.adi', '', '"empty.adi" is empty: it holds no ADIF log.'],
      ['sat.adi', adif([{ CALL: 'QX1ABC', QSO_DATE: '20260606', TIME_ON: '1400', BAND: '2m', SAT_NAME: 'SO-50' },
                        { CALL: 'QX1ABD', QSO_DATE: '20260606', TIME_ON: '1410', BAND: '2m', SAT_NAME: 'AO-27' }]),
       '"sat.adi" holds no QSO from 50 MHz up that makes a line: its QSOs are 2 satellite QSOs, which ' +
       'no contest log takes.'],
    ];
    for (const [name, text, said] of cases) {
      await drop(page, [{ name, text }]);
      await page.waitForFunction(() => !document.getElementById('back-log-error').hidden);
      assert.equal(await logError(page), said);
    }
    await drop(page, [{ name: 'first.adi', text: adif(contest()) }, { name: 'second.adi', text: adif(contest()) }]);
    await page.waitForSelector('#back-summary:not([hidden])');
    assert.equal(await backStatus(page), 'ADIF \u2192 EDI takes one ADIF log: first.adi is read, 1 other file left aside.');
    assert.match(await page.$eval('#back-log-name', (line) => line.textContent), /^first\.adi: /);
    await axeClean(page, 'a log taken of two');
    await page.close();
  });

  test('shows what the file will hold for the contest chosen', async () => {
    const older = contest('20190907').map((qso) => ({ ...qso, STATION_CALLSIGN: 'QY2OLD', CONTEST_ID: 'MHZ-UKAC',
                                                     OPERATOR: 'QY2OPB' }));
    const book = writeFile('logbook.adi', adif([...older, ...contest().map((qso) => ({ ...qso, STATION_CALLSIGN: 'QY2XYZ/P',
                                                                                  OPERATOR: 'QY2XYZ' }))]));
    const page = await openPage();
    await wayBack(page);
    await pickAdif(page, book);
    const hint = (key) => page.$eval(`#back-${key}`, (input) => input.placeholder);
    await page.waitForFunction(() => document.getElementById('back-PCall').placeholder === 'QY2XYZ/P');
    assert.equal(await hint('MOpe1'), '', 'the own call is no other operator');
    await page.select('#back-contest', 'period:0');
    await page.waitForFunction(() => document.getElementById('back-PCall').placeholder === 'QY2OLD');
    assert.equal(await hint('TName'), 'MHZ-UKAC');
    assert.equal(await hint('MOpe1'), 'QY2OPB');
    await axeClean(page, 'hints of an older period');
    await page.close();
  });

  test('a typed own locator makes a rover one station, and mgm is one action away', async () => {
    const rover = contest().filter((qso) => qso.BAND === '2m')
      .map((qso, i) => ({ ...qso, MY_GRIDSQUARE: i % 2 ? 'IO84MM' : 'IO84NI', GRIDSQUARE: 'JO40' }));
    const log = writeFile('rover.adi', adif(rover));
    const page = await openPage();
    await wayBack(page);
    await pickAdif(page, log);
    await type(page, 'back-PWWLo', 'IO84NI');
    await start(page);
    const expected = cliLogs(log, ['--from', '2026-06-06T14:01', '--to', '2026-06-06T14:39',
                                   '--set', 'PWWLo=IO84NI']);
    assert.deepEqual(Object.keys(expected), ['QY2XYZ_144MHz_20260606.edi']);
    assert.deepEqual(await saved(page), expected);
    // Every QSO gave 4 characters: km scores none, and says how to score them.
    const notes = await page.$$eval('#back-rows .notes li', (items) => items.map((item) => item.textContent));
    assert.ok(notes.some((note) => note.includes('(mgm scoring scores them)')), notes.join('\n'));
    assert.ok(!notes.some((note) => note.includes('--scoring')), notes.join('\n'));
    await page.click('#back-rows .use-mgm');
    await page.waitForFunction(() => /EDI log written/.test(document.getElementById('back-status').textContent));
    assert.equal(await page.$eval('#back-scoring', (select) => select.value), '1');
    assert.deepEqual(await saved(page), cliLogs(log, ['--from', '2026-06-06T14:01', '--to', '2026-06-06T14:39',
                                                      '--set', 'PWWLo=IO84NI', '--scoring', 'mgm']));
    await page.close();
  });

  test('keeps the rows in view under many notes, and maps every square worked', async () => {
    // A logbook whose every record has a length one too long, and a QSO
    // far beyond the picture's first 9 by 9 squares.
    const records = contest().map((qso) => ({ ...qso, COMMENT: 'x' }));
    records[5].GRIDSQUARE = 'IO70AA';
    const text = adif(records).replaceAll('<COMMENT:1>x', '<COMMENT:3>x');
    const log = writeFile('noisy.adi', text);
    const page = await openPage(1280, 800);
    await wayBack(page);
    await pickAdif(page, log);
    await start(page);
    const first = await page.$eval('#back-rows > li', (row) => row.getBoundingClientRect().top);
    assert.ok(first < 800 - 150, `the first row begins at ${first} px`);
    assert.ok(await page.$$eval('#back-left-out > li', (items) => items.length) <= 4);
    assert.match(await page.$eval('#back-left-out .more-notes summary', (line) => line.textContent), /^\d+ more notes?$/);
    const picture = await page.$$eval('#back-rows li svg', (svgs) => svgs.map((svg) => ({
      side: +svg.getAttribute('viewBox').split(' ')[2], worked: svg.querySelectorAll('.grid-worked').length,
      label: svg.getAttribute('aria-label') })));
    const far = picture.find((each) => each.side > 9);
    assert.ok(far, JSON.stringify(picture));
    assert.doesNotMatch(far.label, /farther/);
    assert.equal(far.worked, +/^(\d+) large square/.exec(far.label)[1]);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      assert.deepEqual(await axeViolations(page), [], `many notes, ${scheme}`);
      await shot(page, `web-adif-to-edi-notes-desktop-${scheme}.png`);
    }
    await page.close();
  });

  test('fits a phone with a long contest label, and shows its states light and dark', async () => {
    const long = contest().map((qso) => ({ ...qso, CONTEST_ID: 'IARU-REGION-1-VHF-UHF-MICROWAVES' }));
    const page = await openPage(390, 844);
    await wayBack(page);
    await pickAdif(page, writeFile('long.adi', adif(long)));
    const label = await page.$eval('#back-contest', (select) => select.selectedOptions[0].textContent);
    assert.match(label.slice(0, 36), /40 QSOs/, 'the count comes before what a narrow list cuts off');
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390), 'no sideways scrolling');
    await start(page);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      assert.deepEqual(await axeViolations(page), [], `phone, ${scheme}`);
      await shot(page, `web-adif-to-edi-long-label-phone-${scheme}.png`);
    }
    // At 200 % the bar of actions no longer stays over the page.
    await page.setViewport({ width: 640, height: 400 });
    assert.equal(await page.$eval('#back-action-bar', (bar) => getComputedStyle(bar).position), 'static');
    await page.close();
  });
});
