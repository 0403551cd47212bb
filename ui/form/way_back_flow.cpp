/*
 * Turns the header form, the contest choice and the typed period into the options of an ADIF to
 * EDI run, and turns the run's result back into the window's words. Form text comes in through
 * HeaderState, whose value function is asked afresh at each call, so no form state is held here.
 * WayBackOptions gathers the settings, template keys, period and scoring for the run. After the
 * run SplitNotes must come before AddCheckNotes, which fills the lists SplitNotes made, and
 * RefusalOf tells why nothing was written. Periods end at the minute after their last QSO
 * throughout, while days are inclusive.
 */
#include "ui/form/way_back_flow.h"

#include "conversion/check/check_contest.h"
#include "conversion/conversion_error.h"
#include "conversion/edi/edi_header.h"
#include "conversion/text/byte_text.h"
#include "ui/form/check_report.h"

#include <algorithm>
#include <charconv>

namespace velmora::form {
namespace {

std::string Plural(std::size_t n, const char *one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// "2026-06-06" as TDate writes it: "20260606".
std::string Undashed(std::string day) {
  std::erase(day, '-');
  return day;
}

} // namespace

std::string KeptFilled(const std::string &key) { return "filled/" + key; }

std::string SummaryLine(const std::string &name, const AdifLogSummary &summary) {
  std::size_t total = 0;
  // A QSO counts once under its band, so the sum over the bands is the log's usable total.
  for (const BandSummary &band : summary.Bands)
    total += static_cast<std::size_t>(band.Qsos);
  return name + ": " + Plural(total, "QSO") + " from 50 MHz up, in " + Plural(summary.Periods.size(), "period") +
         " of activity.";
}

std::string DroppedFilesNote(const std::string &name, std::size_t dropped) {
  // The count dropped includes the file that is read, hence one less in the words: 2 gives "1
  // other file", 5 gives "4 other files".
  return "ADIF \u2192 EDI takes one ADIF log: " + name + " is read, " +
         (dropped == 2 ? std::string("1 other file") : std::to_string(dropped - 1) + " other files") +
         " left aside.";
}

ChoiceSpan SpanOf(const AdifLogSummary &summary, const ContestChoice &choice) {
  using Kind = ContestChoice::Kind;
  ChoiceSpan span;
  // A preset's end is exclusive like a typed To, so its last day is taken one minute earlier: an
  // end at 2026-06-08 00:00 gives 2026-06-07, not the day after the contest.
  if (choice.kind == Kind::Preset) { // the contest's own period, open to typing over
    span.period = true;
    span.from = MinuteText(choice.from);
    span.to = MinuteText(choice.to);
    span.firstDay = span.from.substr(0, 10);
    span.lastDay = MinuteText(choice.to - 1).substr(0, 10);
    return span;
  }
  // A year choice holds the index of its first period in choice.period, so it spans that one
  // period just as a period choice does.
  span.period = choice.kind == Kind::Period || choice.kind == Kind::Year;
  std::int64_t first = 0, last = 0;
  bool any = false;
  for (std::size_t i = 0; i < summary.Periods.size(); ++i) {
    const ActivityPeriod &each = summary.Periods[i];
    // One period is picked by its index, or else all of them for the whole log, or those that hold
    // the contest ID. The index is into summary.Periods, so the choice must have been built from
    // this same summary.
    const bool chosen = span.period ? i == choice.period
                                    : choice.kind == Kind::WholeLog || each.ContestIds.contains(choice.contestId);
    if (!chosen)
      continue;
    // The first period chosen sets both ends and the later ones only widen them. Without the flag
    // the starting 0 would win every minimum.
    first = any ? std::min(first, each.First) : each.First;
    last = any ? std::max(last, each.Last) : each.Last;
    any = true;
  }
  // Last is the minute of the last QSO itself, so To is one minute on: a last QSO at 13:59 gives
  // 14:00.
  if (span.period) {
    span.from = MinuteText(first);
    span.to = MinuteText(last + 1);
  }
  // A contest ID found in no period leaves the days empty. From and To stay empty for a contest ID
  // and the whole log, but their days are still told.
  if (any) {
    span.firstDay = MinuteText(first).substr(0, 10);
    span.lastDay = MinuteText(last).substr(0, 10);
  }
  return span;
}

std::optional<ChoiceSpan> TypedSpan(const std::string &from, const std::string &to) {
  const auto first = TypedMoment(from), end = TypedMoment(to);
  const PeriodProblems problems = CheckPeriod(first, end);
  // CheckPeriod reports a moment that could not be read on either side, so past this return both
  // hold a value and may be dereferenced.
  if (!problems.from.empty() || !problems.to.empty())
    return std::nullopt;
  // The moments are written anew from their numbers, which drops blanks typed around them. The
  // last day again comes from the minute before To.
  return ChoiceSpan{true, MinuteText(*first).substr(0, 16), MinuteText(*end).substr(0, 16),
                    MinuteText(*first).substr(0, 10), MinuteText(*end - 1).substr(0, 10)};
}

bool TypedOver(const ChoiceSpan &typed, const ChoiceSpan &chosen) {
  // The moments are compared, not the text, so blanks around a time are no change. Text that
  // cannot be read is no moment and equals an empty field, which is also no moment.
  return TypedMoment(typed.from) != TypedMoment(chosen.from) || TypedMoment(typed.to) != TypedMoment(chosen.to);
}

std::vector<std::string> HeaderKeys() {
  // Keys of two-part fields come with their part, as TDate.first. Callers tell them from whole EDI
  // keys by the dot.
  std::vector<std::string> keys;
  for (const HeaderGroup &group : kHeaderGroups) {
    for (const HeaderField &field : group.fields)
      keys.emplace_back(field.key);
  }
  return keys;
}

bool IsKept(const std::string &key) { return key != kFirstDay && key != kLastDay; }

bool DaysFollowTheContest(const HeaderState &state) {
  const std::string first = state.value(kFirstDay), last = state.value(kLastDay);
  // Both days must match: one day edited or cleared alone makes them the user's.
  return (first.empty() && last.empty()) || (first == state.automaticFirst && last == state.automaticLast);
}

std::string ForgottenText(const HeaderState &state, const std::string &key) {
  return key == kFirstDay ? state.automaticFirst : key == kLastDay ? state.automaticLast : std::string();
}

std::optional<std::string> FieldProblem(const HeaderState &state, const std::string &key) {
  const HeaderField *field = FindField(key);
  // A key the description does not know gets no check of its own.
  const ValueCheck check = field ? field->check : ValueCheck::None;
  const std::string value = state.value(key);
  auto problem = ValueProblem(check, value);
  // Faults of the pair show at the last day only, and only when that day is right by itself, so a
  // field never tells two faults and the first day is not marked for the last one's sake.
  if (key == kLastDay && !problem) {
    const std::string first = state.value(kFirstDay);
    // One day without the other is refused; both empty is fine.
    if (value.empty() != first.empty())
      problem = kBothDays;
    else if (!value.empty() && !ValueProblem(ValueCheck::Day, first) && value < first)
      problem = kDaysInOrder;
  }
  if (problem)
    return std::string(*problem);
  return std::nullopt;
}

namespace {

// A field an EDI log filled and the user left: empty (the template's value
// is its hint) or, as kept before, that value itself.
bool AsFilled(const HeaderState &state, const std::string &key) {
  const auto found = state.filled.find(key);
  const std::string value = state.value(key);
  // An empty value from the EDI log does not count as filled, so such a key never becomes a
  // template key.
  return found != state.filled.end() && !found->second.empty() && (value.empty() || found->second == value);
}

} // namespace

std::vector<std::pair<std::string, std::string>> HeaderSettings(const HeaderState &state) {
  std::vector<std::pair<std::string, std::string>> settings;
  for (const std::string &key : HeaderKeys()) {
    const std::string value = state.value(key);
    // Dotted keys are parts and are joined below. What the EDI log filled goes out through
    // HeaderTemplateKeys instead, so an own call or locator is in one list or the other, not in
    // both; as a setting it would count as typed by the user.
    if (key.find('.') == std::string::npos && !value.empty() && !AsFilled(state, key))
      settings.emplace_back(key, value);
  }
  const std::string first = state.value(kFirstDay), last = state.value(kLastDay);
  // TDate needs both days and at least one that differs from the contest's: 2026-06-06 and
  // 2026-06-07 become "20260606;20260607".
  if (!first.empty() && !last.empty() && (first != state.automaticFirst || last != state.automaticLast))
    settings.emplace_back("TDate", Undashed(first) + ";" + Undashed(last));
  const std::string ground = state.value("SAntH.ground"), sea = state.value("SAntH.sea");
  // The semicolon marks which part is which: ground 10 alone gives "10", both give "10;250", and
  // sea 250 alone gives ";250".
  if (!ground.empty() || !sea.empty())
    settings.emplace_back("SAntH", sea.empty() ? ground : ground + ";" + sea);
  return settings;
}

std::vector<std::pair<std::string, std::string>> PlannedSettings(const HeaderState &state) {
  std::vector<std::pair<std::string, std::string>> settings = HeaderSettings(state);
  for (const std::string &key : HeaderKeys()) {
    // A fault in one part takes the whole EDI key out: a wrong TDate.last removes TDate. For a key
    // without a dot, find gives npos and substr keeps all of it.
    if (FieldProblem(state, key)) {
      const std::string edi = key.substr(0, key.find('.'));
      std::erase_if(settings, [&edi](const auto &setting) { return setting.first == edi; });
    }
  }
  return settings;
}

std::vector<std::pair<std::string, std::string>> HeaderTemplateKeys(const HeaderState &state) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const char *key : kOwnKeys) {
    // AsFilled has found the key in filled, so at() cannot throw here.
    if (AsFilled(state, key))
      keys.emplace_back(key, state.filled.at(key));
  }
  return keys;
}

// SAntH's hint is the whole key's, shown at its second part.
std::string HintOf(const std::string &key, const std::vector<std::pair<std::string, std::string>> &hints) {
  // The ground part shows no hint, since half of the joined value would be told twice.
  if (key == "SAntH.ground")
    return {};
  const std::string edi = key == "SAntH.sea" ? "SAntH" : key;
  std::string hint;
  // The loop runs to the end, so where a key comes twice the later value is the hint.
  for (const auto &[hintKey, value] : hints) {
    if (hintKey == edi)
      hint = value;
  }
  return hint;
}

std::map<std::string, std::string> FilledFrom(const EdiHeader &header) {
  std::map<std::string, std::string> values;
  for (const std::string &key : HeaderKeys()) {
    // Skipping the dotted keys is what leaves the TDate days out; the two SAntH parts are added
    // below.
    if (key.find('.') == std::string::npos)
      values[key] = header[key];
  }
  const std::string height = header["SAntH"];
  // The reverse of the join in HeaderSettings: "10;250" gives 10 and 250, ";250" an empty ground,
  // and "10" an empty sea, because substr up to npos takes the whole text.
  const std::size_t semicolon = height.find(';');
  values["SAntH.ground"] = height.substr(0, semicolon);
  values["SAntH.sea"] = semicolon == std::string::npos ? std::string() : height.substr(semicolon + 1);
  return values;
}

std::optional<int> TypedMultiplier(const std::string &text) {
  const std::string_view typed = Trim(text);
  int value = 0;
  // from_chars stops at the first character that is no digit, so the end must be reached: "12x"
  // and "2.5" are refused, as are a leading plus and a number too large for int.
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
  if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() || value < 1 ||
      value > kMultiplierMost)
    return std::nullopt;
  return value;
}

std::size_t ScoringChoiceOf(ScoringRule rule) {
  std::size_t choice = 0;
  // The loop stops at the last entry even without a match, so a rule missing from the table gives
  // the last choice, and the result can be used as an index.
  while (choice + 1 < std::size(kScoringChoices) && kScoringChoices[choice].rule != rule)
    ++choice;
  return choice;
}

std::size_t ScoringIndex(const std::string &stored) {
  // Unlike ScoringChoiceOf, an unknown or empty stored text falls back to the first choice.
  for (std::size_t i = 0; i < std::size(kScoringChoices); ++i) {
    if (stored == kScoringChoices[i].stored)
      return i;
  }
  return 0;
}

EdiRunOptions WayBackOptions(const WayBackInput &input) {
  EdiRunOptions options;
  options.SourceFile = input.source;
  options.TemplateKeys = HeaderTemplateKeys(input.header);
  options.Settings = HeaderSettings(input.header);
  options.Remarks = input.remarks;
  if (const ContestChoice *choice = input.choice) {
    using Kind = ContestChoice::Kind;
    // The whole log sets neither a period nor a contest ID. A preset takes From and To as they
    // stand in the fields, which may be typed over its own period. Text that cannot be read leaves
    // the moment unset, so the fields want checking before this.
    if (choice->kind == Kind::Period || choice->kind == Kind::Year || choice->kind == Kind::Preset) {
      options.From = TypedMoment(input.from);
      options.To = TypedMoment(input.to);
    } else if (choice->kind == Kind::ContestId) {
      options.ContestId = choice->contestId;
    }
  }
  // An index beyond the table is held to its last entry.
  options.Scoring = kScoringChoices[std::min(input.scoring, std::size(kScoringChoices) - 1)].rule;
  options.BandMultiplier = input.multiplier;
  // A contest sets each band's multiplier and the square bonus; a multiplier
  // other than 1 is typed over it.
  if (input.choice != nullptr && input.choice->kind == ContestChoice::Kind::Preset) {
    options.ContestPreset = input.choice->preset;
    // A typed 1 cannot be told from the field's default, so it leaves the contest's band
    // multipliers in force.
    options.BandMultiplierGiven = input.multiplier != 1;
    NameTheContest(options);
  }
  options.Folder = std::string(Trim(input.folder));
  options.Version = VELMORA_VERSION;
  return options;
}

namespace {

// A field's label by its EDI key ("Section / category" for PSect).
std::string LabelOf(const std::string &key) {
  const HeaderField *field = FindField(key);
  // A key with no field in the form is named by itself.
  return field ? field->label : key;
}

} // namespace

std::string FormNote(const EdiNote &note) {
  const std::string text = note.Typed ? "the typed " + note.Text : note.Text;
  switch (note.Hint) {
  case Advice::ScoreMgm:
    return text + " (mgm scoring scores them)";
  case Advice::GiveKey:
    return text + "; type it in " + LabelOf(note.Key);
  default:
    return text;
  }
}

std::string RefusalWords(const EdiRunResult &result) {
  // The reasons are worded by FormNote too, so they point at the same field labels as the refusal
  // itself.
  const std::string text = WithReasons(result, FormNote);
  switch (result.Hint) {
  case Advice::GiveKey:
  case Advice::MendKey:
    return text + ": type it in " + LabelOf(result.Key);
  case Advice::ChooseContest:
    return text + ": choose one of its periods or a contest ID under Contest.";
  case Advice::ConvertToAdif:
    return text + ": use EDI \u2192 ADIF.";
  default:
    return text;
  }
}

LogNotes SplitNotes(const EdiRunResult &result) {
  LogNotes notes;
  // Each log gets a list, even an empty one, so the rows and own share their indexes. A note whose
  // Log is no index into Logs belongs to the whole run.
  notes.own.resize(result.Logs.size());
  for (const EdiNote &note : result.Notes)
    (note.Log < result.Logs.size() ? notes.own[note.Log] : notes.general).push_back(FormNote(note));
  return notes;
}

CheckOptions CheckOptionsOfRun(const EdiRunOptions &run, const std::string &log) {
  // The run's own rule, multiplier and period are set first and the contest is applied over them.
  // Set after it, they would undo the contest's days and multipliers.
  CheckOptions options;
  options.Rule = run.Scoring;
  options.RuleGiven = true;
  options.BandMultiplier = run.BandMultiplier;
  options.From = run.From;
  options.To = run.To;
  // A contest's own days, as its robot takes them, whatever period was typed.
  if (const Contest *contest = run.ContestPreset.empty() ? nullptr : FindContest(run.ContestPreset))
    ApplyContestToCheck(*contest, std::nullopt, log, true, false, run.BandMultiplierGiven, options);
  return options;
}

void AddCheckNotes(const EdiRunResult &result, const EdiRunOptions &run, LogNotes &notes) {
  for (std::size_t i = 0; i < result.Logs.size() && i < notes.own.size(); ++i) {
    const std::string &path = result.Logs[i].Path;
    std::string note;
    // A log that cannot be checked gets the reason as its note, and the loop goes on with the next
    // one. Other exceptions than ConversionError pass to the caller.
    try {
      note = CheckedNote(CheckEdiFile(path, CheckOptionsOfRun(run, path)));
    } catch (const ConversionError &error) {
      note = std::string("not checked: ") + error.what();
    }
    // The front place matters because FoldedNotes shows only the first notes of a row. A second
    // call would put a second check note there.
    notes.own[i].insert(notes.own[i].begin(), note);
  }
}

std::string FoldedNotes(const std::vector<std::string> &notes) {
  // Five notes a to e read "a; b; c; and 2 more"; three or fewer are shown in full.
  constexpr std::size_t kShown = 3;
  std::string folded;
  for (std::size_t i = 0; i < notes.size() && i < kShown; ++i)
    folded += (i == 0 ? "" : "; ") + notes[i];
  if (notes.size() > kShown)
    folded += "; and " + std::to_string(notes.size() - kShown) + " more";
  return folded;
}

std::string WrittenStatus(const std::string &name, const EdiRunResult &result) {
  std::string written;
  for (const EdiLogWritten &log : result.Logs)
    written += (written.empty() ? "" : ", ") + log.Band + " " + std::to_string(log.Qsos) + (log.Qsos == 1 ? " QSO" : " QSOs");
  return (result.Logs.size() == 1 ? std::string("1 EDI log") : std::to_string(result.Logs.size()) + " EDI logs") +
         " written from " + name + ": " + written + ".";
}

bool OffersMgm(const EdiLogWritten &log, std::size_t scoring) {
  // Not offered when mgm scoring is already chosen. Doubling avoids the rounding of a half: of 9
  // QSOs 5 are enough and 4 are not, and of 8 exactly 4 are. The test above 0 keeps out a log
  // without QSOs, where 0 >= 0 would hold.
  return kScoringChoices[std::min(scoring, std::size(kScoringChoices) - 1)].rule != ScoringRule::Mgm &&
         log.FourCharacterZero > 0 && log.FourCharacterZero * 2 >= log.Qsos;
}

// Without a semicolon find gives npos and the whole text is returned.
std::string BestDxCall(const EdiLogWritten &log) { return log.BestDx.substr(0, log.BestDx.find(';')); }

Refusal RefusalOf(const std::string &name, const EdiRunResult &result) {
  Refusal refusal;
  // The cases go from the most exact place to the least: a header field, the contest choice, then
  // the status alone. A missing key other than PCall is shown at the locator.
  if (result.What == EdiRunResult::Outcome::MissingKey) {
    const bool call = result.Key == "PCall";
    refusal.fieldKey = call ? "PCall" : "PWWLo";
    refusal.fieldError = call ? kNoOwnCall : kNoOwnLocator;
    refusal.status = std::string("Nothing written: ") + (call ? "the own call" : "the own locator") + " is missing.";
    return refusal;
  }
  // Details are filled here only for the case of several contests, so their presence alone chooses
  // this wording.
  if (!result.Details.empty()) {
    refusal.atContest = true;
    refusal.status = "Nothing written: \"" + name +
                     "\" holds QSOs of more than one contest. Choose one of its periods or a contest ID under Contest.";
    for (const std::string &line : result.Details)
      refusal.details += (refusal.details.empty() ? "" : "\n") + line;
    return refusal;
  }
  refusal.status = "Nothing written: " + RefusalWords(result);
  return refusal;
}

std::string NotAnEdiLog(const std::string &name) {
  return "\"" + name + "\" is not an EDI log: it has no [REG1TEST] line.";
}

std::string FilledStatus(const std::string &name) { return "The header of " + name + " filled the form."; }

} // namespace velmora::form
