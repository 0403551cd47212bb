#ifndef VELMORA_CONVERSION_TO_EDI_OVER_THE_AIR_H
#define VELMORA_CONVERSION_TO_EDI_OVER_THE_AIR_H

// Whether a QSO went over the air from station to station, as a contest
// counts it: not over the internet (EchoLink, IRLP), not in a digital-voice
// mode that repeaters and reflectors carry, and from 144 MHz up not farther
// than any contact on the band without the moon or a satellite.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

/// What carried a QSO that did not go from station to station, by its
/// PROP_MODE, MODE and SUBMODE (in capitals): "EchoLink", "IRLP" or
/// "internet"; "DMR", "D-STAR", "C4FM" or "FUSION" (a repeater's or a
/// reflector's) unless PROP_MODE names a terrestrial path. Empty for a QSO
/// that went over the air.
std::string CarriedBy(std::string_view propagation, std::string_view mode, std::string_view submode);
/// Whether CarriedBy's kind is the internet's (else a repeater's).
bool ViaInternet(std::string_view kind);

/// The distance from 144 MHz up beyond which a QSO on the ADIF band is no
/// terrestrial one; 0 where there is none (50 and 70 MHz go round the
/// world by F2).
std::int64_t TerrestrialLimitKm(std::string_view band);

/// The distance between two locators of 4 or more characters where it is
/// beyond the band's terrestrial limit; 0 where it is not, or where it
/// cannot be told. Cheap for the near QSOs a contest is made of.
std::int64_t BeyondTerrestrialKm(std::string_view band, std::string_view own, std::string_view theirs);

/// "10,931" for 10931.
std::string Thousands(std::int64_t n);

} // namespace velmora

#endif
