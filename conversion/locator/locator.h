#ifndef VELMORA_CONVERSION_LOCATOR_LOCATOR_H
#define VELMORA_CONVERSION_LOCATOR_LOCATOR_H

// Maidenhead locators: which texts are one, and the distance between two.

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

/// A Maidenhead locator of 2, 4, 6 or 8 characters (AA, AA00, AA00AA,
/// AA00AA00: A-R, digits, A-X, digits), in either case.
bool IsLocator(std::string_view text);

/// Whole kilometres, rounded down, between the centres of two locators on a
/// sphere of radius 6371 km.
std::int64_t LocatorDistanceKm(std::string_view from, std::string_view to);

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

private:
  double ownLongitude_; // radians
  SineCosine ownLatitude_;
  std::vector<SineCosine> rows_, columns_;
};

} // namespace velmora

#endif
