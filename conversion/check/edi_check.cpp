/*
 * Checks the logs of an EDI file as they are read: ReadEdiLogs drives a Checker through each log's
 * header, QSO lines and end, and the Checker builds one CheckedLog for each. QSO lines pass
 * through LineChunks, which may bring them back on another thread to be scored, so the scoring
 * gathers its findings and totals apart and End merges them once that thread has stopped. A log
 * with QSOs out of time order costs a second pass over the whole file. Last, findings of the file
 * itself are shared out among the logs and each log's list is sorted.
 */
#include "conversion/check/edi_check.h"

#include "conversion/check/check_parts.h"
#include "conversion/check/line_chunks.h"
#include "conversion/contests/contests.h"
#include "conversion/contests/six_hours.h"
#include "conversion/conversion_error.h"
#include "conversion/platform/file_system.h"
#include "conversion/platform/output_path.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace velmora {
namespace {

// What a file that is no EDI log is, by its first bytes.
std::string WhatItIs(const std::string &path, CheckAdvice &advice) {
  const std::string name = check::Quoted(path);
  FileHandle file;
  file.OpenForReading(path);
  // The text is cut to what Read returned; otherwise the buffer's zero bytes would count as
  // content and an empty file would pass the blank test.
  std::array<char, 65536> start{};
  std::string text(start.data(), file.Read(start.data(), start.size()));
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    return name + " is empty: no EDI log to check";
  // Raised to capitals by ASCII arithmetic ('a' is 97, less 32 is 'A', 65), so that <eoh> and
  // <Eor> match below whatever the locale.
  for (char &c : text)
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  if (text.find("<EOH>") != std::string::npos || text.find("<EOR>") != std::string::npos) {
    advice = CheckAdvice::ToEdi;
    return name + " is an ADIF log";
  }
  return name + " is no EDI log: it has no [REG1TEST;1] line and no header";
}

// Each finding of the file on the log it stands in.
void Distribute(std::vector<CheckFinding> &findings, std::vector<CheckedLog> &logs,
                const std::vector<check::RawLog> &raw) {
  for (CheckFinding &finding : findings) {
    std::size_t at = 0;
    while (at + 1 < raw.size() && raw[at + 1].FirstLine <= finding.Line)
      ++at;
    logs[at].Findings.push_back(std::move(finding));
  }
}

// Each log checked as it is read: its lines one by one, each scored as it
// comes. A log out of time order is read again, keeping its QSOs to sort.
class Checker : public check::LogSink, public check::LineChunks::Taker {
public:
  Checker(const CheckOptions &options, std::string file, bool keep)
      : options_(options), file_(std::move(file)), keep_(keep) {}
  std::vector<CheckedLog> Logs;
  bool InOrder = true; // every log's QSOs

  void Header(const check::RawLog &raw) override {
    // Growing Logs may move its elements, and lines_ writes to the last one, so End must have
    // reset lines_ before the next header comes.
    Logs.emplace_back();
    Logs.back().File = file_;
    facts_ = check::CheckHeader(raw, Logs.back());
    if (options_.ContestPreset.empty())
      NameTheContest(Logs.back());
    SquaresHaveNoBonus(Logs.back()); // before the contest's bonus replaces the claimed one
    if (const Contest *contest = FindContest(options_.ContestPreset))
      AgainstTheContest(*contest, Logs.back());
    // Taken after the contest's turn: with a preset this is the contest's bonus, and under the
    // squares rule it is 0.
    Logs.back().SquareBonusEach = facts_.SquareBonus;
    Logs.back().ExchangeBonusEach = facts_.ExchangeBonus;
    Logs.back().DxccBonusEach = facts_.DxccBonus;
    kept_.clear();
    // Replaces what the previous log's scoring left, and must come before score_ is built on it.
    found_ = ClaimsOf(Logs.back());
    score_.emplace(facts_, options_, found_);
    lines_.emplace(facts_, options_, *score_, Logs.back(), *this);
  }
  void Qso(std::int64_t line, std::string_view text) override { lines_->Add(line, text); }
  // On the scoring thread: only kept_, score_ and found_.
  void Ahead(const check::QsoRead &qso) override {
    // With keep_ set nothing is scored until End, so there is nothing to prepare for.
    if (!keep_)
      score_->Ahead(qso);
  }
  void Take(const check::QsoRead &qso) override {
    if (keep_)
      kept_.push_back(qso);
    else
      score_->Add(qso);
  }
  // Gives the reading's findings only. The scoring thread writes to found_ instead, so this list
  // can be read in mid-log without a lock. The empty list is static because a reference to it is
  // returned.
  const std::vector<CheckFinding> &Found() const override {
    static const std::vector<CheckFinding> none;
    return Logs.empty() ? none : Logs.back().Findings;
  }
  void End(const check::RawLog &raw) override {
    // Passes on the last lines and joins the threads; until it returns, kept_, score_ and found_
    // may still be in use on the scoring thread.
    lines_->Finish();
    if (keep_)
      check::ScoreInTimeOrder(kept_, *score_, found_);
    else
      score_->Finish();
    // One log out of order makes this false for the rest of the file, which is then read again as
    // a whole.
    InOrder = InOrder && score_->InOrder();
    Merge(Logs.back());
    check::CheckRecords(raw, Logs.back());
    // lines_ measures with *score_, so it goes first.
    lines_.reset();
    score_.reset();
  }

private:
  // What the scoring compares with: the claims.
  static CheckedLog ClaimsOf(const CheckedLog &log) {
    // The log's findings are left out on purpose: Merge appends those of found_, and would add
    // them a second time.
    CheckedLog claims;
    claims.Claimed = log.Claimed;
    claims.OdxClaimed = log.OdxClaimed;
    return claims;
  }
  // What the scoring found, after what the reading did.
  void Merge(CheckedLog &log) {
    log.Rule = found_.Rule;
    log.Findings.insert(log.Findings.end(), std::make_move_iterator(found_.Findings.begin()),
                        std::make_move_iterator(found_.Findings.end()));
    log.Scores.insert(log.Scores.end(), found_.Scores.begin(), found_.Scores.end());
    log.Recomputed = found_.Recomputed;
    log.OdxRecomputed = found_.OdxRecomputed;
    log.UnknownEntities = found_.UnknownEntities;
  }

  // The contest whose days and band the log's TDate and PBand fit, named once.
  void NameTheContest(CheckedLog &log) const {
    // LastDay is read without a test of its own, so the header check must set it whenever it sets
    // FirstDay.
    if (!facts_.FirstDay || log.Band.empty())
      return;
    // 1439 is 24 * 60 - 1, which carries the end from the first minute of the last day to its last
    // minute; a log of one day thus spans that whole day.
    const Contest *contest = ContestAt(*facts_.FirstDay, *facts_.LastDay + 1439, {log.Band});
    if (contest == nullptr)
      return;
    CheckFinding finding = check::Finding(Severity::Note, 0, "TDate",
                                          std::string("the dates and band of ") + contest->name +
                                              ": its rules check the log best",
                                          "contest");
    finding.Advice = CheckAdvice::Contest;
    finding.AdviceId = contest->id;
    log.Findings.push_back(std::move(finding));
  }

  // The squares rule multiplies by the squares: a bonus for each, or a
  // multiplier in CWWLs, is a program's habit robots pass over (a note).
  void SquaresHaveNoBonus(CheckedLog &log) {
    if (options_.Rule != ScoringRule::Squares)
      return;
    // A header without a multiplier counts as 1 and draws no note. A bonus of 500 alone does, and
    // the text then names 500 points and a multiplier of 1.
    if (facts_.SquareBonus != 0 || facts_.SquareMultiplier.value_or(1) != 1)
      check::Add(log, Severity::Note, 0, "CWWLs",
                 "gives " + std::to_string(facts_.SquareBonus) + " points for each new large square and a multiplier of " +
                     std::to_string(facts_.SquareMultiplier.value_or(1)) +
                     ": the squares rule has neither, and robots read the count alone",
                 "squares-bonus");
    // Cleared after the note has quoted it, so that the scoring built from facts_ starts without a
    // bonus.
    facts_.SquareBonus = 0;
  }

  // The contest's bands, sections and bonus for each new large square.
  void AgainstTheContest(const Contest &contest, CheckedLog &log) {
    const auto listed = [](std::span<const char *const> texts) {
      std::string list;
      for (const char *text : texts)
        list += (list.empty() ? "" : ", ") + std::string(text);
      return list;
    };
    // A contest without a band list, or a log without a band, is not judged here.
    if (!contest.bands.empty() && !log.Band.empty() &&
        std::find(contest.bands.begin(), contest.bands.end(), log.Band) == contest.bands.end())
      check::Add(log, Severity::Note, 0, "PBand",
                 log.Band + " is no band of " + contest.name + " (" + listed(contest.bands) + ")", "contest-band");
    // Robots read a section by its first letter; the 6 HOURS one by its name.
    const std::string section = check::Upper(facts_.Section);
    // A section given as "multi" becomes "MULTI" and fits any listed section that starts with M.
    // Only the log's side is raised to capitals, so the table's sections must start with one. A 6
    // HOURS log fits only a 6 HOURS section, and no other log fits that one.
    const bool known = std::any_of(contest.sections.begin(), contest.sections.end(), [&](const char *each) {
      return IsSixHourSection(each) ? facts_.SixHours : !section.empty() && !facts_.SixHours && section[0] == each[0];
    });
    if (!contest.sections.empty() && !section.empty() && !known)
      check::Add(log, Severity::Note, 0, "PSect",
                 check::Quoted(facts_.Section) + " reads as none of the sections of " + contest.name + " (" +
                     listed(contest.sections) + ")",
                 "contest-section");
    // Under the squares rule SquaresHaveNoBonus has already spoken, so no second note is given and
    // the bonus stays 0.
    const std::int64_t bonus = options_.Rule == ScoringRule::Squares ? 0 : contest.squareBonus;
    if (facts_.SquareBonus != bonus && options_.Rule != ScoringRule::Squares)
      check::Add(log, Severity::Note, 0, "CWWLs",
                 "claims " + std::to_string(facts_.SquareBonus) + " points for each new large square, " +
                     contest.name + " gives " + std::to_string(bonus),
                 "contest-bonus");
    // From here on the contest's bonus counts, not the claimed one: a claim of 500 where the
    // contest gives 0 is scored with 0.
    facts_.SquareBonus = bonus;
  }

  // Held by reference: the caller's options must outlive the Checker.
  const CheckOptions &options_;
  std::string file_;
  bool keep_;
  // Header must finish adjusting these before it builds score_ and lines_ from them.
  check::HeaderFacts facts_;

  std::vector<check::QsoRead> kept_;
  CheckedLog found_; // the scoring's findings and totals, kept apart while the lines are read
  // An exception in mid-log skips End. Members are destroyed in reverse order, so the threads of
  // lines_ are then joined while score_, found_ and kept_ still exist.
  std::optional<check::ScoreCheck> score_;
  std::optional<check::LineChunks> lines_; // after score_: ended first
};

void Order(std::vector<CheckFinding> &findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const CheckFinding &a, const CheckFinding &b) {
    return a.Line != b.Line ? a.Line < b.Line : a.Level < b.Level;
  });
}

} // namespace

namespace check {

CheckFinding Finding(Severity level, std::int64_t line, std::string key, std::string text, std::string kind) {
  // The advice fields keep their defaults; a caller with advice to give, such as NameTheContest,
  // sets them on the result.
  CheckFinding finding;
  finding.Level = level;
  finding.Line = line;
  finding.Key = std::move(key);
  finding.Text = std::move(text);
  finding.Kind = std::move(kind);
  return finding;
}

void Add(CheckedLog &log, Severity level, std::int64_t line, std::string key, std::string text,
         std::string kind) {
  log.Findings.push_back(Finding(level, line, std::move(key), std::move(text), std::move(kind)));
}

} // namespace check

std::int64_t CheckedLog::Count(Severity level) const {
  return std::count_if(Findings.begin(), Findings.end(), [level](const CheckFinding &f) { return f.Level == level; });
}

CheckResult CheckEdiFile(const std::string &path, const CheckOptions &options) {
  CheckResult result;
  if (IsFolder(path)) {
    result.NotALog = check::Quoted(path) + " is a folder, not a log";
    return result;
  }
  const std::string file = path.substr(FileNameStart(path));
  // Built in place, since Header hands *this to lines_ and the object must keep its address; the
  // optional lets it be rebuilt for a second pass.
  std::optional<Checker> checker(std::in_place, options, file, false);
  check::ReadLogs read = check::ReadEdiLogs(path, *checker, options.Progress);
  if (read.Logs.empty()) {
    result.NotALog = WhatItIs(path, result.Advice);
    return result;
  }
  // The first pass keeps no QSOs, which saves memory on logs in order. Here a fresh Checker
  // replaces the first one with all its results, and read is replaced too, so no finding is
  // counted twice.
  if (!checker->InOrder) {
    checker.emplace(options, file, true);
    read = check::ReadEdiLogs(path, *checker, options.Progress);
  }
  result.Logs = std::move(checker->Logs);
  Distribute(read.Findings, result.Logs, read.Logs);
  if (result.Logs.size() > 1) {
    for (CheckedLog &log : result.Logs)
      check::Add(log, Severity::Note, 0, "REG1TEST",
                 "the file holds " + std::to_string(result.Logs.size()) + " logs: robots want one file a band",
                 "several-logs");
  }
  // Sorted last, once the header, the lines, the scoring and the file have all added their
  // findings.
  for (CheckedLog &log : result.Logs)
    Order(log.Findings);
  return result;
}

const char *SeverityName(Severity level) {
  return level == Severity::Refused ? "refused" : level == Severity::Points ? "points" : "note";
}

const char *AdviceName(CheckAdvice advice) {
  // Without a default label a compiler can warn of a new advice that has no name here. None gives
  // nullptr, which callers must test for.
  switch (advice) {
  case CheckAdvice::ScoringKm:
    return "scoring-km";
  case CheckAdvice::ScoringMgm:
    return "scoring-mgm";
  case CheckAdvice::ScoringSquares:
    return "scoring-squares";
  case CheckAdvice::BandMultiplier:
    return "band-multiplier";
  case CheckAdvice::ToEdi:
    return "to-edi";
  case CheckAdvice::Contest:
    return "contest";
  case CheckAdvice::None:
    break;
  }
  return nullptr;
}

} // namespace velmora
