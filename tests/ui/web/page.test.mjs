// The web page (build-web/velmora.html) opened from file:// in Debian's
// Chromium, driven as a user would through puppeteer-core: pick or drop a log,
// set the switches, Start, read the boxes, save the download. Its outputs must
// be velmora-cli's, byte for byte; it must make no network request.
// Environment: VELMORA_PAGE (the page), VELMORA_CLI (the Linux converter),
// VELMORA_SOURCE_DIR (the project), CHROMIUM (the browser, default chromium).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const pagePath = process.env.VELMORA_PAGE;
const cli = process.env.VELMORA_CLI;
const sourceDir = process.env.VELMORA_SOURCE_DIR;
const example = join(sourceDir, 'examples', 'cup.edi');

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

async function pick(page, path) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#Button4')]);
  await chooser.accept([path]);
  await page.waitForFunction((name) => document.getElementById('Edit1').value === name, {},
                             path.split('/').pop());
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
  test('is the designed form: controls, labels, Tab order, limits, texts', async () => {
    const page = await openPage();
    const form = await page.evaluate(() => ({
      title: document.title,
      focus: document.activeElement.id,
      unlabelled: [...document.querySelectorAll('input:not([type=file]), select')]
        .filter((control) => control.labels.length === 0).map((control) => control.id),
      maxLength: document.getElementById('Edit2').maxLength,
      captions: ['Label1', 'Label3', 'Button1', 'Button2', 'Button3', 'Button4']
        .map((id) => document.getElementById(id).textContent),
      checked: [...document.querySelectorAll('input[type=checkbox]')].every((box) => box.checked),
      legends: [...document.querySelectorAll('legend')].map((legend) => legend.textContent),
    }));
    assert.equal(form.title, 'VELMORA (ADIF)');
    assert.equal(form.focus, 'Edit1');
    assert.deepEqual(form.unlabelled, []);
    assert.equal(form.maxLength, 40);
    assert.deepEqual(form.captions, ['Source file', 'Comments for all QSOs', 'Start', 'Info',
                                     'Exit', 'Browse']);
    assert.ok(form.checked);
    assert.deepEqual(form.legends, ['Place in ADIF fields', 'Place as COMMENT']);
    // The window's Tab order; the contest id takes no input while DX4WIN is chosen.
    const order = [];
    for (let i = 0; i < 13; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['Button1', 'Button4', 'Edit2', 'Button2', 'Button3', 'CheckBox2',
                             'CheckBox3', 'CheckBox1', 'CheckBox6', 'CheckBox5', 'CheckBox4',
                             'CheckBox7', 'ComboBox1']);
    assert.deepEqual(await page.evaluate(() => ({
      choices: [...document.getElementById('ComboBox1').options].map((option) => option.text),
      labels: ['Label4', 'Label5'].map((id) => document.getElementById(id).textContent),
      contestId: document.getElementById('Edit3').disabled,
      maxLength: document.getElementById('Edit3').maxLength,
    })), { choices: ['DX4WIN (as designed)', 'ADIF 3 for other logbooks'],
           labels: ['Output format', 'Contest ID'], contestId: true, maxLength: 40 });
    // Info shows the program's text, Enter closes it, the focus comes back.
    await page.focus('#Button2');
    await page.keyboard.press('Enter');
    const info = await answerBox(page, 'Escape');
    assert.equal(info.caption, 'Information');
    assert.match(info.text, /^This program is designed to convert EDI file\nto ADIF file designed for DX4WIN\.\n Valid frequencies are from 6m to 3cm\. \n\n\nVELMORA /);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button2');
    // Exit: a page cannot close its tab; its session ends and it says so.
    await page.click('#Button3');
    assert.match(await page.$eval('main', (main) => main.textContent), /^VELMORA has ended\./);
    assert.equal(await page.$('#Button1'), null);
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
    assert.equal(await page.$eval('#progress', (bar) => bar.hidden), true);
    await page.close();
  });

  test('a dropped log, every switch cleared and a comment beyond ASCII', async () => {
    const page = await openPage();
    const bytes = readFileSync(example);
    await page.evaluate((latin1) => {
      const data = new Uint8Array([...latin1].map((c) => c.charCodeAt(0)));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], 'dropped.edi'));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, bytes.toString('latin1'));
    assert.equal(await page.$eval('#Edit1', (edit) => edit.value), 'dropped.edi');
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
      await pick(page, path);
      const adif3 = args.includes('adif3');
      await page.select('#ComboBox1', adif3 ? 'adif3' : 'dx4win');
      if (adif3) {
        await page.$eval('#Edit3', (field) => { field.value = ''; });
        const id = args[args.indexOf('--contest-id') + 1];
        if (args.includes('--contest-id'))
          await page.type('#Edit3', id);
      }
      const summary = await start(page);
      assert.match(summary.text, /^Number of records: \d+\nOutput file: /, name);
      const expected = cliOutput(path, args, { SOURCE_DATE_EPOCH: '0' });
      const shown = await lastOutput(page);
      if (adif3) {
        // The timestamp is the page's own time: compare the rest.
        const bytes = await downloaded(page, shown.name);
        const strip = (b) => b.toString('latin1').replace(/<CREATED_TIMESTAMP:15>[0-9 ]{15}/, '');
        assert.equal(strip(bytes), strip(expected), name);
      } else {
        assert.equal(shown.size, expected.length, name);
        assert.equal(shown.sha256, sha256(expected), name);
      }
    }
    await page.close();
  });

  test('every bad outcome shows its box and leaves the page usable', async () => {
    const page = await openPage();
    // No file: nothing picked, nothing typed.
    assert.deepEqual(await start(page), { caption: 'Error', icon: '\u26d4',
                                          text: 'No source file set!', focus: 'box-ok' });
    // A name typed that is not the picked file.
    await page.type('#Edit1', 'other.edi');
    assert.equal((await start(page)).text, '"other.edi" file not found.');
    // A good run first: its status must not outlive the next run.
    await pick(page, example);
    assert.equal((await start(page)).text, 'Number of records: 36\nOutput file: cup_new.adi');
    assert.match(await page.$eval('#status', (line) => line.textContent), /^Converted: /);
    const noBand = writeLog('noband.edi', log([qso(1)], '24 MHz'));
    await pick(page, noBand);
    await page.click('#Button1');
    // The box shows while the run is on: Start takes no press, the status says so.
    await page.waitForSelector('#box[open]');
    assert.deepEqual(await page.evaluate(() => ({
      start: document.getElementById('Button1').getAttribute('aria-disabled'),
      status: document.getElementById('status').textContent,
      bar: document.getElementById('progress').getAttribute('aria-label'),
    })), { start: 'true', status: 'Converting noband.edi: 0 %', bar: 'Conversion progress' });
    assert.deepEqual(await answerBox(page), { caption: 'VELMORA', icon: '', text: 'No valid band!',
                                              focus: 'box-ok' });
    await page.waitForFunction(() => !document.getElementById('Button1').hasAttribute('aria-disabled'));
    assert.equal(await page.$eval('#status', (line) => line.textContent),
                 'noband.edi was not converted.');
    const badCount = writeLog('badcount.edi', log([qso(1)]).replace('[QSORecords;1]',
                                                                     '[QSORecords;1x]'));
    await pick(page, badCount);
    assert.deepEqual(await start(page), { caption: 'VELMORA', icon: '\u26d4',
                                          text: "'1X' is not a valid integer value.",
                                          focus: 'box-ok' });
    assert.equal(await page.$eval('#progress', (bar) => bar.hidden), true);
    assert.doesNotMatch(await page.$eval('#status', (line) => line.textContent), /Converted/);
    // And a good log converts after all that.
    await pick(page, example);
    assert.equal((await start(page)).text, 'Number of records: 36\nOutput file: cup_new.adi');
    await page.close();
  });

  test('works by keyboard alone', async () => {
    const page = await openPage();
    // Enter and Escape in the text field start nothing.
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    assert.equal(await page.$('#box[open]'), null);
    // Tab to Browse, Enter: the file chooser.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button4');
    const choosing = page.waitForFileChooser();
    await page.evaluate(() => 0); // the chooser is intercepted before the key goes
    await page.keyboard.press('Enter');
    const chooser = await choosing;
    await chooser.accept([example]);
    assert.equal(await page.$eval('#Edit1', (edit) => edit.value), 'cup.edi');
    // Back to Start, Enter; Enter closes the summary; the focus is on Start.
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    await page.keyboard.press('Enter');
    assert.equal((await answerBox(page, 'Enter')).caption, 'Information');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    // Space on a check box switches it.
    await page.focus('#CheckBox7');
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#CheckBox7', (box) => box.checked), false);
    await downloaded(page, 'cup_new.adi');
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
    await page.close();
  });

  test('refuses a contest id against the rule, as velmora-cli does', async () => {
    const page = await openPage();
    await pick(page, example);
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
    assert.equal(await page.$eval('#ComboBox1', (choice) => choice.value), 'dx4win');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    await asked('Enter');
    const summary = await answerBox(page);
    assert.equal(summary.text, 'Number of records: 2\nOutput file: band144_new.adi');
    assert.equal(await page.$eval('#ComboBox1', (choice) => choice.value), 'adif3');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    const strip = (b) => b.toString('latin1').replace(/<CREATED_TIMESTAMP:15>[0-9 ]{15}/, '');
    assert.equal(strip(await downloaded(page, 'band144_new.adi')),
                 strip(cliOutput(band144, ['--format', 'adif3'])));
    assert.deepEqual(readdirSync(page.downloads), ['band144_new.adi'], 'No saved nothing');

    // A file that is no EDI log: a sentence, no question.
    await page.select('#ComboBox1', 'dx4win');
    for (const [name, bytes] of [['photo.png', Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex')],
                                 ['empty.edi', ''], ['letter.txt', 'Dear OM,\r\ntnx fer QSO.\r\n']]) {
      await pick(page, writeLog(name, bytes));
      assert.equal((await start(page)).text, 'No valid band!', name);
      const sentence = await answerBox(page);
      assert.deepEqual([sentence.caption, sentence.text],
                       ['Information', `"${name}" is not an EDI log: it has no [REG1TEST line ` +
                                       'and no PBand line.'], name);
      assert.equal(await page.$('#question[open]'), null);
    }
    await page.close();
  });

  test('is usable at 320 pixels and at 200 % zoom', async () => {
    const page = await openPage();
    // 450 CSS pixels: a window 900 pixels wide at 200 %.
    for (const [width, scale] of [[320, 1], [450, 2]]) {
      await page.setViewport({ width, height: 640, deviceScaleFactor: scale });
      const layout = await page.evaluate(() => ({
        overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        hidden: ['Edit1', 'Button1', 'Button4', 'Edit2', 'Button2', 'Button3', 'CheckBox7']
          .filter((id) => document.getElementById(id).getBoundingClientRect().width === 0),
      }));
      assert.ok(layout.overflow <= 0, `no sideways scrolling at ${width} px: ${layout.overflow}`);
      assert.deepEqual(layout.hidden, []);
    }
    await page.screenshot({ path: join(process.env.VELMORA_ARTEFACTS || work, 'web-narrow.png'),
                            fullPage: true });
    await page.close();
  });
});
