// ADIF → EDI, the header form: the EDI keys contesters fill in, in plain
// words with the key in the hint, checked as typed, kept in the browser
// until "Forget my details", filled from an earlier EDI log on request. A
// field left empty shows (greyed) what the ADIF log gives, which the core
// then takes, as velmora-cli does.
const backStorageKey = "VELMORA.wayBack";
// The fields, their groups, checks and texts come from the form's
// description (ui/form), as the windows' do: texts.back.
const backText = texts.back;
// Each check as the core makes it: its pattern, and for a day a real one.
const backChecks = Object.fromEntries(Object.entries(backText.rules).map(([name, rule]) => {
  const pattern = new RegExp(rule.pattern, rule.flags);
  return [name, (value) => pattern.test(value) && (!rule.calendarDay || momentOf(`${value} 00:00`)) ? null
                                                                                                 : rule.wanted];
}));
const backFields = new Map(); // key -> {input, error, check}
let automaticDays = ["", ""]; // the days the chosen contest gives: not the user's
const isDay = (key) => key.startsWith("TDate");
const inputTypes = { email: "email", tel: "tel" };

function fieldOf([key, label, check, autocomplete, hintText]) {
  const id = `back-${key.replace(".", "-")}`;
  const field = Object.assign(document.createElement("div"), { className: "field" });
  const labelElement = Object.assign(document.createElement("label"), { htmlFor: id,
                                                                        textContent: label });
  const input = Object.assign(document.createElement("input"), {
    type: inputTypes[autocomplete] ?? "text", id, autocomplete: autocomplete || "off", spellcheck: false });
  if (isDay(key))
    input.inputMode = "numeric";
  const hint = Object.assign(document.createElement("p"), { className: "hint", id: `${id}-hint`,
                                                            textContent: hintText });
  const error = Object.assign(document.createElement("p"), { className: "field-error",
                                                             id: `${id}-error`, hidden: true });
  input.setAttribute("aria-describedby", `${id}-hint ${id}-error`);
  field.append(labelElement, input, hint);
  if (key === "PSect") {
    const list = Object.assign(document.createElement("datalist"), { id: "back-sections" });
    for (const section of backText.sections)
      list.append(Object.assign(document.createElement("option"), { value: section }));
    input.setAttribute("list", "back-sections");
    const warning = Object.assign(document.createElement("p"), { className: "warning",
                                                                 id: `${id}-warning` });
    input.setAttribute("aria-describedby", `${id}-hint ${id}-warning`);
    field.append(list, warning);
  }
  field.append(error);
  backFields.set(key, { input, error, check: check ? backChecks[check] : null });
  input.addEventListener("input", () => {
    checkBackField(key);
    if (key === "TDate.first")
      checkBackField("TDate.last");
    if (!isDay(key))
      storeBackForm();
    outdateBack();
  });
  input.addEventListener("keydown", (event) => {
    if (event.key === "Enter")
      event.preventDefault();
  });
  return field;
}

function buildBackForm() {
  const container = $("back-fields");
  for (const [caption, fields] of backText.groups) {
    const set = document.createElement("fieldset");
    set.append(Object.assign(document.createElement("legend"), { textContent: caption }));
    const grid = Object.assign(document.createElement("div"), { className: "options" });
    for (const field of fields)
      grid.append(fieldOf(field));
    set.append(grid);
    container.append(set);
  }
  const remarks = document.createElement("div");
  remarks.className = "field wide";
  remarks.innerHTML = '<label for="back-remarks"></label>' +
    '<textarea id="back-remarks" rows="3" aria-describedby="back-remarks-hint"></textarea>' +
    '<p class="hint" id="back-remarks-hint"></p>';
  const scoring = document.createElement("fieldset");
  scoring.innerHTML = '<legend>Scoring</legend><div class="options">' +
    '<div class="field"><label for="back-scoring"></label>' +
    '<select id="back-scoring" aria-describedby="back-scoring-hint"></select>' +
    '<p class="hint" id="back-scoring-hint"></p></div>' +
    '<div class="field"><label for="back-multiplier"></label>' +
    `<input type="number" id="back-multiplier" min="1" max="${backText.multiplierMost}" step="1" value="1" ` +
    'aria-describedby="back-multiplier-hint back-multiplier-error">' +
    '<p class="hint" id="back-multiplier-hint"></p>' +
    '<p class="field-error" id="back-multiplier-error" hidden></p></div></div>';
  for (const [selector, text] of [['label[for="back-remarks"]', backText.remarksLabel],
                                  ["#back-remarks-hint", backText.remarksHint],
                                  ['label[for="back-scoring"]', backText.scoringLabel],
                                  ["#back-scoring-hint", backText.scoringHint],
                                  ['label[for="back-multiplier"]', backText.multiplierLabel],
                                  ["#back-multiplier-hint", backText.multiplierHint]])
    (remarks.querySelector(selector) ?? scoring.querySelector(selector)).textContent = text;
  for (const [text, stored] of backText.scoring)
    scoring.querySelector("#back-scoring").append(new Option(text, stored));
  container.append(remarks, scoring);
  for (const id of ["back-remarks", "back-scoring", "back-multiplier"]) {
    $(id).addEventListener(id === "back-scoring" ? "change" : "input", () => {
      if (id === "back-multiplier")
        checkMultiplier();
      storeBackForm();
      outdateBack();
    });
  }
}

function showBackError(error, input, text) {
  error.replaceChildren();
  if (text) {
    error.append(errorIcon(), Object.assign(document.createElement("span"), { textContent: text }));
    input.setAttribute("aria-invalid", "true");
  } else {
    input.removeAttribute("aria-invalid");
  }
  error.hidden = !text;
}
// The page's own error icon, as the contest id's error shows it.
function errorIcon() {
  const holder = document.createElement("span");
  holder.innerHTML = icons.error;
  return holder.firstChild;
}

// Checked as typed: the error stays at the field until it is mended. The
// last day is on or after the first, and the two come together.
function checkBackField(key) {
  const { input, error, check } = backFields.get(key);
  const value = input.value.trim();
  let problem = value && check ? check(value) : null;
  if (key === "TDate.last" && !problem) {
    const first = backValue("TDate.first");
    if (!value !== !first)
      problem = backText.bothDays;
    else if (value && !backChecks.day(first) && value < first)
      problem = backText.daysInOrder;
  }
  showBackError(error, input, problem);
  if (key === "PSect")
    $("back-PSect-warning").textContent = value ? "" : backText.sectionWarning;
  return !input.hasAttribute("aria-invalid");
}
function checkMultiplier() {
  const input = $("back-multiplier");
  const ok = /^[0-9]+$/.test(input.value) && +input.value >= 1 && +input.value <= backText.multiplierMost;
  showBackError($("back-multiplier-error"), input, ok ? null : backText.multiplierRule);
  return ok;
}

// The first field that is not right, or null.
function invalidBackField() {
  let first = null;
  for (const key of backFields.keys()) {
    if (!checkBackField(key) && !first)
      first = backFields.get(key).input;
  }
  if (!checkMultiplier() && !first)
    first = $("back-multiplier");
  return first;
}

function backValue(key) {
  return backFields.get(key).input.value.trim();
}

// The form as the user left it, for the core to make the run's settings of
// (as the windows' flow does): every field's text as KEY=VALUE lines, the
// own call and locator an EDI log filled in, and the chosen contest's days.
const filledKeys = ["PCall", "PWWLo"];
function backForm() {
  const lines = (entries) => entries.map(([key, value]) => `${key}=${value.replace(/[\r\n]/g, " ")}`).join("\n");
  return {
    fields: lines([...backFields].map(([key, { input }]) => [key, input.value])),
    filled: lines(filledKeys.filter((key) => backFields.get(key).input.dataset.filled)
                            .map((key) => [key, backFields.get(key).input.dataset.filled])),
    automatic: automaticDays.join(";"),
  };
}

function storeBackForm() {
  const values = {};
  for (const key of backFields.keys()) {
    if (!isDay(key) && backValue(key))
      values[key] = backFields.get(key).input.value;
  }
  const filled = Object.fromEntries(filledKeys.filter((key) => backFields.get(key).input.dataset.filled)
                                             .map((key) => [key, backFields.get(key).input.dataset.filled]));
  store(backStorageKey, JSON.stringify({ values, filled, remarks: $("back-remarks").value,
                                         scoring: $("back-scoring").value,
                                         multiplier: $("back-multiplier").value }));
}
function restoreBackForm() {
  let kept = null;
  try {
    kept = JSON.parse(stored(backStorageKey) || "null");
  } catch { /* nothing usable kept */ }
  if (!kept || typeof kept !== "object")
    kept = {};
  for (const [key, value] of Object.entries(kept.values || {})) {
    if (backFields.has(key) && !isDay(key) && typeof value === "string")
      backFields.get(key).input.value = value;
  }
  for (const key of filledKeys) {
    if (typeof kept.filled?.[key] === "string")
      backFields.get(key).input.dataset.filled = kept.filled[key];
  }
  if (typeof kept.remarks === "string")
    $("back-remarks").value = kept.remarks;
  if (backText.scoring.some(([, stored]) => stored === kept.scoring))
    $("back-scoring").value = kept.scoring;
  if (typeof kept.multiplier === "string" && kept.multiplier)
    $("back-multiplier").value = kept.multiplier;
  for (const key of backFields.keys())
    checkBackField(key);
}
// Asked first: name and address are typed once a year.
async function forgetBackForm() {
  if (!await askYesNo(backText.forgetCaption, backText.forgetQuestion))
    return;
  try {
    localStorage.removeItem(backStorageKey);
  } catch { /* nothing was kept */ }
  for (const [key, { input }] of backFields) {
    input.value = key === "TDate.first" ? automaticDays[0] : key === "TDate.last" ? automaticDays[1] : "";
    delete input.dataset.filled;
    checkBackField(key);
  }
  $("back-remarks").value = "";
  $("back-scoring").value = "0";
  $("back-multiplier").value = "1";
  checkMultiplier();
  backStatus.textContent = "Your details are no longer kept in this browser.";
  outdateBack();
}

// What the ADIF log says of the own station: shown greyed in the empty fields.
function showLogHints(station) {
  for (const [key, { input }] of backFields) {
    const edi = key.includes(".") ? null : key;
    input.placeholder = key === "SAntH.sea" ? station.SAntH || "" : edi && station[edi] || "";
  }
}

// The keys and remarks of an earlier EDI log, as velmora-cli --header takes
// them; its days are another contest's, so TDate stays.
function fillFromEdiLog(answer) {
  for (const key of backFields.keys()) {
    if (key.includes("."))
      continue;
    backFields.get(key).input.value = answer.keys[key] || "";
    if (filledKeys.includes(key))
      backFields.get(key).input.dataset.filled = answer.keys[key] || "";
  }
  const [ground = "", sea = ""] = (answer.keys.SAntH || "").split(";");
  backFields.get("SAntH.ground").input.value = ground;
  backFields.get("SAntH.sea").input.value = sea;
  $("back-remarks").value = answer.remarks.join("\n");
  for (const key of backFields.keys())
    checkBackField(key);
  storeBackForm();
  outdateBack();
}

// The chosen contest's first and last day, unless the user typed others.
function setAutomaticDays(days) {
  const first = backFields.get("TDate.first").input, last = backFields.get("TDate.last").input;
  const untouched = (!first.value && !last.value) ||
                    (first.value === automaticDays[0] && last.value === automaticDays[1]);
  if (untouched) {
    first.value = days[0];
    last.value = days[1];
  }
  automaticDays = days;
  checkBackField("TDate.first");
  checkBackField("TDate.last");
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
  backStatus.textContent = texts.back.filled.replace("%1", file.name);
}
