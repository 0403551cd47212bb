#ifndef VELMORA_CONVERSION_LOCATOR_LOCATOR_H
#define VELMORA_CONVERSION_LOCATOR_LOCATOR_H

// Maidenhead locators: which texts are one, and the distance between two.

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

/// A Maidenhead locator of 2, 4, 6 or 8 characters (AA, AA00, AA00AA,
/// AA00AA00: A-R, digits, A-X, digits), in either case. Inline: it runs for
/// every record.
inline bool IsLocator(std::string_view text) {
  if (text.size() < 2 || text.size() > 8 || text.size() % 2 != 0)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    const bool fits = i % 4 >= 2 ? c >= '0' && c <= '9'
                      : i < 2    ? upper >= 'A' && upper <= 'R'
                                 : upper >= 'A' && upper <= 'X';
    if (!fits)
      return false;
  }
  return true;
}

/// What logbooks write for a locator they do not know, in capitals: the
/// square at 0 degrees east and north (JJ00, an online logbook's JJ00AA) or
/// the grid's first (AA00AA). No station is on air from either.
inline bool IsPlaceholderLocator(std::string_view locator) {
  return locator.starts_with("JJ00") || locator.starts_with("AA00");
}

/// Whole kilometres, rounded down, between the centres of two locators on a
/// sphere of radius 6371 km.
std::int64_t LocatorDistanceKm(std::string_view from, std::string_view to);

/// The angle, in radians, between the centres of two locators seen from the
/// earth's centre: a distance for any radius.
double LocatorCentralAngle(std::string_view from, std::string_view to);

/// A point on the earth, in degrees north and east.
struct GeoPoint {
  double Latitude, Longitude;
};
/// The centre of a valid locator.
GeoPoint LocatorCentre(std::string_view locator);
/// Whole kilometres, rounded down, between two points, as LocatorDistanceKm measures.
std::int64_t PointDistanceKm(GeoPoint from, GeoPoint to);

/// An angle by its sine and cosine.
struct SineCosine {
  double sin, cos;
};

/// Distances from one locator to many, as a run needs them: the sines and
/// cosines of every six-character locator's latitude and of its longitude
/// less the own one are worked out once, so a distance costs no
/// trigonometry but one square root and one arc tangent. The results are
/// those of LocatorDistanceKm, bit for bit.
class LocatorDistances {
public:
  /// own must be a locator.
  explicit LocatorDistances(std::string_view own);

  /// Whole kilometres from the own locator to a valid locator in upper case.
  std::int64_t Km(std::string_view locator) const;
  /// The central angle to it, as LocatorCentralAngle gives it.
  double Angle(std::string_view locator) const;

private:
  double ownLongitude_; // radians
  SineCosine ownLatitude_;
  std::vector<SineCosine> rows_, columns_;
};

} // namespace velmora

#endif
