// ADIF → EDI: the ADIF log read for what it holds, its summary, and the
// contest chosen from its periods or contest IDs (what is offered, and what
// is wrong with a log, the core says in the form's words), with From and To
// checked as real moments (by the form's rules); the header's hints follow
// the choice.
const backContest = $("back-contest");
const backFrom = $("back-from"), backTo = $("back-to");
const presetStorageKey = "VELMORA.wayBackContest"; // the contest of the table chosen last
// "2025-06-07T14:00" as the fields show it.
const shownMoment = (moment) => moment.replace("T", " ");

function showLogError(text) {
  const error = $("back-log-error");
  error.replaceChildren();
  if (text)
    error.append(errorIcon(), Object.assign(document.createElement("span"), { textContent: text }));
  error.hidden = !text;
}

// Dropped or chosen: the way back takes one log; of several, the first.
function readBackLogs(files) {
  if (files.length > 1)
    backStatus.textContent = formRules.dropped(files[0].name, files.length);
  readBackLog(files[0], files.length > 1);
}

async function readBackLog(file, keepStatus = false) {
  if (back.running)
    return;
  back.file = file;
  back.summary = null;
  clearBackResults();
  showLogError(null);
  $("back-summary").hidden = true;
  const said = keepStatus ? backStatus.textContent : "";
  backStatus.textContent = `Reading ${file.name}`;
  refreshBack();
  const { answer } = await askWorker({ back: "summary", file, kept: stored(presetStorageKey) });
  if (back.file !== file)
    return; // another log was picked meanwhile
  backStatus.textContent = said;
  const problem = answer.error || answer.problem;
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
  $("back-log-name").textContent = summary.line;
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
  backContest.replaceChildren(...contestChoices(summary));
  backContest.value = summary.choices[summary.opening].value; // the contest chosen last, or the latest period
  showChosen();
  contestChosen();
  $("back-summary").hidden = false;
}

// The choices as the form's description makes them (the most recent
// periods, older years, contest IDs, the whole log where it is one
// contest), under their headings.
function contestChoices(summary) {
  const groups = [];
  for (const { label, value, group } of summary.choices) {
    if (!group) {
      groups.push(new Option(label, value));
      continue;
    }
    if (groups.at(-1)?.label !== group)
      groups.push(Object.assign(document.createElement("optgroup"), { label: group }));
    groups.at(-1).append(new Option(label, value));
  }
  return groups;
}

// The chosen period fills From and To; a contest ID or the whole log has
// none. What each choice sets is the core's (its span).
function contestChosen() {
  const choice = back.summary.choices.find((each) => each.value === backContest.value);
  if (!choice) // the period typed: no choice of its own
    return;
  back.chosen = choice;
  store(presetStorageKey, choice.preset);
  checkBackFields(); // the contest's own warnings
  $("back-PSect-suggestions").replaceChildren(...choice.sections.map((section) => new Option("", section)));
  if (choice.scoring !== null) { // a contest of the table: its rule, its own band multipliers
    $("back-scoring").value = String(choice.scoring);
    $("back-multiplier").value = "1";
    showChosen();
    storeBackForm();
  }
  showTyped(false);
  const { span } = choice;
  $("back-from-field").hidden = $("back-to-field").hidden = !span.period;
  if (span.period) {
    backFrom.value = span.from;
    backTo.value = span.to;
  }
  checkPeriod();
  setAutomaticDays([span.firstDay, span.lastDay]);
  outdateBack();
  askHints();
}

// A period typed leads: the days follow it (unless the user typed others),
// and the list says it is typed where it is not the choice's.
function periodTyped() {
  const period = formRules.period(backFrom.value, backTo.value, back.chosen.span);
  if (period.typed === undefined)
    return;
  showTyped(period.typed);
  setAutomaticDays([period.firstDay, period.lastDay]);
}
function showTyped(typed) {
  let option = backContest.querySelector('option[value="typed"]');
  if (typed && !option)
    backContest.append(option = new Option(texts.back.periodTyped, "typed"));
  else if (!typed && option)
    option.remove();
  backContest.value = typed ? "typed" : back.chosen.value;
  showChosen();
}

// The contest as the core takes it: from, to (exclusive) and contest ID.
function chosenContest() {
  const choice = back.chosen.value;
  const period = choice.startsWith("period:") || choice.startsWith("preset:");
  const moments = formRules.period(backFrom.value, backTo.value);
  return {
    from: period ? moments.fromMoment : "", to: period ? moments.toMoment : "",
    contestId: choice.startsWith("id:") ? choice.slice(3) : "", preset: back.chosen.preset,
  };
}

// What the header will hold for the contest chosen and the form as it is,
// greyed in the empty fields; the latest question's answer wins.
let hintsAsked = 0;
async function askHints() {
  if (!back.summary || checkPeriod())
    return;
  const asked = ++hintsAsked;
  const file = back.file;
  const { answer } = await askWorker({ back: "hints", file, ...chosenContest(), ...formRules.planned(backForm()) });
  if (asked === hintsAsked && back.file === file)
    showLogHints(answer.hints ?? {});
}

// From and To: real moments, To after From, not longer than a contest: a
// whole logbook is none. Each field says what is wrong with it; the field
// to mend first, or null.
function checkPeriod() {
  if ($("back-from-field").hidden) {
    showBackError($("back-from-error"), backFrom, null);
    showBackError($("back-to-error"), backTo, null);
    return null;
  }
  const problems = formRules.period(backFrom.value, backTo.value);
  showBackError($("back-from-error"), backFrom, problems.from);
  showBackError($("back-to-error"), backTo, problems.to);
  return problems.from ? backFrom : problems.to ? backTo : null;
}
