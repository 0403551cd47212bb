// The rows: one per log, its outcome and download; distinct download names,
// the one file of all logs and Save all (a ZIP made by the worker).
let pendingOutput = null; // {name, blob} of the output just closed
let combined = null;      // the one file of several logs: {name, url}
let zipping = null;       // the name of the ZIP being made

// The rows.
const readAhead = 16 * 1024 * 1024;
function sizeText(bytes) {
  return bytes < 1024 ? `${bytes} bytes` : bytes < 1048576 ? `${Math.round(bytes / 1024)} KB`
                                                            : `${(bytes / 1048576).toFixed(1)} MB`;
}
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
    if (log.id !== id || !worker || !shared.logs.includes(log))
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
  if (shared.running) { // the run has its list; nothing is added behind the user's back
    statusLine.textContent = `Not added while converting: ${files.map((f) => f.name).join(", ")}. ` +
                             "Add again once the run has ended.";
    return;
  }
  for (const file of files) {
    // The very same file picked again takes its row anew; another file of
    // the same name (from another folder) gets a row of its own.
    const same = shared.logs.find((log) => log.file.name === file.name && log.file.size === file.size &&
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
    shared.logs.push(log);
    rowList.append(log.item);
  }
  rowList.hidden = false;
  withdrawCombined(); // it no longer holds every log of the list
  const done = shared.logs.some((log) => log.output);
  statusLine.textContent = done ? `${plural(files.length, "log")} added; Start converts all ` +
                                  `${shared.logs.length}.`
                         : shared.logs.length === 1 ? `${shared.logs[0].file.name} is ready to convert.`
                                             : `${shared.logs.length} logs are ready to convert.`;
  refreshActions();
}
function removeLog(log) {
  if (shared.running)
    return;
  const at = shared.logs.indexOf(log);
  forget(log);
  clearOutput(log);
  shared.logs.splice(at, 1);
  log.item.remove();
  rowList.hidden = shared.logs.length === 0;
  withdrawCombined();
  refreshActions();
  // The focus stays in the list, or goes to the drop zone.
  const next = shared.logs[Math.min(at, shared.logs.length - 1)];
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
  const taken = new Set(shared.logs.filter((other) => other !== log && other.output)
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
  setResult(log, plural(records, "record") + (shared.run.kind === "row" ? ", as ADIF 3" : ""),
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

// Save all: every row's output in one ZIP, made by the worker.
function saveAllOutputs() {
  const saved = shared.logs.filter((log) => log.output);
  if (shared.running || zipping || saved.length === 0)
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
