/*
 * Lists the known contests and applies one contest's rules to the options of an EDI run.
 * ApplyContest takes the period from a given year, or else from the activity found in the first
 * log, and then fills in the rule and name. What the user typed wins, and standard error says so.
 */
#include "contests.h"

#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/to_edi/edi_run.h"
#include "conversion/to_edi/log_summary.h"
#include "conversion/to_edi/selection_read.h"

#include <algorithm>
#include <iostream>

namespace velmora {
namespace {

std::string Listed(std::span<const char *const> texts, const char *none) {
  std::string list;
  for (const char *text : texts)
    list += (list.empty() ? "" : ", ") + std::string(text);
  return list.empty() ? none : list;
}

std::string Span(const ContestPeriod &period) {
  const std::string from = MinuteText(period.from), to = MinuteText(period.to);
  // The first ten characters are the date; an end on the same day shows its time alone, from
  // character 11.
  return from + " to " + (to.substr(0, 10) == from.substr(0, 10) ? to.substr(11) : to) + " UTC";
}

// The most recent running of the contest that the log's periods of activity meet.
std::optional<ContestPeriod> HeldIn(const Contest &contest, const std::string &file) {
  const AdifLogSummary summary = SummarizeAdifLog(ReadSelection(file, {}));
  std::optional<ContestPeriod> found;
  for (const ActivityPeriod &activity : summary.Periods) {
    // The year after is tried too, since activity that begins on 31 December can run into a
    // contest of January.
    const int first = std::stoi(MinuteText(activity.First).substr(0, 4));
    for (int year = first; year <= first + 1; ++year) {
      for (const ContestPeriod &period : PeriodsIn(contest, year)) {
        // The period's end is exclusive and the last QSO inclusive: activity that starts exactly
        // at period.to does not meet it. Among the matches the latest start wins.
        if (period.from <= activity.Last && activity.First < period.to && (!found || period.from > found->from))
          found = period;
      }
    }
  }
  return found;
}

std::optional<ContestPeriod> OfYear(const Contest &contest, int year) {
  const auto periods = PeriodsIn(contest, year);
  // For a contest held several times a year this picks the last period listed.
  return periods.empty() ? std::nullopt : std::optional<ContestPeriod>(periods.back());
}

} // namespace

std::string ContestIds() {
  std::string ids;
  for (const Contest &contest : Contests())
    ids += (ids.empty() ? "" : ", ") + std::string(contest.id);
  return ids;
}

void ListContests(int year, std::ostream &out) {
  for (const Contest &contest : Contests()) {
    const auto periods = PeriodsIn(contest, year);
    out << contest.id << "\t" << contest.name << "\t";
    if (periods.size() == 1)
      out << Span(periods[0]);
    else if (!periods.empty())
      out << "monthly, first " << Span(periods[0]);
    out << "\t" << Listed(contest.bands, "144 MHz and up") << "\t" << ScoringRuleName(contest.rule)
        << (contest.squareBonus > 0 ? " + " + std::to_string(contest.squareBonus) + " a new large square" : "");
    // For a monthly contest the deadline shown is that of the first period, like the dates.
    const auto due = periods.empty() ? std::nullopt : DeadlineOf(contest, periods[0]);
    out << "\t" << (due ? "logs by " + MinuteText(*due) + " UTC" : std::string("deadline not known"))
        << (due && *contest.late ? std::string(", then ") + contest.late : std::string()) << "\n";
  }
}

std::string ApplyContest(const Contest &contest, std::optional<int> year, const std::vector<std::string> &files,
                         bool scoringGiven, bool periodGiven, EdiRunOptions &options) {
  if (!periodGiven) {
    // The first file alone decides the period for the whole run, so files must not be empty.
    const auto period = year ? OfYear(contest, *year) : HeldIn(contest, files.front());
    if (!period)
      return "--contest: \"" + files.front() + "\" holds no QSO of " + contest.name;
    options.From = period->from;
    options.To = period->to;
  } else {
    std::cerr << "velmora-cli: --from and --to given: they set the period, not " << contest.id << "\n";
  }
  options.ContestPreset = contest.id;
  // Without --scoring the contest's rule replaces the default; a different rule that was typed
  // stays, with a notice.
  if (!scoringGiven)
    options.Scoring = contest.rule;
  else if (options.Scoring != contest.rule)
    std::cerr << "velmora-cli: --scoring " << ScoringRuleName(options.Scoring) << " given: " << contest.id << " scores by "
              << ScoringRuleName(contest.rule) << "\n";
  if (!NameTheContest(options))
    std::cerr << "velmora-cli: --set TName given: it names the log, not " << contest.id << "'s \"" << contest.name
              << "\"\n";
  return {};
}

} // namespace velmora
