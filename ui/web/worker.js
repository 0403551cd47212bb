// The worker: the core (VelmoraCore, the WebAssembly module's script, comes
// just before this) converts the logs of a run one after another. Everything
// the core shows goes to the page as messages, in order, each with the row of
// its log; each output as one Blob once it is closed.
let output = null; // the blocks of the output being written
let quiet = false; // the warm-up: nothing goes to the page
let row = -1;      // the log being converted, or "all" for the one file of them all
let summary = false; // the current log's run ended with its summary

function send(message) {
  if (!quiet)
    postMessage({ ...message, row });
}

const core = VelmoraCore({
  onHostCall(kind, text, value) {
    summary = summary || kind === "information-box";
    send({ type: "host", kind, text, value });
  },
  onOutputCreated(name) {
    output = { name, parts: [] };
  },
  onOutputWritten(bytes) {
    if (!quiet)
      output.parts.push(bytes);
  },
  onOutputClosed() {
    // One Blob for the page: the blocks become the browser's blob storage
    // once, and the page gets a handle, not a copy.
    if (!quiet)
      send({ type: "output", name: output.name,
             blob: new Blob(output.parts, { type: "application/octet-stream" }) });
    output = null;
  },
  onOutputDiscarded() { // a run that did not complete leaves no download
    output = null;
  },
});

// A log is {file, bytes}: bytes are the file's, when the page has read them.
function convert(module, log, options, intoShared) {
  const file = log ? log.file : null;
  module.sourceFile = file;
  module.sourceName = file ? file.name : null;
  module.sourceBytes = log && log.bytes ? new Uint8Array(log.bytes) : null;
  summary = false;
  return module.ccall("velmora_run", "number",
                      ["string", "string", "string", "number", "string", "number"],
                      [file ? file.name : "", options.comment, options.checked, options.format,
                       options.contestId, intoShared ? 1 : 0]);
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
                              "CheckBox5,CheckBox6,CheckBox7,", format, contestId: "" }, false);
  } finally {
    quiet = false;
    module.sourceFile = module.sourceBytes = null;
  }
}
const ready = core.then((module) => {
  warmUp(module);
  return module;
});

// A run: every log with the same options; then, for several logs of which at
// least two converted (or were left only because an earlier one has their
// output), the one file with all their records, as velmora-cli --output
// writes it.
function runLogs(module, run) {
  const files = run.logs.map((log) => log.file);
  if (files.length === 0) { // the core says that no source is set
    convert(module, null, run, false);
    return;
  }
  const outputs = new Map(); // output -> the log that wrote it
  let converted = 0;
  for (row = 0; row < files.length; ++row) {
    const name = files[row].name;
    const own = module.ccall("velmora_output_for", "string", ["string"], [name]);
    if (outputs.has(own)) { // left, as velmora-cli leaves it; the one file takes it
      send({ type: "same-output", output: own, first: outputs.get(own) });
      converted += 1;
      continue;
    }
    outputs.set(own, name);
    if (convert(module, run.logs[row], run, false) !== 0) {
      send({ type: "refused" });
      return;
    }
    if (summary)
      converted += 1;
    send({ type: "row-done", converted: summary });
  }
  if (files.length > 1 && converted > 1) {
    row = "all";
    const name = module.ccall("velmora_shared_open", "string", ["number", "string"],
                              [run.format, files.map((file) => file.name).join("\n")]);
    if (name === "")
      return;
    send({ type: "all-in-one", name });
    for (const log of run.logs)
      convert(module, log, run, true);
    module.ccall("velmora_shared_close", null, [], []);
  }
}

onmessage = async (event) => {
  const module = await ready;
  const message = event.data;
  if (message.stored) { // the page's stored choices, for the core to check
    module.ccall("velmora_stored", null, ["string", "string"], [message.format, message.contestId]);
    return;
  }
  try {
    runLogs(module, message);
  } finally {
    row = -1;
    send({ type: "run-done" });
  }
};
