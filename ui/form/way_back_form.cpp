/*
 * Builds the contest list from a log's summary, and checks and words what the form's fields and
 * files hold. ContestChoices makes the list, and OpeningChoice then picks an index in that same
 * list. Typed times go through TypedMoment into minutes and then through CheckPeriod, which gives
 * each side its own problem text, empty when right. Nothing is stored between calls.
 */
#include "ui/form/way_back_form.h"

#include "ui/form/contest_presets.h"

#include "conversion/contests/contests.h"
#include "conversion/edi/edi_log.h"
#include "conversion/text/byte_text.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace velmora::form {

// The pointer leads into kHeaderGroups itself, so callers do not own it; an unknown key gives
// nullptr, which they must test for.
const HeaderField *FindField(const std::string &key) {
  for (const HeaderGroup &group : kHeaderGroups) {
    for (const HeaderField &field : group.fields) {
      if (key == field.key)
        return &field;
    }
  }
  return nullptr;
}

std::string FieldHint(const HeaderField &field) {
  const std::string_view key = field.key;
  // Both parts of a field name the same EDI key: "TDate.first" is cut to "TDate", and a key
  // without a dot stays whole.
  const std::string edi(key.substr(0, key.find('.')));
  return field.check == ValueCheck::Day ? "YYYY-MM-DD; EDI key " + edi : "EDI key " + edi;
}

namespace {

std::string Plural(std::int64_t n, const char *one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

std::int64_t QsosOf(const ActivityPeriod &period) {
  std::int64_t qsos = 0;
  for (const auto &[band, count] : period.QsosPerBand)
    qsos += count;
  return qsos;
}

} // namespace

std::string LogProblem(const std::string &name, const AdifLogSummary &summary, NotAdifKind kind) {
  const std::string quoted = "\"" + name + "\"";
  // The checks run from the file as a whole down to its QSOs, and an empty result means the log
  // can be used. The kind is looked at only when the file is no ADIF.
  if (!summary.Adif) {
    switch (kind) {
    case NotAdifKind::Empty:
      return quoted + " is empty: it holds no ADIF log.";
    case NotAdifKind::Adx:
      return quoted + " is ADX (XML): export it from your logbook as ADI.";
    case NotAdifKind::EdiLog:
      return quoted + " is an EDI log: use EDI \u2192 ADIF, or Fill from an EDI log\u2026";
    case NotAdifKind::Other:
      break;
    }
    return quoted + " is not an ADIF log: it holds no ADIF field.";
  }
  if (summary.OnVhf == 0)
    return quoted + " holds no QSO from 50 MHz up.";
  // One band with a usable QSO is enough; what was left out is then no reason to refuse the log.
  if (!summary.Bands.empty())
    return {};
  // From here on there are QSOs from 50 MHz up but none makes a line, so the reasons are strung
  // together. With none given the sentence ends without them.
  std::string why;
  for (const EdiNote &reason : summary.LeftOut)
    why += (why.empty() ? "" : ", ") + reason.Text;
  return quoted + " holds no QSO from 50 MHz up that makes a line" +
         (why.empty() ? "." : ": its QSOs are " + why + ", which no contest log takes.");
}

std::string PeriodLabel(const ActivityPeriod &period) {
  const std::string from = MinuteText(period.First), last = MinuteText(period.Last);
  // The band order leads each pair so that sorting follows EdiBandOrder and not the order of the
  // map's keys or of the text, where "1296" would come before "144".
  std::vector<std::pair<int, std::string>> bands;
  for (const auto &[band, count] : period.QsosPerBand)
    bands.emplace_back(EdiBandOrder(band), std::string(EdiBandFor(band)) + " " + std::to_string(count));
  std::sort(bands.begin(), bands.end());
  // The end's date is left out when it is the start's: "2026-06-06 14:00 to 18:30", but
  // "2026-06-06 14:00 to 2026-06-07 13:55". The cuts at 10 and 11 rely on MinuteText giving the
  // date, one blank and the time.
  std::string label = from + " to " + (last.substr(0, 10) == from.substr(0, 10) ? last.substr(11) : last) +
                      ", " + Plural(QsosOf(period), "QSO") + ":";
  for (std::size_t i = 0; i < bands.size(); ++i)
    label += (i == 0 ? " " : ", ") + bands[i].second;
  if (!period.ContestIds.empty()) {
    std::string ids;
    for (const auto &id : period.ContestIds)
      ids += (ids.empty() ? "" : ", ") + id;
    label += " (" + ids + ")";
  }
  // The contest whose days and band it meets, first, where a narrow list shows it.
  std::vector<std::string> ediBands;
  for (const auto &[band, count] : period.QsosPerBand)
    ediBands.emplace_back(EdiBandFor(band));
  // An empty name means that no contest meets the period, and the label then starts with its date.
  if (const std::string contest = ContestNamed(period.First, period.Last, ediBands); !contest.empty())
    label.insert(0, contest + ": ");
  return label;
}

std::size_t OpeningChoice(const std::vector<ContestChoice> &choices, const std::string &kept) {
  using Kind = ContestChoice::Kind;
  // A kept contest that does not fit this log is not in the list, so the search fails and the
  // period below is taken. The test for an empty id keeps a first use from matching.
  const auto again = std::find_if(choices.begin(), choices.end(), [&kept](const ContestChoice &choice) {
    return !kept.empty() && choice.kind == Kind::Preset && choice.preset == kept;
  });
  if (again != choices.end())
    return static_cast<std::size_t>(again - choices.begin());
  // ContestChoices lists the newest period first, so this finds the most recent. A list without
  // periods gives choices.size(), which is no valid index: callers must compare before they use
  // it.
  const auto period = std::find_if(choices.begin(), choices.end(),
                                   [](const ContestChoice &choice) { return choice.kind == Kind::Period; });
  return static_cast<std::size_t>(period - choices.begin());
}

std::vector<ContestChoice> ContestChoices(const AdifLogSummary &summary) {
  using Kind = ContestChoice::Kind;
  const auto &periods = summary.Periods;
  std::vector<ContestChoice> choices;
  // A preset brings its own start and end, which SpanOf takes as they are; its period index of 0
  // is not used.
  for (const PresetFit &fit : PresetsFitting(periods))
    choices.push_back({Kind::Preset, PresetLabel(fit), 0, {}, "Contests the log fits: their period, rule and multipliers",
                       fit.contest->id, fit.running.from, fit.running.to});
  const std::size_t listed = std::min(periods.size(), kPeriodsListed);
  for (std::size_t i = 0; i < listed; ++i) {
    // The summary's periods run from the oldest, so the index counts down: of 5 periods the first
    // entry gets 4, the next 3. The choice keeps this index, not its place in the list, since
    // SpanOf looks it up in summary.Periods.
    const std::size_t index = periods.size() - 1 - i;
    choices.push_back({Kind::Period, PeriodLabel(periods[index]), index, {},
                       "Periods of activity (UTC), the most recent first"});
  }
  // Older years, the most recent first; each chooses its first period.
  for (const PeriodYear &year : OlderYears(periods))
    choices.push_back({Kind::Year, year.Year + ": " + Plural(year.Periods, "period") + ", " + Plural(year.Qsos, "QSO"),
                       year.FirstPeriod, {}, "Older periods, by year: set From and To"});
  // The set gives an ID once, in sorted order, however many periods hold it.
  std::set<std::string> ids;
  for (const auto &period : periods)
    ids.insert(period.ContestIds.begin(), period.ContestIds.end());
  for (const auto &id : ids)
    choices.push_back({Kind::ContestId, "Contest ID " + id, 0, id, "Contest IDs"});
  // Offered only when the log from its first QSO to its last is no longer than a contest may be.
  // The empty test comes first because front() and back() need an element.
  if (!periods.empty() && periods.back().Last - periods.front().First <= kLongestContestMinutes)
    choices.push_back({Kind::WholeLog, "All QSOs of the log", 0, {}, {}});
  return choices;
}

std::optional<std::int64_t> TypedMoment(const std::string &text) {
  const std::string_view typed = Trim(text);
  // Only the full "YYYY-MM-DD HH:MM" has 16 characters, so a date alone or a half-typed time is
  // turned away before it is parsed.
  return typed.size() == 16 ? ParseUtcMoment(std::string(typed)) : std::nullopt;
}

PeriodProblems CheckPeriod(std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
  PeriodProblems problems;
  problems.from = from ? "" : kNoMoment;
  // To is compared only when From could be read, so a wrong From does not mark To as well. Equal
  // times are refused because To is exclusive and the period would hold no minute; a span of
  // exactly kLongestContestMinutes passes.
  problems.to = !to                                            ? kNoMoment
                : from && *to <= *from                         ? kAfterFrom
                : from && *to - *from > kLongestContestMinutes ? kLongerThanAContest
                                                               : "";
  return problems;
}

PeriodProblems CheckPeriod(const std::string &from, const std::string &to) {
  PeriodProblems problems = CheckPeriod(TypedMoment(from), TypedMoment(to));
  // The pairs hold pointers so that a new text lands in problems itself.
  for (const auto &[text, problem] : {std::pair{&from, &problems.from}, std::pair{&to, &problems.to}}) {
    // Only the general problem is made more exact, and only when NoSuchMoment has something to
    // say; order and length problems stay as they are.
    if (*problem == kNoMoment) {
      if (std::string none = NoSuchMoment(Trim(*text)); !none.empty())
        *problem = none + ".";
    }
  }
  return problems;
}

} // namespace velmora::form
