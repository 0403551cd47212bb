// ADIF → EDI: the choice of direction, the worker's questions, Start, and
// the run's outcome; the log's summary and the contest are in
// page_back_contest.js, the rows and downloads in page_back_rows.js, the
// header form in page_back_form.js. Each log is built by the core as
// velmora-cli --to-edi builds it.
const backStatus = $("back-status"), backStart = $("back-start"), backSaveAll = $("back-save-all");
const modeStorageKey = "VELMORA.mode";
const back = {
  file: null,     // the ADIF log
  summary: null,  // what it holds, as the core answered
  chosen: null,   // the contest choice whose period From and To started from
  running: false,
};
const questions = {
  serial: 0,          // the worker's answers, by the question's number
  pending: new Map(), // the questions asked and not yet answered: serial -> resolve
};

// The direction, or the check: three choices at the top, the last one kept.
const modes = ["edi", "adif", "check"];
function showMode(mode) {
  for (const each of modes)
    $(`${each}-mode`).hidden = each !== mode;
  $(`mode-${mode}`).checked = true;
}
for (const radio of document.querySelectorAll("input[name=mode]")) {
  radio.addEventListener("change", () => {
    if (!radio.checked)
      return;
    store(modeStorageKey, radio.value);
    showMode(radio.value);
  });
}

// A question to the worker; its answer comes back through handle().
function askWorker(message) {
  if (!worker)
    startWorker();
  const serial = ++questions.serial;
  return new Promise((resolve) => {
    questions.pending.set(serial, resolve);
    worker.postMessage({ ...message, serial });
  });
}
function backAnswered(message) {
  const resolve = questions.pending.get(message.serial);
  questions.pending.delete(message.serial);
  resolve?.(message);
}
// The worker stopped while questions were open: each gets the reason.
function backWorkerStopped(text) {
  if (questions.pending.size === 0)
    return false;
  for (const resolve of questions.pending.values())
    resolve({ answer: { error: text }, outputs: [] });
  questions.pending.clear();
  return true;
}

function refreshBack() {
  const ready = back.summary !== null;
  $("back-start-hint").hidden = ready;
  if (!ready || back.running || backOutputs.zipping)
    backStart.setAttribute("aria-disabled", "true");
  else
    backStart.removeAttribute("aria-disabled");
  if (ready)
    backStart.removeAttribute("aria-describedby");
  else
    backStart.setAttribute("aria-describedby", "back-start-hint");
  backSaveAll.hidden = back.running || backOutputs.logs.length < 2;
}

async function startBack() {
  if (back.running || backOutputs.zipping || !back.summary)
    return;
  const invalid = checkPeriod() || invalidBackField();
  if (invalid) {
    invalid.focus();
    backStatus.textContent = texts.back.mendTheField;
    return;
  }
  back.running = true;
  document.body.dataset.backRunning = "";
  clearBackResults();
  const file = back.file;
  backStatus.textContent = `Writing the EDI logs of ${file.name}`;
  const { answer, outputs } = await askWorker({
    back: "run", file, ...backForm(), remarks: $("back-remarks").value,
    ...chosenContest(), scoring: +$("back-scoring").value,
    multiplier: +$("back-multiplier").value, withEme: false, version: texts.version,
  });
  back.running = false;
  delete document.body.dataset.backRunning;
  refreshBack();
  if (answer.error) {
    backStatus.textContent = answer.error;
    return;
  }
  backStatus.textContent = answer.status;
  if (answer.fieldKey) { // the forms' words, at the field that wants them
    const { input, error } = backFields.get(answer.fieldKey);
    showBackError(error, input, answer.fieldError);
    input.focus();
    return;
  }
  if (answer.outcome !== "written") {
    const leftOut = $("back-left-out");
    for (const line of answer.details)
      leftOut.append(Object.assign(document.createElement("li"), { textContent: line }));
    $("back-results").hidden = !answer.atContest;
    if (answer.atContest)
      backContest.focus();
    return;
  }
  appendNotes($("back-left-out"), answer.notes);
  for (const log of answer.logs) {
    const output = outputs.find((each) => each.name === log.name);
    if (output)
      backOutputs.logs.push({ ...output, url: URL.createObjectURL(output.blob) });
    backRows.append(backRow(log, backOutputs.logs.at(-1)));
  }
  $("back-results").hidden = false;
  refreshBack();
  // The rows come after the long form: brought into view; the focus stays.
  $("back-results").scrollIntoView({ block: "start" });
}

wireBackForm();
restoreBackForm();
$("back-choose").addEventListener("click", () => {
  $("back-file").value = "";
  $("back-file").click();
});
$("back-file").addEventListener("change", () => {
  if ($("back-file").files.length)
    readBackLogs([...$("back-file").files]);
});
$("back-fill").addEventListener("click", () => {
  $("back-fill-file").value = "";
  $("back-fill-file").click();
});
$("back-fill-file").addEventListener("change", () => {
  if ($("back-fill-file").files.length)
    fillFromFile($("back-fill-file").files[0]);
});
$("back-forget").addEventListener("click", forgetBackForm);
backContest.addEventListener("change", contestChosen);
for (const input of [backFrom, backTo]) {
  input.addEventListener("input", () => {
    if (!checkPeriod())
      periodTyped();
    outdateBack();
    askHints();
  });
  input.addEventListener("keydown", (event) => {
    if (event.key === "Enter")
      event.preventDefault();
  });
}
backStart.addEventListener("click", startBack);
backSaveAll.addEventListener("click", saveAllBack);
new ResizeObserver(() => {
  if (!$("adif-mode").hidden)
    document.documentElement.style.scrollPaddingBottom = `${$("back-action-bar").offsetHeight + 16}px`;
}).observe($("back-action-bar"));
showMode(modes.includes(stored(modeStorageKey)) ? stored(modeStorageKey) : "edi");
refreshBack();
