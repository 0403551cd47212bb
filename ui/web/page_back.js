// ADIF → EDI: the choice of direction, the ADIF log read for what it holds,
// the contest picked, Start, and a row per EDI log written, each built by the
// core as velmora-cli --to-edi builds it.
const backStatus = $("back-status"), backStart = $("back-start"), backSaveAll = $("back-save-all");
const backRows = $("back-rows"), backContest = $("back-contest");
const backFrom = $("back-from"), backTo = $("back-to");
const modeStorageKey = "VELMORA.mode";
const back = {
  file: null,     // the ADIF log
  summary: null,  // what it holds, as the core answered
  running: false,
  outputs: [],    // the EDI logs written: {name, blob, url}
  serial: 0,      // the worker's answers, by the question's number
  pending: new Map(), // the questions asked and not yet answered: serial -> resolve
  zipping: null,  // the name of the ZIP being made
};

// The direction: two choices at the top, the last one kept.
function showMode(mode) {
  const adif = mode === "adif";
  $("edi-mode").hidden = adif;
  $("adif-mode").hidden = !adif;
  $(adif ? "mode-adif" : "mode-edi").checked = true;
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
  const serial = ++back.serial;
  return new Promise((resolve) => {
    back.pending.set(serial, resolve);
    worker.postMessage({ ...message, serial });
  });
}
function backAnswered(message) {
  const resolve = back.pending.get(message.serial);
  back.pending.delete(message.serial);
  resolve?.(message);
}
// The worker stopped while questions were open: each gets the reason.
function backWorkerStopped(text) {
  if (back.pending.size === 0)
    return false;
  for (const resolve of back.pending.values())
    resolve({ answer: { error: text }, outputs: [] });
  back.pending.clear();
  return true;
}

function refreshBack() {
  const ready = back.summary !== null;
  $("back-start-hint").hidden = ready;
  if (!ready || back.running || back.zipping)
    backStart.setAttribute("aria-disabled", "true");
  else
    backStart.removeAttribute("aria-disabled");
  if (ready)
    backStart.removeAttribute("aria-describedby");
  else
    backStart.setAttribute("aria-describedby", "back-start-hint");
  backSaveAll.hidden = back.running || back.outputs.length < 2;
}

// "2025-06-07T14:00" as the fields show it, and back.
const shownMoment = (moment) => moment.replace("T", " ");
const momentOf = (text) => {
  const match = /^\s*([0-9]{4}-[0-9]{2}-[0-9]{2})[ T]([0-9]{2}:[0-9]{2})\s*$/.exec(text);
  return match ? `${match[1]}T${match[2]}` : null;
};
const minutesOf = (moment) => Date.parse(`${moment}:00Z`) / 60000;
const dayOf = (moment) => moment.slice(0, 10).replaceAll("-", "");

function clearBackResults() {
  for (const output of back.outputs)
    URL.revokeObjectURL(output.url);
  back.outputs = [];
  backRows.replaceChildren();
  $("back-left-out").replaceChildren();
  $("back-results").hidden = true;
  refreshBack();
}
// A change of the header or the contest after a run: its logs are not what
// the form now says.
function outdateBack() {
  if (back.running || back.outputs.length === 0)
    return;
  clearBackResults();
  backStatus.textContent = "The header or the contest changed: write the EDI logs again.";
}

function showLogError(text) {
  const error = $("back-log-error");
  error.replaceChildren();
  if (text)
    error.append(errorIcon(), Object.assign(document.createElement("span"), { textContent: text }));
  error.hidden = !text;
}

async function readBackLog(file) {
  if (back.running)
    return;
  back.file = file;
  back.summary = null;
  clearBackResults();
  showLogError(null);
  $("back-summary").hidden = true;
  backStatus.textContent = `Reading ${file.name}`;
  refreshBack();
  const { answer } = await askWorker({ back: "summary", file });
  if (back.file !== file)
    return; // another log was picked meanwhile
  backStatus.textContent = "";
  const problem = answer.error ? answer.error
    : !answer.adif ? `"${file.name}" is not an ADIF log: it holds no ADIF field.`
    : answer.vhf === 0 ? `"${file.name}" holds no QSO on 50 MHz and up.`
    : answer.bands.length === 0 ? `"${file.name}" holds no QSO from 50 MHz up that makes a line.`
    : null;
  if (problem) {
    back.file = null;
    showLogError(problem);
    refreshBack();
    return;
  }
  back.summary = answer;
  showSummary(file, answer);
  refreshBack();
}

function showSummary(file, summary) {
  const total = summary.bands.reduce((sum, band) => sum + band.qsos, 0);
  $("back-log-name").textContent = `${file.name}: ${plural(total, "QSO")} from 50 MHz up, in ` +
                                   `${plural(summary.periods.length, "period")} of activity.`;
  const body = $("back-bands").tBodies[0];
  body.replaceChildren();
  for (const band of summary.bands) {
    const row = body.insertRow();
    for (const [text, number] of [[band.band], [band.qsos, true], [shownMoment(band.first)],
                                  [shownMoment(band.last)], [band.contestIds.join(", ")]]) {
      const cell = row.insertCell();
      cell.textContent = text;
      if (number)
        cell.className = "number";
    }
  }
  backContest.replaceChildren();
  const periods = document.createElement("optgroup");
  periods.label = "Periods of activity (UTC)";
  // The most recent first: the contest just worked.
  summary.periods.forEach((period, index) => {
    const bands = Object.entries(period.bands).map(([band, count]) => `${band} ${count}`).join(", ");
    const ids = period.contestIds.length ? ` (${period.contestIds.join(", ")})` : "";
    periods.prepend(new Option(`${shownMoment(period.from)} to ${shownMoment(period.last)}: ${bands}${ids}`,
                               `period:${index}`));
  });
  backContest.append(periods);
  const ids = [...new Set(summary.periods.flatMap((period) => period.contestIds))].sort();
  if (ids.length) {
    const group = document.createElement("optgroup");
    group.label = "Contest IDs";
    for (const id of ids)
      group.append(new Option(`Contest ID ${id}`, `id:${id}`));
    backContest.append(group);
  }
  backContest.append(new Option("All QSOs of the log", "all"));
  backContest.value = `period:${summary.periods.length - 1}`;
  contestChosen();
  showLogHints(summary.station);
  $("back-summary").hidden = false;
}

// The chosen period fills From and To; a contest ID or the whole log has none.
function contestChosen() {
  const choice = backContest.value;
  const period = choice.startsWith("period:") ? back.summary.periods[+choice.slice(7)] : null;
  $("back-from-field").hidden = $("back-to-field").hidden = !period;
  let first = null, last = null;
  if (period) {
    backFrom.value = shownMoment(period.from);
    backTo.value = shownMoment(period.to);
    first = period.from;
    last = period.last;
  } else {
    const chosen = back.summary.periods.filter((each) =>
      choice === "all" || each.contestIds.includes(choice.slice(3)));
    first = chosen[0]?.from;
    last = chosen.at(-1)?.last;
  }
  checkPeriod();
  setAutomaticDays(first && last ? `${dayOf(first)};${dayOf(last)}` : "");
  outdateBack();
}

// From and To: moments, in order, at most 72 hours apart: a whole logbook is
// no contest.
function checkPeriod() {
  if ($("back-from-field").hidden) {
    showBackError($("back-from-error"), backFrom, null);
    showBackError($("back-to-error"), backTo, null);
    return null;
  }
  const from = momentOf(backFrom.value), to = momentOf(backTo.value);
  showBackError($("back-from-error"), backFrom, from ? null : "A moment as YYYY-MM-DD HH:MM.");
  let problem = to ? null : "A moment as YYYY-MM-DD HH:MM.";
  if (from && to && minutesOf(to) <= minutesOf(from))
    problem = "After From.";
  else if (from && to && minutesOf(to) - minutesOf(from) > 72 * 60)
    problem = "More than 72 hours after From: a contest is shorter. Set its start and end.";
  showBackError($("back-to-error"), backTo, problem);
  return !from ? backFrom : problem ? backTo : null;
}

async function startBack() {
  if (back.running || back.zipping || !back.summary)
    return;
  const invalid = checkPeriod() || invalidBackField();
  if (invalid) {
    invalid.focus();
    backStatus.textContent = "Nothing written: mend the field marked.";
    return;
  }
  back.running = true;
  document.body.dataset.backRunning = "";
  clearBackResults();
  const file = back.file;
  backStatus.textContent = `Writing the EDI logs of ${file.name}`;
  const choice = backContest.value;
  const period = choice.startsWith("period:");
  const { answer, outputs } = await askWorker({
    back: "run", file, settings: backSettings(), remarks: $("back-remarks").value,
    from: period ? momentOf(backFrom.value) : "", to: period ? momentOf(backTo.value) : "",
    contestId: choice.startsWith("id:") ? choice.slice(3) : "", scoring: +$("back-scoring").value,
    multiplier: +$("back-multiplier").value, withEme: false, version: texts.version,
  });
  back.running = false;
  delete document.body.dataset.backRunning;
  refreshBack();
  if (answer.error) {
    backStatus.textContent = answer.error;
    return;
  }
  if (answer.outcome === "missing-key") {
    // The page's words, at the field that wants them.
    const call = answer.message.includes("(PCall)");
    const key = call ? "PCall" : "PWWLo";
    const { input, error } = backFields.get(key);
    showBackError(error, input, call ? "The ADIF log gives no own call: type it here."
                                     : "The ADIF log gives no 6-character own locator: type it here.");
    input.focus();
    backStatus.textContent = `Nothing written: ${call ? "the own call" : "the own locator"} is missing.`;
    return;
  }
  if (answer.outcome !== "written") {
    backStatus.textContent = answer.details.length
      ? `Nothing written: "${file.name}" holds QSOs of more than one contest. Choose one of its periods ` +
        "or a contest ID under Contest."
      : `Nothing written: ${answer.message}`;
    const leftOut = $("back-left-out");
    for (const line of answer.details)
      leftOut.append(Object.assign(document.createElement("li"), { textContent: line }));
    $("back-results").hidden = answer.details.length === 0;
    if (answer.details.length)
      backContest.focus();
    return;
  }
  for (const note of answer.notes)
    $("back-left-out").append(Object.assign(document.createElement("li"), { textContent: note }));
  for (const log of answer.logs) {
    const output = outputs.find((each) => each.name === log.name);
    if (output)
      back.outputs.push({ ...output, url: URL.createObjectURL(output.blob) });
    backRows.append(backRow(log, back.outputs.at(-1)));
  }
  $("back-results").hidden = false;
  refreshBack();
  // The rows come after the long form: brought into view; the focus stays.
  $("back-results").scrollIntoView({ block: "start" });
  backStatus.textContent = `${plural(answer.logs.length, "EDI log")} written from ${file.name}: ` +
                           answer.logs.map((log) => `${log.band} ${plural(log.qsos, "QSO")}`).join(", ") + ".";
}

function backRow(log, output) {
  const item = document.createElement("li");
  const text = document.createElement("div");
  const name = Object.assign(document.createElement("span"), { className: "name", textContent: log.name });
  const [call, locator, km] = log.bestDx.split(";");
  const stats = Object.assign(document.createElement("p"), {
    className: "stats",
    textContent: `${log.band}: ${plural(log.qsos, "QSO")}, ${plural(log.points, "point")}, ` +
                 `${plural(log.squares.length, "large square")}` +
                 (call ? `, best DX ${call} in ${locator}, ${km} km` : ""),
  });
  const link = Object.assign(document.createElement("a"), { className: "save", href: output.url,
                                                            download: output.name });
  link.textContent = `Save ${output.name}`;
  const notes = Object.assign(document.createElement("ul"), { className: "notes" });
  for (const note of log.notes)
    notes.append(Object.assign(document.createElement("li"), { textContent: note }));
  text.append(name, stats, link);
  const picture = Object.assign(document.createElement("div"), { className: "squares" });
  picture.append(squareGrid(log.own, log.squares));
  const preview = document.createElement("details");
  const summary = document.createElement("summary");
  summary.append("Show the log", Object.assign(document.createElement("span"), {
    className: "visually-hidden", textContent: ` ${log.name}` }));
  const pre = document.createElement("pre");
  pre.tabIndex = 0;
  pre.setAttribute("aria-label", `The text of ${log.name}`);
  preview.append(summary, pre);
  preview.addEventListener("toggle", async () => {
    if (preview.open && !pre.textContent)
      pre.textContent = await output.blob.text();
  });
  item.append(text, picture, notes, preview);
  return item;
}

// The large squares worked, on a grid of 9 by 9 around the own one (north
// up); no map needed.
function squareGrid(own, squares) {
  const svgNs = "http://www.w3.org/2000/svg";
  const at = (square) => [(square.charCodeAt(0) - 65) * 10 + square.charCodeAt(2) - 48,
                          (square.charCodeAt(1) - 65) * 10 + square.charCodeAt(3) - 48];
  const [ownX, ownY] = at(own.toUpperCase());
  const reach = 4;
  const worked = new Set();
  let beyond = 0;
  for (const square of squares) {
    const [x, y] = at(square);
    if (Math.abs(x - ownX) <= reach && Math.abs(y - ownY) <= reach)
      worked.add(`${x - ownX},${y - ownY}`);
    else
      beyond += 1;
  }
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${2 * reach + 1} ${2 * reach + 1}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", `${plural(squares.length, "large square")} worked: ${worked.size} ` +
                   `of them around the own square ${own.slice(0, 4).toUpperCase()}, which is marked` +
                   (beyond ? `, ${beyond} farther` : ""));
  for (let dy = reach; dy >= -reach; --dy) {
    for (let dx = -reach; dx <= reach; ++dx) {
      const cell = document.createElementNS(svgNs, "rect");
      cell.setAttribute("x", dx + reach + 0.05);
      cell.setAttribute("y", reach - dy + 0.05);
      cell.setAttribute("width", 0.9);
      cell.setAttribute("height", 0.9);
      cell.setAttribute("class", worked.has(`${dx},${dy}`) ? "grid-worked" : "grid-empty");
      svg.append(cell);
    }
  }
  const mark = document.createElementNS(svgNs, "rect");
  for (const [name, value] of [["x", reach + 0.1], ["y", reach + 0.1], ["width", 0.8], ["height", 0.8]])
    mark.setAttribute(name, value);
  mark.setAttribute("class", "grid-own");
  svg.append(mark);
  return svg;
}

function backZipName() {
  const match = /^(.+?)_[^_]+_([0-9]{8})/.exec(back.outputs[0]?.name ?? "");
  return match ? `${match[1]}_${match[2]}_EDI.zip` : "EDI-logs.zip";
}
function saveAllBack() {
  if (back.running || back.zipping || back.outputs.length < 2)
    return;
  const name = backZipName();
  back.zipping = name;
  backSaveAll.setAttribute("aria-disabled", "true");
  refreshBack();
  backStatus.textContent = `Making ${name} of ${plural(back.outputs.length, "EDI log")}`;
  if (!worker)
    startWorker();
  worker.postMessage({ zip: back.outputs.map(({ name, blob }) => ({ name, blob })), name, back: true });
}
function backZipDone(message) {
  back.zipping = null;
  backSaveAll.removeAttribute("aria-disabled");
  refreshBack();
  if (message.type === "zip-failed") {
    backStatus.textContent = `Cannot make "${message.name}": ${message.text}`;
    return;
  }
  const url = URL.createObjectURL(message.blob);
  Object.assign(document.createElement("a"), { href: url, download: message.name }).click();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  backStatus.textContent = `${message.name} holds every EDI log written.`;
}

// An earlier EDI log's header fills the form.
async function fillFromFile(file) {
  if (back.running)
    return;
  const error = $("back-fill-error");
  error.hidden = true;
  const { answer } = await askWorker({ back: "header", file });
  if (answer.error) {
    error.replaceChildren(errorIcon(), Object.assign(document.createElement("span"),
                                                     { textContent: answer.error }));
    error.hidden = false;
    return;
  }
  fillFromEdiLog(answer);
  backStatus.textContent = `The header of ${file.name} filled the form.`;
}

buildBackForm();
restoreBackForm();
$("back-choose").addEventListener("click", () => {
  $("back-file").value = "";
  $("back-file").click();
});
$("back-file").addEventListener("change", () => {
  if ($("back-file").files.length)
    readBackLog($("back-file").files[0]);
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
    checkPeriod();
    outdateBack();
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
showMode(stored(modeStorageKey) === "adif" ? "adif" : "edi");
refreshBack();
