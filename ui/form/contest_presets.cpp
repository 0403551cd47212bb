#include "ui/form/contest_presets.h"

#include "conversion/edi/edi_log.h"

#include <algorithm>

namespace velmora::form {

std::vector<PresetFit> PresetsFitting(const std::vector<ActivityPeriod> &periods) {
  std::vector<PresetFit> fits;
  for (auto period = periods.rbegin(); period != periods.rend(); ++period) {
    std::vector<std::string> bands;
    std::int64_t qsos = 0;
    for (const auto &[band, count] : period->QsosPerBand) {
      bands.emplace_back(EdiBandFor(band));
      qsos += count;
    }
    const Contest *contest = ContestAt(period->First, period->Last, bands);
    const std::optional<ContestPeriod> running = contest ? PeriodAround(*contest, period->First) : std::nullopt;
    if (!running)
      continue;
    // A contest's pause splits its running into periods of activity: one choice.
    const auto same = std::find_if(fits.begin(), fits.end(), [&](const PresetFit &fit) {
      return fit.contest == contest && fit.running.from == running->from;
    });
    if (same != fits.end())
      same->qsos += qsos;
    else
      fits.push_back({contest, *running, qsos});
  }
  return fits;
}

std::string PresetLabel(const PresetFit &fit) {
  return std::string(fit.contest->name) + " " + MinuteText(fit.running.from).substr(0, 4) + ", " +
         std::to_string(fit.qsos) + (fit.qsos == 1 ? " QSO" : " QSOs");
}

} // namespace velmora::form
