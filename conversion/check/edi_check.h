#ifndef VELMORA_CONVERSION_CHECK_EDI_CHECK_H
#define VELMORA_CONVERSION_CHECK_EDI_CHECK_H

// An EDI log checked as contest robots and managers check it: everything
// found at once, each with its line, the key or field it concerns, and what
// it costs: refused (a robot refuses the upload or the line), points (the
// claimed score will be cut or changed), note (worth knowing, no effect);
// and the claimed totals beside those the rule gives.

#include "conversion/scoring/scoring.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class Severity { Refused, Points, Note };

/// What a finding advises, for each front end to word: the command line by
/// its options, a window by its controls.
enum class CheckAdvice { None, ScoringKm, ScoringMgm, ScoringSquares, BandMultiplier, ToEdi, Contest };

struct CheckFinding {
  Severity Level = Severity::Note;
  std::int64_t Line = 0; ///< in the file, from 1; 0 for the log as a whole
  std::string Key;       ///< a header key, "REG1TEST", "QSORecords", or a QSO line's field
  std::string Text;      ///< the claimed and the expected value, in words
  CheckAdvice Advice = CheckAdvice::None;
  int AdviceValue = 0;   ///< BandMultiplier: the multiplier
  std::string AdviceId;  ///< Contest: the contest's id
  std::string Kind;      ///< findings alike share it, for folding
};

/// A log's totals as the header claims them, or as the rule gives them.
struct CheckTotals {
  std::optional<std::int64_t> Qsos, BandMultiplier, Points, Squares, SquareBonus, Exchanges, ExchangeBonus, Dxccs,
      DxccBonus, Total;
  bool operator==(const CheckTotals &) const = default;
};

/// A QSO line's computed fields as the rule gives them, for the mend.
struct LineScore {
  std::int64_t Line = 0;
  std::int64_t Points = 0;
  bool NewExchange = false, NewWwl = false, NewDxcc = false, Duplicate = false;
  bool DxccKnown = true; ///< the country file knows the call's entity: else its N flag stays as claimed
};

struct CheckedLog {
  std::string File, Call, Band;
  ScoringRule Rule = ScoringRule::Km;
  std::int64_t QsoLines = 0;
  CheckTotals Claimed, Recomputed;
  std::string OdxClaimed, OdxRecomputed; ///< call;locator;km
  std::int64_t SquareBonusEach = 0, ExchangeBonusEach = 0, DxccBonusEach = 0; ///< as claimed
  bool UnknownEntities = false; ///< calls the country file does not know: the DXCC claims stand
  std::vector<CheckFinding> Findings;    ///< by line (the log's own first), then severity
  std::vector<LineScore> Scores;         ///< with CheckOptions::KeepScores: each line that scores, or 0
  std::int64_t Count(Severity level) const;
  /// Nothing refused and the claimed score stands.
  bool Passes() const { return Count(Severity::Refused) == 0 && Count(Severity::Points) == 0; }
};

struct CheckOptions {
  ScoringRule Rule = ScoringRule::Km;
  bool RuleGiven = false; ///< else the km rule, and what the claims follow is said
  int BandMultiplier = 1;
  std::optional<std::int64_t> From, To; ///< UTC minutes; To exclusive; else TDate's days
  bool KeepScores = false;              ///< each line's computed fields, for the mend
  /// Checked against this contest of the table, by id (its bands, sections,
  /// bonus), so that none is named; empty for none.
  std::string ContestPreset = {};
  /// Called now and then on a long log with the bytes read so far, the
  /// file's size (0 where it has none to tell) and the findings of the log
  /// being read so far (its header's, then its lines' in order); false
  /// cancels the check, which then throws CheckCancelled.
  std::function<bool(std::uint64_t done, std::uint64_t size, const std::vector<CheckFinding> &sofar)> Progress = {};
};

/// A check its Progress cancelled.
struct CheckCancelled {};

struct CheckResult {
  std::vector<CheckedLog> Logs; ///< a file may hold several
  /// Why the file is no EDI log to check (an ADIF log, an empty file, a
  /// folder); empty when it is one.
  std::string NotALog;
  CheckAdvice Advice = CheckAdvice::None;
};

/// Checks every log of the EDI file at path. A file that cannot be read
/// throws ConversionError naming it.
CheckResult CheckEdiFile(const std::string &path, const CheckOptions &options);

/// What a mend wrote: the copy, what it changed, and what it could not mend.
struct MendResult {
  std::string Path;
  std::vector<std::string> Changed, NotMended;
};

/// Writes a mended copy of the EDI log at path to output (all or nothing):
/// the identifier first, the records line's count, 15 fields a line, CR LF,
/// and every computed field (points, N and D flags, the claimed totals) by
/// the rule of options. Nothing a user or a QSO gave is changed. A file that
/// cannot be read or written throws ConversionError naming it.
MendResult MendEdiFile(const std::string &path, const std::string &output, const CheckOptions &options);
/// The mended copy's path: beside the log, "cup.edi" as "cup_mended.edi".
std::string MendedPath(const std::string &path);

const char *SeverityName(Severity level); ///< "refused", "points", "note"
const char *AdviceName(CheckAdvice advice); ///< "scoring-squares", "band-multiplier"...; nullptr for none

} // namespace velmora

#endif
