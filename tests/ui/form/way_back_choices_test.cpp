// What the way back's form tells of a log before a contest is chosen: its
// problems, its periods and the choices made of them, From and To, and what
// a choice and the form give the run.
#include "ui/form/way_back_elements.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace velmora::form {
namespace {

// Moments count whole minutes, which is why the tests below add 1 for a minute and 72 * 60 for
// three days. A literal that does not parse throws out of value() and fails its test at once
// instead of comparing a wrong number.
std::int64_t At(const char *moment) { return ParseUtcMoment(moment).value(); }

// Last is the minute of the period's last QSO, not an end beyond it; the QSO counts are keyed by
// ADIF band names such as "2m". Contest ids default to none.
ActivityPeriod Period(const char *first, const char *last, std::map<std::string, std::int64_t> qsos,
                      std::set<std::string> ids = {}) {
  return {At(first), At(last), std::move(qsos), std::move(ids)};
}

// For a log that is ADIF the text follows from the summary; for one that is not, the summary stays
// empty and the kind alone picks the text. The ADIF rows pass Other because a kind has no say
// there.
TEST(WayBackChoices, ALogsProblemSaysWhyNothingMakesALine) {
  AdifLogSummary none;
  none.Adif = true;
  // Each summary grows out of the one before, so neighbouring rows differ in one respect. Here 88
  // QSOs are on the bands, 85 + 3 of them left out, and no band entry remains to make a line.
  AdifLogSummary leftOut = none;
  leftOut.OnVhf = 88;
  leftOut.LeftOut = {EdiNote("85 satellite QSOs"), EdiNote("3 EME QSOs", Advice::KeepEme)};
  AdifLogSummary good = leftOut;
  // One band entry is enough to clear the problem, even though the left-out notes are still in
  // this summary.
  good.Bands.push_back({"144 MHz", 5, 0, 0, {}});
  const struct {
    const char *name;
    AdifLogSummary summary;
    NotAdifKind kind;
    std::string problem;
  } cases[] = {
      {"nothing from 50 MHz up", none, NotAdifKind::Other, "\"a.adi\" holds no QSO from 50 MHz up."},
      {"all left out, each reason in the form's words", leftOut, NotAdifKind::Other,
       "\"a.adi\" holds no QSO from 50 MHz up that makes a line: its QSOs are 85 satellite QSOs, 3 EME QSOs, "
       "which no contest log takes."},
      {"a log with a line", good, NotAdifKind::Other, ""},
      {"ADX", {}, NotAdifKind::Adx, "\"a.adi\" is ADX (XML): export it from your logbook as ADI."},
      {"empty", {}, NotAdifKind::Empty, "\"a.adi\" is empty: it holds no ADIF log."},
      {"EDI", {}, NotAdifKind::EdiLog,
       "\"a.adi\" is an EDI log: use EDI \u2192 ADIF, or Fill from an EDI log\u2026"},
      {"anything else", {}, NotAdifKind::Other, "\"a.adi\" is not an ADIF log: it holds no ADIF field."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LogProblem("a.adi", c.summary, c.kind), c.problem);
  }
}

// The map sorts its keys as text, "2m" before "6m", so the label cannot lean on map order: the
// midnight row expects 50 MHz ahead of 144 MHz. The last day is printed only when it differs from
// the first.
TEST(WayBackChoices, APeriodsLabelHasItsDaysItsCountAndItsBandsLowestFirst) {
  const struct {
    const char *name;
    ActivityPeriod period;
    std::string label;
  } cases[] = {
      {"within a day", Period("2026-06-06 14:00", "2026-06-06 14:39", {{"2m", 26}, {"70cm", 14}}, {"IARU-R1-VHF"}),
       "2026-06-06 14:00 to 14:39, 40 QSOs: 144 MHz 26, 432 MHz 14 (IARU-R1-VHF)"},
      {"over midnight, both days", Period("2026-06-06 14:00", "2026-06-07 13:59", {{"2m", 3}, {"6m", 5}}),
       "2026-06-06 14:00 to 2026-06-07 13:59, 8 QSOs: 50 MHz 5, 144 MHz 3"},
      {"one QSO, contest ids in order", Period("2026-06-06 14:00", "2026-06-06 14:00", {{"23cm", 1}}, {"B", "A"}),
       "2026-06-06 14:00 to 14:00, 1 QSO: 1,3 GHz 1 (A, B)"},
      {"a contest's days: named first", Period("2026-09-05 14:02", "2026-09-06 13:51", {{"2m", 212}}),
       "IARU Region 1 VHF 2026: 2026-09-05 14:02 to 2026-09-06 13:51, 212 QSOs: 144 MHz 212"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PeriodLabel(c.period), c.label);
  }
}

// The span runs from the first period's start to the last one's end: 2026-06-06 14:00 to
// 2026-06-09 14:00 is exactly 72 hours and still offered, one minute more is not.
TEST(WayBackChoices, TheWholeLogIsAChoiceUpToAContestsLongestSpan) {
  const struct {
    const char *last;
    bool whole;
  } cases[] = {{"2026-06-09 14:00", true}, {"2026-06-09 14:01", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.last);
    AdifLogSummary summary;
    summary.Periods = {Period("2026-06-06 14:00", "2026-06-06 15:00", {{"2m", 2}}),
                       Period(c.last, c.last, {{"2m", 1}})};
    const auto choices = ContestChoices(summary);
    // The whole log, when offered, is the last choice, so looking at the back is enough; without
    // it some other kind stands there.
    EXPECT_EQ(choices.back().kind == ContestChoice::Kind::WholeLog, c.whole);
  }
}

// Thirteen periods: indices 0 to 2 are the older years, 3 to 12 the ten days of March 2025. The
// ten most recent get a choice each and the rest fold into one choice a year.
TEST(WayBackChoices, OlderYearsEachChooseTheirFirstPeriodAndCountPeriodsAndQsos) {
  AdifLogSummary summary;
  summary.Periods = {Period("2018-09-01 14:00", "2018-09-01 15:00", {{"2m", 4}}),
                     Period("2019-06-01 14:00", "2019-06-01 15:00", {{"2m", 5}}),
                     Period("2019-09-07 14:00", "2019-09-07 15:00", {{"2m", 2}, {"70cm", 1}})};
  for (int day = 1; day <= 10; ++day) {
    // The day is padded to two digits to keep the fixed "YYYY-MM-DD HH:MM" shape the parser is
    // given everywhere else here.
    const std::string at = "2025-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 18:00";
    summary.Periods.push_back(Period(at.c_str(), at.c_str(), {{"2m", 1}}, {"NAC"}));
  }
  // Not const, because the contests of the table are cut off below so that the remaining positions
  // can be checked from 0.
  auto choices = ContestChoices(summary);
  // First the contests of the table these fall in: IARU VHF 2018 and 2019, one in June 2019, the NAC 144 MHz.
  const auto presets = std::count_if(choices.begin(), choices.end(),
                                     [](const ContestChoice &choice) { return choice.kind == ContestChoice::Kind::Preset; });
  EXPECT_EQ(presets, 4);
  // Ten one-QSO periods carry the id NAC, yet the label counts 1 QSO: only one of those days falls
  // in the contest, and the dates decide it, not the id.
  EXPECT_EQ(choices[0].label, "NAC 144 MHz 2025, 1 QSO");
  // This relies on the contests standing together at the front; one further back would shift the
  // positions checked next.
  choices.erase(choices.begin(), choices.begin() + presets);
  // Ten periods, two years, one contest id. The whole log is absent, since 2018 to 2025 is far
  // beyond a contest's span. It is an ASSERT because the lines below index up to 12.
  ASSERT_EQ(choices.size(), 10u + 2 + 1);
  // A choice's period is an index into summary.Periods, which runs oldest first, so the list
  // counts down from 12 (10 March) to 3 (1 March).
  EXPECT_EQ(choices[0].period, 12u) << "the most recent period first";
  EXPECT_EQ(choices[9].period, 3u);
  EXPECT_EQ(choices[10].kind, ContestChoice::Kind::Year);
  // 5 QSOs in June plus 2 and 1 in September make 8 over two periods.
  EXPECT_EQ(choices[10].label, "2019: 2 periods, 8 QSOs");
  EXPECT_EQ(choices[10].period, 1u) << "the year's first period";
  EXPECT_EQ(choices[11].label, "2018: 1 period, 4 QSOs");
  EXPECT_EQ(choices[12].label, "Contest ID NAC");
}

TEST(WayBackChoices, FromAndToAreMomentsInOrderWithinAContestsSpan) {
  const std::int64_t from = At("2026-06-06 14:00");
  EXPECT_EQ(TypedMoment(" 2026-06-06 14:00 "), from) << "spaces around are no fault";
  EXPECT_EQ(TypedMoment("2026-06-06 14:00x"), std::nullopt);
  EXPECT_EQ(TypedMoment("2026-06-31 14:00"), std::nullopt);
  // To must lie strictly after From and at most 72 * 60 = 4320 minutes later. Order and length are
  // reported at To; a missing moment is reported at its own side, and then nothing is compared.
  const struct {
    std::optional<std::int64_t> from, to;
    const char *fromProblem, *toProblem;
  } cases[] = {
      {from, from + 1, "", ""},
      {from, from, "", kAfterFrom},
      {from, from - 1, "", kAfterFrom},
      {from, from + 72 * 60, "", ""},
      {from, from + 72 * 60 + 1, "", kLongerThanAContest},
      {std::nullopt, from, kNoMoment, ""},
      {from, std::nullopt, "", kNoMoment},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.to ? *c.to - from : -1);
    const PeriodProblems problems = CheckPeriod(c.from, c.to);
    EXPECT_EQ(problems.from, c.fromProblem);
    EXPECT_EQ(problems.to, c.toProblem);
  }
  // As typed: what is no moment of the calendar is named.
  const struct {
    const char *typed, *problem;
  } typed[] = {
      {"2022-02-30 10:00", "2022-02-30 is no day of February 2022."},
      {"2024-02-29 10:00", ""},
      {"2022-13-01 10:00", "2022-13-01 is no day: there is no month 13."},
      {"2022-02-28 24:00", "24:00 is no time of day (00:00 to 23:59)."},
      {"2022-02-28", kNoMoment},
      {"soon", kNoMoment},
  };
  for (const auto &c : typed)
    EXPECT_EQ(CheckPeriod(c.typed, "2024-03-01 10:00").from, c.problem) << c.typed;
}

TEST(WayBackChoices, AContestIdSpansAllItsPeriods) {
  AdifLogSummary summary;
  summary.Periods = {Period("2026-06-06 14:00", "2026-06-06 20:00", {{"2m", 1}}, {"A"}),
                     Period("2026-06-10 18:00", "2026-06-10 19:00", {{"2m", 1}}, {"B"}),
                     Period("2026-06-13 08:00", "2026-06-14 09:00", {{"2m", 1}}, {"A"})};
  // A contest id choice finds its periods by the id, so its period index 0 means nothing. The
  // first A starts on the 6th and the last ends on the 14th, with B's day in between.
  const ChoiceSpan id = SpanOf(summary, {ContestChoice::Kind::ContestId, "", 0, "A", {}});
  EXPECT_EQ(id.firstDay, "2026-06-06");
  EXPECT_EQ(id.lastDay, "2026-06-14");
  const ChoiceSpan whole = SpanOf(summary, {ContestChoice::Kind::WholeLog, "", 0, {}, {}});
  EXPECT_EQ(whole.firstDay + " " + whole.lastDay, "2026-06-06 2026-06-14");
  EXPECT_FALSE(whole.period);
  // To becomes one minute past the last QSO, 09:00 giving 09:01. Thus even a period of a single
  // QSO has a To after its From, as CheckPeriod demands.
  const ChoiceSpan over = SpanOf(summary, {ContestChoice::Kind::Period, "", 2, {}, {}});
  EXPECT_EQ(over.from + " " + over.to, "2026-06-13 08:00 2026-06-14 09:01");
  EXPECT_EQ(over.firstDay + " " + over.lastDay, "2026-06-13 2026-06-14");
}

// A contest of the table the periods fall in comes first, one choice a
// running however its pause splits it; it sets the contest's period, and the
// run takes the contest, its band multipliers unless one is typed.
TEST(WayBackChoices, AContestOfTheTableIsOfferedFirstAndSetsItsPeriod) {
  // Eight hours of pause split the contest into two periods, and the choice adds them up again:
  // 150 + 62 = 212 QSOs.
  AdifLogSummary summary;
  summary.Periods = {Period("2026-09-05 14:02", "2026-09-05 22:00", {{"2m", 150}}),
                     Period("2026-09-06 06:00", "2026-09-06 13:51", {{"2m", 62}})};
  const auto choices = ContestChoices(summary);
  ASSERT_FALSE(choices.empty());
  EXPECT_EQ(choices[0].kind, ContestChoice::Kind::Preset);
  EXPECT_EQ(choices[0].label, "IARU Region 1 VHF 2026, 212 QSOs");
  EXPECT_EQ(choices[1].kind, ContestChoice::Kind::Period);
  // The form opens on the first choice of kind Period, position 1, passing over the contest ahead
  // of it.
  EXPECT_EQ(OpeningChoice(choices), 1u) << "offered, not chosen";
  const ChoiceSpan span = SpanOf(summary, choices[0]);
  EXPECT_TRUE(span.period) << "open to typing over";
  // These are the contest's own hours; the QSOs themselves run only from 14:02 to 13:51.
  EXPECT_EQ(span.from + " " + span.to, "2026-09-05 14:00 2026-09-06 14:00");
  EXPECT_EQ(span.firstDay + " " + span.lastDay, "2026-09-05 2026-09-06");
  WayBackInput input;
  // The options read the header through this callable, so it has to be set; answering every key
  // with an empty text stands for a header left blank.
  input.header.value = [](const std::string &) { return std::string(); };
  // The input only points at the choice, so choices must stay alive and unchanged until the
  // options are made.
  input.choice = &choices[0];
  input.from = span.from;
  input.to = span.to;
  EdiRunOptions options = WayBackOptions(input);
  EXPECT_EQ(options.ContestPreset, "iaru-r1-vhf");
  EXPECT_EQ(options.From, At("2026-09-05 14:00"));
  EXPECT_FALSE(options.BandMultiplierGiven);
  input.multiplier = 2;
  EXPECT_TRUE(WayBackOptions(input).BandMultiplierGiven) << "typed over the contest's";
}

TEST(WayBackChoices, TheRunTakesTheChoiceTheScoringAndTheMultiplier) {
  const ContestChoice period{ContestChoice::Kind::Period, "", 0, {}, {}};
  const ContestChoice id{ContestChoice::Kind::ContestId, "", 0, "IARU-R1-VHF", {}};
  WayBackInput input;
  input.source = "a.adi";
  input.header.value = [](const std::string &) { return std::string(); };
  input.from = "2026-06-06 14:00";
  // The leading space shows that the run reads From and To with the same tolerance as TypedMoment.
  input.to = " 2026-06-07 14:00";
  input.choice = &period;
  // Scoring is passed as a position, and position 2 comes out as ScoringRule::Squares; reordering
  // the scoring choices changes what the run gets.
  input.scoring = 2;
  input.multiplier = 3;
  const EdiRunOptions byPeriod = WayBackOptions(input);
  EXPECT_EQ(byPeriod.SourceFile, "a.adi");
  EXPECT_EQ(byPeriod.From, At("2026-06-06 14:00"));
  EXPECT_EQ(byPeriod.To, At("2026-06-07 14:00"));
  EXPECT_EQ(byPeriod.ContestId, "");
  EXPECT_EQ(byPeriod.Scoring, ScoringRule::Squares);
  EXPECT_EQ(byPeriod.BandMultiplier, 3);
  // Only the choice changes; From and To are still typed in, and the options must drop them for a
  // contest id.
  input.choice = &id;
  const EdiRunOptions byId = WayBackOptions(input);
  EXPECT_EQ(byId.ContestId, "IARU-R1-VHF");
  EXPECT_FALSE(byId.From || byId.To) << "From and To are a period's only";
}

// Three routes: a missing key points at its header field, details go to the contest choice, one to
// a line, and a bare message becomes the status line after "Nothing written: ".
TEST(WayBackChoices, ARefusalIsShownWhereItsFaultLies) {
  EdiRunResult missing;
  missing.What = EdiRunResult::Outcome::MissingKey;
  missing.Key = "PWWLo";
  const Refusal locator = RefusalOf("a.adi", missing);
  EXPECT_EQ(locator.fieldKey + " " + locator.fieldError, std::string("PWWLo ") + kNoOwnLocator);
  missing.Key = "PCall";
  EXPECT_EQ(RefusalOf("a.adi", missing).fieldKey, "PCall");

  EdiRunResult several;
  several.What = EdiRunResult::Outcome::Refused;
  several.Details = {"period one", "period two", "2019: 3 periods, 40 QSOs"};
  const Refusal logbook = RefusalOf("a.adi", several);
  EXPECT_TRUE(logbook.atContest);
  EXPECT_EQ(logbook.details, "period one\nperiod two\n2019: 3 periods, 40 QSOs");

  EdiRunResult other;
  other.What = EdiRunResult::Outcome::Refused;
  other.Message = "\"a.adi\" holds no QSO from 50 MHz up.";
  const Refusal plain = RefusalOf("a.adi", other);
  EXPECT_EQ(plain.status, "Nothing written: \"a.adi\" holds no QSO from 50 MHz up.");
  EXPECT_FALSE(plain.atContest);
  EXPECT_EQ(plain.fieldKey, "");
}

// The core names its advice; the forms word it by their own fields, never
// by the command line's options.
TEST(WayBackChoices, NotesAndRefusalsInTheFormsWords) {
  // KeepEme adds no words, as the first row shows. ScoreMgm appends its hint in brackets, GiveKey
  // turns the key PSect into the field's caption, and the flag after the key puts "the typed" in
  // front.
  const struct {
    EdiNote note;
    std::string words;
  } notes[] = {
      {{"1 QSO via EME left out", Advice::KeepEme}, "1 QSO via EME left out"},
      {{"2 QSOs with a 4-character locator score 0: a contact needs 6", Advice::ScoreMgm},
       "2 QSOs with a 4-character locator score 0: a contact needs 6 (mgm scoring scores them)"},
      {{"PSect is empty: contest robots refuse a log without it", Advice::GiveKey, "PSect", false, kNoLog},
       "PSect is empty: contest robots refuse a log without it; type it in Section / category"},
      {{"PWWLo=JO62QN holds over the ADIF log's MY_GRIDSQUARE JO62QM", Advice::None, "PWWLo", true, kNoLog},
       "the typed PWWLo=JO62QN holds over the ADIF log's MY_GRIDSQUARE JO62QM"},
  };
  for (const auto &c : notes)
    EXPECT_EQ(FormNote(c.note), c.words);

  // The message comes without a full stop here: the reasons are joined by commas after a colon and
  // the stop is added last. The advice on the EME reason is not spelled out.
  EdiRunResult nothing;
  nothing.What = EdiRunResult::Outcome::Refused;
  nothing.Message = "\"a.adi\" holds no QSO from 50 MHz up that makes a line";
  nothing.Reasons = {EdiNote("2 satellite QSOs"), EdiNote("1 EME QSO", Advice::KeepEme)};
  EXPECT_EQ(RefusalOf("a.adi", nothing).status,
            "Nothing written: \"a.adi\" holds no QSO from 50 MHz up that makes a line: 2 satellite QSOs, 1 EME QSO.");
  // RefusalWords gives the bare sentence, without "Nothing written: " or a closing stop. MendKey
  // together with the key yields the caption of the field to type in.
  EdiRunResult locator;
  locator.What = EdiRunResult::Outcome::MissingKey;
  locator.Message = "the own locator (PWWLo) JO62 is no 6-character locator";
  locator.Hint = Advice::MendKey;
  locator.Key = "PWWLo";
  EXPECT_EQ(RefusalWords(locator), "the own locator (PWWLo) JO62 is no 6-character locator: type it in Own locator");
}

// BestDx holds fields parted by semicolons with the call first; an empty text gives an empty call.
TEST(WayBackChoices, ARowsBestDxIsTheCall) {
  EdiLogWritten log;
  log.BestDx = "QY9ABC;JN45XX;812";
  EXPECT_EQ(BestDxCall(log), "QY9ABC");
  log.BestDx = "";
  EXPECT_EQ(BestDxCall(log), "");
}

// The number passed counts all files dropped, including the one read: 2 leaves 1 "file", 4 leaves
// 3 "files".
TEST(WayBackChoices, DroppedFilesCountTheOthers) {
  EXPECT_EQ(DroppedFilesNote("a.adi", 2), "ADIF \u2192 EDI takes one ADIF log: a.adi is read, 1 other file left aside.");
  EXPECT_EQ(DroppedFilesNote("a.adi", 4), "ADIF \u2192 EDI takes one ADIF log: a.adi is read, 3 other files left aside.");
}

} // namespace
} // namespace velmora::form

namespace velmora::form {
namespace {

// Each shortcut of the way back's window reaches one control only, and the
// buttons above the header have theirs.
TEST(WayBackElements, ShortcutsAreOneEach) {
  // Maps each shortcut letter to the first element that claimed it, so that a clash can name both.
  std::map<char, std::string> taken;
  for (const Element &element : kWayBackElements) {
    const std::string caption = element.caption ? element.caption : "";
    const std::size_t at = caption.find('&');
    // The character after the ampersand is the shortcut; a caption without one, or ending in it,
    // claims none.
    if (at == std::string::npos || at + 1 >= caption.size())
      continue;
    // Lower case makes "&F" and "&f" the same key. The cast to unsigned char is needed because
    // tolower is undefined for negative values, which bytes beyond ASCII can be.
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(caption[at + 1])));
    // emplace leaves an existing entry alone and returns false in second, so taken[key] still
    // holds the earlier owner for the message.
    EXPECT_TRUE(taken.emplace(key, element.name).second) << element.name << " and " << taken[key] << ": Alt+" << key;
  }
  // The loop above accepts captions without a shortcut, so these four are required to have one
  // here. Each name must be in the table with a caption, since both are used unchecked.
  for (const char *name : {way_back::kFill, way_back::kForget, way_back::kWrite, way_back::kBrowse})
    EXPECT_NE(std::string(Find(kWayBackElements, name)->caption).find('&'), std::string::npos) << name;
}

} // namespace
} // namespace velmora::form
