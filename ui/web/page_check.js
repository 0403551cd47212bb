// The check of an EDI log: the windows' presenter runs in the worker with
// the core; this script is its view. Each event goes to the worker with what
// the controls hold, and the parts the presenter showed come back to be put
// in place: the summary and totals, the rule the claims follow, the findings,
// the line shown, the mended copy to save.
const checkRows = $("check-findings").tBodies[0], checkTotals = $("check-totals").tBodies[0];
const checkStatus = $("check-status"), checkSave = $("check-save");
const checkContestKey = "VELMORA.checkContest"; // the contest chosen last
const checking = {
  file: null,    // the log
  selected: -1,  // the row "Show the line" shows
  busy: 0,       // events asked and not answered
  lastUrl: null, // the mended copy's download
  generation: 0, // the worker the log was opened in
};

async function checkEvent(event, extra = {}) {
  if (!checking.file)
    return;
  if (event !== "open" && checking.generation !== generation)
    await checkEvent("open"); // a worker started since (after a Cancel) knows no log yet
  if (event === "open")
    checking.generation = generation;
  ++checking.busy;
  document.body.dataset.checking = "";
  try {
    const { answer, outputs } = await askWorker({
      check: event, file: checking.file, scoring: $("check-scoring").selectedIndex,
      multiplier: $("check-multiplier").value, sort: $("check-sort").selectedIndex,
      kept: stored(checkContestKey), ...extra,
    });
    if (answer && answer.error) // the worker stopped, or the check was cancelled
      checkStatus.textContent = answer.error === `${texts.check.cancelled}.` ? "" : answer.error;
    else if (answer)
      showChecked(answer, outputs);
  } finally {
    if (--checking.busy === 0)
      delete document.body.dataset.checking;
  }
}

function openCheckLog(file) {
  if (!file)
    return;
  checking.file = file;
  checking.selected = -1;
  checkSave.hidden = true;
  checkStatus.textContent = "";
  checkEvent("open");
}

// A log the way back wrote, checked by the rule and multiplier it was scored by.
function checkWrittenLog(file, { scoring, multiplier }) {
  store(modeStorageKey, "check");
  showMode("check");
  $("check-scoring").selectedIndex = scoring;
  $("check-multiplier").value = String(multiplier);
  openCheckLog(file);
  $("check-path").focus();
}

function showChecked(parts, outputs) {
  if (parts.kept !== undefined)
    store(checkContestKey, parts.kept);
  if (parts.log) {
    $("check-name").textContent = parts.log.name;
    $("check-name").hidden = false;
    const error = $("check-logError");
    error.textContent = parts.log.problem;
    error.hidden = !parts.log.problem;
    $("check-results").hidden = !!parts.log.problem;
  }
  if (parts.contests) {
    const choice = $("check-contest");
    choice.replaceChildren(...parts.contests.labels.map((label, index) =>
      Object.assign(document.createElement("option"), { value: String(index), textContent: label })));
    choice.selectedIndex = parts.contests.chosen;
    $("check-contest-chosen").textContent = parts.contests.labels[parts.contests.chosen] ?? "";
  }
  if (parts.scoring) {
    $("check-scoring").selectedIndex = parts.scoring.choice;
    $("check-multiplier").value = String(parts.scoring.multiplier);
  }
  if (parts.summary)
    showCheckSummary(parts.summary);
  if (parts.pattern) {
    const { text, fix } = parts.pattern;
    $("check-pattern").textContent = text && fix ? `${text} (${fix})` : text;
    $("check-useRule").hidden = !text || !fix;
  }
  if (parts.findings)
    showFindings(parts.findings);
  if (parts.status !== undefined)
    checkStatus.textContent = parts.status;
  if (parts.line)
    showLogLine(parts.line.number);
  const mended = outputs.find((output) => output.name.endsWith("_mended.edi"));
  if (mended)
    offerMended(mended);
}

function cell(tag, text, className = "") {
  return Object.assign(document.createElement(tag), { textContent: text, className });
}

function showCheckSummary({ lines, totals }) {
  $("check-summary").textContent = lines;
  checkTotals.replaceChildren(...totals.map(([what, claimed, recomputed, differs]) => {
    const row = document.createElement("tr");
    const head = cell("th", what);
    head.scope = "row";
    // A difference is in words as well as in weight and colour.
    row.append(head, cell("td", claimed), cell("td", differs ? `${recomputed} (differs)` : recomputed,
                                               differs ? "differs" : ""));
    return row;
  }));
}

function showFindings({ rows, folded }) {
  $("check-unfold").textContent = folded ? texts.check.unfold : texts.check.fold;
  checkRows.replaceChildren(...rows.map(([line, field, severity, text, fix, level, fold], index) => {
    const row = document.createElement("tr");
    row.dataset.level = fold ? "fold" : String(level);
    const first = document.createElement("td");
    if (line) { // the line's number opens the log there
      const open = cell("button", line);
      open.type = "button";
      open.setAttribute("aria-label", `${texts.check.showLine} ${line}`);
      open.addEventListener("click", () => selectFinding(index, true));
      first.append(open);
    }
    row.append(first, cell("td", field), cell("td", severity), cell("td", text), cell("td", fix));
    row.addEventListener("click", () => selectFinding(index, false));
    return row;
  }));
  const first = rows.findIndex((row) => row[0]);
  selectFinding(checking.selected >= 0 && checking.selected < rows.length ? checking.selected : first, false);
  $("check-showLine").hidden = first < 0;
}

function selectFinding(index, show) {
  checking.selected = index;
  [...checkRows.rows].forEach((row, at) => row.setAttribute("aria-selected", String(at === index)));
  if (show && index >= 0)
    checkEvent("line", { index });
}

// The lines around the one shown, numbered as the file counts them.
async function showLogLine(number) {
  const around = 200;
  const lines = (await checking.file.text()).split(/\r\n|\r|\n/);
  const first = Math.max(1, number - around), last = Math.min(lines.length, number + around);
  const list = $("check-viewer-lines");
  list.start = first;
  list.replaceChildren(...lines.slice(first - 1, last).map((text, at) =>
    cell("li", text, first + at === number ? "shown" : "")));
  $("check-viewer-caption").textContent = `${checking.file.name}, line ${number}`;
  $("check-viewer").showModal();
  list.querySelector(".shown")?.scrollIntoView({ block: "center" });
}

function offerMended({ name, blob }) {
  if (checking.lastUrl)
    URL.revokeObjectURL(checking.lastUrl);
  checking.lastUrl = URL.createObjectURL(blob);
  checkSave.href = checking.lastUrl;
  checkSave.download = name;
  checkSave.textContent = `Save ${name}`;
  checkSave.hidden = false;
  checkSave.click(); // the page's way of writing it beside the log
}

// A long log's check: the bar and Cancel while it runs. Cancel ends the
// worker, and with it the check; the log is to be picked again.
function checkProgress(permille, sofar = {}) {
  if (sofar.findings) { // the table fills as the check goes
    $("check-results").hidden = false;
    showFindings(sofar.findings);
  }
  const bar = $("check-progress"), cancel = $("check-cancel");
  const shown = permille >= 0;
  if (shown && bar.hidden) {
    bar.hidden = cancel.hidden = false;
    cancel.focus();
  } else if (!shown && !bar.hidden) {
    const focused = document.activeElement === cancel;
    bar.hidden = cancel.hidden = true;
    if (focused)
      $("check-path").focus();
  }
  if (shown)
    bar.value = permille;
}
function cancelCheck() {
  if (!checking.busy)
    return;
  endWorker();
  backWorkerStopped(`${texts.check.cancelled}.`);
  queue.length = 0;
  startWorker();
  checkProgress(-1);
  checking.file = null;
  $("check-results").hidden = true;
  const error = $("check-logError");
  error.textContent = `${texts.check.cancelled}.`;
  error.hidden = false;
}

$("check-path").addEventListener("click", () => {
  $("check-file").value = "";
  $("check-file").click();
});
$("check-file").addEventListener("change", () => openCheckLog($("check-file").files[0]));
$("check-contest").addEventListener("change", () => {
  $("check-contest-chosen").textContent = $("check-contest").selectedOptions[0]?.textContent ?? "";
  checkEvent("contest", { index: $("check-contest").selectedIndex });
});
$("check-scoring").addEventListener("change", () => checkEvent("options"));
$("check-multiplier").addEventListener("change", () => checkEvent("options"));
$("check-sort").addEventListener("change", () => checkEvent("sort"));
$("check-unfold").addEventListener("click", () => checkEvent("fold"));
$("check-showLine").addEventListener("click", () => {
  if (checking.selected >= 0)
    checkEvent("line", { index: checking.selected });
});
$("check-useRule").addEventListener("click", () => checkEvent("pattern"));
$("check-mend").addEventListener("click", () => checkEvent("mend"));
$("check-viewer-close").addEventListener("click", () => $("check-viewer").close());
$("check-cancel").addEventListener("click", cancelCheck);
$("check-cancel").hidden = true;
