#include "conversion/to_edi/contest_choice.h"

namespace velmora {
namespace {

constexpr std::int64_t kLongestContest = 72 * 60; // minutes

bool Refuse(EdiRunResult &result, std::string message) {
  result.What = EdiRunResult::Outcome::Refused;
  result.Message = std::move(message);
  return false;
}

// "2025-06-07 14:00 to 2025-06-08 13:59 UTC: 2m 120, 70cm 40 (IARU-VHF)"
std::string PeriodLine(const ActivityPeriod &period) {
  std::string line = MinuteText(period.First) + " to " + MinuteText(period.Last) + " UTC:";
  const char *separator = " ";
  for (const auto &[band, count] : period.QsosPerBand) {
    line += separator + band + " " + std::to_string(count);
    separator = ", ";
  }
  if (!period.ContestIds.empty()) {
    line += " (";
    for (const auto &id : period.ContestIds)
      line += (line.back() == '(' ? "" : ", ") + id;
    line += ")";
  }
  return line;
}

} // namespace

SelectionRead ReadForContest(const EdiRunOptions &options) {
  return ReadSelection(options.SourceFile,
                       {options.From, options.To, options.ContestId, options.WithEme});
}

bool ChooseContest(const SelectionRead &read, const EdiRunOptions &options, EdiRunResult &result) {
  const std::string source = "\"" + options.SourceFile + "\"";
  const QsoSelection &selection = read.Selection;
  if (!read.SawField)
    return Refuse(result, source + " is not an ADIF log: it holds no ADIF field.");
  if (selection.OnVhf() == 0)
    return Refuse(result, source + " holds no QSO on 50 MHz and up.");
  if (selection.Qsos().empty())
    return Refuse(result, source + " holds no QSO from 50 MHz up" +
                              (options.From || options.To || !options.ContestId.empty()
                                   ? " in the period or contest chosen."
                                   : " that makes a line."));
  // A whole logbook must not become one contest.
  const auto periods = selection.Periods();
  if (!options.From && !options.To && periods.back().Last - periods.front().First > kLongestContest) {
    Refuse(result, source + " holds QSOs from " + MinuteText(periods.front().First) + " to " +
                       MinuteText(periods.back().Last) +
                       " UTC, more than one contest: choose one with --from and --to, or "
                       "--contest-id. The periods:");
    for (const auto &period : periods)
      result.Details.push_back(PeriodLine(period));
    return false;
  }
  return true;
}

} // namespace velmora
