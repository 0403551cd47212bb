#ifndef VELMORA_CONVERSION_RUN_SECTION_TALLY_H
#define VELMORA_CONVERSION_RUN_SECTION_TALLY_H

// What a run's records section held, for the notes that follow its records.

#include "conversion/edi/field_cursor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class SectionTally {
public:
  // Lines named one by one; the rest are counted.
  static constexpr int kNamedLines = 10;

  void Skipped(std::int64_t lineNumber, NoRecord reason);
  void ShortTime(std::int64_t lineNumber, std::string_view time);

  std::int64_t lines = 0;   // QSO lines: blank lines are none
  std::int64_t records = 0; // records written

  /// The notes in the order the user reads them: what the count said, what
  /// was written, then the lines themselves. declared is the usable count,
  /// countText the count as the records line gives it, summarised the number
  /// the summary shows.
  void AddNotes(std::vector<std::string> &notes, const std::optional<std::int32_t> &declared,
                std::string_view countText, std::int64_t summarised) const;

private:
  std::vector<std::string> named_;
  std::int64_t unnamed_ = 0;
  std::int64_t shortTimes_ = 0;
  std::string firstShortTime_;
};

} // namespace velmora

#endif
