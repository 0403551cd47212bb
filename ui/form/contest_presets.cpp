/*
 * Matches a log's periods of activity with the contests of the table and words what a chosen
 * contest changes in the form. PresetsFitting gathers the choices and PresetLabel names one of
 * them. The other functions look the contest up by its id on each call; with an empty or unknown
 * id they fall back to the field's own texts, or report nothing typed over.
 */
#include "ui/form/contest_presets.h"

#include "conversion/edi/edi_log.h"
#include "ui/form/check_report.h"
#include "ui/form/way_back_form.h"

#include <algorithm>

namespace velmora::form {

std::vector<PresetFit> PresetsFitting(const std::vector<ActivityPeriod> &periods) {
  std::vector<PresetFit> fits;
  // Walking backwards gives the most recent first, provided the periods come in ascending time.
  for (auto period = periods.rbegin(); period != periods.rend(); ++period) {
    std::vector<std::string> bands;
    std::int64_t qsos = 0;
    for (const auto &[band, count] : period->QsosPerBand) {
      bands.emplace_back(EdiBandFor(band));
      qsos += count;
    }
    const Contest *contest = ContestAt(period->First, period->Last, bands);
    // PeriodAround needs a contest to dereference, so a period without one gets no running and is
    // skipped below.
    const std::optional<ContestPeriod> running = contest ? PeriodAround(*contest, period->First) : std::nullopt;
    if (!running)
      continue;
    // A contest's pause splits its running into periods of activity: one choice.
    const auto same = std::find_if(fits.begin(), fits.end(), [&](const PresetFit &fit) {
      // The start is compared as well, since the same contest in two years makes two choices.
      return fit.contest == contest && fit.running.from == running->from;
    });
    // Two periods of 80 and 132 QSOs in one running thus end as a single entry of 212, at the
    // place of the later period.
    if (same != fits.end())
      same->qsos += qsos;
    else
      fits.push_back({contest, *running, qsos});
  }
  return fits;
}

std::string PresetLabel(const PresetFit &fit) {
  // The minute's text begins with its year, which is all the label takes.
  return std::string(fit.contest->name) + " " + MinuteText(fit.running.from).substr(0, 4) + ", " +
         std::to_string(fit.qsos) + (fit.qsos == 1 ? " QSO" : " QSOs");
}

std::string FieldWarning(const std::string &key, const std::string &contest) {
  const HeaderField *field = FindField(key);
  const Contest *preset = contest.empty() ? nullptr : FindContest(contest);
  // A key that FindField does not know gives an empty warning, not an error.
  if (key != "PSect" || preset == nullptr || preset->sections.empty())
    return field && field->warning ? field->warning : "";
  std::string sections;
  // The first section is tested before the last, so a single one gets no separator; three read "A,
  // B or C".
  for (std::size_t i = 0; i < preset->sections.size(); ++i)
    sections.append(i == 0 ? "" : i + 1 == preset->sections.size() ? " or " : ", ").append(preset->sections[i]);
  return std::string(preset->name) + " wants a section: " + sections + ".";
}

std::vector<std::string> FieldSuggestions(const std::string &key, const std::string &contest) {
  const Contest *preset = contest.empty() ? nullptr : FindContest(contest);
  if (key == "PSect" && preset != nullptr && !preset->sections.empty())
    return {preset->sections.begin(), preset->sections.end()};
  const HeaderField *field = FindField(key);
  return field ? std::vector<std::string>(field->suggestions.begin(), field->suggestions.end())
               : std::vector<std::string>{};
}

std::vector<std::string> TypedOverContest(const EdiRunOptions &run) {
  std::vector<std::string> said;
  const Contest *contest = run.ContestPreset.empty() ? nullptr : FindContest(run.ContestPreset);
  if (contest == nullptr)
    return said;
  if (run.Scoring != contest->rule)
    said.push_back(std::string(kScoringLabel) + ": " + RuleWord(run.Scoring) + ", typed over " + contest->name +
                   "'s " + RuleWord(contest->rule));
  // The rule above is reported only if it differs from the contest's, but a multiplier is reported
  // whenever it was given, even if the number is the same.
  if (run.BandMultiplierGiven)
    said.push_back(std::string(kMultiplierLabel) + " " + std::to_string(run.BandMultiplier) + ", typed over " +
                   contest->name + "'s own");
  return said;
}

} // namespace velmora::form
