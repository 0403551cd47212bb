/*
 * Recognises the 6 HOURS section by its name and decides QSO by QSO which ones count. Each answer
 * depends on the minutes given before, so a SixHours serves one log, in time order.
 */
#include "conversion/contests/six_hours.h"

#include <string>

namespace velmora {

bool IsSixHourSection(std::string_view section) {
  std::string plain;
  for (const char c : section) {
    if (c != ' ' && c != '-' && c != '_')
      plain += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  return plain.find("6H") != std::string::npos;
}

bool SixHours::Counts(std::int64_t minute) {
  if (!started_) {
    started_ = true;
    first_ = last_ = minute;
    return true;
  }
  if (!paused_ && minute - last_ >= kPause) {
    paused_ = true;
    // The 1 adds the last QSO's own minute: QSOs at 14:00 and 15:59 use 120 minutes, so one at
    // 18:00 opens a second period of 240, to 22:00.
    const std::int64_t used = last_ + 1 - first_;
    if (minute - last_ > kPause && used < kMinutes) {
      secondFrom_ = minute;
      secondTo_ = minute + kMinutes - used;
    }
  }
  last_ = minute;
  if (minute < first_ + kMinutes && !paused_)
    return true;
  if (paused_ && secondFrom_ == secondTo_)
    return minute < first_ + kMinutes; // no second period: the six hours run on from the first QSO
  return minute >= secondFrom_ && minute < secondTo_;
}

} // namespace velmora
