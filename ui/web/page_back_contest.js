// ADIF → EDI: the ADIF log read for what it holds, its summary, and the
// contest chosen from its periods or contest IDs, with From and To checked.
const backContest = $("back-contest");
const backFrom = $("back-from"), backTo = $("back-to");

// "2025-06-07T14:00" as the fields show it, and back.
const shownMoment = (moment) => moment.replace("T", " ");
const momentOf = (text) => {
  const match = /^\s*([0-9]{4}-[0-9]{2}-[0-9]{2})[ T]([0-9]{2}:[0-9]{2})\s*$/.exec(text);
  return match ? `${match[1]}T${match[2]}` : null;
};
const minutesOf = (moment) => Date.parse(`${moment}:00Z`) / 60000;
const dayOf = (moment) => moment.slice(0, 10).replaceAll("-", "");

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
