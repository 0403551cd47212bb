#ifndef VELMORA_CONVERSION_ADIF_ADIF3_BAND_H
#define VELMORA_CONVERSION_ADIF_ADIF3_BAND_H

// ADIF 3's band for what a log's PBand line says.

#include "conversion/edi/header.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

/// ADIF's band name ("2m") for the value of a PBand line: a frequency with
/// "," or "." as decimal mark and MHz (the default) or GHz, or an ADIF band
/// name. Empty when it lies in no band.
std::string_view Adif3BandFor(std::string_view value);

/// ADIF's band name for a frequency in kHz from 6 m up; empty outside the bands.
std::string_view AdifBandForKhz(std::int64_t khz);

/// The band of a log and the PBand line it was read from.
struct Adif3BandReading {
  std::string_view Band; ///< empty when no line names one
  std::string Line;      ///< trimmed
};

/// The band of the header's PBand line; scan the header with NamesAdif3Band
/// so that it is the last line that names one.
Adif3BandReading ReadAdif3Band(const HeaderInfo &header);

/// The header scan's band test for this format.
bool NamesAdif3Band(std::string_view value);

} // namespace velmora

#endif
