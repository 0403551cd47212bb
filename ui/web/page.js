// The page: the window's commands over the core, which runs in a Web Worker
// made from the worker's source inlined in this file, for any number of logs
// at once. `texts` comes from the window's description.
const $ = (id) => document.getElementById(id);
const comment = $("Edit2"), fileInput = $("file"), progress = $("progress"), rowList = $("rows");
const format = $("ComboBox1"), contestId = $("Edit3"), statusLine = $("status");
const startButton = $("Button1"), cancelButton = $("cancel"), allInOne = $("all-in-one");

// The logs, in the order they were added: {file, item, result, link, notes,
// remove, url}. A row's item is its line in the list.
let logs = [];
let finished = false;    // the rows show a run's results: logs added now start a new list
let running = false;
let current = null;      // the row being converted
let pendingOutput = null; // {name, blob} of the output just closed
let again = false;       // convert once more, as ADIF 3, when this run is done
let chosen = false;      // the user set the format or the contest id before the stored ones came
let allUrl = null;

// The designed boxes as modal dialogs: Enter or Escape closes them, and the
// focus goes back where it was.
const box = $("box");
const icons = { error: "\u26d4", information: "\u2139\ufe0f", none: "" };
function showBox(caption, icon, text) {
  return new Promise((resolve) => {
    const before = document.activeElement;
    $("box-caption").textContent = caption;
    $("box-icon").textContent = icons[icon];
    $("box-text").textContent = text;
    box.addEventListener("close", () => {
      if (before && before.focus)
        before.focus();
      resolve();
    }, { once: true });
    box.showModal();
    $("box-ok").focus();
  });
}
$("box-ok").addEventListener("click", () => box.close());

// A question with Yes (the default, where the focus starts) and No; Escape
// answers No. Resolves true for Yes.
const question = $("question");
function askYesNo(caption, text) {
  return new Promise((resolve) => {
    const before = document.activeElement;
    let answer = false;
    $("question-caption").textContent = caption;
    $("question-text").textContent = text;
    const answered = (yes) => () => { answer = yes; question.close(); };
    $("question-yes").onclick = answered(true);
    $("question-no").onclick = answered(false);
    question.addEventListener("close", () => {
      if (before && before.focus)
        before.focus();
      resolve(answer);
    }, { once: true });
    question.showModal();
    $("question-yes").focus();
  });
}

// The worker, made from the core's script; a new one after a crash or a
// cancel. Messages of a worker that was ended are dropped.
let worker = null;
let generation = 0;
// One URL for the page's life: a worker fetches its script after it is made,
// so the URL must outlive that (revoked at once, a busy browser may find it gone).
const workerUrl = URL.createObjectURL(new Blob([$("worker-source").textContent],
                                               { type: "text/javascript" }));
function startWorker() {
  worker = new Worker(workerUrl);
  const mine = ++generation;
  worker.onmessage = (event) => enqueue(mine, event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    if (mine !== generation) // a worker that was ended: nothing of it counts
      return;
    endWorker();
    const text = "The converter stopped: " + (event.message || "unknown failure") + ".";
    enqueue(generation, { type: "host", kind: "application-error-box", text,
                          row: current ? current.row : -1 });
    enqueue(generation, { type: "run-done" });
  };
}
function endWorker() {
  if (worker)
    worker.terminate();
  worker = null;
  ++generation;
}

// The worker's messages are handled one after the other; a box holds the
// rest back until it is closed, as the desktop windows' boxes do.
const queue = [];
let handling = false;
function enqueue(from, message) {
  queue.push({ from, message });
  if (!handling)
    drain();
}
async function drain() {
  handling = true;
  while (queue.length > 0) {
    const { from, message } = queue.shift();
    if (from === generation)
      await handle(message);
  }
  handling = false;
}

// Several logs: the rows are the summary, and nothing of a log's run shows
// as a box. One log: the designed boxes, and its row.
const several = () => logs.length > 1;

async function handle(message) {
  const log = typeof message.row === "number" ? logs[message.row] : null;
  if (message.row === "all")
    return handleAllInOne(message);
  if (log && message.type === "host" && message.kind === "progress-show") {
    current = { name: log.file.name, row: message.row };
    setResult(log, "Converting");
  }
  switch (message.type) {
  case "output":
    pendingOutput = { name: message.name, blob: message.blob };
    return;
  case "host":
    return handleHost(log, message.kind, message.text, message.value);
  case "same-output":
    rowFailed(log, `Not converted: its output ${message.output} is that of ${message.first}; ` +
                   "rename one of the logs.");
    return;
  case "row-done":
    pendingOutput = null;
    if (log && !message.converted && log.item.dataset.state !== "failed")
      rowFailed(log, "Not converted.");
    return;
  case "refused": // the contest id: no log converts with it
    for (const each of logs)
      setResult(each, sizeText(each.file.size));
    return;
  case "run-done":
    return runDone();
  }
}

function handleAllInOne(message) {
  switch (message.type) {
  case "all-in-one":
    current = { name: message.name };
    return;
  case "output": {
    allUrl = URL.createObjectURL(message.blob);
    const link = document.createElement("a");
    link.href = allUrl;
    link.download = message.name;
    link.textContent = `All in one file: ${message.name}`;
    allInOne.replaceChildren(link);
    allInOne.hidden = false;
    window.velmoraAllInOne = { name: message.name, blob: message.blob }; // for the page's tests
    return;
  }
  case "host":
    return handleProgress(message.kind, message.value);
  }
}

function handleProgress(kind, value) {
  switch (kind) {
  case "progress-show":
    progress.max = 100;
    progress.value = 0;
    progress.hidden = false;
    break;
  case "progress-max":
    progress.max = Math.max(value, 1);
    break;
  case "progress-position":
    progress.value = value;
    break;
  case "progress-hide":
    progress.hidden = true;
    return true;
  default:
    return false;
  }
  showConverting();
  return true;
}

async function handleHost(log, kind, text, value) {
  if (handleProgress(kind, value))
    return;
  switch (kind) {
  case "note": // at most ten, and a line that counts the rest
    if (!log)
      return;
    log.noteCount = (log.noteCount || 0) + 1;
    if (log.noteCount <= texts.shownNotes) {
      log.notes.append(Object.assign(document.createElement("li"), { textContent: text }));
    } else {
      const more = log.noteCount - texts.shownNotes;
      if (more === 1)
        log.notes.append(document.createElement("li"));
      log.notes.lastChild.textContent = `and ${more} more note${more === 1 ? "" : "s"}`;
    }
    return;
  case "error-box":
  case "plain-box":
  case "application-error-box":
    if (log)
      rowFailed(log, text);
    if (several() && log)
      return;
    if (kind === "error-box")
      return showBox(texts.errorCaption, "error", text);
    return showBox(texts.applicationTitle, kind === "plain-box" ? "none" : "error", text);
  case "information-box": // the summary: the output is ready to be saved
    rowConverted(log, text);
    if (several())
      return;
    log.link.click();
    return showBox(texts.informationCaption, "information", text);
  case "follow-up-box": // the file is no EDI log
    if (several())
      return appendResult(log, text);
    return showBox(texts.informationCaption, "information", text);
  case "follow-up-question": // ADIF 3 reads a band the designed format does not
    if (several())
      return appendResult(log, text.split("\n")[0]);
    if (await askYesNo(texts.applicationTitle, text)) {
      chooseFormat(texts.formatChoices.findIndex((choice) => choice.contestId));
      again = true;
    }
    return;
  case "contest-id-refused":
    await showBox(texts.errorCaption, "error", text);
    contestId.focus();
    return;
  case "stored": // what the core keeps of the stored choices
    if (!chosen) {
      format.selectedIndex = value;
      contestId.value = text;
      formatChosen();
    }
    window.velmoraStoredApplied = true; // for the page's tests
    return;
  }
}

// The rows.
const readAhead = 16 * 1024 * 1024;
function sizeText(bytes) {
  return bytes < 1024 ? `${bytes} bytes` : bytes < 1048576 ? `${Math.round(bytes / 1024)} KB`
                                                            : `${(bytes / 1048576).toFixed(1)} MB`;
}
function addLogs(files) {
  if (running || files.length === 0)
    return;
  if (finished)
    clearRows();
  for (const file of files) {
    // The same name again is the same log, picked anew.
    const same = logs.findIndex((log) => log.file.name === file.name);
    if (same >= 0)
      removeLog(logs[same], false);
    const item = document.createElement("li");
    const name = Object.assign(document.createElement("span"), { className: "name",
                                                                 textContent: file.name });
    const result = Object.assign(document.createElement("span"), { className: "result" });
    const link = document.createElement("a");
    link.hidden = true;
    const remove = Object.assign(document.createElement("button"), { type: "button",
                                                                     className: "remove" });
    remove.append("Remove", Object.assign(document.createElement("span"), {
      className: "visually-hidden", textContent: " " + file.name }));
    const notes = Object.assign(document.createElement("ul"), { className: "notes" });
    item.append(name, result, link, remove, notes);
    const log = { file, item, result, link, notes, remove, url: null, bytes: null };
    // A log of a contest is read at once, while the options are set, so that
    // Start goes straight to converting; a large one is read as it converts.
    if (file.size <= readAhead)
      file.arrayBuffer().then((bytes) => { log.bytes = bytes; }, () => {});
    remove.addEventListener("click", () => removeLog(log, true));
    setResult(log, sizeText(file.size));
    logs.push(log);
    rowList.append(item);
  }
  rowList.hidden = false;
  statusLine.textContent = logs.length === 1 ? `${logs[0].file.name} is ready to convert.`
                                             : `${logs.length} logs are ready to convert.`;
}
function removeLog(log, byUser) {
  if (running)
    return;
  const at = logs.indexOf(log);
  if (log.url)
    URL.revokeObjectURL(log.url);
  logs.splice(at, 1);
  log.item.remove();
  rowList.hidden = logs.length === 0;
  if (byUser) { // the focus stays in the list, or goes to the drop zone
    const next = logs[Math.min(at, logs.length - 1)];
    (next ? next.remove : $("choose")).focus();
    statusLine.textContent = `${log.file.name} was removed.`;
  }
}
function clearRows() {
  for (const log of logs) {
    if (log.url)
      URL.revokeObjectURL(log.url);
  }
  logs = [];
  rowList.replaceChildren();
  rowList.hidden = true;
  clearAllInOne();
  finished = false;
}
function clearAllInOne() {
  if (allUrl)
    URL.revokeObjectURL(allUrl);
  allUrl = null;
  allInOne.replaceChildren();
  allInOne.hidden = true;
  window.velmoraAllInOne = null;
}
function setResult(log, text, state = "") {
  log.result.textContent = text;
  log.item.dataset.state = state;
  if (state !== "converted") {
    log.link.hidden = true;
    log.link.removeAttribute("href");
  }
}
function appendResult(log, text) {
  if (log)
    log.result.textContent += " " + text;
}
function rowFailed(log, text) {
  setResult(log, text, "failed");
}
function rowConverted(log, summary) {
  const records = Number(/Number of records: (\d+)/.exec(summary)?.[1] ?? 0);
  setResult(log, records === 1 ? "1 record" : `${records} records`, "converted");
  if (log.url)
    URL.revokeObjectURL(log.url);
  log.url = URL.createObjectURL(pendingOutput.blob);
  log.link.href = log.url;
  log.link.download = pendingOutput.name;
  log.link.textContent = `Save ${pendingOutput.name}`;
  log.link.hidden = false;
  window.velmoraLastOutput = { name: pendingOutput.name, blob: pendingOutput.blob }; // for the tests
  window.velmoraTimes.download = performance.now(); // for the benchmark
}

function showConverting() {
  if (!current)
    return;
  const percent = Math.floor(100 * progress.value / Math.max(progress.max, 1));
  statusLine.textContent = `Converting ${current.name}: ${percent} %`;
}

function checkedBoxes() {
  return "," + texts.checkBoxes.filter((name) => $(name).checked).join(",") + ",";
}

// Start: every log, one after another, with the same options.
function start() {
  if (running)
    return;
  running = true;
  finished = false;
  clearAllInOne();
  for (const log of logs) {
    setResult(log, "Waiting");
    log.notes.replaceChildren();
    log.noteCount = 0;
    log.remove.hidden = true;
  }
  current = logs.length > 0 ? { name: logs[0].file.name, row: 0 } : null;
  // Nothing of an earlier run stays in sight; Start takes no press until this
  // run is done (it keeps the focus, so the keyboard user stays in place).
  statusLine.textContent = current ? `Converting ${current.name}: 0 %` : "";
  startButton.setAttribute("aria-disabled", "true");
  cancelButton.hidden = logs.length === 0;
  window.velmoraTimes = { start: performance.now() }; // for the benchmark
  if (!worker)
    startWorker();
  worker.postMessage({
    logs: logs.map((log) => ({ file: log.file, bytes: log.bytes })),
    comment: comment.value,
    checked: checkedBoxes(),
    format: format.selectedIndex,
    contestId: contestId.value,
  });
}

function runDone() {
  running = false;
  finished = logs.length > 0;
  pendingOutput = null;
  progress.hidden = true;
  startButton.removeAttribute("aria-disabled");
  const hadFocus = document.activeElement === cancelButton;
  cancelButton.hidden = true;
  if (hadFocus)
    startButton.focus();
  for (const log of logs) {
    log.remove.hidden = false;
    if (log.item.dataset.state === "" && log.result.textContent === "Waiting")
      setResult(log, "Not converted.", "failed");
  }
  // Only this run is spoken of.
  const states = logs.map((log) => log.item.dataset.state);
  const converted = states.filter((state) => state === "converted").length;
  if (!states.some((state) => state !== ""))
    statusLine.textContent = "";
  else if (logs.length === 1)
    statusLine.textContent = converted === 1
      ? `${logs[0].file.name} converted: ${logs[0].result.textContent}.`
      : `${logs[0].file.name} was not converted.`;
  else
    statusLine.textContent = `${converted} of ${logs.length} logs converted` +
                             (converted < logs.length ? `; ${logs.length - converted} failed.` : ".");
  current = null;
  if (again) {
    again = false;
    start();
  }
}

// Cancel: the worker is ended with whatever it was writing, and a new one
// takes the next run.
function cancel() {
  if (!running)
    return;
  endWorker();
  queue.length = 0;
  const name = current ? current.name : "";
  if (current && logs[current.row])
    setResult(logs[current.row], "Cancelled; nothing of it was saved.", "failed");
  again = false;
  runDone();
  statusLine.textContent = `Cancelled: ${name} was not converted, and nothing of it was saved.`;
  startButton.focus();
  startWorker();
}

// The format and the contest id are kept between visits; the core decides
// what of the stored values holds.
function store(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch { /* storage refused: the next visit starts as the first */ }
}
function stored(key) {
  try {
    return localStorage.getItem(key) || "";
  } catch {
    return "";
  }
}
function formatChosen() {
  const applies = texts.formatChoices[format.selectedIndex].contestId;
  contestId.disabled = !applies;
  $("Label5").classList.toggle("disabled", !applies);
}
function chooseFormat(index) {
  format.selectedIndex = index;
  formatChosen();
  store(texts.storageKeys.format, texts.formatChoices[index].stored);
}

// The drop zone is the file chooser too.
$("choose").addEventListener("click", () => {
  fileInput.value = "";
  fileInput.click();
});
fileInput.addEventListener("change", () => addLogs([...fileInput.files]));

// Logs dropped anywhere on the page are added; nothing starts.
let dragDepth = 0;
document.addEventListener("dragenter", (event) => {
  event.preventDefault();
  dragDepth += 1;
  document.body.classList.add("dragging");
});
document.addEventListener("dragleave", () => {
  dragDepth = Math.max(0, dragDepth - 1);
  if (dragDepth === 0)
    document.body.classList.remove("dragging");
});
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", (event) => {
  event.preventDefault();
  dragDepth = 0;
  document.body.classList.remove("dragging");
  if (event.dataTransfer)
    addLogs([...event.dataTransfer.files]);
});

startButton.addEventListener("click", start);
cancelButton.addEventListener("click", cancel);
$("Button2").addEventListener("click", () => showBox(texts.informationCaption, "information",
                                                     texts.infoText));
// Enter in a text field starts nothing; no button is a default button.
for (const field of [comment, contestId])
  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter")
      event.preventDefault();
  });
format.addEventListener("change", () => {
  chosen = true;
  chooseFormat(format.selectedIndex);
});
contestId.addEventListener("input", () => {
  chosen = true;
  store(texts.storageKeys.contestId, contestId.value);
});
formatChosen();
// The core compiles while the user picks the logs, not after Start.
startWorker();
worker.postMessage({ stored: true, format: stored(texts.storageKeys.format),
                     contestId: stored(texts.storageKeys.contestId) });
