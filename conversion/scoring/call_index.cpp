/*
 * Remembers the tag first stored with each call, in an open-addressed table probed slot by slot.
 * Insert grows the table before it probes, so Find always meets a free slot and ends. Nothing is
 * ever removed, so no probe chain is cut. Slots hold offsets, which stay right when the character
 * buffer moves.
 */
#include "conversion/scoring/call_index.h"

namespace velmora {
namespace {

std::uint64_t Hash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull; // FNV-1a
  for (const char c : text)
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

} // namespace

std::size_t CallIndex::Find(std::string_view call, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint16_t print = PrintOf(hash);
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot &slot = slots_[at];
    if (slot.Size == 0 ||
        (slot.Print == print && std::string_view(characters_).substr(slot.Start, slot.Size) == call))
      return at;
  }
}

void CallIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  // Sizes stay powers of two, which the mask in Find and Prefetch relies on.
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  for (const Slot &slot : old) {
    if (slot.Size == 0)
      continue;
    const std::string_view call = std::string_view(characters_).substr(slot.Start, slot.Size);
    slots_[Find(call, Hash(call))] = slot;
  }
}

void CallIndex::Prefetch(std::string_view call) const {
  if (slots_.empty())
    return;
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(&slots_[Hash(call.empty() ? std::string_view(" ") : call.substr(0, 65535)) & (slots_.size() - 1)]);
#else
  (void)call;
#endif
}

std::int64_t CallIndex::Insert(std::string_view call, std::int64_t tag) {
  // At most half the slots fill: 512 calls fit in 1024, and the next new one doubles the table.
  // This must precede Find, whose mask is useless on an empty table.
  if ((size_ + 1) * 2 > slots_.size())
    Grow();
  // An empty call is one too: a slot of size 0 is free, so it stands as one
  // space. Calls are short; one of more than 65,535 characters is known by them.
  const std::string_view key = call.empty() ? std::string_view(" ") : call.substr(0, 65535);
  const std::uint64_t hash = Hash(key);
  Slot &slot = slots_[Find(key, hash)];
  if (slot.Size != 0)
    return slot.Tag;
  // Start is the buffer's length before the append below, so the two keep this order.
  slot = {static_cast<std::uint32_t>(characters_.size()), static_cast<std::uint16_t>(key.size()), PrintOf(hash), tag};
  characters_.append(key);
  ++size_;
  return tag;
}

} // namespace velmora
