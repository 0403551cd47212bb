#ifndef VELMORA_CONVERSION_TO_EDI_LOG_PLAN_H
#define VELMORA_CONVERSION_TO_EDI_LOG_PLAN_H

// The way back's logs planned, nothing written yet: the header every log
// starts from, then one log per band, own call and own locator, each with
// its header filled, its lines built and scored, its claim and its file
// name, and the notes on each.

#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/to_edi/edi_options.h"
#include "conversion/to_edi/selection_read.h"

#include <string>
#include <vector>

namespace velmora {

/// The header every log starts from.
struct HeaderBase {
  EdiHeader Header;         ///< the template's keys and remarks, the remarks added, then the settings
  std::string TemplateBand; ///< the template's PBand, which each log's band replaces
  bool DateSet = false;     ///< TDate given by a setting, not taken from the contest
  bool CallSet = false, LocatorSet = false; ///< PCall, PWWLo given by a setting: over the ADIF's
};

/// Reads the template (a file that cannot be read throws ConversionError)
/// and lays the options' remarks and settings over it; notes what it drops.
/// False, with result saying why, for a template that is no EDI file.
bool ReadHeaderBase(const EdiRunOptions &options, HeaderBase &base, EdiRunResult &result);

struct PlannedLog {
  EdiHeader Header;
  std::vector<EdiQsoLine> Lines;
  EdiLogWritten Figures; ///< its path among them
};

/// The header station fields an ADIF log may give, by EDI key, in the order
/// they are filled: TName from CONTEST_ID, RName from MY_NAME...
struct StationKey {
  const char *Key, *Field;
};
inline constexpr StationKey kStationKeys[] = {
    {"TName", "CONTEST_ID"}, {"RName", "MY_NAME"},   {"STXEq", "MY_RIG"},     {"SRXEq", "MY_RIG"},
    {"SAnte", "MY_ANTENNA"}, {"SPowe", "TX_PWR"},    {"SAntH", "MY_ALTITUDE"}};

/// Plans the logs of the contest chosen (ChooseContest) into logs, the
/// notes on them into result.Notes, reading only. False when a log cannot
/// be made: result says why (no own call or locator, one output for
/// several logs, another program's log where one would go).
bool PlanEdiLogs(const SelectionRead &read, const HeaderBase &base, const EdiRunOptions &options,
                 std::vector<PlannedLog> &logs, EdiRunResult &result);

} // namespace velmora

#endif
