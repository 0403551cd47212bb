#include "conversion/to_edi/over_the_air.h"

#include "conversion/locator/locator.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// ADIF's PROP_MODE values for paths on which two stations hear each other
// with no station, satellite, moon or network between them.
constexpr std::string_view kTerrestrial[] = {"AS", "AUE", "AUR", "BS", "ES", "F2", "FAI",
                                             "GWAVE", "ION", "LOS", "MS", "RS", "TEP", "TR"};

// The longest terrestrial contacts known on each band, with a margin for
// ones we have not heard of. A QSO farther than this is taken as EME.
//   144 MHz: TEP LU7MC - UT1FG/MM, 6,474 km, 9 December 2024 (EI7GL's blog,
//     ei7gl.blogspot.com, December 2024); EA4I - ZD7GWM, 6,094 km, 2024.
//   432 MHz: tropo G4KUX - D41CV, 4,644 km, 1 January 2020 (SARL, in CQ
//     Newsroom, 16 January 2020); TEP QSOs are reported on the band too
//     (dxmaps.com/tep.html), hence the wider margin.
//   902 MHz and up: the California - Hawaii duct, KH6/N6NB - W6IT 4,095 km
//     on 902 MHz (2016) and 4,024 km on 2.3 and 3.4 GHz (2015) (n6nb.com);
//     Region 1's 23 cm tropo record was 2,662 km in 2017 (RSGB, vushf.dk).
struct TerrestrialLimit {
  std::string_view band; // ADIF's name
  std::int64_t km;
};
constexpr TerrestrialLimit kLimits[] = {
    {"2m", 8000},   {"70cm", 7000},   {"23cm", 6000}, {"13cm", 6000},  {"9cm", 6000},
    {"6cm", 6000},  {"3cm", 6000},    {"1.25cm", 6000}, {"6mm", 6000}, {"4mm", 6000},
    {"2.5mm", 6000}, {"2mm", 6000},   {"1mm", 6000},  {"submm", 6000},
};

constexpr double kEarthRadiusKm = 6371.0;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// A locator's square (its first 4 characters) as degrees of its south-west
// corner: longitude, latitude.
void Corner(std::string_view locator, double &longitude, double &latitude) {
  longitude = (locator[0] - 'A') * 20.0 + (locator[2] - '0') * 2.0 - 180.0;
  latitude = (locator[1] - 'A') * 10.0 + (locator[3] - '0') * 1.0 - 90.0;
}

bool Usable(std::string_view locator) {
  return locator.size() >= 4 && IsLocator(locator.substr(0, locator.size() >= 6 ? 6 : 4)) &&
         !IsPlaceholderLocator(locator);
}

} // namespace

std::string CarriedBy(std::string_view propagation, std::string_view mode, std::string_view submode) {
  if (propagation == "ECH")
    return "EchoLink";
  if (propagation == "IRL")
    return "IRLP";
  if (propagation == "INTERNET")
    return "internet";
  if (std::find(std::begin(kTerrestrial), std::end(kTerrestrial), propagation) != std::end(kTerrestrial))
    return {};
  const std::string_view voice = mode == "DIGITALVOICE" ? submode : mode;
  if (voice == "DMR" || voice == "C4FM" || voice == "FUSION")
    return std::string(voice);
  if (voice == "DSTAR" || voice == "D-STAR")
    return "D-STAR";
  return {};
}

bool ViaInternet(std::string_view kind) { return kind == "EchoLink" || kind == "IRLP" || kind == "internet"; }

std::int64_t TerrestrialLimitKm(std::string_view band) {
  for (const TerrestrialLimit &limit : kLimits) {
    if (limit.band == band)
      return limit.km;
  }
  return 0;
}

std::int64_t BeyondTerrestrialKm(std::string_view band, std::string_view own, std::string_view theirs) {
  const std::int64_t limit = TerrestrialLimitKm(band);
  if (limit == 0 || !Usable(own) || !Usable(theirs))
    return 0;
  // No distance is longer than the way along a parallel and a meridian:
  // within the limit by that bound (with a square's size for the centres),
  // the QSO is near and needs no trigonometry.
  double ownLongitude, ownLatitude, longitude, latitude;
  Corner(own, ownLongitude, ownLatitude);
  Corner(theirs, longitude, latitude);
  double across = std::abs(longitude - ownLongitude);
  across = std::min(across, 360.0 - across);
  if ((across + std::abs(latitude - ownLatitude) + 3.0) * kRadiansPerDegree * kEarthRadiusKm <= limit)
    return 0;
  const std::int64_t km =
      LocatorDistanceKm(own.substr(0, own.size() >= 6 ? 6 : 4), theirs.substr(0, theirs.size() >= 6 ? 6 : 4));
  return km > limit ? km : 0;
}

std::string Thousands(std::int64_t n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-')
      text += ',';
    text += digits[i];
  }
  return text;
}

} // namespace velmora
