// The web page (build-web/velmora.html) opened from file:// in Debian's
// Chromium, driven as a user would through puppeteer-core: pick or drop logs,
// set the switches, Start, read the boxes and rows, save the downloads. Its
// outputs must be velmora-cli's, byte for byte; it must make no network
// request, and axe-core must find nothing to mend.
// Environment: VELMORA_PAGE (the page), VELMORA_CLI (the Linux converter),
// VELMORA_SOURCE_DIR (the project), CHROMIUM (the browser, default chromium).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createWriteStream, existsSync, linkSync, mkdtempSync, readFileSync, readdirSync, rmSync,
         writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const pagePath = process.env.VELMORA_PAGE;
const cli = process.env.VELMORA_CLI;
const sourceDir = process.env.VELMORA_SOURCE_DIR;
const example = join(sourceDir, 'examples', 'cup.edi');

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const artefacts = process.env.VELMORA_ARTEFACTS;
const work = mkdtempSync(join(tmpdir(), 'velmora-web-'));
let browser;
const requests = []; // every request any page made
const pageErrors = [];

before(async () => {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
  assert.deepEqual(requests.filter((url) => !/^(file|blob|data):/.test(url)), [],
                   'the page reaches nothing outside itself');
  assert.deepEqual(pageErrors, []);
});

// A fresh page with its downloads going to a folder of its own.
async function openPage() {
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 700 });
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  const downloads = mkdtempSync(join(work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  // Every page starts as on a first visit: nothing stored.
  await page.goto(pathToFileURL(pagePath).href);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.bringToFront(); // keys and user gestures go to this page
  page.downloads = downloads;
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

const idle = (page) => page.waitForFunction(
  () => !document.getElementById('Button1').hasAttribute('aria-disabled'), { timeout: 120000 });

// Clicks a row's download link; the file it saves.
async function save(page, name) {
  await page.$$eval('#rows a, #all-in-one a', (links, wanted) => {
    links.find((link) => link.download === wanted).click();
  }, name);
  return downloaded(page, name);
}

// axe-core's violations on the page as it is now.
async function axeViolations(page) {
  if (!await page.evaluate(() => 'axe' in window))
    await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
  });
}

// The open box: its caption, icon and text; then closed with key.
async function answerBox(page, key = 'Enter') {
  await page.waitForSelector('#box[open]');
  const seen = await page.evaluate(() => ({
    caption: document.getElementById('box-caption').textContent,
    icon: document.getElementById('box-icon').textContent,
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

async function start(page) {
  await page.click('#Button1');
  return answerBox(page);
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
async function downloaded(page, name) {
  const path = join(page.downloads, name);
  for (let i = 0; i < 100 && !existsSync(path); ++i)
    await new Promise((resolve) => setTimeout(resolve, 50));
  assert.ok(existsSync(path), `${name} was downloaded: ${readdirSync(page.downloads)}`);
  return readFileSync(path);
}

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
      legends: [...document.querySelectorAll('legend')].map((legend) => legend.textContent),
    }));
    assert.deepEqual(form, {
      title: 'VELMORA (ADIF)', heading: 'VELMORA (ADIF)', unlabelled: [], maxLength: 40,
      captions: ['Comments for all QSOs', 'Start', 'Info', 'Drop EDI logs here, or choose files'],
      gone: [], checked: true, legends: ['Place in ADIF fields', 'Place as COMMENT'],
    });
    // Tab goes through the page in the task's order; the contest id takes no
    // input while DX4WIN is chosen.
    const order = [];
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['Button2', 'choose', 'Edit2', 'CheckBox2', 'CheckBox3', 'CheckBox1',
                             'CheckBox6', 'CheckBox5', 'CheckBox4', 'CheckBox7', 'ComboBox1',
                             'Button1']);
    assert.deepEqual(await page.evaluate(() => ({
      choices: [...document.getElementById('ComboBox1').options].map((option) => option.text),
      labels: ['Label4', 'Label5'].map((id) => document.getElementById(id).textContent),
      contestId: document.getElementById('Edit3').disabled,
      maxLength: document.getElementById('Edit3').maxLength,
    })), { choices: ['DX4WIN', 'ADIF 3 for other logbooks'],
           labels: ['Output format', 'Contest ID'], contestId: true, maxLength: 40 });
    // Info shows the program's text, Escape closes it, the focus comes back.
    await page.focus('#Button2');
    await page.keyboard.press('Enter');
    const info = await answerBox(page, 'Escape');
    assert.equal(info.caption, 'Information');
    assert.match(info.text, /^This program is designed to convert EDI file\nto ADIF file designed for DX4WIN\.\n Valid frequencies are from 6m to 3cm\. \n\n\nVELMORA /);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button2');
    await page.close();
  });

  test('converts a picked log to the bytes of velmora-cli, and offers it as a download',
       async () => {
    const page = await openPage();
    await pick(page, example);
    const summary = await start(page);
    assert.deepEqual(summary, { caption: 'Information', icon: '\u2139\ufe0f',
                                text: 'Number of records: 36\nOutput file: cup_new.adi',
                                focus: 'box-ok' });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    assert.deepEqual(await downloaded(page, 'cup_new.adi'),
                     readFileSync(join(sourceDir, 'examples', 'cup-expected.adi')));
    await idle(page);
    // The QSO marked ERROR is named in the row's notes.
    assert.deepEqual(await rows(page), [{ name: 'cup.edi', result: '36 records',
                                          save: 'Save cup_new.adi', notes: ['35 records written', 'line 61: no record (marked ERROR)'] }]);
    assert.deepEqual(await page.evaluate(() => ({
      bar: document.getElementById('progress').hidden,
      status: document.getElementById('status').textContent,
      allInOne: document.getElementById('all-in-one').hidden,
    })), { bar: true, status: 'cup.edi converted: 36 records.', allInOne: true });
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
    const summary = await start(page);
    assert.equal(summary.text, 'Number of records: 36\nOutput file: dropped_new.adi');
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
      const summary = await start(page);
      assert.match(summary.text, /^Number of records: \d+\nOutput file: /, name);
      await idle(page);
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

  test('several logs at once: a row and a download each, and all in one file', async () => {
    const page = await openPage();
    const files = {
      'qy2xyz.144.edi': log(Array.from({ length: 40 }, (_, i) => qso(i)), '144 MHz'),
      'qy2abc.432.edi': log(Array.from({ length: 25 }, (_, i) => qso(i + 100)), '432 MHz'),
      'cup.edi': readFileSync(example),
    };
    const paths = Object.entries(files).map(([name, bytes]) => writeLog(name, bytes));
    await drop(page, files);
    await page.click('#Button1');
    await idle(page);
    assert.equal(await page.$('#box[open]'), null, 'no box for each of several logs');
    assert.deepEqual(await rows(page), [
      { name: 'qy2xyz.144.edi', result: '40 records', save: 'Save qy2xyz_new.adi', notes: [] },
      { name: 'qy2abc.432.edi', result: '25 records', save: 'Save qy2abc_new.adi', notes: [] },
      { name: 'cup.edi', result: '36 records', save: 'Save cup_new.adi',
        notes: ['35 records written', 'line 61: no record (marked ERROR)'] },
    ]);
    assert.equal(await page.$eval('#status', (line) => line.textContent), '3 of 3 logs converted.');
    assert.deepEqual(readdirSync(page.downloads), [], 'several logs: nothing saved unasked');
    for (const [i, name] of ['qy2xyz_new.adi', 'qy2abc_new.adi', 'cup_new.adi'].entries())
      assert.deepEqual(await save(page, name), cliOutput(paths[i], []), name);
    // All in one file holds every log, as velmora-cli --output writes it.
    assert.equal(await page.$eval('#all-in-one a', (link) => link.textContent),
                 'All in one file: qy2xyz_all.adi');
    assert.deepEqual(await save(page, 'qy2xyz_all.adi'), cliAllInOne(paths, []));

    // Both band logs give qy2xyz_new.adi: as velmora-cli, the later one is
    // left; the one file takes both.
    await clearRows(page);
    const band = { 'qy2xyz.144.edi': files['qy2xyz.144.edi'],
                   'qy2xyz.432.edi': files['qy2abc.432.edi'] };
    const bandPaths = Object.entries(band).map(([name, bytes]) => writeLog(name, bytes));
    await drop(page, band);
    await page.click('#Button1');
    await idle(page);
    assert.deepEqual((await rows(page)).map((row) => row.result), [
      '40 records', 'Not converted: its output qy2xyz_new.adi is that of qy2xyz.144.edi; ' +
                    'rename one of the logs.']);
    await page.waitForSelector('#all-in-one a');
    const bandAll = await page.evaluate(async () =>
      [...new Uint8Array(await window.velmoraAllInOne.blob.arrayBuffer())]);
    assert.deepEqual(Buffer.from(bandAll), cliAllInOne(bandPaths, []));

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
    await page.click('#Button1');
    await idle(page);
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
    assert.equal(stripTimestamp(await save(page, 'a_all.adi')),
                 stripTimestamp(cliAllInOne(threePaths, ['--format', 'adif3'])));

    // Two logs of which one fails: one converted log makes no file of them all.
    await clearRows(page);
    await drop(page, { 'a.edi': three['a.edi'], 'noband.edi': three['noband.edi'] });
    await page.click('#Button1');
    await idle(page);
    assert.deepEqual((await rows(page)).map((row) => row.result), ['3 records', 'No valid band!']);
    assert.equal(await page.$('#all-in-one a'), null, 'no file of them all for one log');
    assert.equal(await page.$eval('#all-in-one', (part) => part.hidden), true);
    await page.close();
  });

  test('every bad outcome shows its box and leaves the page usable', async () => {
    const page = await openPage();
    // No log: the core's box.
    assert.deepEqual(await start(page), { caption: 'Error', icon: '\u26d4',
                                          text: 'No source file set!', focus: 'box-ok' });
    // A good run first: nothing of it may outlive the next run.
    await pick(page, example);
    assert.equal((await start(page)).text, 'Number of records: 36\nOutput file: cup_new.adi');
    await idle(page);
    const noBand = writeLog('noband.edi', log([qso(1)], '24 MHz'));
    await pick(page, noBand); // a new list after a run
    assert.deepEqual((await rows(page)).map((row) => row.name), ['noband.edi']);
    await page.click('#Button1');
    // The box shows while the run is on: Start takes no press, the status says so.
    await page.waitForSelector('#box[open]');
    assert.deepEqual(await page.evaluate(() => ({
      start: document.getElementById('Button1').getAttribute('aria-disabled'),
      cancel: document.getElementById('cancel').hidden,
      status: document.getElementById('status').textContent,
      bar: document.getElementById('progress').getAttribute('aria-label'),
    })), { start: 'true', cancel: false, status: 'Converting noband.edi: 0 %',
           bar: 'Conversion progress' });
    assert.deepEqual(await answerBox(page), { caption: 'VELMORA', icon: '', text: 'No valid band!',
                                              focus: 'box-ok' });
    await idle(page);
    const afterFailure = () => page.evaluate(() => ({
      status: document.getElementById('status').textContent,
      converted: /Converted/.test(document.body.innerText),
      rows: document.querySelectorAll('#rows a:not([hidden])').length,
    }));
    assert.deepEqual(await afterFailure(), { status: 'noband.edi was not converted.',
                                             converted: false, rows: 0 });
    // A count that is no number: every QSO line converts, and the row says so.
    // Twelve lines marked ERROR: the row names ten notes and counts the rest.
    const qsos = [qso(1), qso(2)];
    for (let i = 0; i < 12; ++i)
      qsos.push(qso(10 + i).replace(/;;$/, ';ERROR;;'));
    const badCount = writeLog('badcount.edi', log(qsos).replace('[QSORecords;14]',
                                                                '[QSORecords;1x]'));
    await clearRows(page);
    await pick(page, badCount);
    assert.equal((await start(page)).text, 'Number of records: 14\nOutput file: badcount_new.adi');
    await idle(page);
    const [row] = await rows(page);
    assert.equal(row.notes.length, 11);
    assert.deepEqual([row.notes[0], row.notes[1], row.notes[2], row.notes[10]], [
      "the [QSORecords] line gives no QSO count ('1X'): 14 QSO lines read", '2 records written',
      'line 9: no record (marked ERROR)', 'and 3 more notes']);
    assert.deepEqual(await save(page, 'badcount_new.adi'), cliOutput(badCount, []));
    // And a good log converts after all that.
    await clearRows(page);
    await pick(page, example);
    assert.equal((await start(page)).text, 'Number of records: 36\nOutput file: cup_new.adi');
    await page.close();
  });

  test('a UTF-16 log (Notepad\'s "Unicode") converts as its UTF-8 copy does', async () => {
    const page = await openPage();
    const text = log([qso(1), qso(2, 'QX2\u00c4BC')], '144 MHz', ' K\u00f6ln');
    const copy = writeLog('wide.edi', Buffer.from(text, 'utf8'));
    await drop(page, { 'wide.edi': Buffer.concat([Buffer.from([0xff, 0xfe]),
                                                  Buffer.from(text, 'utf16le')]) });
    assert.equal((await start(page)).text, 'Number of records: 2\nOutput file: wide_new.adi');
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
      await page.click('#Button1');
      await page.waitForFunction(() => /^Converting big\.edi: [1-9]/.test(
        document.getElementById('status').textContent), { timeout: 60000 });
      assert.deepEqual(await axeViolations(page), [], `converting, ${scheme}`);
      if (scheme === 'light')
        await page.screenshot({ path: join(artefacts || work, 'web-converting.png') });
      assert.equal(await page.$eval('#status', (line) => line.textContent.startsWith('Converting')),
                   true, 'still converting after the check');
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
    }
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(readdirSync(page.downloads), []);
    // The next run has a new converter.
    await page.select('#ComboBox1', 'dx4win');
    await clearRows(page);
    await pick(page, example);
    assert.equal((await start(page)).text, 'Number of records: 36\nOutput file: cup_new.adi');
    assert.deepEqual(await downloaded(page, 'cup_new.adi'),
                     readFileSync(join(sourceDir, 'examples', 'cup-expected.adi')));
    rmSync(big);
    rmSync(big2);
    await page.close();
  });

  test('works by keyboard alone', async () => {
    const page = await openPage();
    // Tab to the drop zone, Enter: the file chooser.
    await page.keyboard.press('Tab');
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
    // On to Start, Enter; Enter closes the summary; the focus is on Start.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    await page.keyboard.press('Enter');
    assert.equal((await answerBox(page, 'Enter')).caption, 'Information');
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

  test('refuses a contest id against the rule, as velmora-cli does', async () => {
    const page = await openPage();
    await pick(page, example, writeLog('second.edi', log([qso(1)])));
    await page.select('#ComboBox1', 'adif3');
    const rule = 'The contest ID must be printable ASCII without spaces, at most 40 characters, ' +
                 'for example IARU-R1-VHF.';
    for (const id of ['MY CONTEST', 'Gr\u00fc\u00dfe']) {
      await page.$eval('#Edit3', (field) => { field.value = ''; });
      await page.type('#Edit3', id);
      await page.focus('#Button1');
      await page.keyboard.press('Enter');
      const seen = await answerBox(page);
      assert.deepEqual([seen.caption, seen.text], ['Error', rule], id);
      await page.waitForFunction(() => document.activeElement.id === 'Edit3');
      await idle(page);
      assert.equal(await page.$eval('#status', (line) => line.textContent), '');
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
    assert.deepEqual(readdirSync(page.downloads), []);
    await page.close();
  });

  test('after "No valid band!": Enter on Yes converts as ADIF 3, Escape leaves it', async () => {
    const page = await openPage();
    const band144 = writeLog('band144.edi', log([qso(1), qso(2)], '144'));
    await pick(page, band144);
    const question = 'PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?';
    const asked = async (key) => {
      await page.focus('#Button1');
      await page.keyboard.press('Enter');
      assert.equal((await answerBox(page)).text, 'No valid band!');
      await page.waitForSelector('#question[open]');
      const seen = await page.evaluate(() => ({
        caption: document.getElementById('question-caption').textContent,
        text: document.getElementById('question-text').textContent,
        focus: document.activeElement.id,
      }));
      assert.deepEqual(seen, { caption: 'VELMORA', text: question, focus: 'question-yes' });
      await page.keyboard.press(key);
      await page.waitForSelector('#question:not([open])');
    };
    await asked('Escape');
    await idle(page);
    assert.equal(await page.$eval('#ComboBox1', (choice) => choice.value), 'dx4win');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    await asked('Enter');
    const summary = await answerBox(page);
    assert.equal(summary.text, 'Number of records: 2\nOutput file: band144_new.adi');
    assert.equal(await page.$eval('#ComboBox1', (choice) => choice.value), 'adif3');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    assert.equal(stripTimestamp(await downloaded(page, 'band144_new.adi')),
                 stripTimestamp(cliOutput(band144, ['--format', 'adif3'])));
    assert.deepEqual(readdirSync(page.downloads), ['band144_new.adi'], 'No saved nothing');

    // Among several logs, the question's first line joins the row instead.
    await idle(page);
    await page.select('#ComboBox1', 'dx4win');
    await pick(page, band144, writeLog('letter.txt', 'Dear OM,\r\ntnx fer QSO.\r\n'));
    await page.click('#Button1');
    await idle(page);
    assert.deepEqual((await rows(page)).map((row) => row.result), [
      'No valid band! PBand=144 is read as 2m in standard ADIF 3.',
      'No valid band! "letter.txt" is not an EDI log: it has no [REG1TEST line and no PBand line.',
    ]);
    assert.equal(await page.$('#box[open], #question[open]'), null);

    // A file that is no EDI log: a sentence, no question.
    for (const [name, bytes] of [['photo.png', Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex')],
                                 ['empty.edi', '']]) {
      await clearRows(page);
      await pick(page, writeLog(name, bytes));
      assert.equal((await start(page)).text, 'No valid band!', name);
      const sentence = await answerBox(page);
      assert.deepEqual([sentence.caption, sentence.text],
                       ['Information', `"${name}" is not an EDI log: it has no [REG1TEST line ` +
                                       'and no PBand line.'], name);
      assert.equal(await page.$('#question[open]'), null);
      await idle(page);
    }
    await page.close();
  });

  test('one column on a phone and at 200 % zoom, light and dark, with nothing for axe-core',
       async () => {
    const page = await openPage();
    const files = { 'qy2xyz.144.edi': log([qso(1), qso(2)]), 'cup.edi': readFileSync(example) };
    await drop(page, files);
    await page.click('#Button1');
    await idle(page);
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
          const place = (id) => document.getElementById(id).getBoundingClientRect();
          return {
            overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
            oneColumn: place('GroupBox2').top >= place('GroupBox1').bottom &&
                       place('Edit3').top >= place('ComboBox1').bottom,
            order: place('choose').bottom <= place('Edit2').top &&
                   place('ComboBox1').bottom <= place('Button1').top,
            background: getComputedStyle(document.body).backgroundColor,
          };
        });
        assert.ok(layout.overflow <= 0, `no sideways scrolling, ${name}: ${layout.overflow}`);
        assert.equal(layout.oneColumn, oneColumn, `${name}, ${scheme}`);
        assert.ok(layout.order, `logs, options, Start, ${name}`);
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
});
