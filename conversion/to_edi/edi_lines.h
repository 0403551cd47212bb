#ifndef VELMORA_CONVERSION_TO_EDI_EDI_LINES_H
#define VELMORA_CONVERSION_TO_EDI_EDI_LINES_H

// The QSO lines of one EDI log from the QSOs an ADIF log gave, in time
// order and scored, with what they had to leave out.

#include "conversion/edi/edi_log.h"
#include "conversion/to_edi/qso_selection.h"
#include "conversion/scoring/scoring.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct LogLines {
  std::vector<EdiQsoLine> Lines;
  LogScore Score;
  std::string BestDx; ///< CODXC: call;locator;km points of the farthest QSO
  std::vector<std::int64_t> Records; ///< each line's record in the ADIF log
  // Counts of what the lines left empty or cut, and records named, for the notes.
  std::int64_t BadRst = 0, NoNumber = 0, LongExchange = 0, BadLocator = 0, Repeats = 0;
  std::int64_t Placeholders = 0; ///< lines that score without a locator for one logbooks write as unknown
  std::int64_t OutsideSixHours = 0; ///< lines past the 6 HOURS section's six hours: 0 points
  std::vector<std::string> Named;
};

/// The lines of the QSOs at indices of all, sorted by time, repeats
/// dropped, scored from ownLocator (in the 6 HOURS section only those within
/// its six hours). transliterated is set when text beyond ASCII had to change.
LogLines LinesOf(const SelectedQsos &all, const std::vector<std::size_t> &indices,
                 std::string_view ownLocator, ScoringRule rule, int bandMultiplier, bool sixHours,
                 bool &transliterated);

} // namespace velmora

#endif
