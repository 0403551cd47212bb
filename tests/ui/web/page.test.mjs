// The web page (build-web/velmora.html) opened from file:// in Debian's
// Chromium, driven as a user would through puppeteer-core: pick or drop logs,
// set the switches, Start, read the rows and the status line, save the
// downloads. Its outputs must be velmora-cli's, byte for byte; it must make no
// network request, and axe-core must find nothing to mend.
// Environment: VELMORA_PAGE (the page), VELMORA_CLI (the Linux converter),
// VELMORA_SOURCE_DIR (the project), CHROMIUM (the browser, default chromium).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createWriteStream, linkSync, mkdtempSync, readFileSync, readdirSync, rmSync,
         writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { allowDownloads, assertSelfContained, axeSource, axeViolations, downloaded, launchChromium,
         saveLink } from './support.mjs';

// The page's own ZIP library, to read its ZIPs back.
const { unzipSync } = createRequire(join(process.env.VELMORA_SOURCE_DIR, 'ui', 'web', 'package.json'))('fflate');

const pagePath = process.env.VELMORA_PAGE;
const cli = process.env.VELMORA_CLI;
const sourceDir = process.env.VELMORA_SOURCE_DIR;
const example = join(sourceDir, 'examples', 'cup.edi');

const artefacts = process.env.VELMORA_ARTEFACTS;
const work = mkdtempSync(join(tmpdir(), 'velmora-web-'));
let browser;
const requests = []; // every request any page made
const pageErrors = [];

before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
  assertSelfContained(requests, pageErrors);
});

// A fresh page with its downloads going to a folder of its own.
async function openPage() {
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 700 });
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  const downloads = mkdtempSync(join(work, 'downloads-'));
  await allowDownloads(page, downloads);
  // Every page starts as on a first visit: nothing stored.
  await page.goto(pathToFileURL(pagePath).href);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.bringToFront(); // keys and user gestures go to this page
  // As a user does, a control is scrolled out from under the action bar at
  // the foot of the window before it is clicked (puppeteer clicks wherever
  // the control is, and a partly covered one would send the click to the bar).
  const click = page.click.bind(page);
  page.click = async (selector, options) => {
    await page.$eval(selector, (control) => control.scrollIntoView({ block: 'center' }));
    return click(selector, options);
  };
  return page;
}

// Writes a log into the work folder; returns its path.
function writeLog(name, bytes) {
  const path = join(work, name);
  writeFileSync(path, bytes);
  return path;
}

// Picks logs through the drop zone's file chooser; waits for their rows.
async function pick(page, ...paths) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#choose')]);
  await chooser.accept(paths);
  await page.waitForFunction((names) => names.every((name) => [...document.querySelectorAll(
    '#rows .name')].some((row) => row.textContent === name)), {}, paths.map((p) => p.split('/').pop()));
}

// Drops files ({name: bytes}) onto the page at once, as a file manager does.
async function drop(page, files) {
  await page.evaluate((named) => {
    const transfer = new DataTransfer();
    for (const [name, latin1] of Object.entries(named))
      transfer.items.add(new File([new Uint8Array([...latin1].map((c) => c.charCodeAt(0)))], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  }, Object.fromEntries(Object.entries(files).map(([name, bytes]) =>
    [name, Buffer.from(bytes).toString('latin1')])));
}

// Removes every row, as a user would with each row's Remove.
async function clearRows(page) {
  await page.evaluate(() => {
    for (const button of document.querySelectorAll('#rows .remove'))
      button.click();
  });
}

// The rows as a user reads them.
function rows(page) {
  return page.$$eval('#rows > li', (items) => items.map((item) => ({
    name: item.querySelector('.name').textContent,
    result: item.querySelector('.result').textContent,
    save: item.querySelector('a:not([hidden])')?.textContent ?? null,
    notes: [...item.querySelectorAll('.notes li')].map((note) => note.textContent),
  })));
}
// What a row offers besides its download.
function rowButtons(page) {
  return page.$$eval('#rows > li', (items) => items.map((item) =>
    [...item.querySelectorAll('.row-actions button:not([hidden])')].map((b) => b.textContent)));
}

const idle = (page) => page.waitForFunction(
  () => !document.body.hasAttribute('data-running'), { timeout: 120000 });
const status = (page) => page.$eval('#status', (line) => line.textContent);

// Clicks a row's download link; the file it saves.
async function save(page, name) {
  rmSync(join(page.downloads, name), { force: true }); // a name saved before
  return saveLink(page, '#rows a, #all-in-one a', name);
}

// Which of the elements (by id) are not wholly inside the viewport.
function outOfView(page, ids) {
  return page.evaluate((wanted) => wanted.filter((id) => {
    const place = document.getElementById(id).getBoundingClientRect();
    return place.height === 0 || place.top < 0 || place.bottom > window.innerHeight ||
           place.left < 0 || place.right > window.innerWidth;
  }), ids);
}

// The open box: its caption, icon (drawn, not a character) and text; then
// closed with key.
async function answerBox(page, key = 'Enter') {
  await page.waitForSelector('#box[open]');
  const seen = await page.evaluate(() => ({
    caption: document.getElementById('box-caption').textContent,
    icon: document.querySelector('#box-icon svg') ? document.getElementById('box-icon').dataset.icon
                                                 : document.getElementById('box-icon').textContent,
    text: document.getElementById('box-text').textContent,
    focus: document.activeElement.id,
  }));
  assert.equal(seen.focus, 'box-ok', 'the box takes the focus');
  await page.keyboard.press(key);
  // Closed, or already showing the next box.
  await page.waitForFunction((text) => !document.getElementById('box').open ||
                             document.getElementById('box-text').textContent !== text, {},
                             seen.text);
  return seen;
}

// Start, and the status line once the run has ended; no box shows for it.
async function start(page) {
  await page.click('#Button1');
  await idle(page);
  assert.equal(await page.$('#box[open]'), null, 'a run\'s outcome shows in no box');
  return status(page);
}

async function lastOutput(page) {
  return page.evaluate(async () => {
    const output = window.velmoraLastOutput;
    const bytes = new Uint8Array(await output.blob.arrayBuffer());
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return { name: output.name, size: bytes.length,
             sha256: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('') };
  });
}

// The file a download put on disk, once it is complete.

// velmora-cli --output FILE over copies of the logs, in that order.
function cliAllInOne(logs, args, env = {}) {
  const folder = mkdtempSync(join(work, 'cli-all-'));
  const names = logs.map((log) => {
    const name = log.split('/').pop();
    writeFileSync(join(folder, name), readFileSync(log));
    return name;
  });
  try {
    execFileSync(cli, [...args, '--output', 'all.adi', ...names],
                 { cwd: folder, env: { ...process.env, ...env }, stdio: 'ignore' });
  } catch { /* a log that failed: the others are in the file */ }
  return readFileSync(join(folder, 'all.adi'));
}
const stripTimestamp = (bytes) =>
  Buffer.from(bytes).toString('latin1').replace(/<CREATED_TIMESTAMP:15>[0-9 ]{15}/, '');

// velmora-cli's output for the same log and options.
function cliOutput(log, args, env = {}) {
  const folder = mkdtempSync(join(work, 'cli-'));
  const name = log.split('/').pop();
  writeFileSync(join(folder, name), readFileSync(log));
  try {
    execFileSync(cli, [...args, name], { cwd: folder, env: { ...process.env, ...env },
                                        stdio: 'ignore' });
  } catch { /* a run that ends in a box: its output still counts */ }
  return readFileSync(join(folder, name.replace(/\..*$/, '_new.adi')));
}
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

function qso(i, call = `QX${i % 10}ABC`) {
  return `030524;${String(1000 + (i % 1000)).slice(-4)};${call};${1 + (i % 9)};59;${i};59;` +
         `${i + 7};;JO${String(i % 100).padStart(2, '0')}AB;${i % 500};;;;`;
}
function log(lines, band = '144 MHz', extra = '') {
  return ['[REG1TEST;1]', 'PCall=QY2XYZ', 'PWWLo=JO91AB', `PBand=${band}`, 'PAdr1=Home' + extra,
          `[QSORecords;${lines.length}]`, ...lines, ''].join('\r\n');
}

describe('the web page', () => {
  test('is the designed form, in the order of the task: logs, options, Start', async () => {
    const page = await openPage();
    const form = await page.evaluate(() => ({
      title: document.title,
      heading: document.querySelector('h1').textContent,
      unlabelled: [...document.querySelectorAll('input:not([type=file]), select')]
        .filter((control) => control.labels.length === 0).map((control) => control.id),
      maxLength: document.getElementById('Edit2').maxLength,
      captions: ['Label3', 'Button1', 'Button2', 'choose']
        .map((id) => document.getElementById(id).textContent),
      gone: ['Edit1', 'Button3', 'Button4'].filter((id) => document.getElementById(id)),
      checked: [...document.querySelectorAll('input[type=checkbox]')].every((box) => box.checked),
      legends: [...document.querySelectorAll('#edi-mode legend')].map((legend) => legend.textContent),
    }));
    assert.deepEqual(form, {
      title: 'VELMORA (EDI \u21C4 ADIF)', heading: 'VELMORA (EDI \u21C4 ADIF)', unlabelled: [], maxLength: 40,
      captions: ['Comments for all QSOs', 'Start', 'Info', 'Drop EDI logs here, or choose files'],
      gone: [], checked: true, legends: ['Place in ADIF fields', 'Place as COMMENT'],
    });
    // Tab goes through the page in the task's order; the contest id takes no
    // input while DX4WIN is chosen.
    // The direction comes first, as a group of two choices.
    const order = [];
    for (let i = 0; i < 13; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['Button2', 'mode-edi', 'choose', 'Edit2', 'CheckBox2', 'CheckBox3', 'CheckBox1',
                             'CheckBox6', 'CheckBox5', 'CheckBox4', 'CheckBox7', 'ComboBox1',
                             'Button1']);
    assert.deepEqual(await page.evaluate(() => ({
      choices: [...document.getElementById('ComboBox1').options].map((option) => option.text),
      labels: ['Label4', 'Label5'].map((id) => document.getElementById(id).textContent),
      contestId: document.getElementById('Edit3').disabled,
      maxLength: document.getElementById('Edit3').maxLength,
    })), { choices: ['DX4WIN', 'ADIF 3 for other logbooks'],
           labels: ['Output format', 'Contest ID'], contestId: true, maxLength: 40 });
    // What the page does, under its title; hints where captions leave it open.
    assert.deepEqual(await page.evaluate(() => {
      const describedBy = (id) => (document.getElementById(id).getAttribute('aria-describedby') || '')
        .split(' ').filter(Boolean).map((hint) => document.getElementById(hint).textContent);
      return {
        subtitle: document.querySelector('.subtitle').textContent.replace(/\s+/g, ' '),
        usedCall: describedBy('CheckBox6'), qrb: describedBy('CheckBox7'),
        comment: describedBy('GroupBox2'), format: describedBy('ComboBox1'),
        contestId: describedBy('Edit3'),
      };
    }), {
      subtitle: 'Turns EDI contest logs (REG1TEST) into ADIF files for your logbook, and an ADIF log into a contest\'s EDI logs, here in your browser.',
      usedCall: ['The call you used, from the log\'s PCall line.'],
      qrb: ['Each QSO\'s distance in km, from the log\'s QRB column.'],
      comment: ['Added to each QSO\'s comment.'],
      format: ['ADIF as the DX4WIN logger imports it.'],
      contestId: ['Only for ADIF 3: choose "ADIF 3 for other logbooks" as the output format.'],
    });
    await page.select('#ComboBox1', 'adif3');
    assert.deepEqual(await page.evaluate(() => [
      document.getElementById('ComboBox1-hint').textContent,
      document.getElementById('Edit3-hint').textContent]), [
      'Standard ADIF 3 for any other logbook: the band from PBand, fields by their ADIF names.',
      'Written into every QSO as its CONTEST_ID, for example IARU-R1-VHF; may stay empty.']);
    await page.select('#ComboBox1', 'dx4win');
    // No log yet: Start says why it does nothing, and no box opens.
    assert.deepEqual(await page.evaluate(() => ({
      disabled: document.getElementById('Button1').getAttribute('aria-disabled'),
      hint: document.getElementById('Button1').getAttribute('aria-describedby'),
      shown: !document.getElementById('start-hint').hidden,
      text: document.getElementById('start-hint').textContent,
    })), { disabled: 'true', hint: 'start-hint', shown: true, text: 'Add an EDI log to start.' });
    await page.click('#Button1');
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await page.$('#box[open]'), null);
    assert.equal(await status(page), '');
    // Info shows the program's text, Escape closes it, the focus comes back.
    await page.focus('#Button2');
    await page.keyboard.press('Enter');
    const info = await answerBox(page, 'Escape');
    assert.equal(info.caption, 'Information');
    assert.equal(info.icon, 'information');
    assert.match(info.text, /^This program is designed to convert EDI file\nto ADIF file designed for DX4WIN\.\n Valid frequencies are from 6m to 3cm\. \n\n\nVELMORA /);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button2');
    await page.close();
  });

  test('converts a picked log to the bytes of velmora-cli, and offers it as a download',
       async () => {
    const page = await openPage();
    await pick(page, example);
    assert.equal(await page.$eval('#Button1', (button) => button.hasAttribute('aria-disabled')),
                 false);
    assert.equal(await start(page), 'cup.edi converted: 36 records.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    // One log: saved at once, as the window writes it.
    assert.deepEqual(await downloaded(page, 'cup_new.adi'),
                     readFileSync(join(sourceDir, 'examples', 'cup-expected.adi')));
    // The QSO marked ERROR is named in the row's notes.
    assert.deepEqual(await rows(page), [{ name: 'cup.edi', result: '36 records',
                                          save: 'Save cup_new.adi', notes: ['35 records written', 'line 61: no record (marked ERROR)'] }]);
    assert.deepEqual(await page.evaluate(() => ({
      bar: document.getElementById('progress').hidden,
      results: document.getElementById('results').hidden,
    })), { bar: true, results: true });
    await page.close();
  });

  test('a dropped log, every switch cleared and a comment beyond ASCII', async () => {
    const page = await openPage();
    const bytes = readFileSync(example);
    await drop(page, { 'dropped.edi': bytes });
    for (const id of ['CheckBox1', 'CheckBox2', 'CheckBox3', 'CheckBox4', 'CheckBox5',
                      'CheckBox6', 'CheckBox7'])
      await page.click(`#${id}`);
    await page.type('#Edit2', 'Grüße aus Köln, 73');
    assert.equal(await start(page), 'dropped.edi converted: 36 records.');
    const expected = cliOutput(writeLog('dropped.edi', bytes),
                               ['--no-serial-sent', '--no-serial-received', '--no-wwl',
                                '--no-used-call', '--no-own-qth', '--no-own-wwl', '--no-qrb',
                                '-c', 'Grüße aus Köln, 73']);
    assert.deepEqual(await downloaded(page, 'dropped_new.adi'), expected);
    await page.close();
  });

  test('generated logs, both formats, give velmora-cli\'s bytes', async () => {
    const logs = {
      'many.edi': [log(Array.from({ length: 20000 }, (_, i) => qso(i))), []],
      'lfonly.edi': [log([qso(1), qso(2), 'ERROR;x', qso(3)]).replaceAll('\r\n', '\n'), []],
      'latin1.edi': [Buffer.from(log([qso(1, 'QX1\xc4BC'), qso(2)], '432 MHz', ' \xe9'),
                                 'latin1'), []],
      'adif3.edi': [log(Array.from({ length: 3000 }, (_, i) => qso(i)), '1,3 GHz', ' Süd'),
                    ['--format', 'adif3', '--contest-id', 'TEST-23CM']],
      'adif3band.edi': [log([qso(1), qso(2)], '145'), ['--format', 'adif3']],
      'cup.edi': [readFileSync(example), ['--format', 'adif3', '--contest-id', 'IARU-R1-VHF']],
      'long.edi': [log([qso(1, 'L'.repeat(300000)), qso(2)]), []],
    };
    const page = await openPage();
    for (const [name, [text, args]] of Object.entries(logs)) {
      const path = writeLog(name, text);
      await clearRows(page);
      await pick(page, path);
      const adif3 = args.includes('adif3');
      await page.select('#ComboBox1', adif3 ? 'adif3' : 'dx4win');
      if (adif3) {
        await page.$eval('#Edit3', (field) => { field.value = ''; });
        if (args.includes('--contest-id'))
          await page.type('#Edit3', args[args.indexOf('--contest-id') + 1]);
      }
      assert.match(await start(page), / converted: \d+ records?\.$/, name);
      const expected = cliOutput(path, args, { SOURCE_DATE_EPOCH: '0' });
      const shown = await lastOutput(page);
      if (adif3) {
        // The timestamp is the page's own time: compare the rest.
        assert.equal(stripTimestamp(await downloaded(page, shown.name)), stripTimestamp(expected),
                     name);
      } else {
        assert.equal(shown.size, expected.length, name);
        assert.equal(shown.sha256, sha256(expected), name);
      }
    }
    await page.close();
  });

  test('several logs at once: a row and a download each, all in one file, and a ZIP of them all',
       async () => {
    const page = await openPage();
    const files = {
      'qy2xyz.144.edi': log(Array.from({ length: 40 }, (_, i) => qso(i)), '144 MHz'),
      'qy2abc.432.edi': log(Array.from({ length: 25 }, (_, i) => qso(i + 100)), '432 MHz'),
      'cup.edi': readFileSync(example),
    };
    const paths = Object.entries(files).map(([name, bytes]) => writeLog(name, bytes));
    await drop(page, files);
    assert.equal(await status(page), '3 logs are ready to convert.');
    assert.equal(await start(page), '3 of 3 logs converted.');
    assert.deepEqual(await rows(page), [
      { name: 'qy2xyz.144.edi', result: '40 records', save: 'Save qy2xyz_new.adi', notes: [] },
      { name: 'qy2abc.432.edi', result: '25 records', save: 'Save qy2abc_new.adi', notes: [] },
      { name: 'cup.edi', result: '36 records', save: 'Save cup_new.adi',
        notes: ['35 records written', 'line 61: no record (marked ERROR)'] },
    ]);
    assert.deepEqual(readdirSync(page.downloads), [], 'several logs: nothing saved unasked');
    const outputs = {};
    for (const [i, name] of ['qy2xyz_new.adi', 'qy2abc_new.adi', 'cup_new.adi'].entries()) {
      outputs[name] = await save(page, name);
      assert.deepEqual(outputs[name], cliOutput(paths[i], []), name);
    }
    // All in one file holds every log, as velmora-cli --output writes it; the
    // logs name different contests (cup.edi one, the others none).
    assert.equal(await page.$eval('#all-in-one a', (link) => link.textContent),
                 'All in one file: velmora-all.adi');
    assert.deepEqual(await save(page, 'velmora-all.adi'), cliAllInOne(paths, []));
    // Save all: one ZIP with every row's download in it; Start waits for it.
    assert.equal(await page.evaluate(() => {
      document.getElementById('save-all').click();
      return document.getElementById('Button1').getAttribute('aria-disabled');
    }), 'true');
    await page.waitForFunction(() => /\.zip holds/.test(document.getElementById('status').textContent));
    assert.equal(await status(page), 'velmora-all.zip holds the files of every converted log.');
    assert.equal(await page.$eval('#Button1', (button) => button.hasAttribute('aria-disabled')), false);
    const zip = unzipSync(await downloaded(page, 'velmora-all.zip'));
    assert.deepEqual(Object.keys(zip), Object.keys(outputs));
    for (const [name, bytes] of Object.entries(outputs))
      assert.deepEqual(Buffer.from(zip[name]), bytes, name);

    // Two logs whose outputs share a name (the name up to its first "."), of
    // one contest: both convert, the second download gets " (2)", and the one
    // file is named after the contest.
    await clearRows(page);
    const contest = (lines) => log(lines).replace('PCall=', 'TName=Cup: 2m/70cm\r\nPCall=');
    const clash = { 'QY2XYZ.virgilz.1.edi': contest([qso(1), qso(2)]),
                    'QY2XYZ.virgilz.2.edi': contest([qso(3)]) };
    const clashPaths = Object.entries(clash).map(([name, bytes]) => writeLog(name, bytes));
    await drop(page, clash);
    assert.equal(await start(page), '2 of 2 logs converted.');
    assert.deepEqual((await rows(page)).map((row) => [row.result, row.save]), [
      ['2 records', 'Save QY2XYZ_new.adi'], ['1 record', 'Save QY2XYZ_new (2).adi']]);
    assert.deepEqual(await save(page, 'QY2XYZ_new.adi'), cliOutput(clashPaths[0], []));
    assert.deepEqual(await save(page, 'QY2XYZ_new (2).adi'), cliOutput(clashPaths[1], []));
    assert.deepEqual(await save(page, 'Cup_ 2m_70cm.adi'), cliAllInOne(clashPaths, []));
    await page.click('#save-all');
    assert.deepEqual(Object.keys(unzipSync(await downloaded(page, 'Cup_ 2m_70cm.zip'))),
                     ['QY2XYZ_new.adi', 'QY2XYZ_new (2).adi']);

    // Two different files of the same name, from two folders: both stay.
    await clearRows(page);
    await drop(page, { 'cup.edi': readFileSync(example) });
    await drop(page, { 'cup.edi': log([qso(1)]) });
    assert.deepEqual((await rows(page)).map((row) => row.name), ['cup.edi', 'cup.edi']);
    assert.equal(await start(page), '2 of 2 logs converted.');
    assert.deepEqual((await rows(page)).map((row) => row.save),
                     ['Save cup_new.adi', 'Save cup_new (2).adi']);

    // Three logs in ADIF 3, one of them failing in the middle: it says why
    // and adds nothing; the others convert, alone and in the one file.
    await clearRows(page);
    const three = {
      'a.edi': log([qso(1), qso(2), qso(3)], '145'),
      'noband.edi': log([qso(4)], '24 MHz'),
      'c.edi': log([qso(5, 'QX5ÄBC')], '1296', ' Köln'),
    };
    const threePaths = Object.entries(three).map(([name, bytes]) => writeLog(name, bytes));
    await page.select('#ComboBox1', 'adif3');
    await drop(page, three);
    assert.equal(await start(page), '2 of 3 logs converted; 1 failed.');
    const seen = await rows(page);
    assert.deepEqual(seen.map((row) => [row.name, row.result, row.save]), [
      ['a.edi', '3 records', 'Save a_new.adi'],
      ['noband.edi', 'No valid band!', null],
      ['c.edi', '1 record', 'Save c_new.adi'],
    ]);
    assert.deepEqual(seen[2].notes, ['1 record with text made printable ASCII']);
    for (const [i, name] of [[0, 'a_new.adi'], [2, 'c_new.adi']])
      assert.equal(stripTimestamp(await save(page, name)),
                   stripTimestamp(cliOutput(threePaths[i], ['--format', 'adif3'])), name);
    assert.equal(stripTimestamp(await save(page, 'velmora-all.adi')),
                 stripTimestamp(cliAllInOne(threePaths, ['--format', 'adif3'])));

    // Two logs of which one fails: one converted log makes no file of them
    // all, and there is nothing to put in a ZIP with it.
    await clearRows(page);
    await drop(page, { 'a.edi': three['a.edi'], 'noband.edi': three['noband.edi'] });
    assert.equal(await start(page), '1 of 2 logs converted; 1 failed.');
    assert.deepEqual((await rows(page)).map((row) => row.result), ['3 records', 'No valid band!']);
    assert.deepEqual(await page.evaluate(() => ['all-in-one', 'save-all', 'results'].map(
      (id) => document.getElementById(id).hidden)), [true, true, true]);
    await page.close();
  });

  test('no download outlives what it was made from', async () => {
    const page = await openPage();
    const files = { 'a.edi': log([qso(1), qso(2)]), 'b.edi': log([qso(3)], '432 MHz'),
                    'c.edi': log([qso(4)], '1,3 GHz') };
    const links = () => page.$$eval('a[href]', (found) => found.map((link) => link.download));
    await drop(page, files);
    await start(page);
    assert.deepEqual(await links(page), ['a_new.adi', 'b_new.adi', 'c_new.adi', 'velmora-all.adi']);
    // Remove: the one file held the removed log, so it goes; the rows' own
    // files are still what the options make of them.
    await page.click('#rows > li:nth-child(2) .remove');
    assert.equal(await status(page), 'b.edi was removed.');
    assert.deepEqual(await links(page), ['a_new.adi', 'c_new.adi']);
    // Files added after a run join the list; the converted rows stay.
    await drop(page, { 'd.edi': log([qso(5)]) });
    assert.equal(await status(page), '1 log added; Start converts all 3.');
    assert.deepEqual((await rows(page)).map((row) => [row.name, row.result]),
                     [['a.edi', '2 records'], ['c.edi', '1 record'],
                      ['d.edi', `${Buffer.byteLength(log([qso(5)]))} bytes`]]);
    assert.equal(await start(page), '3 of 3 logs converted.');
    // Any option, the format, the comment or the contest id: every row and
    // the one file are out of date, and say so.
    const outdated = async (what) => {
      assert.deepEqual(await links(page), [], what);
      assert.deepEqual((await rows(page)).map((row) => row.result),
                       Array(3).fill('Options changed: Start again'), what);
      assert.equal(await status(page), 'Options changed: Start again.', what);
      assert.equal(await page.$eval('#save-all', (button) => button.hidden), true, what);
      assert.equal(await start(page), '3 of 3 logs converted.', what);
    };
    await page.click('#CheckBox7');
    assert.deepEqual(await axeViolations(page), [], 'out of date');
    await outdated('a check box');
    await page.select('#ComboBox1', 'adif3');
    await outdated('the format');
    await page.type('#Edit3', 'X');
    await outdated('the contest id');
    await page.type('#Edit2', '73');
    await outdated('the comment');
    await page.close();
  });

  test('every bad outcome shows in its row, names its log, and leaves the page usable',
       async () => {
    const page = await openPage();
    // A good run first: nothing of it may outlive the next run.
    await pick(page, example);
    assert.equal(await start(page), 'cup.edi converted: 36 records.');
    await clearRows(page);
    for (const [name, bytes, reason] of [
      ['noband.edi', log([qso(1)], '24 MHz'), 'No valid band!'],
      ['norecords.edi', log([qso(1)]).replace(/\[QSORecords;1\]\r\n/, ''),
       'No [QSORecords] line found!'],
    ]) {
      await pick(page, writeLog(name, bytes));
      assert.equal(await start(page), `${name} was not converted.`, name);
      assert.deepEqual(await rows(page), [{ name, result: reason, save: null, notes: [] }]);
      assert.deepEqual(await page.evaluate(() => ({
        bar: document.getElementById('progress').hidden,
        links: document.querySelectorAll('a[href]').length,
        start: document.getElementById('Button1').hasAttribute('aria-disabled'),
      })), { bar: true, links: 0, start: false }, name);
      await clearRows(page);
    }
    // A count that is no number: every QSO line converts, and the row says so.
    // Twelve lines marked ERROR: the row names ten notes and counts the rest.
    const qsos = [qso(1), qso(2)];
    for (let i = 0; i < 12; ++i)
      qsos.push(qso(10 + i).replace(/;;$/, ';ERROR;;'));
    const badCount = writeLog('badcount.edi', log(qsos).replace('[QSORecords;14]',
                                                                '[QSORecords;1x]'));
    await pick(page, badCount);
    assert.equal(await start(page), 'badcount.edi converted: 14 records.');
    const [row] = await rows(page);
    assert.equal(row.notes.length, 11);
    assert.deepEqual([row.notes[0], row.notes[1], row.notes[2], row.notes[10]], [
      "the [QSORecords] line gives no QSO count ('1x'): 14 QSO lines read", '2 records written',
      'line 9: no record (marked ERROR)', 'and 3 more notes']);
    assert.deepEqual(await save(page, 'badcount_new.adi'), cliOutput(badCount, []));
    // And a good log converts after all that.
    await clearRows(page);
    await pick(page, example);
    assert.equal(await start(page), 'cup.edi converted: 36 records.');
    await page.close();
  });

  test('a UTF-16 log (Notepad\'s "Unicode") converts as its UTF-8 copy does', async () => {
    const page = await openPage();
    const text = log([qso(1), qso(2, 'QX2\u00c4BC')], '144 MHz', ' K\u00f6ln');
    const copy = writeLog('wide.edi', Buffer.from(text, 'utf8'));
    await drop(page, { 'wide.edi': Buffer.concat([Buffer.from([0xff, 0xfe]),
                                                  Buffer.from(text, 'utf16le')]) });
    assert.equal(await start(page), 'wide.edi converted: 2 records.');
    assert.deepEqual(await downloaded(page, 'wide_new.adi'), cliOutput(copy, []));
    await page.close();
  });

  test('Cancel stops a long run at once, saves nothing, and the next run converts', async () => {
    // Two logs of two million lines in ADIF 3 (one file under two names), so
    // that the run is still on after axe-core's check.
    const big = join(work, 'big.edi');
    await new Promise((resolve, reject) => {
      const out = createWriteStream(big);
      out.on('error', reject);
      out.on('finish', resolve);
      out.write(['[REG1TEST;1]', 'PCall=QY2XYZ', 'PWWLo=JO91AB', 'PBand=144 MHz',
                 '[QSORecords;2000000]', ''].join('\r\n'));
      const block = Array.from({ length: 1000 }, (_, i) => qso(i)).join('\r\n') + '\r\n';
      for (let i = 0; i < 2000; ++i)
        out.write(block);
      out.end();
    });
    const big2 = join(work, 'big2.edi');
    linkSync(big, big2);
    const page = await openPage();
    await pick(page, big, big2);
    await page.select('#ComboBox1', 'adif3');
    await page.evaluate(axeSource);
    // Converting, in each scheme: axe-core finds nothing, then Cancel ends it.
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      // The live region speaks when a log starts or ends; the bar and its
      // figure move on their own.
      await page.evaluate(() => {
        window.changes = { status: 0, percent: 0 };
        for (const id of ['status', 'percent'])
          new MutationObserver((records) => { window.changes[id] += records.length; })
            .observe(document.getElementById(id), { childList: true, characterData: true, subtree: true });
      });
      await page.click('#Button1');
      await page.waitForFunction(() => /^Converting log 1 of 2: big\.edi$/.test(
        document.getElementById('status').textContent) &&
        /^[1-9]/.test(document.getElementById('percent').textContent), { timeout: 60000 });
      assert.deepEqual(await axeViolations(page), [], `converting, ${scheme}`);
      if (scheme === 'light') {
        await page.screenshot({ path: join(artefacts || work, 'web-converting.png') });
        // Cancel and the status stay in view on a desktop and a phone.
        for (const [width, height] of [[1280, 800], [1366, 768], [390, 844]]) {
          await page.setViewport({ width, height });
          assert.deepEqual(await outOfView(page, ['cancel', 'status', 'progress']), [],
                           `converting at ${width}x${height}`);
        }
        await page.setViewport({ width: 900, height: 700 });
      }
      assert.equal(await page.$eval('#status', (line) => line.textContent.startsWith('Converting')),
                   true, 'still converting after the check');
      if (scheme === 'dark') { // a file dropped now is refused, and the status says so
        await drop(page, { 'late.edi': log([qso(1)]) });
        assert.equal(await status(page), 'Not added while converting: late.edi. ' +
                                         'Add again once the run has ended.');
        assert.deepEqual((await rows(page)).map((row) => row.name), ['big.edi', 'big2.edi']);
      }
      const before = Date.now();
      await page.focus('#cancel');
      await page.keyboard.press('Enter');
      await idle(page);
      assert.ok(Date.now() - before < 1000, `stopped in ${Date.now() - before} ms`);
      const seen = await page.evaluate(() => ({
        box: document.getElementById('box').open && document.getElementById('box-text').textContent,
        status: document.getElementById('status').textContent,
        rows: [...document.querySelectorAll('#rows .result')].map((result) => result.textContent),
        focus: document.activeElement.id,
        cancel: document.getElementById('cancel').hidden,
        bar: document.getElementById('progress').hidden,
      }));
      const cancelled = seen.rows.indexOf('Cancelled; nothing of it was saved.');
      assert.ok(cancelled >= 0, seen.rows.join());
      const name = cancelled === 0 ? 'big.edi' : 'big2.edi';
      assert.deepEqual(seen, {
        box: false, status: `Cancelled: ${name} was not converted, and nothing of it was saved.`,
        rows: cancelled === 0 ? ['Cancelled; nothing of it was saved.', 'Not converted.']
                              : ['2000000 records', 'Cancelled; nothing of it was saved.'],
        focus: 'Button1', cancel: true, bar: true });
      const changes = await page.evaluate(() => window.changes);
      if (scheme === 'light')
        assert.ok(changes.status <= 4 && changes.percent >= 3, JSON.stringify(changes));
    }
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(readdirSync(page.downloads), []);
    // The next run has a new converter.
    await page.select('#ComboBox1', 'dx4win');
    await clearRows(page);
    await pick(page, example);
    assert.equal(await start(page), 'cup.edi converted: 36 records.');
    assert.deepEqual(await downloaded(page, 'cup_new.adi'),
                     readFileSync(join(sourceDir, 'examples', 'cup-expected.adi')));
    rmSync(big);
    rmSync(big2);
    await page.close();
  });

  test('works by keyboard alone', async () => {
    const page = await openPage();
    // Tab past Info and the direction to the drop zone, Enter: the file chooser.
    for (let i = 0; i < 3; ++i)
      await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'choose');
    const choosing = page.waitForFileChooser();
    await page.evaluate(() => 0); // the chooser is intercepted before the key goes
    await page.keyboard.press('Enter');
    await (await choosing).accept([example]);
    await page.waitForSelector('#rows .name');
    // Space on a check box switches it.
    for (let i = 0; i < 9; ++i) // Remove, comment, seven check boxes
      await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'CheckBox7');
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#CheckBox7', (box) => box.checked), false);
    // On to Start, Enter; the focus stays on Start.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    await page.keyboard.press('Enter');
    await idle(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    assert.deepEqual(await downloaded(page, 'cup_new.adi'),
                     cliOutput(example, ['--no-qrb']));
    await idle(page);
    // Back to the row: its link and its Remove take the keyboard too.
    const focusable = [];
    for (let i = 0; i < 11; ++i) {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      focusable.push(await page.evaluate(() => document.activeElement.textContent));
    }
    assert.deepEqual(focusable.slice(9), ['Remove cup.edi', 'Save cup_new.adi']);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter'); // Remove: the focus goes back to the drop zone
    assert.equal(await page.evaluate(() => document.activeElement.id), 'choose');
    assert.deepEqual(await rows(page), []);
    await page.close();
  });

  test('remembers the format and the contest id, and ignores stored garbage', async () => {
    const page = await openPage();
    await page.select('#ComboBox1', 'adif3');
    assert.equal(await page.$eval('#Edit3', (field) => field.disabled), false);
    await page.type('#Edit3', 'TEST-2M');
    await page.click('#CheckBox2');
    await page.type('#Edit2', 'Tnx');
    await page.reload();
    await page.waitForFunction(() => document.getElementById('Edit3').value === 'TEST-2M');
    assert.deepEqual(await page.evaluate(() => ({
      format: document.getElementById('ComboBox1').value,
      enabled: !document.getElementById('Edit3').disabled,
      serialSent: document.getElementById('CheckBox2').checked,
      comment: document.getElementById('Edit2').value,
    })), { format: 'adif3', enabled: true, serialSent: true, comment: '' });
    for (const [format, id] of [['adif4', 'MY CONTEST'], ['ADIF3', 'Gr\u00fc\u00dfe'],
                                ['adif3', 'X'.repeat(41)]]) {
      await page.evaluate((f, i) => {
        localStorage.setItem('VELMORA.Format', f);
        localStorage.setItem('VELMORA.ContestId', i);
      }, format, id);
      await page.reload();
      // The core answers once it has started.
      await page.waitForFunction(() => window.velmoraStoredApplied === true);
      assert.deepEqual(await page.evaluate(() => [document.getElementById('ComboBox1').value,
                                                  document.getElementById('Edit3').value]),
                       [format === 'adif3' ? 'adif3' : 'dx4win', ''], `${format} ${id}`);
    }
    // A choice the user makes before the core has answered is the user's:
    // the stored one that comes later does not overwrite it.
    await page.evaluate(() => {
      localStorage.setItem('VELMORA.Format', 'adif3');
      localStorage.setItem('VELMORA.ContestId', 'STORED-ID');
    });
    await page.reload({ waitUntil: 'domcontentloaded' });
    const early = await page.evaluate(() => {
      const format = document.getElementById('ComboBox1');
      format.value = 'dx4win';
      format.dispatchEvent(new Event('change'));
      return window.velmoraStoredApplied === true;
    });
    assert.equal(early, false, 'the core answered before the choice was made');
    await page.waitForFunction(() => window.velmoraStoredApplied === true);
    assert.deepEqual(await page.evaluate(() => [document.getElementById('ComboBox1').value,
                                                document.getElementById('Edit3').value]),
                     ['dx4win', '']);
    await page.close();
  });

  test('refuses a contest id against the rule at the field, as velmora-cli does', async () => {
    const page = await openPage();
    await pick(page, example, writeLog('second.edi', log([qso(1)])));
    await page.select('#ComboBox1', 'adif3');
    const rule = 'The contest ID must be printable ASCII without spaces, at most 40 characters, ' +
                 'for example IARU-R1-VHF.';
    const field = () => page.evaluate(() => ({
      error: document.getElementById('Edit3-error').hidden ? null
        : document.getElementById('Edit3-error').textContent,
      icon: Boolean(document.querySelector('#Edit3-error svg')),
      invalid: document.getElementById('Edit3').getAttribute('aria-invalid'),
      describedBy: document.getElementById('Edit3').getAttribute('aria-describedby'),
      focus: document.activeElement.id,
    }));
    for (const id of ['MY CONTEST', 'Gr\u00fc\u00dfe']) {
      await page.$eval('#Edit3', (input) => { input.value = ''; });
      await page.type('#Edit3', id);
      await page.focus('#Button1');
      await page.keyboard.press('Enter');
      await idle(page);
      // The error stays at the field, which has the focus, until it is changed.
      assert.deepEqual(await field(), { error: rule, icon: true, invalid: 'true',
                                        describedBy: 'Edit3-error Edit3-hint', focus: 'Edit3' }, id);
      assert.equal(await status(page), 'Nothing converted: the contest ID is not valid.');
      assert.deepEqual((await rows(page)).map((row) => row.result), [`${Math.round(readFileSync(example).length / 1024)} KB`, `${Buffer.byteLength(log([qso(1)]))} bytes`]);
      assert.equal(await page.$('#box[open]'), null);
      assert.deepEqual(await axeViolations(page), [], id);
      let cli = '';
      try {
        execFileSync(process.env.VELMORA_CLI, ['--format', 'adif3', '--contest-id', id, example],
                     { stdio: 'pipe' });
      } catch (error) {
        cli = error.stderr.toString();
      }
      assert.equal(cli, `velmora-cli: --contest-id: ${rule}\n` +
                        'Run velmora-cli --help for more information.\n');
    }
    await page.keyboard.press('Backspace');
    assert.deepEqual(await field(), { error: null, icon: false, invalid: null,
                                      describedBy: 'Edit3-hint', focus: 'Edit3' });
    assert.deepEqual(readdirSync(page.downloads), []);
    await page.close();
  });

  test('after "No valid band!": the row offers ADIF 3, and one log asks', async () => {
    const page = await openPage();
    const band144 = writeLog('band144.edi', log([qso(1), qso(2)], '144'));
    const adif3 = stripTimestamp(cliOutput(band144, ['--format', 'adif3']));
    await pick(page, band144);
    const question = 'PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?';
    const asked = async (key) => {
      await page.focus('#Button1');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#question[open]');
      const seen = await page.evaluate(() => ({
        caption: document.getElementById('question-caption').textContent,
        text: document.getElementById('question-text').textContent,
        icon: Boolean(document.querySelector('#question-icon svg')),
        focus: document.activeElement.id,
      }));
      assert.deepEqual(seen, { caption: 'VELMORA', text: question, icon: true, focus: 'question-yes' });
      await page.keyboard.press(key);
      await page.waitForSelector('#question:not([open])');
    };
    await asked('Escape');
    await idle(page);
    assert.equal(await page.$eval('#ComboBox1', (choice) => choice.value), 'dx4win');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    assert.deepEqual((await rows(page)).map((row) => row.result),
                     ['No valid band! PBand=144 is read as 2m in standard ADIF 3.']);
    assert.deepEqual(await rowButtons(page), [['Convert as ADIF 3 band144.edi', 'Remove band144.edi']]);
    await asked('Enter');
    await idle(page);
    assert.equal(await status(page), 'band144.edi converted: 2 records.');
    assert.equal(await page.$eval('#ComboBox1', (choice) => choice.value), 'adif3');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    assert.equal(stripTimestamp(await downloaded(page, 'band144_new.adi')), adif3);
    assert.deepEqual(readdirSync(page.downloads), ['band144_new.adi'], 'No saved nothing');

    // Among several logs no question: the row's button converts that log
    // alone, as velmora-cli --format adif3 does; the others stay as they are.
    await page.select('#ComboBox1', 'dx4win');
    await clearRows(page);
    await pick(page, writeLog('good.edi', log([qso(3)])), band144,
               writeLog('letter.txt', 'Dear OM,\r\ntnx fer QSO.\r\n'));
    assert.equal(await start(page), '1 of 3 logs converted; 2 failed.');
    assert.deepEqual((await rows(page)).map((row) => row.result), [
      '1 record',
      'No valid band! PBand=144 is read as 2m in standard ADIF 3.',
      // A file that is no EDI log says only that.
      '"letter.txt" is not an EDI log: it has no [REG1TEST line and no PBand line.',
    ]);
    assert.deepEqual(await rowButtons(page), [['Remove good.edi'],
                                              ['Convert as ADIF 3 band144.edi', 'Remove band144.edi'],
                                              ['Remove letter.txt']]);
    assert.equal(await page.$('#box[open], #question[open]'), null);
    assert.deepEqual(await axeViolations(page), [], 'a row that offers ADIF 3');
    await page.click('#rows > li:nth-child(2) button');
    await idle(page);
    assert.equal(await status(page), 'band144.edi converted: 2 records, as ADIF 3.');
    assert.deepEqual((await rows(page)).map((row) => [row.result, row.save]), [
      ['1 record', 'Save good_new.adi'], ['2 records, as ADIF 3', 'Save band144_new.adi'],
      ['"letter.txt" is not an EDI log: it has no [REG1TEST line and no PBand line.', null]]);
    assert.equal(await page.$eval('#ComboBox1', (choice) => choice.value), 'dx4win');
    assert.equal(stripTimestamp(await save(page, 'band144_new.adi')), adif3);

    // One file that is no EDI log: its row keeps the sentence, no box, no question.
    for (const [name, bytes] of [['photo.png', Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex')],
                                 ['empty.edi', '']]) {
      await clearRows(page);
      await pick(page, writeLog(name, bytes));
      assert.equal(await start(page), `${name} was not converted.`, name);
      assert.deepEqual((await rows(page)).map((row) => row.result),
                       [`"${name}" is not an EDI log: it has no [REG1TEST line and no PBand line.`]);
      assert.equal(await page.$('#question[open]'), null);
    }
    await page.close();
  });

  test('Start and the status stay in view with 1, 3 and 130 logs, on a desktop and a phone',
       async () => {
    const page = await openPage();
    const many = Object.fromEntries(Array.from({ length: 130 }, (_, i) =>
      [`QY${i}XYZ.a-rather-long-contest-log-name-${i}.edi`, log([qso(i), qso(i + 1)])]));
    const names = Object.keys(many);
    for (const count of [1, 3, 130]) {
      await clearRows(page);
      await drop(page, Object.fromEntries(names.slice(0, count).map((name) => [name, many[name]])));
      for (const state of ['ready', 'done']) {
        if (state === 'done')
          assert.equal(await start(page), count === 1 ? `${names[0]} converted: 2 records.`
                                                      : `${count} of ${count} logs converted.`);
        for (const [width, height] of [[1280, 800], [1366, 768], [390, 844]]) {
          await page.setViewport({ width, height });
          // Wherever the user has scrolled to.
          for (const scroll of [0, 1e6]) {
            await page.evaluate((y) => window.scrollTo(0, y), scroll);
            assert.deepEqual(await outOfView(page, ['Button1', 'status']), [],
                             `${count} logs, ${state}, ${width}x${height}, scrolled to ${scroll}`);
            if (count === 130 && state === 'done' && width !== 1366 && scroll === 0)
              await page.screenshot({ path: join(artefacts || work, `web-130-logs-${width}.png`) });
          }
        }
        await page.evaluate(() => window.scrollTo(0, 0));
      }
    }
    await page.close();
  });

  test('one column on a phone and at 200 % zoom, light and dark, with nothing for axe-core',
       async () => {
    const page = await openPage();
    const files = { 'qy2xyz.144.edi': log([qso(1), qso(2)]), 'cup.edi': readFileSync(example),
                    'a-log-with-a-long-name-as-loggers-write-them-QY2XYZ-2m.edi': log([qso(3)]) };
    await drop(page, files);
    assert.equal(await start(page), '3 of 3 logs converted.');
    await page.waitForSelector('#all-in-one a');
    // 200 % zoom is 1280 pixels at twice the size: 640 CSS pixels.
    for (const [name, width, height, scale, oneColumn] of [['desktop', 1280, 800, 1, false],
                                                           ['phone', 390, 844, 3, true],
                                                           ['zoom200', 640, 400, 2, true],
                                                           ['narrow', 320, 640, 1, true]]) {
      await page.setViewport({ width, height, deviceScaleFactor: scale });
      for (const scheme of ['light', 'dark']) {
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        const layout = await page.evaluate(() => {
          // At the end of the page the action bar stands in its own place.
          window.scrollTo(0, document.documentElement.scrollHeight);
          const place = (id) => document.getElementById(id).getBoundingClientRect();
          // A row's actions stand to the right of its name and outcome, never
          // alone on a line below them, however long the name.
          const rowsOk = [...document.querySelectorAll('#rows > li')].every((item) => {
            const text = Math.max(...['.name', '.outcome'].map(
              (part) => item.querySelector(part).getBoundingClientRect().right));
            const actions = [...item.querySelectorAll('.row-actions > :not([hidden])')];
            return actions.length > 0 && actions.every((action) =>
              action.getBoundingClientRect().left >= text - 1);
          });
          return {
            overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
            oneColumn: place('GroupBox2').top >= place('GroupBox1').bottom &&
                       place('Edit3').top >= place('ComboBox1').bottom,
            order: place('choose').bottom <= place('Edit2').top &&
                   place('ComboBox1').bottom <= place('Button1').top,
            background: getComputedStyle(document.body).backgroundColor,
            rowsOk,
          };
        });
        assert.ok(layout.overflow <= 0, `no sideways scrolling, ${name}: ${layout.overflow}`);
        assert.equal(layout.oneColumn, oneColumn, `${name}, ${scheme}`);
        assert.ok(layout.order, `logs, options, Start, ${name}`);
        assert.ok(layout.rowsOk, `each row's actions on one line, ${name}`);
        assert.equal(layout.background, scheme === 'dark' ? 'rgb(19, 21, 24)' : 'rgb(243, 244, 246)');
        if (name !== 'narrow')
          await page.screenshot({ path: join(artefacts || work, `web-${name}-${scheme}.png`),
                                  fullPage: true });
        if (name === 'desktop')
          assert.deepEqual(await axeViolations(page), [], `done, ${scheme}`);
      }
    }
    await page.setViewport({ width: 900, height: 700 });
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await clearRows(page);
      assert.deepEqual(await axeViolations(page), [], `idle, ${scheme}`);
    }
    await page.close();
  });

  test('fields: borders of 3:1 and more, one height a row, and a disabled field that looks it',
       async () => {
    const page = await openPage();
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      const seen = await page.evaluate(() => {
        const rgb = (text) => text.match(/[\d.]+/g).slice(0, 3).map(Number);
        const luminance = (color) => {
          const [r, g, b] = rgb(color).map((c) => {
            const v = c / 255;
            return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
          });
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const contrast = (a, b) => {
          const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
          return (x + 0.05) / (y + 0.05);
        };
        // A border against what lies on both sides of it: the field's own
        // background and the card's.
        const card = getComputedStyle(document.querySelector('.card')).backgroundColor;
        const border = (id) => {
          const style = getComputedStyle(document.getElementById(id));
          return Math.min(contrast(style.borderTopColor, style.backgroundColor),
                          contrast(style.borderTopColor, card));
        };
        const height = (id) => document.getElementById(id).getBoundingClientRect().height;
        const style = (id) => getComputedStyle(document.getElementById(id));
        return {
          borders: Object.fromEntries(['Edit2', 'ComboBox1', 'Edit3', 'choose']
            .map((id) => [id, border(id)])),
          heights: [height('ComboBox1'), height('Edit3')],
          disabled: style('Edit3').backgroundColor !== style('Edit2').backgroundColor &&
                    style('Edit3').borderTopStyle === 'dashed' &&
                    style('Edit3').cursor === 'not-allowed',
          reason: document.getElementById('Edit3-hint').textContent,
        };
      });
      for (const [id, ratio] of Object.entries(seen.borders))
        assert.ok(ratio >= 3, `${id}, ${scheme}: ${ratio.toFixed(2)}:1`);
      assert.equal(seen.heights[0], seen.heights[1], scheme);
      assert.ok(seen.disabled, scheme);
      assert.match(seen.reason, /^Only for ADIF 3/);
    }
    await page.close();
  });
});
