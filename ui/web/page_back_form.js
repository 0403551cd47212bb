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
  days: (value) => /^[0-9]{8};[0-9]{8}$/.test(value) ? null
    : "The first and last day as YYYYMMDD;YYYYMMDD.",
};
// [key, label, check, wide]; the groups as contesters think of them.
const backGroups = [
  ["The contest and the station", [
    ["TName", "Contest name"], ["TDate", "Contest days (UTC)", "days"],
    ["PCall", "Own call", "call"], ["PWWLo", "Own locator", "locator"],
    ["PSect", "Section / category"], ["PExch", "Exchange sent"],
    ["PAdr1", "Station address, line 1"], ["PAdr2", "Station address, line 2"],
    ["PClub", "Club"]]],
  ["The responsible operator", [
    ["RName", "Name"], ["RCall", "Call", "call"], ["RAdr1", "Address, line 1"],
    ["RAdr2", "Address, line 2"], ["RPoCo", "Postcode"], ["RCity", "City"], ["RCoun", "Country"],
    ["RPhon", "Phone"], ["RHBBS", "E-mail", "email"]]],
  ["Operators and equipment", [
    ["MOpe1", "Other operators"], ["MOpe2", "Other operators, more"],
    ["STXEq", "Transmitter"], ["SPowe", "Power (W)", "watts"], ["SRXEq", "Receiver"],
    ["SAnte", "Antenna"], ["SAntH.ground", "Antenna height above ground (m)", "metres"],
    ["SAntH.sea", "Antenna height above sea level (m)", "metres"]]],
];
const sections = ["SINGLE", "MULTI", "SINGLE-OP", "MULTI-OP", "SINGLE-LP", "MULTI-LP"];
const backFields = new Map(); // key -> {input, error, check}
let automaticDays = ""; // TDate as the chosen period gives it: not the user's

function fieldOf(key, label, check) {
  const id = `back-${key.replace(".", "-")}`;
  const field = Object.assign(document.createElement("div"), { className: "field" });
  const labelElement = Object.assign(document.createElement("label"), { htmlFor: id,
                                                                        textContent: label });
  const input = Object.assign(document.createElement("input"), { type: "text", id,
                                                                 autocomplete: "off", spellcheck: false });
  const edi = key.startsWith("SAntH") ? "SAntH" : key;
  const hint = Object.assign(document.createElement("p"), { className: "hint", id: `${id}-hint`,
                                                            textContent: `EDI key ${edi}` });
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
    if (key !== "TDate")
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
    for (const [key, label, check] of fields)
      grid.append(fieldOf(key, label, check));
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

// Checked as typed: the error stays at the field until it is mended.
function checkBackField(key) {
  const { input, error, check } = backFields.get(key);
  const value = input.value.trim();
  showBackError(error, input, value && check ? check(value) : null);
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
// chosen period's own.
function backSettings() {
  const lines = [];
  for (const key of backFields.keys()) {
    const value = backValue(key);
    if (!key.startsWith("SAntH") && value && !(key === "TDate" && value === automaticDays))
      lines.push(`${key}=${value}`);
  }
  const ground = backValue("SAntH.ground"), sea = backValue("SAntH.sea");
  if (ground || sea)
    lines.push(`SAntH=${sea ? `${ground};${sea}` : ground}`);
  return lines.join("\n");
}

function storeBackForm() {
  const values = {};
  for (const key of backFields.keys()) {
    if (key !== "TDate" && backValue(key))
      values[key] = backFields.get(key).input.value;
  }
  store(backStorageKey, JSON.stringify({ values, remarks: $("back-remarks").value,
                                         scoring: $("back-scoring").value,
                                         multiplier: $("back-multiplier").value }));
}
function restoreBackForm() {
  let kept = null;
  try {
    kept = JSON.parse(stored(backStorageKey) || "null");
  } catch { /* nothing usable kept */ }
  if (!kept || typeof kept !== "object")
    return;
  for (const [key, value] of Object.entries(kept.values || {})) {
    if (backFields.has(key) && key !== "TDate" && typeof value === "string")
      backFields.get(key).input.value = value;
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
function forgetBackForm() {
  try {
    localStorage.removeItem(backStorageKey);
  } catch { /* nothing was kept */ }
  for (const [key, { input }] of backFields) {
    if (key !== "TDate")
      input.value = "";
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
    const edi = key.startsWith("SAntH") ? null : key;
    input.placeholder = key === "SAntH.sea" ? station.SAntH || "" : edi && station[edi] || "";
  }
}

// The keys and remarks of an earlier EDI log, as velmora-cli --header takes
// them; its days are another contest's, so TDate stays.
function fillFromEdiLog(answer) {
  for (const key of backFields.keys()) {
    if (key === "TDate" || key.startsWith("SAntH"))
      continue;
    backFields.get(key).input.value = answer.keys[key] || "";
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

function setAutomaticDays(days) {
  const input = backFields.get("TDate").input;
  if (!input.value || input.value === automaticDays)
    input.value = days;
  automaticDays = days;
  checkBackField("TDate");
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
