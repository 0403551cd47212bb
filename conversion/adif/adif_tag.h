#ifndef VELMORA_CONVERSION_ADIF_ADIF_TAG_H
#define VELMORA_CONVERSION_ADIF_ADIF_TAG_H

// Reading a tag, two ways that must agree (the tests and the fuzzer read
// files both ways): the quick way here, inline in the record loop, for the
// common field of up to 128 bytes of ASCII with a right length, and the
// general way in adif_tag.cpp for every other tag.

#include "conversion/adif/adif_bytes.h"
#include "conversion/adif/adif_reader.h"

#include <cstring>

namespace velmora {

inline void AdifReader::Add(AdifRecord &record, std::string_view name, std::string_view value) {
  // A field given twice is kept twice: Get finds the first.
  if (value.empty() || adif_bytes::IsProgramField(name))
    return;
  const char *start = buffer_.data() + kept_;
  record.fields_.push_back({static_cast<std::uint32_t>(name.data() - start),
                            static_cast<std::uint32_t>(name.size()),
                            static_cast<std::uint32_t>(value.data() - start),
                            static_cast<std::uint32_t>(value.size())});
}

// Inlined into Next: called for every tag, it would otherwise save and
// restore registers more often than it reads a name.
[[gnu::always_inline]] inline AdifReader::Fast AdifReader::ReadFast(AdifRecord &record) {
  using namespace adif_bytes;
  // Needs the tag and a value of up to kMaxTag bytes in the buffer, with
  // kMaxTag to spare as ReadValue looks ahead: else the general way.
  Ensure(kFastAhead);
  if (end_ - at_ < kFastAhead || generalOnly_)
    return Fast::No;
  char *const tag = buffer_.data() + at_;
  char *const limit = tag + kMaxTag;
  char *p = tag + 1;
  const std::size_t place = tagInRecord_++;
  bool known = false;
  if (place < known_.size() && known_[place].size != 0) {
    const KnownName &name = known_[place];
    std::uint64_t words[3];
    std::memcpy(words, p, sizeof words);
    known = (((words[0] ^ name.words[0]) & name.masks[0]) | ((words[1] ^ name.words[1]) & name.masks[1]) |
             ((words[2] ^ name.words[2]) & name.masks[2])) == 0;
    if (known)
      p += name.size;
  }
  if (!known) {
    // A byte that ends every name at the limit, put back after: the loop
    // needs no second test.
    const char atLimit = *limit;
    *limit = '\0';
    for (char upper; (upper = kNameBytes[static_cast<unsigned char>(*p)]) != 0; ++p)
      *p = upper;
    *limit = atLimit;
    if (p == limit)
      return Fast::No;
    // A name of up to 23 bytes with its ":" is known for this place from now on.
    const std::size_t size = static_cast<std::size_t>(p - tag - 1);
    if (place < known_.size() && size > 0 && size < 24 && *p == ':') {
      KnownName &name = known_[place];
      name = KnownName();
      std::memcpy(name.words.data(), tag + 1, size + 1);
      for (std::size_t i = 0; i <= size; ++i)
        name.masks[i / 8] |= std::uint64_t{0xFF} << (8 * (i % 8));
      for (std::size_t i = 0; i < 3; ++i)
        name.words[i] &= name.masks[i];
      name.size = static_cast<std::uint32_t>(size);
    }
  }
  const std::size_t nameSize = static_cast<std::size_t>(p - tag - 1);
  if (nameSize == 0)
    return Fast::No;
  // <EOR> and <EOH> end what they end even with a length.
  const bool endTag = nameSize == 3 && tag[1] == 'E' && tag[2] == 'O' && (tag[3] == 'R' || tag[3] == 'H');
  if (*p == '>' && endTag && tag[3] == 'R') {
    at_ += 5;
    return Fast::EndOfRecord;
  }
  if (*p != ':' || endTag)
    return Fast::No;
  // At most three digits: longer values take the general way.
  std::size_t length = 0;
  const char *const digits = ++p;
  for (; p < digits + 3 && *p >= '0' && *p <= '9'; ++p)
    length = length * 10 + static_cast<std::size_t>(*p - '0');
  if (p == digits || length > kMaxTag)
    return Fast::No;
  if (*p == ':') {
    const char *const type = ++p;
    while (p < limit && IsNameByte(*p))
      ++p;
    if (p == type)
      return Fast::No;
  }
  // The whole tag within kMaxTag bytes, as the general way takes it.
  if (p >= limit || *p != '>')
    return Fast::No;
  const char *const value = p + 1;
  // Nothing beyond ASCII, no "<": the length is right, in bytes. The value
  // ends within kMaxTag bytes of the tag's end, so its last word is still
  // within kFastAhead.
  std::uint64_t high = 0, open = 0;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, value + i, 8);
    high |= word;
    open |= OpenBytes(word);
  }
  std::uint64_t word;
  std::memcpy(&word, value + i, 8);
  word &= kValueMasks[length - i];
  high |= word;
  open |= OpenBytes(word);
  if (((high | open) & kHighs) != 0)
    return Fast::No;
  sawField_ = true;
  at_ = static_cast<std::size_t>(value + length - buffer_.data());
  std::size_t size = length;
  while (size > 0 && IsSpace(value[size - 1]))
    --size;
  Add(record, {tag + 1, nameSize}, {value, size});
  return Fast::Field;
}

} // namespace velmora

#endif
