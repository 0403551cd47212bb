#ifndef VELMORA_CONVERSION_TO_EDI_LOG_SUMMARY_H
#define VELMORA_CONVERSION_TO_EDI_LOG_SUMMARY_H

// What an ADIF log holds from 50 MHz up, for a front end to show before a
// contest is chosen: each band's QSOs, first and last time and contest ids,
// the periods of activity, and what the log gives for the header.

#include "conversion/to_edi/edi_options.h"
#include "conversion/to_edi/selection_read.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

struct BandSummary {
  std::string Band;                 ///< its EDI name ("144 MHz")
  std::int64_t Qsos = 0;
  std::int64_t First = 0, Last = 0; ///< minutes
  std::set<std::string> ContestIds;
};

struct AdifLogSummary {
  bool Adif = false;       ///< the file holds an ADIF field
  std::int64_t OnVhf = 0;  ///< QSOs from 50 MHz up, whatever else left them out
  std::vector<BandSummary> Bands; ///< lowest first
  std::vector<ActivityPeriod> Periods;
  std::vector<EdiNote> LeftOut; ///< why QSOs from 50 MHz up make no line ("85 satellite QSOs")
  /// EDI keys with what the log gives for them (PCall, PWWLo, TName...), as
  /// a header form's hints; keys the log gives nothing for are left out.
  std::vector<std::pair<std::string, std::string>> Hints;
};

/// The summary of what was read (with no filter: the whole log).
AdifLogSummary SummarizeAdifLog(const SelectionRead &read);

/// What the first EDI log's header will hold for the options' contest where
/// nothing is set, as a form's hints: the log planned, not written (PCall
/// with its /P, MOpe1...; SAntH above the sea only). None where no log can
/// be planned. A file that cannot be read throws ConversionError.
std::vector<std::pair<std::string, std::string>> PlannedHints(EdiRunOptions options);

} // namespace velmora

#endif
