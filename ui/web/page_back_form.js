// ADIF → EDI, the header form: the EDI keys contesters fill in, in plain
// words with the key in the hint, checked as typed, kept in the browser
// until "Forget my details", filled from an earlier EDI log on request. A
// field left empty shows (greyed) what the ADIF log gives, which the core
// then takes, as velmora-cli does. The fields are the page's HTML, made from
// the form's description (ui/form); the rules are the windows' flow's,
// compiled for this page (formRules).
const backStorageKey = "VELMORA.wayBack";
const backText = texts.back;
// The form's rules on this thread: each answer is the C++ flow's, at once.
const formRules = (() => {
  const module = {};
  VelmoraForm(module); // compiled and run as it is made
  const call = (name, ...args) => JSON.parse(module.ccall(name, "string", args.map(() => "string"), args));
  return {
    check: (form) => call("velmora_form_check", form.fields, form.filled, form.automatic),
    period: (from, to, chosen = {}) => call("velmora_form_period", from, to, chosen.from ?? "", chosen.to ?? ""),
    multiplier: (text) => call("velmora_form_multiplier", text),
    daysFollow: (form) => call("velmora_form_days_follow", form.fields, form.filled, form.automatic),
    forgotten: (automatic) => call("velmora_form_forgotten", automatic),
    dropped: (name, count) => call("velmora_form_dropped", name, String(count)),
    planned: (form) => ({ ...form, fields: call("velmora_form_planned", form.fields, form.filled, form.automatic) }),
  };
})();
const backFields = new Map(); // key -> {input, error}
let automaticDays = ["", ""]; // the days the chosen contest gives: not the user's
const pageId = (key) => `back-${key.replace(".", "-")}`;

function wireBackForm() {
  for (const key of backText.keys) {
    const input = $(pageId(key));
    backFields.set(key, { input, error: $(`${pageId(key)}-error`) });
    input.addEventListener("input", () => {
      checkBackFields();
      if (backText.kept.includes(key))
        storeBackForm();
      if (backText.ownKeys.includes(key)) // the own station decides the plan
        askHints();
      outdateBack();
    });
    input.addEventListener("keydown", (event) => {
      if (event.key === "Enter")
        event.preventDefault();
    });
  }
  for (const id of ["back-remarks", "back-scoring", "back-multiplier"]) {
    $(id).addEventListener(id === "back-scoring" ? "change" : "input", () => {
      if (id === "back-multiplier")
        checkMultiplier();
      storeBackForm();
      outdateBack();
    });
  }
}

// Each drop-down's choice in full below it, where a narrow one cuts it.
function showChosen() {
  for (const select of $("adif-mode").querySelectorAll("select"))
    $(`${select.id}-chosen`).textContent = select.selectedOptions[0]?.text ?? "";
}
document.addEventListener("change", (event) => {
  if (event.target instanceof HTMLSelectElement)
    showChosen();
});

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

// Checked as typed: each error stays at its field until it is mended.
// The key of the first field that is not right, or null.
function checkBackFields() {
  const { problems, warnings } = formRules.check(backForm());
  let first = null;
  for (const [key, { input, error }] of backFields) {
    showBackError(error, input, problems[key]);
    if (problems[key] && !first)
      first = key;
  }
  // A contest of the table chosen has warnings of its own (its sections).
  const own = back.chosen?.warnings ?? {};
  for (const [key, shown] of Object.entries(warnings))
    $(`${pageId(key)}-warning`).textContent = shown ? own[key] ?? backText.warnings[key] : "";
  return first;
}
function checkMultiplier() {
  const input = $("back-multiplier");
  const problem = formRules.multiplier(input.value);
  showBackError($("back-multiplier-error"), input, problem);
  return !problem;
}

// The first field that is not right, or null.
function invalidBackField() {
  const key = checkBackFields();
  if (!checkMultiplier() && !key)
    return $("back-multiplier");
  return key ? backFields.get(key).input : null;
}

// The form as the user left it, for the core to make the run's settings of
// (as the windows' flow does): every field's text as KEY=VALUE lines, the
// own call and locator an EDI log filled in, and the chosen contest's days.
function backForm() {
  const lines = (entries) => entries.map(([key, value]) => `${key}=${value.replace(/[\r\n]/g, " ")}`).join("\n");
  return {
    fields: lines([...backFields].map(([key, { input }]) => [key, input.value])),
    filled: lines(Object.entries(filledKeys())),
    automatic: automaticDays.join(";"),
  };
}
function filledKeys() {
  return Object.fromEntries(backText.ownKeys.filter((key) => backFields.get(key).input.dataset.filled)
                                            .map((key) => [key, backFields.get(key).input.dataset.filled]));
}

function storeBackForm() {
  const values = {};
  for (const key of backText.kept) {
    if (backFields.get(key).input.value.trim())
      values[key] = backFields.get(key).input.value;
  }
  store(backStorageKey, JSON.stringify({ values, filled: filledKeys(), remarks: $("back-remarks").value,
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
    // An EDI log's own call or locator is no typed value: its hint shows it.
    if (backText.kept.includes(key) && typeof value === "string" && value !== kept.filled?.[key])
      backFields.get(key).input.value = value;
  }
  for (const key of backText.ownKeys) {
    if (typeof kept.filled?.[key] === "string")
      backFields.get(key).input.dataset.filled = kept.filled[key];
  }
  if (typeof kept.remarks === "string")
    $("back-remarks").value = kept.remarks;
  if ([...$("back-scoring").options].some((option) => option.value === kept.scoring))
    $("back-scoring").value = kept.scoring;
  showChosen();
  if (typeof kept.multiplier === "string" && kept.multiplier)
    $("back-multiplier").value = kept.multiplier;
  checkBackFields();
}
// Asked first: name and address are typed once a year.
async function forgetBackForm() {
  if (!await askYesNo(backText.forgetCaption, backText.forgetQuestion))
    return;
  try {
    localStorage.removeItem(backStorageKey);
  } catch { /* nothing was kept */ }
  const forgotten = formRules.forgotten(automaticDays.join(";"));
  for (const [key, { input }] of backFields) {
    input.value = forgotten.fields[key];
    delete input.dataset.filled;
  }
  checkBackFields();
  $("back-remarks").value = "";
  $("back-scoring").value = forgotten.scoring;
  showChosen();
  $("back-multiplier").value = forgotten.multiplier;
  checkMultiplier();
  backStatus.textContent = backText.forgotten;
  outdateBack();
}

// What the header will hold for the contest chosen, by field: greyed in the empty ones.
function showLogHints(hints) {
  for (const [key, { input }] of backFields)
    input.placeholder = hints[key] || "";
}

// The fields and remarks of an earlier EDI log, as velmora-cli --header
// takes them; its days are another contest's, so TDate stays. Its own call
// and locator yield to the ADIF log's: they stand as hints.
function fillFromEdiLog(answer) {
  for (const [key, value] of Object.entries(answer.fields)) {
    const own = backText.ownKeys.includes(key);
    backFields.get(key).input.value = own ? "" : value;
    if (own)
      backFields.get(key).input.dataset.filled = value;
  }
  $("back-remarks").value = answer.remarks.join("\n");
  checkBackFields();
  storeBackForm();
  outdateBack();
  askHints();
}

// The chosen contest's first and last day, unless the user typed others.
function setAutomaticDays(days) {
  if (formRules.daysFollow(backForm())) {
    backFields.get(backText.firstDay).input.value = days[0];
    backFields.get(backText.lastDay).input.value = days[1];
  }
  automaticDays = days;
  checkBackFields();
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
  backStatus.textContent = backText.filled.replace("%1", file.name);
}
