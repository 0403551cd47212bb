// velmora-cli --format adif3 on a generated set of logs (every band, every
// mode code, serials that are not numbers, locators that are not ones, text
// beyond ASCII) and on the example log: every output is read by a strict
// ADIF 3 parser (tcadif, which throws on the first fault) without a fault.
// Records without MODE are allowed only where the log gives no mode code.
// VELMORA_CLI names the converter; VELMORA_SOURCE_DIR the project.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const { ADIF } = createRequire(import.meta.url)('tcadif');
const cli = process.env.VELMORA_CLI;
const sourceDir = process.env.VELMORA_SOURCE_DIR;

// A REG1TEST log; header values and QSO lines are bytes (latin1 strings).
function log({ band = '144 MHz', call = 'QY2XYZ', locator = 'JO91AB', qth = 'Main Street 5',
               qsos }) {
  return ['[REG1TEST;1]', 'TName=Generated', `PCall=${call}`, `PWWLo=${locator}`,
          `PBand=${band}`, `PAdr1=${qth}`, '[Remarks]', `[QSORecords;${qsos.length}]`, ...qsos,
          '[END;QY2XYZ]', ''].join('\r\n');
}

function qso({ date = '030524', call = 'QX1ABC', mode = '1', sentSerial = '001',
               receivedSerial = '002', exchange = '', locator = 'KO01AB' } = {}) {
  return `${date};1405;${call};${mode};59;${sentSerial};59;${receivedSerial};${exchange};` +
         `${locator};123;;;;`;
}

const bands = ['50 MHz', '70 MHz', '144 MHz', '145', '220 MHz', '222.1', '432 MHz', '435',
               '430 MHz', '900 MHz', '903', '1,2 GHz', '1,3 GHz', '1296', '2,3 GHz', '2.32 GHz',
               '3,4 GHz', '5,7 GHz', '10 GHz', '10,368 GHz', '24 GHz', '47 GHz', '76 GHz',
               '122 GHz', '134 GHz', '241 GHz', '2m', '70 cm', '1.25m'];

const utf8 = (text) => Buffer.from(text, 'utf8').toString('latin1');

const logs = {
  ...Object.fromEntries(bands.map((band, i) => [`band${i}.edi`, log({ band, qsos: [qso()] })])),
  'modes.edi': log({ qsos: ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '', 'x']
    .map((mode) => qso({ mode })) }),
  'serials.edi': log({ qsos: [
    qso({ sentSerial: 'A12', receivedSerial: '12A' }),
    qso({ receivedSerial: '007', exchange: 'JO91' }),
    qso({ receivedSerial: 'X', exchange: '#$%&' }),
    qso({ sentSerial: '', receivedSerial: '', exchange: '' }),
    qso({ receivedSerial: '', exchange: 'ABC' }),
  ] }),
  'locators.edi': log({ qsos: ['ZZ99', 'JO9', '12AB', 'JO91AB1', 'JO91AZ', 'jo91ab', 'JO',
                               'JO91AB12', '', 'ÄÖ00'].map((locator) => qso({ locator })) }),
  'badown.edi': log({ locator: 'XYZ', qsos: [qso()] }),
  'latin1.edi': log({ qth: 'Köln-Süd ÆØÅ þ ß', call: 'qy2 xyz',
                      qsos: [qso({ call: 'QX1ÄBC', exchange: 'Köln' })] }),
  'utf8.edi': log({ qth: utf8('Łódź – Żółć 東京'), qsos: [qso({ exchange: utf8('Grüße') })] }),
  'dates.edi': log({ qsos: ['20160508', '19991231', '991231', '000101'].map((date) => qso({ date })) }),
  'cp1251.edi': log({ qth: '\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0', qsos: [qso({ exchange: '\xC2\xE0\xF0\xED\xE0' })] }),
  'controls.edi': log({ qth: 'Tab\there', qsos: [qso({ exchange: 'a\u0001b\u007fc' })] }),
};

test('every ADIF 3 output reads without a fault', () => {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-adif3-'));
  try {
    for (const [name, text] of Object.entries(logs))
      writeFileSync(join(dir, name), Buffer.from(text, 'latin1'));
    copyFileSync(join(sourceDir, 'examples', 'cup.edi'), join(dir, 'cup.edi'));
    const names = [...Object.keys(logs), 'cup.edi'];
    execFileSync(cli, ['--format', 'adif3', '--contest-id', 'TEST-CONTEST', '--comment',
                       'Grüße, tnx <fer> QSO', ...names],
                 { cwd: dir, env: { ...process.env, SOURCE_DATE_EPOCH: '1700000000' },
                   stdio: ['ignore', 'pipe', 'pipe'] });
    let records = 0, withoutMode = 0;
    for (const name of names) {
      const output = readFileSync(join(dir, name.replace(/\..*$/, '_new.adi')));
      const text = output.toString('latin1');
      assert.notEqual(text[0], '<', `${name}: the header must not begin with <`);
      assert.ok([...output].every((b) => (b >= 32 && b <= 126) || b === 13 || b === 10),
                `${name}: every byte printable ASCII`);
      const [header, body] = text.split('<EOH>\r\n');
      ADIF.parse(header + '<EOH>'); // throws on a faulty header field
      for (const line of body.split('\r\n').filter((l) => l !== '')) {
        records += 1;
        if (!line.includes('<MODE:')) {
          // The log gave no mode: the record is whole but for MODE.
          withoutMode += 1;
          assert.throws(() => ADIF.parse(line), /required/);
          ADIF.parse(line.replace('<EOR>', '<MODE:3>SSB <EOR>'));
          continue;
        }
        const parsed = ADIF.parse(line).toObject().qsos;
        assert.equal(parsed.length, 1, `${name}: ${line}`);
      }
    }
    // 29 bands, 12 modes (0, blank and x without one), 5 serials, 10 locators,
    // badown, latin1, utf8, controls; 4 dates, cp1251; the example's 35.
    assert.equal(records, bands.length + 12 + 5 + 10 + 4 + 4 + 1 + 35);
    assert.equal(withoutMode, 3);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
