#ifndef VELMORA_CONVERSION_CHECK_CHECK_PARTS_H
#define VELMORA_CONVERSION_CHECK_CHECK_PARTS_H

// The check's parts: the file read into its logs, the header checked, the
// QSO lines checked and scored again.

#include "conversion/check/edi_check.h"
#include "conversion/contests/six_hours.h"
#include "conversion/scoring/scoring.h"
#include "conversion/text/byte_text.h"

#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::check {

/// Text in double quotes, as a finding names what it found.
inline std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted += '"';
  return quoted;
}

/// One log as the file holds it.
struct RawLog {
  std::int64_t FirstLine = 0;
  struct Key {
    std::int64_t Line;
    std::string Name, Value; ///< the name as written
  };
  std::vector<Key> Keys;
  std::int64_t RecordsLine = 0; ///< 0: no [QSORecords line
  std::string RecordsText;
  std::int64_t QsoLines = 0, LastQsoLine = 0;
  bool Ended = false;    ///< an [END; line came
  bool Remarked = false; ///< a [Remarks] line came
};

/// What reading a file hands on as it goes, a QSO line at a time.
class LogSink {
public:
  virtual ~LogSink() = default;
  /// The header is read: the QSO lines follow.
  virtual void Header(const RawLog &log) = 0;
  virtual void Qso(std::int64_t line, std::string_view text) = 0;
  /// The log ended (Header came first).
  virtual void End(const RawLog &log) = 0;
  /// What was found so far in the log being read.
  virtual const std::vector<CheckFinding> &Found() const = 0;
};

struct ReadLogs {
  std::vector<RawLog> Logs;
  std::vector<CheckFinding> Findings; ///< of the file: its first line, its line ends, ASCII
};

/// progress as CheckOptions::Progress, every few thousand lines.
ReadLogs ReadEdiLogs(const std::string &path, LogSink &sink,
                     const std::function<bool(std::uint64_t, std::uint64_t, const std::vector<CheckFinding> &)>
                         &progress = {});

/// The header's keys checked into log, and what the lines need of them.
struct HeaderFacts {
  std::string OwnLocator; ///< 6 characters in capitals, or empty
  std::string OwnCall, OwnBase; ///< OwnBase: BaseCall of OwnCall
  std::optional<std::int64_t> FirstDay, LastDay; ///< UTC minutes of each day's start
  std::int64_t SquareBonus = 0, ExchangeBonus = 0, DxccBonus = 0; ///< per new one, as claimed
  std::optional<std::int64_t> SquareMultiplier;                     ///< CWWLs's third field
  bool SixHours = false; ///< PSect names the 6 HOURS section
  std::string Section;   ///< PSect, trimmed
};
HeaderFacts CheckHeader(const RawLog &raw, CheckedLog &log);

/// What a QSO line holds for scoring it again.
struct QsoRead {
  std::int64_t Line = 0;
  std::int64_t Minute = 0;
  std::string Call, Locator, Exchange; ///< in capitals; the locator empty where it is none
  std::int64_t ClaimedPoints = 0;
  bool NewExchange = false, NewWwl = false, NewDxcc = false, Duplicate = false;
  // Set by ScoreCheck::Measure.
  int Dxcc = 0;
  std::int64_t Km = -1;                 ///< the rule's distance, as ScoredQso::Km
  std::int64_t RulePoints[3] = {0, 0, 0}; ///< each rule's points, for the claims' pattern
};

/// The QSO lines checked one by one.
class LineChecker {
public:
  LineChecker(const HeaderFacts &facts, const CheckOptions &options, CheckedLog &log)
      : facts_(facts), options_(options), log_(log) {}
  /// Reads the line into qso (its storage reused); true when it scores: a
  /// real date and time, within the contest's days.
  bool Check(std::int64_t line, std::string_view text, QsoRead &qso);

private:
  void Say(Severity level, const char *key, std::string text, const char *kind);
  void Length(std::string_view text);
  bool Moment(QsoRead &qso);
  bool WithinTheDays(std::int64_t minute) const;
  void Fields(QsoRead &qso);
  void Report(std::string_view report, const char *key);
  void Serial(std::string_view serial, const char *key);
  void Locator(QsoRead &qso);
  void Points(QsoRead &qso);

  const HeaderFacts &facts_;
  const CheckOptions &options_;
  CheckedLog &log_;
  std::vector<std::string_view> fields_;
  std::int64_t line_ = 0;
};

/// The count the records line claims, and the end of the log.
void CheckRecords(const RawLog &raw, CheckedLog &log);

/// Whether a locator lies far from where the country file places its call's
/// entity: by the large square, each pair worked out once into a small table.
class PlaceCheck {
public:
  static constexpr std::int64_t kFarKm = 2000;
  /// The entity's name where the locator lies more than kFarKm from it.
  std::optional<std::string_view> FarFrom(int dxcc, std::string_view locator);

private:
  struct Slot {
    std::uint32_t Key = 0; // the entity and square, + 1; 0: empty
    bool Far = false;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(4096);
};

/// The QSOs scored again by the rule as they come, in time order: each
/// line's points and flags, the rate; at the end the totals, the best DX,
/// and the rule the claims follow.
class ScoreCheck {
public:
  ScoreCheck(const HeaderFacts &facts, const CheckOptions &options, CheckedLog &log);
  /// What scoring qso needs of it alone: its entity, the rule's distance,
  /// each rule's points; and a locator far from its entity, as a note into
  /// log. Changes nothing of this: the lines may be measured side by side.
  void Measure(QsoRead &qso, PlaceCheck &places, CheckedLog &log) const;
  /// The next QSO, measured, in time order.
  void Add(const QsoRead &qso);
  /// A QSO a few ahead of the next, to ready its memory.
  void Ahead(const QsoRead &qso) const {
    if (running_)
      running_->Prefetch(qso.Call);
  }
  /// Every QSO came after the one before: the score holds.
  bool InOrder() const { return inOrder_; }
  void Finish();

  /// A rule the claimed points may follow instead.
  struct Candidate {
    ScoringRule rule;
    int times;
    bool below; ///< one below the km rule: rounded, not truncated + 1
  };

private:
  void Rate(std::int64_t minute);
  void OutsideSixHours(const QsoRead &qso);
  void CompareLine(const QsoRead &qso);
  void CountPattern(const QsoRead &qso);
  void NamePattern();

  const HeaderFacts &facts_;
  const CheckOptions &options_;
  CheckedLog &log_;
  std::optional<RunningScore> running_; // with an own locator to measure from
  ScoredQso scored_;
  SixHours six_;
  std::int64_t outsideSix_ = 0;
  std::int64_t last_ = 0, added_ = 0;
  bool inOrder_ = true, fast_ = false;
  std::int64_t recent_[15] = {}; // the last minutes, for the rate
  std::vector<Candidate> candidates_;
  int candidateOf_[3][11]; // a candidate's index by its rule and multiplier; -1: none
  std::vector<std::int64_t> matches_;
  std::int64_t counted_ = 0, own_ = 0;
  std::int64_t bestTag_ = -1;
};

/// The QSOs of a log out of time order, said once and scored in time order.
void ScoreInTimeOrder(std::vector<QsoRead> &qsos, ScoreCheck &score, CheckedLog &log);

CheckFinding Finding(Severity level, std::int64_t line, std::string key, std::string text, std::string kind);
void Add(CheckedLog &log, Severity level, std::int64_t line, std::string key, std::string text,
         std::string kind);

/// A line before the identifier (in capitals) that stands for a misspelt one.
inline bool IsMisspeltIdentifier(std::string_view upper) {
  return upper.starts_with("[REG") || (upper.starts_with("[") && upper.find("TEST") != std::string_view::npos);
}

/// A flag field that holds flag ('N', 'D') in either case, nothing else.
inline bool IsFlag(std::string_view field, char flag) {
  return field.size() == 1 && (field[0] == flag || field[0] == flag + ('a' - 'A'));
}

/// Text in capitals (ASCII letters), as the format's keys and flags compare.
inline std::string Upper(std::string_view text) {
  std::string upper(text);
  UpperCaseInPlace(upper);
  return upper;
}

} // namespace velmora::check

#endif
