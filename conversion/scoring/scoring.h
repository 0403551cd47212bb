#ifndef VELMORA_CONVERSION_SCORING_SCORING_H
#define VELMORA_CONVERSION_SCORING_SCORING_H

// Contest scoring of one EDI log: each QSO's points, its New-Exchange,
// New-WWL, New-DXCC and duplicate flags, and the log's claimed totals.

#include "conversion/locator/locator.h"
#include "conversion/scoring/call_index.h"

#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class ScoringRule {
  Km,      ///< the distance in km, truncated, plus 1 (IARU Region 1)
  Mgm,     ///< the same between the centres of both large squares
  Squares, ///< 2 plus the larger difference of columns or rows of large squares
};

/// What scoring reads of a QSO.
struct ScoredQso {
  std::string Call;     ///< in capitals
  std::string Locator;  ///< received: 6 or 4 characters in capitals, or empty
  std::string Exchange; ///< received, or empty
  int Dxcc = 0;         ///< the entity's ADIF number; 0 when unknown
  // Filled in by ScoreLog.
  std::int64_t Points = 0;
  bool NewExchange = false, NewWwl = false, NewDxcc = false, Duplicate = false;
  /// The distance's points for the best DX, by the rule: the km rule's
  /// (also for squares), or mgm's between the large squares' centres; -1
  /// without a locator that the rule measures.
  std::int64_t Km = -1;
};

struct LogScore {
  std::int64_t Qsos = 0;   ///< not duplicates, with points above 0
  std::int64_t Points = 0; ///< the sum
  std::int64_t Squares = 0, Exchanges = 0, Dxccs = 0;
  std::vector<std::string> WorkedSquares; ///< the large squares counted, sorted
  std::int64_t Total = 0;
  std::int64_t BestIndex = -1; ///< the farthest QSO, or -1
  // What scored nothing, for the notes.
  std::int64_t FourCharacterLocators = 0, NoLocators = 0, UnknownDxcc = 0;
};

/// "km", "mgm", "squares": the rule as options and reports name it.
const char *ScoringRuleName(ScoringRule rule);

/// The call a station is known by: prefixes and suffixes ("DL/", "/P")
/// removed, so that S50AAA/P and DL/S50AAA are S50AAA.
std::string_view BaseCall(std::string_view call);

/// The points of one QSO from ownLocator (6 characters) to locator, before
/// the band multiplier: 0 where the rule gives none.
std::int64_t QsoPoints(ScoringRule rule, std::string_view ownLocator, std::string_view locator);

/// Scores a log's QSOs one at a time, in time order, as ScoreLog does, in
/// memory that grows with the calls, exchanges and entities worked, not with
/// the QSOs.
class RunningScore {
public:
  /// ownLocator: 6 characters.
  RunningScore(std::string_view ownLocator, ScoringRule rule, int bandMultiplier);
  /// Scores the next QSO, tagged (by its index, its line) for BestIndex and FirstTag.
  void Add(ScoredQso &qso, std::int64_t tag);
  /// The same, its Km set by Measure already (on any thread: Measure changes nothing).
  void AddMeasured(ScoredQso &qso, std::int64_t tag);
  /// Readies the memory a QSO of call will need, a few QSOs ahead of its Add.
  void Prefetch(std::string_view call) const { worked_.Prefetch(BaseCall(call)); }
  /// ScoredQso::Km of a locator by the rule: -1 where the rule measures none.
  std::int64_t Measure(std::string_view locator) const;
  /// The tag of the first QSO with the base call of the last one added.
  std::int64_t FirstTag() const { return firstTag_; }
  /// The tag of the farthest QSO so far, or -1.
  std::int64_t BestTag() const { return score_.BestIndex; }
  /// QsoPoints by any rule, from the tables made for the own locator.
  std::int64_t Points(ScoringRule rule, std::string_view locator) const;
  /// The totals so far; BestIndex is the best QSO's tag.
  LogScore Score() const;

private:
  std::int64_t Km(const LocatorDistances &from, std::string_view locator) const;
  std::int64_t MgmPoints(std::string_view locator) const;

  std::string ownLocator_;
  ScoringRule rule_;
  int bandMultiplier_;
  LocatorDistances fromLocator_, fromSquare_; // the own locator, its large square's centre
  CallIndex worked_;
  std::bitset<18 * 18 * 100> squares_;
  std::set<std::string, std::less<>> exchanges_;
  std::set<int> entities_;
  LogScore score_;
  std::int64_t farthest_ = -1, firstTag_ = -1;
};

/// Scores the QSOs of one log in time order.
LogScore ScoreLog(std::vector<ScoredQso> &qsos, std::string_view ownLocator, ScoringRule rule,
                  int bandMultiplier);

} // namespace velmora

#endif
