// The page: the window's commands over the core, which runs in a Web Worker
// made from the worker's source inlined in this file, for any number of logs
// at once. A run's outcome shows in the rows and the status line; boxes are
// left for questions and Info. Start, Cancel, the end of a run, and the
// wiring of the page's events.
let again = false; // convert once more, as ADIF 3, when this run is done
function convertAgainWhenDone() {
  again = true;
}

// Start while the list is empty, or during a run, does nothing: the hint
// beside it says why.
function refreshActions() {
  const empty = shared.logs.length === 0;
  startHint.hidden = !empty;
  if (empty || shared.running || zipping)
    startButton.setAttribute("aria-disabled", "true");
  else
    startButton.removeAttribute("aria-disabled");
  if (empty)
    startButton.setAttribute("aria-describedby", "start-hint");
  else
    startButton.removeAttribute("aria-describedby");
  saveAll.hidden = shared.running || shared.logs.filter((log) => log.output).length < 2;
  results.hidden = saveAll.hidden && allInOne.hidden;
}

// Start: every log, one after another, with the same options; or, from a
// row's "Convert as ADIF 3", that log alone.
function start(only = null) {
  if (shared.running || zipping || shared.logs.length === 0)
    return;
  shared.running = true;
  document.body.dataset.running = "";
  clearFieldError();
  const runLogs = only ? [only] : [...shared.logs];
  shared.run = { logs: runLogs, kind: only ? "row" : "all", changed: false, refused: false };
  if (!only)
    withdrawCombined();
  for (const log of runLogs) {
    clearOutput(log);
    setResult(log, "Waiting", "waiting");
    log.notes.replaceChildren();
    log.noteCount = 0;
  }
  for (const log of shared.logs)
    log.remove.hidden = true;
  shared.current = null;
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
  shared.running = false;
  delete document.body.dataset.running;
  pendingOutput = null;
  progress.hidden = percent.hidden = true;
  const hadFocus = document.activeElement === cancelButton;
  cancelButton.hidden = true;
  if (hadFocus)
    startButton.focus();
  for (const log of shared.logs)
    log.remove.hidden = false;
  for (const log of shared.run.logs) {
    if (log.item.dataset.state === "waiting" || log.item.dataset.state === "converting")
      rowFailed(log, "Not converted.");
  }
  refreshActions();
  // Only this run is spoken of.
  const converted = shared.run.logs.filter((log) => log.item.dataset.state === "converted").length;
  const count = shared.run.logs.length;
  if (finalStatus)
    statusLine.textContent = finalStatus;
  else if (shared.run.refused)
    statusLine.textContent = "Nothing converted: the contest ID is not valid.";
  else if (count === 1)
    statusLine.textContent = converted === 1
      ? `${shared.run.logs[0].file.name} converted: ${shared.run.logs[0].result.textContent}.`
      : `${shared.run.logs[0].file.name} was not converted.`;
  else
    statusLine.textContent = `${converted} of ${count} logs converted` +
                             (converted < count ? `; ${count - converted} failed.` : ".");
  const changed = shared.run.changed;
  shared.current = null;
  shared.run = null;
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
  if (!shared.running)
    return;
  endWorker();
  // A way back's question queued behind this run is gone with the worker.
  backWorkerStopped("The converter was restarted: try again.");
  queue.length = 0;
  const name = shared.current ? shared.current.file.name : "";
  if (shared.current)
    setResult(shared.current, "Cancelled; nothing of it was saved.", "failed");
  again = false;
  runDone(`Cancelled: ${name} was not converted, and nothing of it was saved.`);
  startButton.focus();
  startWorker();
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
  if (!event.dataTransfer || event.dataTransfer.files.length === 0)
    return;
  if (!$("adif-mode").hidden)
    readBackLogs([...event.dataTransfer.files]); // the way back reads one log
  else if (!$("check-mode").hidden)
    openCheckLog(event.dataTransfer.files[0]); // and so does the check
  else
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
