// ADIF → EDI, the header form: the EDI keys contesters fill in, in plain
// words with the key in the hint, checked as typed, kept in the browser
// until "Forget my details", filled from an earlier EDI log on request. A
// field left empty shows (greyed) what the ADIF log gives, which the core
// then takes, as velmora-cli does.
const backStorageKey = "VELMORA.wayBack";
const locatorPattern = /^[A-R]{2}[0-9]{2}[A-X]{2}$/i;
const callPattern = /^(?=.*[0-9])(?=.*[A-Z])[A-Z0-9/]{3,14}$/i;
const backChecks = {
  call: (value) => callPattern.test(value) ? null : "A call sign, such as QX1ABC or QX1ABC/P.",
  locator: (value) => locatorPattern.test(value) ? null : "A 6-character locator, such as JO62QM.",
  // Real logs write "0,5" and "100 W".
  watts: (value) => /^[0-9]+([.,][0-9]+)?\s*W?$/i.test(value) ? null
    : "A number of watts, such as 100 or 0,5.",
  email: (value) => /^[^\s@;]+@[^\s@;]+\.[^\s@;]+$/.test(value) ? null
    : "An e-mail address, such as name@example.org.",
  metres: (value) => /^-?[0-9]+([.,][0-9]+)?$/.test(value) ? null : "A number of metres, such as 12.",
  day: (value) => momentOf(`${value} 00:00`) ? null : "A day of the calendar as YYYY-MM-DD.",
  phone: (value) => /^[+0-9 ()/.-]{3,}$/.test(value) ? null : "A phone number, such as +49 30 1234567.",
};
// [key, label, check, autocomplete]; the groups as contesters think of them.
// The contest's days are two dates, written TDate=YYYYMMDD;YYYYMMDD.
const backGroups = [
  ["The contest and the station", [
    ["TName", "Contest name"], ["TDate.first", "First day of the contest (UTC)", "day"],
    ["TDate.last", "Last day of the contest (UTC)", "day"],
    ["PCall", "Own call", "call"], ["PWWLo", "Own locator", "locator"],
    ["PSect", "Section / category"], ["PExch", "Exchange sent"],
    ["PAdr1", "Station address, line 1"], ["PAdr2", "Station address, line 2"],
    ["PClub", "Club"]]],
  ["The responsible operator", [
    ["RName", "Name", null, "name"], ["RCall", "Call", "call"],
    ["RAdr1", "Address, line 1", null, "address-line1"], ["RAdr2", "Address, line 2", null, "address-line2"],
    ["RPoCo", "Postcode", null, "postal-code"], ["RCity", "City", null, "address-level2"],
    ["RCoun", "Country", null, "country-name"], ["RPhon", "Phone", "phone", "tel"],
    ["RHBBS", "E-mail", "email", "email"]]],
  ["Operators and equipment", [
    ["MOpe1", "Other operators"], ["MOpe2", "Other operators, more"],
    ["STXEq", "Transmitter"], ["SPowe", "Power (W)", "watts"], ["SRXEq", "Receiver"],
    ["SAnte", "Antenna"], ["SAntH.ground", "Antenna height above ground (m)", "metres"],
    ["SAntH.sea", "Antenna height above sea level (m)", "metres"]]],
];
const sections = ["SINGLE", "MULTI", "SINGLE-OP", "MULTI-OP", "SINGLE-LP", "MULTI-LP"];
const backFields = new Map(); // key -> {input, error, check}
let automaticDays = ["", ""]; // the days the chosen contest gives: not the user's
const isDay = (key) => key.startsWith("TDate");
const inputTypes = { email: "email", tel: "tel" };

function fieldOf(key, label, check, autocomplete) {
  const id = `back-${key.replace(".", "-")}`;
  const field = Object.assign(document.createElement("div"), { className: "field" });
  const labelElement = Object.assign(document.createElement("label"), { htmlFor: id,
                                                                        textContent: label });
  const input = Object.assign(document.createElement("input"), {
    type: inputTypes[autocomplete] ?? "text", id, autocomplete: autocomplete ?? "off", spellcheck: false });
  if (isDay(key))
    input.inputMode = "numeric";
  const edi = key.split(".")[0];
  const hint = Object.assign(document.createElement("p"), {
    className: "hint", id: `${id}-hint`, textContent: isDay(key) ? "YYYY-MM-DD; EDI key TDate" : `EDI key ${edi}` });
  const error = Object.assign(document.createElement("p"), { className: "field-error",
                                                             id: `${id}-error`, hidden: true });
  input.setAttribute("aria-describedby", `${id}-hint ${id}-error`);
  field.append(labelElement, input, hint);
  if (key === "PSect") {
    const list = Object.assign(document.createElement("datalist"), { id: "back-sections" });
    for (const section of sections)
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
  for (const [caption, fields] of backGroups) {
    const set = document.createElement("fieldset");
    set.append(Object.assign(document.createElement("legend"), { textContent: caption }));
    const grid = Object.assign(document.createElement("div"), { className: "options" });
    for (const [key, label, check, autocomplete] of fields)
      grid.append(fieldOf(key, label, check, autocomplete));
    set.append(grid);
    container.append(set);
  }
  const remarks = document.createElement("div");
  remarks.className = "field wide";
  remarks.innerHTML = '<label for="back-remarks">Remarks</label>' +
    '<textarea id="back-remarks" rows="3" aria-describedby="back-remarks-hint"></textarea>' +
    '<p class="hint" id="back-remarks-hint">Lines of the [Remarks] section, one a line</p>';
  const scoring = document.createElement("fieldset");
  scoring.innerHTML = '<legend>Scoring</legend><div class="options">' +
    '<div class="field"><label for="back-scoring">Points per QSO</label>' +
    '<select id="back-scoring" aria-describedby="back-scoring-hint">' +
    '<option value="0">km: the distance in km + 1 (IARU Region 1)</option>' +
    '<option value="1">mgm: between large squares\u2019 centres</option>' +
    '<option value="2">squares: 2 + the ring of large squares</option></select>' +
    '<p class="hint" id="back-scoring-hint">As the contest\u2019s rules count</p></div>' +
    '<div class="field"><label for="back-multiplier">Band multiplier</label>' +
    '<input type="number" id="back-multiplier" min="1" max="1000" step="1" value="1" ' +
    'aria-describedby="back-multiplier-hint back-multiplier-error">' +
    '<p class="hint" id="back-multiplier-hint">Each QSO\u2019s points times this</p>' +
    '<p class="field-error" id="back-multiplier-error" hidden></p></div></div>';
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
      problem = "The contest's first and last day, both, or neither.";
    else if (value && !backChecks.day(first) && value < first)
      problem = "On or after the first day.";
  }
  showBackError(error, input, problem);
  if (key === "PSect")
    $("back-PSect-warning").textContent = value ? "" : "Most contests want a section, such as SINGLE or MULTI.";
  return !input.hasAttribute("aria-invalid");
}
function checkMultiplier() {
  const input = $("back-multiplier");
  const ok = /^[0-9]+$/.test(input.value) && +input.value >= 1 && +input.value <= 1000;
  showBackError($("back-multiplier-error"), input, ok ? null : "A whole number from 1 to 1000.");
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

// KEY=VALUE lines of what the user gave; TDate only when it is not the
// chosen contest's own days.
function backSettings() {
  const lines = [];
  for (const key of backFields.keys()) {
    const value = backValue(key);
    if (!key.includes(".") && value && !asFilled(key))
      lines.push(`${key}=${value}`);
  }
  const days = [backValue("TDate.first"), backValue("TDate.last")];
  if (days[0] && days[1] && (days[0] !== automaticDays[0] || days[1] !== automaticDays[1]))
    lines.push(`TDate=${days.map((day) => day.replaceAll("-", "")).join(";")}`);
  const ground = backValue("SAntH.ground"), sea = backValue("SAntH.sea");
  if (ground || sea)
    lines.push(`SAntH=${sea ? `${ground};${sea}` : ground}`);
  return lines.join("\n");
}

// The own station filled from an EDI log and not typed over: a template's,
// which the ADIF's own call and locator replace, as --header's do.
const filledKeys = ["PCall", "PWWLo"];
const asFilled = (key) => filledKeys.includes(key) && backFields.get(key).input.dataset.filled === backValue(key) &&
                          backValue(key) !== "";
function backTemplate() {
  return filledKeys.filter(asFilled).map((key) => `${key}=${backValue(key)}`).join("\n");
}

function storeBackForm() {
  const values = {};
  for (const key of backFields.keys()) {
    if (!isDay(key) && backValue(key))
      values[key] = backFields.get(key).input.value;
  }
  const filled = Object.fromEntries(filledKeys.filter(asFilled).map((key) => [key, backValue(key)]));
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
  if (["0", "1", "2"].includes(kept.scoring))
    $("back-scoring").value = kept.scoring;
  if (typeof kept.multiplier === "string" && kept.multiplier)
    $("back-multiplier").value = kept.multiplier;
  for (const key of backFields.keys())
    checkBackField(key);
}
// Asked first: name and address are typed once a year.
async function forgetBackForm() {
  if (!await askYesNo("Forget my details", "Clear the header, the remarks and the scoring from this " +
                      "form, and keep nothing of them in this browser?"))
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
  backStatus.textContent = `The header of ${file.name} filled the form.`;
}
