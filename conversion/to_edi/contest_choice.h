#ifndef VELMORA_CONVERSION_TO_EDI_CONTEST_CHOICE_H
#define VELMORA_CONVERSION_TO_EDI_CONTEST_CHOICE_H

// The way back's first steps: the ADIF log read for the period or contest
// chosen, and what is refused before any log is planned: a file that is no
// ADIF log, one without QSOs from 50 MHz up, and a span too long for one
// contest (with the periods it holds, to choose from).

#include "conversion/to_edi/edi_options.h"
#include "conversion/to_edi/selection_read.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

/// The longest span of QSOs taken as one contest without --from and --to.
inline constexpr std::int64_t kLongestContestMinutes = 72 * 60;

/// The periods of a logbook listed one by one, the most recent first; the
/// older ones are counted a year at a time.
inline constexpr std::size_t kPeriodsListed = 10;
struct PeriodYear {
  std::string Year;        ///< "2019"
  std::size_t FirstPeriod; ///< the year's first period, into the periods
  std::int64_t Periods = 0, Qsos = 0;
};
/// The years of the periods older than the kPeriodsListed most recent, the
/// most recent year first.
std::vector<PeriodYear> OlderYears(const std::vector<ActivityPeriod> &periods);

/// What a file that holds no ADIF field is, by how it begins.
enum class NotAdifKind { Empty, Adx, EdiLog, Other };
/// A file that cannot be read throws ConversionError naming it.
NotAdifKind WhatIsNotAdif(const std::string &path);

/// Reads the source for the options' period, contest and EME choice; with
/// Latest, the most recent period becomes From and To. A file that cannot be
/// read throws ConversionError naming it.
SelectionRead ReadForContest(EdiRunOptions &options);

/// True when what was read is one contest's QSOs; else result says why
/// (Refused, with the periods in Details where the span is too long).
bool ChooseContest(const SelectionRead &read, const EdiRunOptions &options, EdiRunResult &result);

} // namespace velmora

#endif
