// The page: the window's commands over the core, which runs in a Web Worker
// made from the worker's source inlined in this file, for any number of logs
// at once. `texts` comes from the window's description. A run's outcome shows
// in the rows and the status line; boxes are left for questions and Info.
const $ = (id) => document.getElementById(id);
const comment = $("Edit2"), fileInput = $("file"), progress = $("progress"), rowList = $("rows");
const format = $("ComboBox1"), contestId = $("Edit3"), statusLine = $("status");
const startButton = $("Button1"), cancelButton = $("cancel"), allInOne = $("all-in-one");
const percent = $("percent"), startHint = $("start-hint"), saveAll = $("save-all");
const results = $("results"), fieldError = $("Edit3-error");
const adif3Choice = texts.formatChoices.findIndex((choice) => choice.contestId);

// The logs, in the order they were added: {file, item, result, link, asAdif3,
// remove, notes, url, id, kept, output: {name, blob}}. A row's item is its line in
// the list; its state (item.dataset.state) is "" (ready), "waiting",
// "converting", "converted", "failed" or "stale".
let logs = [];
let running = false;
// The run on: {logs, kind: "all" (Start) or "row" (one log as ADIF 3),
// changed: an option changed meanwhile, refused: the contest id was}.
let run = null;
let current = null;       // the log being converted
let pendingOutput = null; // {name, blob} of the output just closed
let again = false;        // convert once more, as ADIF 3, when this run is done
let chosen = false;       // the user set the format or the contest id before the stored ones came
let combined = null;      // the one file of several logs: {name, url}
let zipping = null;       // the name of the ZIP being made

// Icons drawn inline: an emoji may show as nothing where no emoji font is.
const glyph = 'style="fill: none; stroke: var(--card); stroke-width: 2.4; stroke-linecap: round"';
const icon = (kind, inner) => `<svg class="icon-${kind}" viewBox="0 0 24 24" aria-hidden="true" ` +
  `focusable="false"><circle cx="12" cy="12" r="11" fill="currentColor"/>${inner}</svg>`;
const icons = {
  error: icon("error", `<path d="M12 6.5v7" ${glyph}/><path d="M12 17.5v.1" ${glyph}/>`),
  information: icon("information", `<path d="M12 6.5v.1" ${glyph}/><path d="M12 10.5v7" ${glyph}/>`),
  question: icon("question", `<path d="M9.2 9.3a2.9 2.9 0 1 1 4 2.6c-.8.4-1.2.9-1.2 1.8v.6" ${glyph}/>` +
                             `<path d="M12 17.8v.1" ${glyph}/>`),
};

// Info (and a failure that belongs to no log) as a modal box: Enter or Escape
// closes it, and the focus goes back where it was.
const box = $("box");
function showBox(caption, kind, text) {
  return new Promise((resolve) => {
    const before = document.activeElement;
    $("box-caption").textContent = caption;
    $("box-icon").innerHTML = icons[kind];
    $("box-icon").dataset.icon = kind;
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
$("question-icon").innerHTML = icons.question;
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
  for (const log of logs)
    readAheadOf(log);
  worker.onerror = (event) => {
    event.preventDefault();
    if (mine !== generation) // a worker that was ended: nothing of it counts
      return;
    endWorker();
    const text = "The converter stopped: " + (event.message || "unknown failure") + ".";
    const row = current && run ? run.logs.indexOf(current) : -1;
    enqueue(generation, { type: "host", kind: "application-error-box", text, row });
    enqueue(generation, zipping ? { type: "zip-failed", name: zipping, text } : { type: "run-done" });
  };
}
function endWorker() {
  if (worker)
    worker.terminate();
  worker = null;
  ++generation;
}

// The worker's messages are handled one after the other; a question holds
// the rest back until it is answered, as the desktop windows' boxes do.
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

async function handle(message) {
  switch (message.type) {
  case "zip":
    return zipDone(message);
  case "zip-failed":
    zipping = null;
    saveAll.removeAttribute("aria-disabled");
    refreshActions();
    return showBox(texts.errorCaption, "error", `Cannot make "${message.name}": ${message.text}`);
  }
  if (message.row === "all")
    return combinedDone(message);
  const log = typeof message.row === "number" && run ? run.logs[message.row] ?? null : null;
  switch (message.type) {
  case "row-start":
    return rowStarted(log, message.row, message.count);
  case "output":
    pendingOutput = { name: message.name, blob: message.blob };
    return;
  case "host":
    return handleHost(log, message.kind, message.text, message.value);
  case "row-done":
    pendingOutput = null;
    if (log && !message.converted && log.item.dataset.state !== "failed")
      rowFailed(log, "Not converted.");
    return;
  case "refused": // the contest id: no log converts with it
    run.refused = true;
    for (const each of run.logs)
      setResult(each, sizeText(each.file.size));
    return;
  case "run-done":
    return runDone();
  }
}

// The status line is a live region: it changes when a log starts and when
// the run ends, never with the progress, which a screen reader would read out
// many times a second.
function rowStarted(log, index, count) {
  current = log;
  setResult(log, "Converting", "converting");
  statusLine.textContent = count > 1 ? `Converting log ${index + 1} of ${count}: ${log.file.name}`
                                     : `Converting ${log.file.name}`;
}

function handleProgress(kind, value) {
  switch (kind) {
  case "progress-show":
    progress.max = 100;
    progress.value = 0;
    progress.hidden = percent.hidden = false;
    break;
  case "progress-max":
    progress.max = Math.max(value, 1);
    break;
  case "progress-position":
    progress.value = value;
    break;
  case "progress-hide":
    return true;
  default:
    return false;
  }
  percent.textContent = `${Math.floor(100 * progress.value / Math.max(progress.max, 1))} %`;
  return true;
}

async function handleHost(log, kind, text, value) {
  if (handleProgress(kind, value))
    return;
  switch (kind) {
  case "note": // at most ten, and a line that counts the rest
    if (!log)
      return;
    log.noteCount += 1;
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
      return rowFailed(log, text);
    return showBox(texts.errorCaption, "error", text);
  case "information-box": // the summary: the output is ready to be saved
    rowConverted(log, text);
    if (logs.length === 1) // one log: saved at once, as the window writes it
      log.link.click();
    return;
  case "follow-up-box": // the file is no EDI log: that alone is the reason
    return rowFailed(log, text);
  case "follow-up-question": { // ADIF 3 reads a band the designed format does not
    rowFailed(log, `No valid band! ${text.split("\n")[0]}`);
    log.asAdif3.hidden = false;
    if (logs.length === 1 && run.kind === "all" && await askYesNo(texts.applicationTitle, text)) {
      chooseFormat(adif3Choice);
      again = true;
    }
    return;
  }
  case "contest-id-refused":
    showFieldError(text);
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
const plural = (count, word) => `${count} ${word}${count === 1 ? "" : "s"}`;
function newRow(file) {
  const item = document.createElement("li");
  const name = Object.assign(document.createElement("span"), { className: "name",
                                                               textContent: file.name });
  // The outcome, with the download beside it; the row's buttons apart.
  const outcome = Object.assign(document.createElement("span"), { className: "outcome" });
  const result = Object.assign(document.createElement("span"), { className: "result" });
  const actions = Object.assign(document.createElement("span"), { className: "row-actions" });
  const link = Object.assign(document.createElement("a"), { className: "save", hidden: true });
  outcome.append(result, link);
  const asAdif3 = Object.assign(document.createElement("button"), { type: "button", hidden: true });
  asAdif3.append("Convert as ADIF 3", Object.assign(document.createElement("span"), {
    className: "visually-hidden", textContent: " " + file.name }));
  const remove = Object.assign(document.createElement("button"), { type: "button",
                                                                   className: "remove" });
  remove.append("Remove", Object.assign(document.createElement("span"), {
    className: "visually-hidden", textContent: " " + file.name }));
  const notes = Object.assign(document.createElement("ul"), { className: "notes" });
  actions.append(asAdif3, remove);
  item.append(name, outcome, actions, notes);
  const log = { file, item, result, link, asAdif3, remove, notes, url: null, id: 0, kept: null,
                output: null, noteCount: 0 };
  remove.addEventListener("click", () => removeLog(log));
  asAdif3.addEventListener("click", () => start(log));
  return log;
}
// A log of a contest is read at once, while the options are set, and its
// bytes handed to the worker, which keeps them: Start then goes straight to
// converting, and no run copies them again. A large one is read as it
// converts. A new worker (after Cancel) is handed them anew.
let nextId = 0;
function readAheadOf(log) {
  const id = log.id = ++nextId;
  log.kept = null;
  if (log.file.size > readAhead)
    return;
  log.file.arrayBuffer().then((bytes) => {
    if (log.id !== id || !worker || !logs.includes(log))
      return;
    worker.postMessage({ keep: id, bytes }, [bytes]);
    log.kept = generation;
  }, () => {});
}
function forget(log) {
  if (worker && log.kept === generation)
    worker.postMessage({ forget: log.id });
  log.kept = null;
}
function addLogs(files) {
  if (files.length === 0)
    return;
  if (running) { // the run has its list; nothing is added behind the user's back
    statusLine.textContent = `Not added while converting: ${files.map((f) => f.name).join(", ")}. ` +
                             "Add again once the run has ended.";
    return;
  }
  for (const file of files) {
    // The very same file picked again takes its row anew; another file of
    // the same name (from another folder) gets a row of its own.
    const same = logs.find((log) => log.file.name === file.name && log.file.size === file.size &&
                                     log.file.lastModified === file.lastModified);
    if (same) {
      forget(same);
      same.file = file;
      clearOutput(same);
      same.notes.replaceChildren();
      setResult(same, sizeText(file.size));
      readAheadOf(same);
      continue;
    }
    const log = newRow(file);
    readAheadOf(log);
    setResult(log, sizeText(file.size));
    logs.push(log);
    rowList.append(log.item);
  }
  rowList.hidden = false;
  withdrawCombined(); // it no longer holds every log of the list
  const done = logs.some((log) => log.output);
  statusLine.textContent = done ? `${plural(files.length, "log")} added; Start converts all ` +
                                  `${logs.length}.`
                         : logs.length === 1 ? `${logs[0].file.name} is ready to convert.`
                                             : `${logs.length} logs are ready to convert.`;
  refreshActions();
}
function removeLog(log) {
  if (running)
    return;
  const at = logs.indexOf(log);
  forget(log);
  clearOutput(log);
  logs.splice(at, 1);
  log.item.remove();
  rowList.hidden = logs.length === 0;
  withdrawCombined();
  refreshActions();
  // The focus stays in the list, or goes to the drop zone.
  const next = logs[Math.min(at, logs.length - 1)];
  (next ? next.remove : $("choose")).focus();
  statusLine.textContent = `${log.file.name} was removed.`;
}
function clearOutput(log) {
  if (log.url)
    URL.revokeObjectURL(log.url);
  log.url = null;
  log.output = null;
  log.link.hidden = true;
  log.link.removeAttribute("href");
  log.asAdif3.hidden = true;
}
function withdrawCombined() {
  if (combined)
    URL.revokeObjectURL(combined.url);
  combined = null;
  allInOne.replaceChildren();
  allInOne.hidden = true;
  window.velmoraAllInOne = null;
  refreshActions();
}
function setResult(log, text, state = "") {
  log.result.textContent = text;
  log.item.dataset.state = state;
}
function rowFailed(log, text) {
  clearOutput(log);
  setResult(log, text, "failed");
}
// Outputs of the same name get " (2)", " (3)" before the extension; the
// first keeps its name.
function distinctName(log, name) {
  const taken = new Set(logs.filter((other) => other !== log && other.output)
                            .map((other) => other.output.name));
  const dot = name.lastIndexOf(".");
  const [stem, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ""];
  let distinct = name;
  for (let k = 2; taken.has(distinct); ++k)
    distinct = `${stem} (${k})${extension}`;
  return distinct;
}
function rowConverted(log, summary) {
  const records = Number(/Number of records: (\d+)/.exec(summary)?.[1] ?? 0);
  clearOutput(log);
  setResult(log, plural(records, "record") + (run.kind === "row" ? ", as ADIF 3" : ""),
            "converted");
  const name = distinctName(log, pendingOutput.name);
  log.output = { name, blob: pendingOutput.blob };
  log.url = URL.createObjectURL(pendingOutput.blob);
  log.link.href = log.url;
  log.link.download = name;
  log.link.textContent = `Save ${name}`;
  log.link.hidden = false;
  window.velmoraLastOutput = log.output; // for the tests
  window.velmoraTimes.download = performance.now(); // for the benchmark
}
function combinedDone(message) {
  if (message.type !== "output")
    return;
  const url = URL.createObjectURL(message.blob);
  combined = { name: message.name, url };
  const link = Object.assign(document.createElement("a"), { href: url, download: message.name,
                                                            textContent: `All in one file: ${message.name}` });
  allInOne.replaceChildren(link);
  allInOne.hidden = false;
  window.velmoraAllInOne = { name: message.name, blob: message.blob }; // for the page's tests
  window.velmoraTimes.allInOne = performance.now(); // for the benchmark
  refreshActions();
}

// Start while the list is empty, or during a run, does nothing: the hint
// beside it says why.
function refreshActions() {
  const empty = logs.length === 0;
  startHint.hidden = !empty;
  if (empty || running || zipping)
    startButton.setAttribute("aria-disabled", "true");
  else
    startButton.removeAttribute("aria-disabled");
  if (empty)
    startButton.setAttribute("aria-describedby", "start-hint");
  else
    startButton.removeAttribute("aria-describedby");
  saveAll.hidden = running || logs.filter((log) => log.output).length < 2;
  results.hidden = saveAll.hidden && allInOne.hidden;
}

// An option, the format or the contest id changed: what was converted with
// the old ones goes, and the rows say so.
function outdate() {
  if (running) {
    if (run)
      run.changed = true;
    return;
  }
  let outdated = Boolean(combined);
  for (const log of logs) {
    const state = log.item.dataset.state;
    if (state === "converted" || state === "failed") {
      clearOutput(log);
      log.notes.replaceChildren();
      setResult(log, "Options changed: Start again", "stale");
      outdated = true;
    }
  }
  withdrawCombined();
  if (outdated)
    statusLine.textContent = "Options changed: Start again.";
}

function checkedBoxes() {
  return "," + texts.checkBoxes.filter((name) => $(name).checked).join(",") + ",";
}

// Start: every log, one after another, with the same options; or, from a
// row's "Convert as ADIF 3", that log alone.
function start(only = null) {
  if (running || zipping || logs.length === 0)
    return;
  running = true;
  document.body.dataset.running = "";
  clearFieldError();
  const runLogs = only ? [only] : [...logs];
  run = { logs: runLogs, kind: only ? "row" : "all", changed: false, refused: false };
  if (!only)
    withdrawCombined();
  for (const log of runLogs) {
    clearOutput(log);
    setResult(log, "Waiting", "waiting");
    log.notes.replaceChildren();
    log.noteCount = 0;
  }
  for (const log of logs)
    log.remove.hidden = true;
  current = null;
  statusLine.textContent = "";
  refreshActions();
  // Start keeps the focus and takes no press until the run is done, so the
  // keyboard user stays in place; a row's button moves it to Cancel.
  cancelButton.hidden = false;
  if (only)
    cancelButton.focus();
  window.velmoraTimes = { start: performance.now() }; // for the benchmark
  if (!worker)
    startWorker();
  worker.postMessage({
    logs: runLogs.map((log) => ({ file: log.file, id: log.kept === generation ? log.id : 0 })),
    comment: comment.value,
    checked: checkedBoxes(),
    format: only ? adif3Choice : format.selectedIndex,
    contestId: contestId.value,
    combine: !only,
  });
}

// finalStatus: what the status line says instead of the run's outcome.
function runDone(finalStatus = null) {
  running = false;
  delete document.body.dataset.running;
  pendingOutput = null;
  progress.hidden = percent.hidden = true;
  const hadFocus = document.activeElement === cancelButton;
  cancelButton.hidden = true;
  if (hadFocus)
    startButton.focus();
  for (const log of logs)
    log.remove.hidden = false;
  for (const log of run.logs) {
    if (log.item.dataset.state === "waiting" || log.item.dataset.state === "converting")
      rowFailed(log, "Not converted.");
  }
  refreshActions();
  // Only this run is spoken of.
  const converted = run.logs.filter((log) => log.item.dataset.state === "converted").length;
  const count = run.logs.length;
  if (finalStatus)
    statusLine.textContent = finalStatus;
  else if (run.refused)
    statusLine.textContent = "Nothing converted: the contest ID is not valid.";
  else if (count === 1)
    statusLine.textContent = converted === 1
      ? `${run.logs[0].file.name} converted: ${run.logs[0].result.textContent}.`
      : `${run.logs[0].file.name} was not converted.`;
  else
    statusLine.textContent = `${converted} of ${count} logs converted` +
                             (converted < count ? `; ${count - converted} failed.` : ".");
  const changed = run.changed;
  current = null;
  run = null;
  if (changed)
    outdate();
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
  const name = current ? current.file.name : "";
  if (current)
    setResult(current, "Cancelled; nothing of it was saved.", "failed");
  again = false;
  runDone(`Cancelled: ${name} was not converted, and nothing of it was saved.`);
  startButton.focus();
  startWorker();
}

// Save all: every row's output in one ZIP, made by the worker.
function saveAllOutputs() {
  const saved = logs.filter((log) => log.output);
  if (running || zipping || saved.length === 0)
    return;
  const name = (combined ? combined.name.replace(/\.adi$/, "") : "velmora-all") + ".zip";
  zipping = name;
  saveAll.setAttribute("aria-disabled", "true");
  refreshActions(); // Start waits for the ZIP
  statusLine.textContent = `Making ${name} of ${plural(saved.length, "file")}`;
  if (!worker)
    startWorker();
  worker.postMessage({ zip: saved.map((log) => log.output), name });
}
function zipDone(message) {
  zipping = null;
  saveAll.removeAttribute("aria-disabled");
  refreshActions();
  const url = URL.createObjectURL(message.blob);
  const link = Object.assign(document.createElement("a"), { href: url, download: message.name });
  link.click();
  // The download has its own copy once it has started.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  statusLine.textContent = `${message.name} holds the files of every converted log.`;
}

// The contest id's error stays at the field until it is changed.
function showFieldError(text) {
  fieldError.innerHTML = icons.error;
  fieldError.append(Object.assign(document.createElement("span"), { textContent: text }));
  fieldError.hidden = false;
  contestId.setAttribute("aria-invalid", "true");
  contestId.setAttribute("aria-describedby", "Edit3-error Edit3-hint");
  contestId.focus();
}
function clearFieldError() {
  fieldError.hidden = true;
  fieldError.replaceChildren();
  contestId.removeAttribute("aria-invalid");
  contestId.setAttribute("aria-describedby", "Edit3-hint");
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
  $("ComboBox1-hint").textContent = texts.formatHints[format.selectedIndex];
  $("Edit3-hint").textContent = applies
    ? "Written into every QSO as its CONTEST_ID, for example IARU-R1-VHF; may stay empty."
    : `Only for ADIF 3: choose "${format.options[adif3Choice].text}" as the output format.`;
  if (!applies)
    clearFieldError();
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

startButton.addEventListener("click", () => start());
cancelButton.addEventListener("click", cancel);
saveAll.addEventListener("click", saveAllOutputs);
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
  outdate();
});
contestId.addEventListener("input", () => {
  chosen = true;
  clearFieldError();
  store(texts.storageKeys.contestId, contestId.value);
  outdate();
});
comment.addEventListener("input", outdate);
for (const name of texts.checkBoxes)
  $(name).addEventListener("change", outdate);
// What is scrolled to (a focused field, a row) stops above the action bar,
// never under it.
new ResizeObserver(() => {
  document.documentElement.style.scrollPaddingBottom = `${$("action-bar").offsetHeight + 16}px`;
}).observe($("action-bar"));
formatChosen();
clearFieldError();
refreshActions();
// The core compiles while the user picks the logs, not after Start.
startWorker();
worker.postMessage({ stored: true, format: stored(texts.storageKeys.format),
                     contestId: stored(texts.storageKeys.contestId) });
