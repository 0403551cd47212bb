#ifndef VELMORA_CONVERSION_CONTESTS_SIX_HOURS_H
#define VELMORA_CONVERSION_CONTESTS_SIX_HOURS_H

// The IARU Region 1 contests' 6 HOURS section: only the QSOs within six
// hours of operating count for points, in at most two periods. The first
// QSO starts the first period; the first gap of 2 hours or more between two
// QSOs is the pause, which must be longer than 2 hours to begin a second
// period; the second runs for what the first left of the six hours.
//
// Where the rules leave it open, as a manager's program reads them: times
// are whole minutes, a period holds the minutes of its QSOs (a period of
// QSOs at 14:00 and 15:59 takes 120 minutes), a window's end is exclusive;
// a pause of exactly 2 hours marks the pause but begins no second period
// (the six hours then run on from the first QSO); QSOs after the second
// period, a third period among them, do not count.

#include <cstdint>
#include <string_view>

namespace velmora {

/// A PSect that names the 6 HOURS section ("6 HOURS", "6H", "SO 6H").
bool IsSixHourSection(std::string_view section);

/// Which QSOs of a log, taken in time order, fall within the six hours.
class SixHours {
public:
  static constexpr std::int64_t kMinutes = 6 * 60, kPause = 2 * 60;
  /// Takes the next QSO's minute (never earlier than the one before); true
  /// when it counts.
  bool Counts(std::int64_t minute);

private:
  bool started_ = false, paused_ = false;
  std::int64_t first_ = 0, last_ = 0;
  std::int64_t secondFrom_ = 0, secondTo_ = 0; // the second window; empty when from == to
};

} // namespace velmora

#endif
