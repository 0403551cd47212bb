/*
 * Gathers what a front end can show before anything is written. SummarizeAdifLog works from the
 * selection alone, with one pass over its QSOs for the bands, while PlannedHints goes through the
 * same reading, choosing and planning as a real run and takes its hints from the first planned
 * header. When that plan fails, it falls back on the summary's hints.
 */
#include "conversion/to_edi/log_summary.h"

#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/to_edi/contest_choice.h"
#include "conversion/to_edi/log_plan.h"

#include <algorithm>
#include <map>

namespace velmora {

AdifLogSummary SummarizeAdifLog(const SelectionRead &read) {
  const QsoSelection &selection = read.Selection;
  AdifLogSummary summary;
  summary.Adif = read.SawField;
  summary.OnVhf = selection.OnVhf();
  // Keyed by band order rather than name, so that walking the map yields the bands already sorted.
  std::map<int, BandSummary> bands;
  for (const auto &qso : selection.Qsos()) {
    BandSummary &band = bands[EdiBandOrder(qso.Band)];
    band.Band = std::string(EdiBandFor(qso.Band));
    // A new band's times start at 0, which would win every minimum, so the first QSO sets both.
    // The count must therefore go up only afterwards.
    band.First = band.Qsos == 0 ? qso.Minute : std::min(band.First, qso.Minute);
    band.Last = band.Qsos == 0 ? qso.Minute : std::max(band.Last, qso.Minute);
    ++band.Qsos;
    if (!qso.ContestId.empty())
      band.ContestIds.insert(qso.ContestId);
  }
  for (auto &[order, band] : bands)
    summary.Bands.push_back(std::move(band));
  summary.Periods = selection.Periods();
  summary.LeftOut = selection.LeftOutReasons();

  auto &hints = summary.Hints;
  // The first QSO alone speaks for the own call and locator, even where later ones differ.
  if (!selection.Qsos().empty()) {
    hints.emplace_back("PCall", selection.Qsos().front().StationCall);
    hints.emplace_back("PWWLo", selection.Qsos().front().OwnLocator);
  }
  const auto &station = selection.StationFields();
  // One field may feed two keys: MY_RIG gives both STXEq and SRXEq.
  for (const auto &[key, field] : kStationKeys) {
    if (const auto found = station.find(field); found != station.end())
      hints.emplace_back(key, EdiFieldText(found->second));
  }
  std::erase_if(hints, [](const auto &hint) { return hint.second.empty(); });
  return summary;
}

std::vector<std::pair<std::string, std::string>> PlannedHints(EdiRunOptions options) {
  EdiRunResult result;
  HeaderBase base;
  std::vector<PlannedLog> logs;
  std::vector<std::pair<std::string, std::string>> hints;
  if (!ReadHeaderBase(options, base, result))
    return hints;
  const SelectionRead read = ReadForContest(options);
  if (!ChooseContest(read, options, result) || !PlanEdiLogs(read, base, options, logs, result)) {
    // No plan yet (no own locator, say): what the log and the template give.
    hints = SummarizeAdifLog(read).Hints;
    // Template keys only fill gaps here: a key the log already gives keeps the log's value.
    for (const auto &templateKey : options.TemplateKeys) {
      if (std::none_of(hints.begin(), hints.end(),
                       [&templateKey](const auto &hint) { return hint.first == templateKey.first; }))
        hints.push_back(templateKey);
    }
    return hints;
  }
  const EdiHeader &header = logs.front().Header;
  for (const char *key : {"PCall", "PWWLo", "TName", "RName", "MOpe1", "MOpe2", "STXEq", "SPowe", "SRXEq",
                          "SAnte", "SAntH"}) {
    std::string value = header[key];
    // FillStation puts a semicolon before an altitude, so ";520" becomes "520" for the form.
    if (std::string_view(key) == "SAntH" && value.starts_with(';'))
      value.erase(0, 1); // above the sea: a field of its own
    if (!value.empty())
      hints.emplace_back(key, std::move(value));
  }
  return hints;
}

} // namespace velmora
