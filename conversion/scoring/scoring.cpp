#include "conversion/scoring/scoring.h"

#include "conversion/locator/locator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace velmora {
namespace {

// The radius that reproduces the points contest programs give.
constexpr double kScoringRadiusKm = 6371.29;

std::int64_t KmPoints(std::string_view from, std::string_view to) {
  return static_cast<std::int64_t>(std::floor(kScoringRadiusKm * LocatorCentralAngle(from, to))) + 1;
}

// A large square's middle subsquare: JO62 is JO62MM.
std::string LargeSquareCentre(std::string_view locator) {
  return std::string(locator.substr(0, 4)) + "MM";
}

bool IsSixCharacterLocator(std::string_view locator) {
  return locator.size() == 6 && IsLocator(locator);
}

} // namespace

std::string_view BaseCall(std::string_view call) {
  // Of the parts between "/", the one that looks most like a call: with a
  // digit after a letter, the longest; a portable's "P" or a prefix's "DL" is none.
  std::string_view best;
  bool bestHasDigit = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = call.find('/', start);
    const std::string_view part = call.substr(start, slash - start);
    const bool hasDigit = part.find_first_of("0123456789") != std::string_view::npos &&
                          part.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos;
    if ((hasDigit && !bestHasDigit) || (hasDigit == bestHasDigit && part.size() > best.size())) {
      best = part;
      bestHasDigit = hasDigit;
    }
    if (slash == std::string_view::npos)
      break;
    start = slash + 1;
  }
  return best;
}

std::int64_t QsoPoints(ScoringRule rule, std::string_view ownLocator, std::string_view locator) {
  switch (rule) {
  case ScoringRule::Km:
    // A 4-character locator makes the contact invalid.
    return IsSixCharacterLocator(locator) ? KmPoints(ownLocator, locator) : 0;
  case ScoringRule::Mgm:
    if (locator.size() < 4 || !IsLocator(locator.substr(0, 4)))
      return 0;
    return KmPoints(LargeSquareCentre(ownLocator), LargeSquareCentre(locator));
  case ScoringRule::Squares: {
    if (locator.size() < 4 || !IsLocator(locator.substr(0, 4)))
      return 0;
    const auto column = [](std::string_view l) { return (l[0] - 'A') * 10 + (l[2] - '0'); };
    const auto row = [](std::string_view l) { return (l[1] - 'A') * 10 + (l[3] - '0'); };
    return 2 + std::max(std::abs(column(ownLocator) - column(locator)),
                        std::abs(row(ownLocator) - row(locator)));
  }
  }
  return 0;
}

LogScore ScoreLog(std::vector<ScoredQso> &qsos, std::string_view ownLocator, ScoringRule rule,
                  int bandMultiplier) {
  LogScore score;
  std::set<std::string, std::less<>> worked, squares, exchanges;
  std::set<int> entities;
  std::int64_t farthest = -1;
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    ScoredQso &qso = qsos[i];
    qso.Points = 0;
    qso.NewExchange = qso.NewWwl = qso.NewDxcc = false;
    qso.Km = rule == ScoringRule::Mgm
                 ? (qso.Locator.size() >= 4 && IsLocator(qso.Locator.substr(0, 4))
                        ? QsoPoints(rule, ownLocator, qso.Locator)
                        : -1)
                 : IsSixCharacterLocator(qso.Locator) ? KmPoints(ownLocator, qso.Locator) : -1;
    qso.Duplicate = !worked.emplace(BaseCall(qso.Call)).second;
    if (qso.Duplicate)
      continue;
    if (qso.Locator.empty())
      ++score.NoLocators;
    else if (qso.Locator.size() == 4 && rule == ScoringRule::Km)
      ++score.FourCharacterLocators;
    qso.Points = QsoPoints(rule, ownLocator, qso.Locator) * bandMultiplier;
    if (qso.Points <= 0)
      continue;
    ++score.Qsos;
    score.Points += qso.Points;
    qso.NewWwl = squares.emplace(qso.Locator.substr(0, 4)).second;
    if (!qso.Exchange.empty())
      qso.NewExchange = exchanges.emplace(qso.Exchange).second;
    if (qso.Dxcc > 0)
      qso.NewDxcc = entities.insert(qso.Dxcc).second;
    else
      ++score.UnknownDxcc;
    if (qso.Km > farthest) {
      farthest = qso.Km;
      score.BestIndex = static_cast<std::int64_t>(i);
    }
  }
  score.Squares = static_cast<std::int64_t>(squares.size());
  score.WorkedSquares.assign(squares.begin(), squares.end());
  score.Exchanges = static_cast<std::int64_t>(exchanges.size());
  score.Dxccs = static_cast<std::int64_t>(entities.size());
  score.Total = rule == ScoringRule::Squares ? score.Points * score.Squares : score.Points;
  return score;
}

} // namespace velmora
