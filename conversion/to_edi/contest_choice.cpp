/*
 * Runs the first steps from an ADIF log to EDI logs: ReadForContest reads the QSOs, then
 * ChooseContest decides whether they can pass as one contest. The two share one EdiRunOptions, and
 * the order matters, because ReadForContest may write the period it found into From and To, which
 * ChooseContest then takes as a chosen period. A refusal travels in EdiRunResult: its outcome,
 * message and advice, plus reasons or a list of periods where there are some. The periods are
 * walked from the back of the vector, where the most recent one stands.
 */
#include "conversion/to_edi/contest_choice.h"

#include "conversion/contests/contests.h"
#include "conversion/edi/edi_log.h"
#include "conversion/platform/file_system.h"
#include "conversion/text/byte_text.h"

#include <algorithm>

namespace velmora {
namespace {


// Returns false in every case, so that a check can fill the result and leave ChooseContest in one
// return statement. Reasons and Details are not touched here; callers set them beside this call.
bool Refuse(EdiRunResult &result, std::string message, Advice advice = Advice::None) {
  result.What = EdiRunResult::Outcome::Refused;
  result.Message = std::move(message);
  result.Hint = advice;
  return false;
}

// The contest a period of activity is, by its dates and bands or its CONTEST_ID.
std::string ContestOf(const ActivityPeriod &period) {
  // ContestNamed gets the bands by their EDI names, so each band of the period is converted first;
  // the QSO counts play no part.
  std::vector<std::string> bands;
  for (const auto &[band, count] : period.QsosPerBand)
    bands.emplace_back(EdiBandFor(band));
  return ContestNamed(period.First, period.Last, bands);
}

// "2025-06-07 14:00 to 2025-06-08 13:59 UTC: 144 MHz 120, 432 MHz 40 (IARU-VHF)":
// the bands by their EDI names, lowest first, as the windows list them.
std::string PeriodLine(const ActivityPeriod &period) {
  std::string line = MinuteText(period.First) + " to " + MinuteText(period.Last) + " UTC:";
  // The band's order number comes first in the pair, so the sort goes by it and not by the text,
  // where "1296" would come before "144".
  std::vector<std::pair<int, std::string>> bands;
  for (const auto &[band, count] : period.QsosPerBand)
    bands.emplace_back(EdiBandOrder(band), std::string(EdiBandFor(band)) + " " + std::to_string(count));
  std::sort(bands.begin(), bands.end());
  const char *separator = " ";
  for (const auto &[order, band] : bands) {
    line += separator + band;
    separator = ", ";
  }
  if (!period.ContestIds.empty()) {
    line += " (";
    // The opening bracket at the end of the line marks the first id, which takes no comma before
    // it.
    for (const auto &id : period.ContestIds)
      line += (line.back() == '(' ? "" : ", ") + id;
    line += ")";
  }
  if (const std::string contest = ContestOf(period); !contest.empty())
    line += ": " + contest;
  return line;
}

// The most recent periods a line each, then the older ones a line a year.
std::vector<std::string> PeriodLines(const std::vector<ActivityPeriod> &periods) {
  // With 25 periods, indices 24 down to 15 get a line each and OlderYears sums up 14 down to 0.
  // Both sides cut at kPeriodsListed, so no period is listed twice or lost.
  std::vector<std::string> lines;
  const std::size_t listed = std::min(periods.size(), kPeriodsListed);
  for (std::size_t i = 0; i < listed; ++i)
    lines.push_back(PeriodLine(periods[periods.size() - 1 - i]));
  for (const PeriodYear &year : OlderYears(periods))
    lines.push_back(year.Year + ": " + std::to_string(year.Periods) +
                    (year.Periods == 1 ? " period, " : " periods, ") + std::to_string(year.Qsos) +
                    (year.Qsos == 1 ? " QSO" : " QSOs"));
  return lines;
}

// Why a file that holds no ADIF field is none.
bool RefuseNotAdif(const std::string &path, EdiRunResult &result) {
  // Reached only when the read saw no ADIF field at all. An EDI log is the one case with advice,
  // since the other direction can read it.
  const std::string quoted = "\"" + path + "\"";
  switch (WhatIsNotAdif(path)) {
  case NotAdifKind::Empty:
    return Refuse(result, quoted + " is empty: it holds no ADIF log.");
  case NotAdifKind::Adx:
    return Refuse(result, quoted + " is ADX (XML): export it as ADI.");
  case NotAdifKind::EdiLog:
    return Refuse(result, quoted + " is an EDI log", Advice::ConvertToAdif);
  case NotAdifKind::Other:
    break;
  }
  return Refuse(result, quoted + " is not an ADIF log: it holds no ADIF field.");
}

// Why nothing from 50 MHz up makes a line.
bool RefuseNothingLeft(const std::string &source, const QsoSelection &selection, const EdiRunOptions &options,
                       EdiRunResult &result) {
  const std::string message = source + " holds no QSO from 50 MHz up";
  // Tells a log that has nothing usable from a choice that matched nothing, so that the user knows
  // whether to change the period or contest.
  const bool chosen = options.From || options.To || !options.ContestId.empty();
  // With reasons the message ends without a full stop, because WithReasons puts them after it;
  // without any it is a whole sentence.
  result.Reasons = selection.LeftOutReasons();
  if (result.Reasons.empty())
    return Refuse(result, message + (chosen ? " in the period or contest chosen." : " that makes a line."));
  return Refuse(result, message + (chosen ? " that makes a line in the period or contest chosen" : " that makes a line"));
}

// A contest id the log does not hold: the ones it does.
std::string UnknownContestId(const std::string &source, const QsoSelection &selection,
                             const std::string &id) {
  // The ids seen are listed so that a mistyped one can be corrected from the message alone.
  const auto &ids = selection.ContestIdsSeen();
  std::string message = source + " holds no QSO from 50 MHz up with CONTEST_ID " + id;
  if (ids.empty())
    return message + ": it gives no CONTEST_ID.";
  message += "; the contest ids it holds: ";
  for (const auto &each : ids)
    message += (message.back() == ' ' ? "" : ", ") + each;
  return message + ".";
}

} // namespace

std::vector<PeriodYear> OlderYears(const std::vector<ActivityPeriod> &periods) {
  std::vector<PeriodYear> years;
  // The number of periods not listed singly: 25 give 15, while 10 or fewer give 0 and the loop
  // does not run.
  const std::size_t older = periods.size() - std::min(periods.size(), kPeriodsListed);
  // Newest first: each period older than the one before, so a year's entry
  // ends with its first period.
  for (std::size_t index = older; index-- > 0;) {
    // MinuteText begins with the year, so its first four characters are the key. A period counts
    // wholly for the year it starts in, even if it runs past New Year.
    const std::string year = MinuteText(periods[index].First).substr(0, 4);
    if (years.empty() || years.back().Year != year)
      years.push_back({year, index});
    PeriodYear &entry = years.back();
    // Overwritten at each step down, so it ends at the lowest index of that year.
    entry.FirstPeriod = index;
    ++entry.Periods;
    for (const auto &[band, n] : periods[index].QsosPerBand)
      entry.Qsos += n;
  }
  return years;
}

NotAdifKind WhatIsNotAdif(const std::string &path) {
  FileHandle file;
  file.OpenForReading(path);
  // The first 512 bytes are enough to judge by; resize then cuts the buffer to what was really
  // read, so a short file leaves no NUL padding to search.
  std::string start(512, '\0');
  start.resize(file.Read(start.data(), start.size()));
  file.Close();
  // Blank bytes count as an empty file only when the read came back short; a full 512 of them may
  // have content after them.
  if (start.size() < 512 && Trim(start).empty())
    return NotAdifKind::Empty;
  // Upper case lets one search find "<?xml" and "<adx" in any spelling.
  UpperCaseInPlace(start);
  if (start.find("<?XML") != std::string::npos || start.find("<ADX") != std::string::npos)
    return NotAdifKind::Adx;
  return BeginsAsEdiLog(path) ? NotAdifKind::EdiLog : NotAdifKind::Other;
}

SelectionRead ReadForContest(EdiRunOptions &options) {
  const QsoFilter filter{options.From, options.To, options.ContestId, options.WithEme};
  if (!options.Latest)
    return ReadSelection(options.SourceFile, filter);
  // The first pass leaves out From and To, since the latest period has to be found among all QSOs
  // of that contest id. Without a period it is returned as it is, and options stay unchanged.
  SelectionRead whole = ReadSelection(options.SourceFile, {{}, {}, options.ContestId, options.WithEme});
  const auto periods = whole.Selection.Periods();
  if (periods.empty())
    return whole;
  options.From = periods.back().First;
  // To is exclusive while Last is the minute of the last QSO: a Last of 1000 needs a To of 1001,
  // or that QSO would drop out of the second read.
  options.To = periods.back().Last + 1;
  return ReadSelection(options.SourceFile, {options.From, options.To, options.ContestId, options.WithEme});
}

// The checks run from the broadest to the narrowest: no ADIF field, no QSO from 50 MHz up, none
// left by the filter, too long a span. Each later one relies on those before, as the span needs at
// least one QSO.
bool ChooseContest(const SelectionRead &read, const EdiRunOptions &options, EdiRunResult &result) {
  const std::string source = "\"" + options.SourceFile + "\"";
  const QsoSelection &selection = read.Selection;
  if (!read.SawField)
    return RefuseNotAdif(options.SourceFile, result);
  if (selection.OnVhf() == 0)
    return Refuse(result, source + " holds no QSO from 50 MHz up.");
  if (selection.Qsos().empty()) {
    // The id is trimmed and put in capitals before the lookup, so " iaru-vhf " is searched as
    // "IARU-VHF".
    std::string id(Trim(options.ContestId));
    UpperCaseInPlace(id);
    if (!id.empty() && !selection.ContestIdsSeen().contains(id))
      return Refuse(result, UnknownContestId(source, selection, id));
    return RefuseNothingLeft(source, selection, options, result);
  }
  // A whole logbook must not become one contest.
  const auto periods = selection.Periods();
  // One given limit is enough to skip this check. A span of exactly 4320 minutes (72 hours) still
  // passes; 4321 is refused.
  if (!options.From && !options.To && periods.back().Last - periods.front().First > kLongestContestMinutes) {
    Refuse(result,
           source + " holds QSOs from " + MinuteText(periods.front().First) + " to " +
               MinuteText(periods.back().Last) + " UTC, more than one contest",
           Advice::ChooseContest);
    result.Details = PeriodLines(periods);
    return false;
  }
  return true;
}

} // namespace velmora
