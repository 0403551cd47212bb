#ifndef VELMORA_UI_FORM_CONTEST_PRESETS_H
#define VELMORA_UI_FORM_CONTEST_PRESETS_H

// The contests of the table a log's periods of activity fall in, as the way
// back's contest choice offers them first: each running once, with the QSOs
// of its periods.

#include "conversion/contests/contests.h"
#include "conversion/to_edi/edi_options.h"
#include "conversion/to_edi/qso_selection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::form {

struct PresetFit {
  const Contest *contest = nullptr;
  ContestPeriod running;
  std::int64_t qsos = 0; ///< of the periods within it
};

/// Each running a period falls in, the most recent first.
std::vector<PresetFit> PresetsFitting(const std::vector<ActivityPeriod> &periods);
/// "IARU Region 1 VHF 2026, 212 QSOs".
std::string PresetLabel(const PresetFit &fit);
/// What an empty field's warning says under a contest of the table (by its
/// id; none for none): PSect names the contest's sections.
std::string FieldWarning(const std::string &key, const std::string &contest);
/// What a field offers to type under a contest of the table (by its id):
/// PSect the contest's sections, else the field's own suggestions.
std::vector<std::string> FieldSuggestions(const std::string &key, const std::string &contest);
/// What a run's form set over its contest of the table, said with the logs
/// written: "Points per QSO: mgm, typed over IARU Region 1 VHF's km".
std::vector<std::string> TypedOverContest(const EdiRunOptions &run);

} // namespace velmora::form

#endif
