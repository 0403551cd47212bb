#ifndef VELMORA_CONVERSION_ADIF_CONTEST_ID_H
#define VELMORA_CONVERSION_ADIF_CONTEST_ID_H

// ADIF 3's CONTEST_ID as the user gives it: one rule for every front end.

#include <cstddef>
#include <string_view>

namespace velmora {

/// Long enough for any contest's name or ADIF's contest ids, short enough for
/// a field of the window.
inline constexpr std::size_t kMaxContestIdLength = 40;

/// What a front end says when a contest id breaks the rule.
inline constexpr char kContestIdRule[] =
    "The contest ID must be printable ASCII without spaces, at most 40 characters, for example "
    "IARU-R1-VHF.";

/// True when text is 1 to kMaxContestIdLength bytes of printable ASCII
/// other than the space.
inline bool IsContestId(std::string_view text) {
  if (text.empty() || text.size() > kMaxContestIdLength)
    return false;
  for (const char c : text) {
    if (c <= 0x20 || c >= 0x7F) // bytes above 0x7F are negative here
      return false;
  }
  return true;
}

} // namespace velmora

#endif
