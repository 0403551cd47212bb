#ifndef VELMORA_CONVERSION_SCORING_CALL_INDEX_H
#define VELMORA_CONVERSION_SCORING_CALL_INDEX_H

// The calls a log has worked, each with a tag of its first QSO: one buffer of
// their characters and one table of slots, so that a log of a million calls
// takes two allocations that grow, not a million.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class CallIndex {
public:
  /// The tag of call's first insertion; tag itself when call is new.
  std::int64_t Insert(std::string_view call, std::int64_t tag);
  std::size_t Size() const { return size_; }
  /// Asks the processor for call's slot ahead of its Insert: in a log of many
  /// calls the table is larger than the caches, and the wait is for memory.
  void Prefetch(std::string_view call) const;

private:
  struct Slot {
    std::uint32_t Start = 0;             // in characters_
    std::uint16_t Size = 0, Print = 0;   // Size 0: empty; Print: 16 bits of the hash, to skip most compares
    std::int64_t Tag = 0;
  };
  void Grow();
  std::size_t Find(std::string_view call, std::uint64_t hash) const;
  static std::uint16_t PrintOf(std::uint64_t hash) { return static_cast<std::uint16_t>(hash >> 48); }

  std::string characters_;
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

} // namespace velmora

#endif
