// The worker: the core (VelmoraCore, the WebAssembly module's script, comes
// just before this, then the ZIP library) converts the logs of a run one after
// another. Everything the core shows goes to the page as messages, in order,
// each with the index of its log in the run; each output as one Blob once it
// is closed.
const outputs = new Map(); // the blocks of each output being written, by its number
let outputCount = 0;
let closed = null;   // the output the last log's run put in place
let closedAll = [];  // every output a run put in place, for the way back
let quiet = false;   // the warm-up: nothing goes to the page
let row = -1;        // the index of the log being converted, or "all"
let summary = false; // the current log's run ended with its summary
let contest = "";    // the current log's contest name, after its summary

function send(message) {
  if (!quiet)
    postMessage({ ...message, row });
}

// What the way back's entries post: their answer, taken by the call that
// made them.
let answer = null;

const core = VelmoraCore({
  onHostCall(kind, text, value) {
    summary = summary || kind === "information-box";
    if (kind === "contest")
      contest = text;
    else if (kind === "check-progress")
      postMessage({ type: "check-progress", value, shown: JSON.parse(text) });
    else if (kind.startsWith("back-") || kind === "check-state")
      answer = JSON.parse(text);
    else
      send({ type: "host", kind, text, value });
  },
  onOutputCreated(name) {
    outputs.set(outputCount, { name, parts: [] });
    return outputCount++;
  },
  onOutputWritten(output, bytes) {
    if (!quiet)
      outputs.get(output).parts.push(bytes);
  },
  onOutputClosed(output) {
    // One Blob for the page: the blocks become the browser's blob storage
    // once, and the page gets a handle, not a copy.
    const { name, parts } = outputs.get(output);
    outputs.delete(output);
    if (!quiet) {
      closed = { name, blob: new Blob(parts, { type: "application/octet-stream" }) };
      if (checkRun) // the mended copy, which the check then reads
        useSource(new File([closed.blob], name));
      if (backRun || checkRun)
        closedAll.push(closed);
      else
        send({ type: "output", ...closed });
    }
  },
  onOutputDiscarded(output) { // a run that did not complete leaves no download
    outputs.delete(output);
  },
});

// The bytes of the logs the page has read, by the page's id for them.
const kept = new Map();

// A log is {file, id}: with an id, the bytes kept under it are the file's.
// Returns 1 when the contest id is refused.
function convert(module, log, options) {
  const file = log ? log.file : null;
  const bytes = log && log.id ? kept.get(log.id) : null;
  module.sourceFile = file;
  module.sourceName = file ? file.name : null;
  module.sourceBytes = bytes ? new Uint8Array(bytes) : null;
  summary = false;
  closed = null;
  contest = "";
  try {
    return module.ccall("velmora_run", "number", ["string", "string", "string", "number", "string"],
                        [file ? file.name : "", options.comment, options.checked, options.format,
                         options.contestId]);
  } finally {
    module.sourceFile = module.sourceBytes = null;
  }
}

// WebAssembly starts in the browser's quick baseline code and is optimised
// only once its functions have run a while: converting a made-up log of a
// few thousand lines in both formats, while the user picks the logs, makes
// the first real run as fast as later ones.
function warmUp(module) {
  const lines = ["[REG1TEST;1]", "PCall=QY2XYZ", "PWWLo=JO91AB", "PBand=144 MHz",
                 "[QSORecords;4000]"];
  for (let i = 0; i < 4000; ++i)
    lines.push(`030524;${1000 + i % 1000};QX${i % 10}ABC;${1 + i % 9};59;${i};59;${i + 7};;` +
               `JO${10 + i % 90}AB;${i % 500};;;;`);
  const file = new File([lines.join("\r\n")], "warm-up.edi");
  quiet = true;
  try {
    for (let format = 0; format < 2; ++format)
      convert(module, { file }, { comment: "", checked: ",CheckBox1,CheckBox2,CheckBox3,CheckBox4," +
                              "CheckBox5,CheckBox6,CheckBox7,", format, contestId: "" });
  } finally {
    quiet = false;
  }
}
const ready = core.then((module) => {
  warmUp(module);
  return module;
});

const header = (module, format, names) =>
  module.ccall("velmora_header", "string", ["number", "string"], [format, names.join("\n")]);

// A run: every log with the same options. With run.combine, several logs of
// which at least two converted also make the one file of them all, as
// velmora-cli --output writes it: the header naming every log, then each
// converted log's output without its own header, in the run's order. Nothing
// is converted twice.
function runLogs(module, run) {
  if (run.logs.length === 0) { // the core says that no source is set
    convert(module, null, run);
    return;
  }
  const records = [], contests = [];
  for (row = 0; row < run.logs.length; ++row) {
    const name = run.logs[row].file.name;
    send({ type: "row-start", count: run.logs.length });
    if (convert(module, run.logs[row], run) !== 0) {
      send({ type: "refused" });
      return;
    }
    if (summary && closed) {
      const own = new TextEncoder().encode(header(module, run.format, [name])).length;
      records.push(closed.blob.slice(own));
      contests.push(contest);
    }
    send({ type: "row-done", converted: summary });
  }
  if (run.combine && run.logs.length > 1 && records.length > 1) {
    row = "all";
    const names = run.logs.map((log) => log.file.name);
    send({ type: "output",
           name: module.ccall("velmora_combined_name", "string", ["string"], [contests.join("\n")]),
           blob: new Blob([header(module, run.format, names), ...records],
                          { type: "application/octet-stream" }) });
  }
}

// Every row's output in one ZIP: each file deflated as it is read, a block
// at a time, so that no output is held twice.
function zipOf(entries) {
  const parts = [];
  let failure = null;
  const zip = new fflate.Zip((error, chunk) => {
    if (error)
      failure = error;
    else
      parts.push(chunk);
  });
  const reader = new FileReaderSync();
  const block = 4 * 1024 * 1024;
  for (const { name, blob } of entries) {
    const file = new fflate.ZipDeflate(name, { level: 6 });
    zip.add(file);
    let at = 0;
    do {
      const end = Math.min(at + block, blob.size);
      file.push(new Uint8Array(reader.readAsArrayBuffer(blob.slice(at, end))), end === blob.size);
      at = end;
    } while (at < blob.size);
  }
  zip.end();
  if (failure)
    throw failure;
  return new Blob(parts, { type: "application/zip" });
}

// The way back: an ADIF log read for what it holds ("summary"), what the
// header will hold for a contest ("hints"), an EDI log's header ("header"),
// or the contest's EDI logs written ("run"). The answer
// goes back with the logs written, each a Blob.
let backRun = false;
function wayBack(module, message) {
  const file = message.file;
  module.sourceFile = file;
  module.sourceName = file.name;
  module.sourceBytes = null;
  answer = null;
  closedAll = [];
  backRun = true;
  try {
    if (message.back === "summary") {
      module.ccall("velmora_adif_summary", null, ["string", "string"], [file.name, message.kept ?? ""]);
    } else if (message.back === "hints") {
      module.ccall("velmora_back_hints", null,
                   ["string", "string", "string", "string", "string", "string", "string", "string"],
                   [file.name, message.from, message.to, message.contestId, message.preset ?? "", message.fields,
                    message.filled, message.automatic]);
    } else if (message.back === "header") {
      module.ccall("velmora_edi_header", null, ["string"], [file.name]);
    } else {
      module.ccall("velmora_to_edi", null,
                   ["string", "string", "string", "string", "string", "string", "string", "string", "string",
                    "number", "number", "number", "string"],
                   [file.name, message.fields, message.filled, message.automatic, message.remarks, message.from,
                    message.to, message.contestId, message.preset ?? "", message.scoring, message.multiplier,
                    message.withEme ? 1 : 0, message.version]);
      if (answer && answer.outcome === "written")
        checkWritten(module, answer);
    }
    postMessage({ type: "back", back: message.back, serial: message.serial, answer,
                  outputs: closedAll });
  } finally {
    module.sourceFile = module.sourceBytes = null;
    backRun = false;
    closedAll = [];
  }
}

function useSource(file) {
  checkModule.sourceFile = file;
  checkModule.sourceName = file.name;
  checkModule.sourceBytes = null;
}

// The check of an EDI log: the presenter in the core keeps its state between
// events; each event reads the log again where it needs to. A mended copy is
// answered as an output.
let checkRun = false, checkModule = null;
function check(module, message) {
  checkModule = module;
  useSource(message.file);
  answer = null;
  closedAll = [];
  checkRun = true;
  try {
    module.ccall("velmora_check", null, ["string", "string", "number", "number", "string", "number", "string"],
                 [message.check, message.file.name, message.index ?? 0, message.scoring ?? 0,
                  String(message.multiplier ?? "1"), message.sort ?? 0, message.kept ?? ""]);
    postMessage({ type: "back", serial: message.serial, answer, outputs: closedAll });
  } finally {
    module.sourceFile = module.sourceBytes = null;
    checkRun = false;
    closedAll = [];
  }
}

// Each log a run wrote, checked at once as the run scored it: the check
// reads the log's own bytes as its source.
function checkWritten(module, run) {
  for (const log of run.logs) {
    const output = closedAll.find((each) => each.name === log.name);
    if (!output)
      continue;
    module.sourceFile = new File([output.blob], log.name);
    module.sourceName = log.name;
    answer = null;
    module.ccall("velmora_check_written", null, ["string"], [log.name]);
    if (answer) {
      log.notes.unshift(answer.note);
      log.check = { scoring: answer.scoring, multiplier: answer.multiplier };
    }
  }
  answer = run;
}

onmessage = async (event) => {
  const message = event.data;
  if (message.keep) { // a log's bytes, handed over while the user sets the options
    kept.set(message.keep, message.bytes);
    return;
  }
  if (message.forget) {
    kept.delete(message.forget);
    return;
  }
  const module = await ready;
  if (message.stored) { // the page's stored choices, for the core to check
    module.ccall("velmora_stored", null, ["string", "string"], [message.format, message.contestId]);
    return;
  }
  if (message.zip) {
    try {
      postMessage({ type: "zip", name: message.name, back: message.back, blob: zipOf(message.zip) });
    } catch (error) {
      postMessage({ type: "zip-failed", name: message.name, back: message.back,
                    text: String(error && error.message || error) });
    }
    return;
  }
  if (message.check) {
    try {
      check(module, message);
    } catch (error) {
      postMessage({ type: "back", serial: message.serial,
                    answer: { status: `The checker stopped: ${error && error.message || error}.` }, outputs: [] });
    }
    return;
  }
  if (message.back) {
    try {
      wayBack(module, message);
    } catch (error) { // the core stopped: the page says so where it asked
      postMessage({ type: "back", back: message.back, serial: message.serial,
                    answer: { error: `The converter stopped: ${error && error.message || error}.` },
                    outputs: [] });
    }
    return;
  }
  try {
    runLogs(module, message);
  } finally {
    row = -1;
    send({ type: "run-done" });
  }
};
