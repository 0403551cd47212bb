#ifndef VELMORA_CONVERSION_TO_EDI_EDI_OPTIONS_H
#define VELMORA_CONVERSION_TO_EDI_EDI_OPTIONS_H

// What the way back is asked for, and what it answers: the options of a run
// from an ADIF log to a contest's EDI logs, and its outcome, logs and notes.

#include "conversion/scoring/scoring.h"

#include <cstdint>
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
  bool WithEme = false;
  std::string Output;  ///< the one log's path; beside the source when empty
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
};

struct EdiRunResult {
  enum class Outcome {
    Written,     ///< every log written
    Refused,     ///< nothing written: Message says why (not ADIF, no QSOs, a span too long...)
    MissingKey,  ///< nothing written: the own call or locator is given nowhere
    BadUsage,    ///< nothing written: -o with several logs
  };
  Outcome What = Outcome::Written;
  std::string Message;                  ///< for Refused and MissingKey
  std::vector<std::string> Details;     ///< Refused: the periods found, a line each
  std::vector<EdiLogWritten> Logs;
  std::vector<std::string> Notes;       ///< each naming its log where it concerns one
};

} // namespace velmora

#endif
