#ifndef VELMORA_CONVERSION_TO_EDI_EDI_OPTIONS_H
#define VELMORA_CONVERSION_TO_EDI_EDI_OPTIONS_H

// What the way back is asked for, and what it answers: the options of a run
// from an ADIF log to a contest's EDI logs, and its outcome, logs and notes.

#include "conversion/scoring/scoring.h"
#include "conversion/to_edi/edi_note.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

struct EdiRunOptions {
  std::string SourceFile; ///< the ADIF log
  std::string HeaderFile; ///< an EDI file whose keys and remarks are the template; none when empty
  /// KEY=VALUE as a template gives them, after HeaderFile's (the page's form
  /// filled from an EDI log): the ADIF's own station holds over them.
  std::vector<std::pair<std::string, std::string>> TemplateKeys;
  std::vector<std::pair<std::string, std::string>> Settings; ///< KEY=VALUE over the template
  std::vector<std::string> Remarks; ///< after the template's, a line each
  std::optional<std::int64_t> From, To; ///< UTC minutes since 1970; To is exclusive
  std::string ContestId;                ///< keeps only QSOs of this CONTEST_ID
  bool Latest = false;                  ///< the most recent period of activity: From and To
  ScoringRule Scoring = ScoringRule::Km;
  int BandMultiplier = 1;
  /// A contest of the table, by its id: each log's band multiplier (unless
  /// BandMultiplierGiven) and the bonus for each new large square.
  std::string ContestPreset;
  bool BandMultiplierGiven = false;
  bool WithEme = false;
  std::string Output;  ///< the one log's path; beside the source when empty
  std::string Folder;  ///< the folder the logs go to; beside the source when empty
  std::string Version; ///< the program's, for the end line
};

/// One log written, and what it claims.
struct EdiLogWritten {
  std::string Path;
  std::int64_t Qsos = 0;       ///< QSO lines
  std::string Band;            ///< its EDI name ("144 MHz")
  std::string OwnLocator;      ///< PWWLo
  std::int64_t Points = 0;     ///< CQSOP
  std::int64_t Total = 0;      ///< CToSc
  std::vector<std::string> Squares; ///< the large squares worked for points, sorted
  std::string BestDx;          ///< CODXC
  std::int64_t FourCharacterZero = 0; ///< QSOs a 4-character locator scores 0 by this rule
};

struct EdiRunResult {
  enum class Outcome {
    Written,     ///< every log written
    Refused,     ///< nothing written: Message says why (not ADIF, no QSOs, a span too long...)
    MissingKey,  ///< nothing written: the own call or locator is given nowhere
    BadUsage,    ///< nothing written: -o with several logs
  };
  Outcome What = Outcome::Written;
  /// Why nothing was written, in the core's words; where Reasons are given,
  /// the words before them.
  std::string Message;
  Advice Hint = Advice::None;           ///< what to do about it
  std::string Key;                      ///< MissingKey: the key wanted ("PCall", "PWWLo")
  std::vector<EdiNote> Reasons;         ///< Refused for want of QSOs: why they make no line
  std::vector<std::string> Details;     ///< Refused: the periods found, a line each
  std::vector<EdiLogWritten> Logs;
  std::vector<EdiNote> Notes;           ///< in the order said; each on a log names it
};

/// Words for a note or a reason, as a front end gives them.
using NoteWords = std::function<std::string(const EdiNote &note)>;
/// A refusal's message with its reasons after it, each worded by words:
/// "... that makes a line: 2 satellite QSOs, 1 EME QSO."
std::string WithReasons(const EdiRunResult &result, const NoteWords &words);

} // namespace velmora

#endif
