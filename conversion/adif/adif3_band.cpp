#include "conversion/adif/adif3_band.h"

#include "conversion/text/byte_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace velmora {
namespace {

struct Band {
  std::string_view name;  // ADIF's, lower case
  std::string_view upper; // as a PBand value may write it
  std::int64_t lowKhz, highKhz;
};

// ADIF 3.1.6's bands from 6 m up, with their edges.
constexpr std::array<Band, 17> kBands{{
    {"6m", "6M", 50'000, 54'000},
    {"4m", "4M", 70'000, 71'000},
    {"2m", "2M", 144'000, 148'000},
    {"1.25m", "1.25M", 222'000, 225'000},
    {"70cm", "70CM", 420'000, 450'000},
    {"33cm", "33CM", 902'000, 928'000},
    {"23cm", "23CM", 1'240'000, 1'300'000},
    {"13cm", "13CM", 2'300'000, 2'450'000},
    {"9cm", "9CM", 3'300'000, 3'500'000},
    {"6cm", "6CM", 5'650'000, 5'925'000},
    {"3cm", "3CM", 10'000'000, 10'500'000},
    {"1.25cm", "1.25CM", 24'000'000, 24'250'000},
    {"6mm", "6MM", 47'000'000, 47'200'000},
    {"4mm", "4MM", 75'500'000, 81'000'000},
    {"2.5mm", "2.5MM", 119'980'000, 123'000'000},
    {"2mm", "2MM", 134'000'000, 149'000'000},
    {"1mm", "1MM", 241'000'000, 250'000'000},
}};

// EDI's round names for bands whose edges they miss: 220 MHz for 1.25 m,
// 900 MHz for 33 cm and 1.2 GHz for 23 cm.
constexpr std::array<std::pair<std::int64_t, std::string_view>, 3> kCustomNames{{
    {220'000, "1.25m"},
    {900'000, "33cm"},
    {1'200'000, "23cm"},
}};

// "144", "1.3GHZ", "432.1MHZ": the frequency in kHz; -1 when it is none.
std::int64_t FrequencyKhz(std::string_view text) {
  std::int64_t unitKhz = 1000; // MHz
  if (text.ends_with("GHZ")) {
    unitKhz = 1'000'000;
    text.remove_suffix(3);
  } else if (text.ends_with("MHZ")) {
    text.remove_suffix(3);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() || whole.size() > 9 || !AllDigits(whole) ||
      (point != std::string_view::npos && !fraction.empty() && !AllDigits(fraction)))
    return -1;
  std::int64_t khz = 0;
  for (const char c : whole)
    khz = khz * 10 + (c - '0');
  khz *= unitKhz;
  // Fraction digits finer than a kHz do not change the band.
  std::int64_t scale = unitKhz;
  for (const char c : fraction) {
    scale /= 10;
    if (scale == 0)
      break;
    khz += (c - '0') * scale;
  }
  return khz;
}

} // namespace

std::string_view Adif3BandFor(std::string_view value) {
  std::string text;
  for (const char c : value) {
    if (static_cast<unsigned char>(c) > 0x20)
      text += c == ',' ? '.' : c;
  }
  UpperCaseInPlace(text);
  for (const Band &band : kBands) {
    if (text == band.upper)
      return band.name;
  }
  const std::int64_t khz = FrequencyKhz(text);
  for (const auto &[customKhz, name] : kCustomNames) {
    if (khz == customKhz)
      return name;
  }
  for (const Band &band : kBands) {
    if (khz >= band.lowKhz && khz <= band.highKhz)
      return band.name;
  }
  return {};
}

std::string_view AdifBandForKhz(std::int64_t khz) {
  for (const Band &band : kBands) {
    if (khz >= band.lowKhz && khz <= band.highKhz)
      return band.name;
  }
  return {};
}

Adif3BandReading ReadAdif3Band(const HeaderInfo &header) {
  const auto band = Adif3BandFor(Trim(AfterFirst(header.BandLine, '=')));
  return {band, band.empty() ? std::string() : header.BandLine};
}

bool NamesAdif3Band(std::string_view value) { return !Adif3BandFor(value).empty(); }

} // namespace velmora
