// The options: the format and the contest id (kept between visits), the
// contest id's error at its field, and what a change of any option makes of
// the rows converted before.
let chosen = false; // the user set the format or the contest id before the stored ones came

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

// An option, the format or the contest id changed: what was converted with
// the old ones goes, and the rows say so.
function outdate() {
  if (shared.running) {
    if (shared.run)
      shared.run.changed = true;
    return;
  }
  let outdated = Boolean(combined);
  for (const log of shared.logs) {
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
