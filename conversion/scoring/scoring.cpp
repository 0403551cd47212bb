/*
 * Turns a log's QSOs into points, flags and claimed totals. QsoPoints works from two locators
 * alone, while RunningScore keeps distance tables for its own locator and remembers what was
 * worked. Its Add measures the distance, then AddMeasured settles the duplicate, the points and
 * what is new, in that order. ScoreLog is the plain loop over Add, ending in Score.
 */
#include "conversion/scoring/scoring.h"

#include "conversion/locator/locator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora {
namespace {

// The radius that reproduces the points contest programs give.
constexpr double kScoringRadiusKm = 6371.29;

// 123.0 km and 123.9 km both give 124. RunningScore::Km repeats this formula, and the two must
// agree.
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

const char *ScoringRuleName(ScoringRule rule) {
  return rule == ScoringRule::Km ? "km" : rule == ScoringRule::Mgm ? "mgm" : "squares";
}

std::string_view BaseCall(std::string_view call) {
  if (call.find('/') == std::string_view::npos)
    return call; // the one part, as most calls are
  // Of the parts between "/", the one that looks most like a call: with a
  // digit after a letter, the longest; a portable's "P" or a prefix's "DL" is none.
  std::string_view best;
  bool bestHasDigit = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = call.find('/', start);
    // Without a further slash the count is huge, and substr cuts it to the rest of the call.
    const std::string_view part = call.substr(start, slash - start);
    const bool hasDigit = part.find_first_of("0123456789") != std::string_view::npos &&
                          part.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos;
    // A part with both a letter and a digit beats one without, whatever their lengths; between
    // equals the longer wins, and a tie keeps the earlier. In DL/S50AAA/P, DL leads first, S50AAA
    // replaces it and P changes nothing.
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
    // Letters count tens and digits units: JO62 is column 96, row 142, and JN58 is column 95, row
    // 138. The larger difference is 4, so the contact gives 6 points; one within the same square
    // gives 2.
    const auto column = [](std::string_view l) { return (l[0] - 'A') * 10 + (l[2] - '0'); };
    const auto row = [](std::string_view l) { return (l[1] - 'A') * 10 + (l[3] - '0'); };
    return 2 + std::max(std::abs(column(ownLocator) - column(locator)),
                        std::abs(row(ownLocator) - row(locator)));
  }
  }
  return 0;
}

namespace {

std::string OwnOrAnyLocator(std::string_view own) {
  // Tables need a locator to measure from; a log without one scores nothing anyway.
  return own.size() == 6 && IsLocator(own) ? std::string(own) : std::string("JJ00AA");
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool IsSquare(std::string_view locator) { return locator.size() >= 4 && IsLocator(locator.substr(0, 4)); }

// Reads four characters unchecked, so the locator must have passed IsSquare or a stricter test.
// JO62 is 9 * 1800 + 14 * 100 + 62 = 17662, and SquareName turns that back.
std::size_t SquareIndex(std::string_view locator) {
  return static_cast<std::size_t>((UpperCase(locator[0]) - 'A') * 1800 + (UpperCase(locator[1]) - 'A') * 100 +
                                  (locator[2] - '0') * 10 + (locator[3] - '0'));
}

std::string SquareName(std::size_t index) {
  return {static_cast<char>('A' + index / 1800), static_cast<char>('A' + index / 100 % 18),
          static_cast<char>('0' + index / 10 % 10), static_cast<char>('0' + index % 10)};
}

} // namespace

RunningScore::RunningScore(std::string_view ownLocator, ScoringRule rule, int bandMultiplier)
    : ownLocator_(ownLocator), rule_(rule), bandMultiplier_(bandMultiplier),
      fromLocator_(OwnOrAnyLocator(ownLocator)), fromSquare_(LargeSquareCentre(OwnOrAnyLocator(ownLocator))) {}

// Reads six characters unchecked; callers test the locator first.
std::int64_t RunningScore::Km(const LocatorDistances &from, std::string_view locator) const {
  char upper[6];
  for (std::size_t i = 0; i < 6; ++i)
    upper[i] = UpperCase(locator[i]);
  return static_cast<std::int64_t>(std::floor(kScoringRadiusKm * from.Angle(std::string_view(upper, 6)))) + 1;
}

std::int64_t RunningScore::MgmPoints(std::string_view locator) const {
  const char centre[6] = {locator[0], locator[1], locator[2], locator[3], 'M', 'M'};
  return Km(fromSquare_, std::string_view(centre, 6));
}

std::int64_t RunningScore::Points(ScoringRule rule, std::string_view locator) const {
  if (rule == ScoringRule::Km)
    return IsSixCharacterLocator(locator) ? Km(fromLocator_, locator) : 0;
  if (!IsSquare(locator))
    return 0;
  return rule == ScoringRule::Mgm ? MgmPoints(locator) : QsoPoints(rule, ownLocator_, locator);
}

std::int64_t RunningScore::Measure(std::string_view locator) const {
  return rule_ == ScoringRule::Mgm ? (IsSquare(locator) ? MgmPoints(locator) : -1)
         : IsSixCharacterLocator(locator) ? Km(fromLocator_, locator)
                                          : -1;
}

void RunningScore::Add(ScoredQso &qso, std::int64_t tag) {
  qso.Km = Measure(qso.Locator);
  AddMeasured(qso, tag);
}

// Tags must differ between QSOs, since a duplicate is known by getting back a tag other than its
// own. The call is entered before any points are worked out, so a first contact that scores
// nothing still makes later ones duplicates.
void RunningScore::AddMeasured(ScoredQso &qso, std::int64_t tag) {
  qso.Points = 0;
  qso.NewExchange = qso.NewWwl = qso.NewDxcc = false;
  firstTag_ = worked_.Insert(BaseCall(qso.Call), tag);
  qso.Duplicate = firstTag_ != tag;
  if (qso.Duplicate)
    return;
  if (qso.Locator.empty())
    ++score_.NoLocators;
  else if (qso.Locator.size() == 4 && rule_ == ScoringRule::Km)
    ++score_.FourCharacterLocators;
  // The rule's distance is measured: the km and mgm rules' points are it.
  qso.Points = (rule_ == ScoringRule::Squares ? Points(rule_, qso.Locator) : std::max<std::int64_t>(qso.Km, 0)) *
               bandMultiplier_;
  // A contact without points adds no square, exchange or entity, and SquareIndex below is spared a
  // locator it can't read.
  if (qso.Points <= 0)
    return;
  ++score_.Qsos;
  score_.Points += qso.Points;
  const std::size_t square = SquareIndex(qso.Locator);
  qso.NewWwl = !squares_.test(square);
  squares_.set(square);
  if (!qso.Exchange.empty())
    qso.NewExchange = exchanges_.emplace(qso.Exchange).second;
  if (qso.Dxcc > 0)
    qso.NewDxcc = entities_.insert(qso.Dxcc).second;
  else
    ++score_.UnknownDxcc;
  // Strictly greater, so the earliest of equally far QSOs stays the best. A Km of -1, as for a
  // 4-character locator under the squares rule, never gets in.
  if (qso.Km > farthest_) {
    farthest_ = qso.Km;
    score_.BestIndex = tag;
  }
}

LogScore RunningScore::Score() const {
  // Works on a copy, so more QSOs can be added afterwards.
  LogScore score = score_;
  score.Squares = static_cast<std::int64_t>(squares_.count());
  // Index order is alphabetical order, which leaves WorkedSquares sorted.
  for (std::size_t i = 0; i < squares_.size(); ++i) {
    if (squares_.test(i))
      score.WorkedSquares.push_back(SquareName(i));
  }
  score.Exchanges = static_cast<std::int64_t>(exchanges_.size());
  score.Dxccs = static_cast<std::int64_t>(entities_.size());
  // Points already hold the band multiplier; 10 points in 3 squares make 30 under the squares
  // rule.
  score.Total = rule_ == ScoringRule::Squares ? score.Points * score.Squares : score.Points;
  return score;
}

LogScore ScoreLog(std::vector<ScoredQso> &qsos, std::string_view ownLocator, ScoringRule rule,
                  int bandMultiplier) {
  // The index as tag makes BestIndex a position in qsos.
  RunningScore running(ownLocator, rule, bandMultiplier);
  for (std::size_t i = 0; i < qsos.size(); ++i)
    running.Add(qsos[i], static_cast<std::int64_t>(i));
  return running.Score();
}

} // namespace velmora
