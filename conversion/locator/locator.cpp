/*
 * Turns locator texts into the latitude and longitude of their centre, and pairs of such points
 * into great-circle angles and whole kilometres. The free functions do the full trigonometry on
 * each call. LocatorDistances does its share for one fixed start up front, in two tables indexed
 * by row and column, and later lookups combine one entry of each. Both ways end in the same angle
 * formula and the same rounding down, so their results can be compared directly.
 */
#include "conversion/locator/locator.h"

#include <cmath>
#include <string>

namespace velmora {
namespace {

struct Position {
  double latitude, longitude; // degrees
};

// Needs a valid locator: an even length of at least two, as the first pair is read unchecked. Each
// further pair shrinks the cell, then moves its south-west corner. JJ00 starts at 0, 0 with a cell
// of 20 by 10 degrees, shrinks it to 2 by 1, and gives latitude 0.5, longitude 1.
Position PositionOf(std::string_view locator) {
  const auto at = [&](std::size_t i) {
    const char c = locator[i];
    // Tested from the highest character codes down: lower case, then capitals, then digits.
    return c >= 'a' ? c - 'a' : c >= 'A' ? c - 'A' : c - '0';
  };
  double longitude = at(0) * 20.0 - 180, latitude = at(1) * 10.0 - 90;
  double width = 20, height = 10;
  for (std::size_t i = 2; i < locator.size(); i += 2) {
    // Squares split ten by ten, subsquares 24 by 24, extended squares 10 by 10.
    const double parts = i == 4 ? 24 : 10;
    width /= parts;
    height /= parts;
    longitude += at(i) * width;
    latitude += at(i + 1) * height;
  }
  return {latitude + height / 2, longitude + width / 2};
}

constexpr double kEarthRadiusKm = 6371;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

SineCosine SinCosOf(double radians) { return {std::sin(radians), std::cos(radians)}; }

// The central angle between two points, by their latitudes and the difference
// of their longitudes; robust for near and far ones.
double CentralAngle(const SineCosine &latitude1, const SineCosine &latitude2,
                    const SineCosine &dLongitude) {
  const double a = latitude2.cos * dLongitude.sin;
  const double b = latitude1.cos * latitude2.sin - latitude1.sin * latitude2.cos * dLongitude.cos;
  const double c = latitude1.sin * latitude2.sin + latitude1.cos * latitude2.cos * dLongitude.cos;
  // The root is never negative, so the angle lies between 0 and pi. The longitude difference needs
  // no wrapping at 180 degrees, as only its sine and cosine count.
  return std::atan2(std::sqrt(a * a + b * b), c);
}

std::int64_t Kilometres(double centralAngle) {
  return static_cast<std::int64_t>(std::floor(kEarthRadiusKm * centralAngle));
}

// Six-character locators, the usual kind, by the row and the column of their
// subsquare: 18 fields of 10 squares of 24 subsquares each way.
constexpr std::size_t kSubsquares = 18 * 10 * 24;

bool IsSubsquareLocator(std::string_view locator) {
  return locator.size() == 6; // of a valid locator, upper case as the line is
}
// Capitals only: a lower-case letter would give a wrong or out-of-range index. JO62QM gives 9 *
// 240 + 6 * 24 + 16 = 2320; the largest, from R, 9 and X, is 4319.
std::size_t ColumnOf(std::string_view locator) {
  return static_cast<std::size_t>((locator[0] - 'A') * 240 + (locator[2] - '0') * 24 +
                                  (locator[4] - 'A'));
}
std::size_t RowOf(std::string_view locator) {
  return static_cast<std::size_t>((locator[1] - 'A') * 240 + (locator[3] - '0') * 24 +
                                  (locator[5] - 'A'));
}
// A locator with that column and row, for its centre.
std::string SubsquareLocator(std::size_t column, std::size_t row) {
  // Undoes ColumnOf and RowOf: column 2320 gives J, 6 and Q again.
  return {static_cast<char>('A' + column / 240), static_cast<char>('A' + row / 240),
          static_cast<char>('0' + column / 24 % 10), static_cast<char>('0' + row / 24 % 10),
          static_cast<char>('A' + column % 24), static_cast<char>('A' + row % 24)};
}

} // namespace

GeoPoint LocatorCentre(std::string_view locator) {
  const Position centre = PositionOf(locator);
  return {centre.latitude, centre.longitude};
}

std::int64_t PointDistanceKm(GeoPoint from, GeoPoint to) {
  return Kilometres(CentralAngle(SinCosOf(from.Latitude * kRadiansPerDegree), SinCosOf(to.Latitude * kRadiansPerDegree),
                                 SinCosOf(to.Longitude * kRadiansPerDegree - from.Longitude * kRadiansPerDegree)));
}

std::int64_t LocatorDistanceKm(std::string_view from, std::string_view to) {
  const Position a = PositionOf(from), b = PositionOf(to);
  return Kilometres(CentralAngle(SinCosOf(a.latitude * kRadiansPerDegree),
                                 SinCosOf(b.latitude * kRadiansPerDegree),
                                 SinCosOf(b.longitude * kRadiansPerDegree -
                                       a.longitude * kRadiansPerDegree)));
}

double LocatorCentralAngle(std::string_view from, std::string_view to) {
  const Position a = PositionOf(from), b = PositionOf(to);
  return CentralAngle(SinCosOf(a.latitude * kRadiansPerDegree), SinCosOf(b.latitude * kRadiansPerDegree),
                      SinCosOf(b.longitude * kRadiansPerDegree - a.longitude * kRadiansPerDegree));
}

LocatorDistances::LocatorDistances(std::string_view own) {
  const Position centre = PositionOf(own);
  ownLatitude_ = SinCosOf(centre.latitude * kRadiansPerDegree);
  ownLongitude_ = centre.longitude * kRadiansPerDegree;
  rows_.reserve(kSubsquares);
  columns_.reserve(kSubsquares);
  for (std::size_t i = 0; i < kSubsquares; ++i) {
    // Latitude depends on the row alone and longitude on the column alone, so one diagonal pass
    // fills both tables. Going through PositionOf keeps the rounding equal to that of a direct
    // calculation.
    const Position square = PositionOf(SubsquareLocator(i, i));
    rows_.push_back(SinCosOf(square.latitude * kRadiansPerDegree));
    columns_.push_back(SinCosOf(square.longitude * kRadiansPerDegree - ownLongitude_));
  }
}

std::int64_t LocatorDistances::Km(std::string_view locator) const { return Kilometres(Angle(locator)); }

double LocatorDistances::Angle(std::string_view locator) const {
  if (IsSubsquareLocator(locator))
    return CentralAngle(ownLatitude_, rows_[RowOf(locator)], columns_[ColumnOf(locator)]);
  // Other lengths have no table entry and are worked out in full.
  const Position worked = PositionOf(locator);
  return CentralAngle(ownLatitude_, SinCosOf(worked.latitude * kRadiansPerDegree),
                      SinCosOf(worked.longitude * kRadiansPerDegree - ownLongitude_));
}

} // namespace velmora
