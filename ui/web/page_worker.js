// The bridge to the worker, which runs the core: its messages handled one
// after the other, a question holding the rest back.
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
  for (const log of shared.logs)
    readAheadOf(log);
  worker.onerror = (event) => {
    event.preventDefault();
    if (mine !== generation) // a worker that was ended: nothing of it counts
      return;
    endWorker();
    const text = "The converter stopped: " + (event.message || "unknown failure") + ".";
    if (!shared.running && !zipping && backWorkerStopped(text)) { // the way back's question
      startWorker();
      return;
    }
    const row = shared.current && shared.run ? shared.run.logs.indexOf(shared.current) : -1;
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
  if (message.type === "back")
    return backAnswered(message);
  if (message.type === "check-progress")
    return checkProgress(message.value, message.shown);
  if (message.back && (message.type === "zip" || message.type === "zip-failed"))
    return backZipDone(message);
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
  const log = typeof message.row === "number" && shared.run ? shared.run.logs[message.row] ?? null : null;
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
    shared.run.refused = true;
    for (const each of shared.run.logs)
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
  shared.current = log;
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
    if (shared.logs.length === 1) // one log: saved at once, as the window writes it
      log.link.click();
    return;
  case "follow-up-box": // the file is no EDI log: that alone is the reason
    return rowFailed(log, text);
  case "follow-up-question": { // ADIF 3 reads a band the designed format does not
    rowFailed(log, `No valid band! ${text.split("\n")[0]}`);
    log.asAdif3.hidden = false;
    if (shared.logs.length === 1 && shared.run.kind === "all" && await askYesNo(texts.applicationTitle, text)) {
      chooseFormat(adif3Choice);
      convertAgainWhenDone();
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
