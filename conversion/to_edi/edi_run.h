#ifndef VELMORA_CONVERSION_TO_EDI_EDI_RUN_H
#define VELMORA_CONVERSION_TO_EDI_EDI_RUN_H

// The way back: the EDI logs of one contest from an ADIF log, one per band
// (and per own call and locator), scored as contest programs score them.
// The run is its steps, which a front end may also take one by one: read
// the log (ReadForContest), choose the contest (ChooseContest), plan the
// logs (ReadHeaderBase, PlanEdiLogs), write them (WriteEdiLogs).

#include "conversion/to_edi/contest_choice.h"
#include "conversion/to_edi/edi_options.h"
#include "conversion/to_edi/log_plan.h"

#include <string>
#include <vector>

namespace velmora {

/// Writes the planned logs, each beside its place and put there only when
/// all are ready, so a failure (ConversionError naming the file) leaves
/// none behind; result gets their figures.
void WriteEdiLogs(const std::vector<PlannedLog> &logs, const std::string &version, EdiRunResult &result);

/// The contest of the table's name (ContestPreset's) as TName, unless a
/// setting gives one: false where one does, or no contest is set.
bool NameTheContest(EdiRunOptions &options);

/// Reads the ADIF log and writes its contest's EDI logs: the steps above in turn.
EdiRunResult RunEdiConversion(EdiRunOptions options);

} // namespace velmora

#endif
