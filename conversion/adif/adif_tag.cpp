/*
 * Decides what a "<" in ADI text begins. One function only measures a tag, which lets the value
 * mending tell a real tag from a stray "<"; the other consumes the tag at at_ and tells Next its
 * kind. For a field it leaves at_ on the value's first byte, where ReadValue must start.
 */
#include "conversion/adif/adif_tag.h"

#include <algorithm>

namespace velmora {

using namespace adif_bytes;

std::size_t adif_bytes::TagLength(std::string_view text) {
  if (text.empty() || text[0] != '<')
    return 0;
  std::size_t i = 1;
  while (i < text.size() && i < kMaxTag && IsNameByte(text[i]))
    ++i;
  if (i == 1 || i >= text.size())
    return 0;
  // Part 0 takes the length's digits, part 1 the type: "<CALL:5:S>" gives 10, "<CALL:>" gives 0.
  for (int part = 0; part < 2 && text[i] == ':'; ++part) {
    const std::size_t start = ++i;
    while (i < text.size() && i < kMaxTag &&
           (part == 0 ? text[i] >= '0' && text[i] <= '9' : IsNameByte(text[i])))
      ++i;
    if (i == start || i >= text.size())
      return 0;
  }
  return text[i] == '>' ? i + 1 : 0;
}


AdifReader::Tag AdifReader::ReadTag(std::size_t &length) {
  Ensure(kMaxTag);
  char *tag = buffer_.data() + at_;
  const std::size_t room = std::min(end_ - at_, kMaxTag);
  // One pass: the name made capitals where it stands, then the length, then
  // a type letter.
  std::size_t i = 1;
  for (; i < room; ++i) {
    const char upper = kNameBytes[static_cast<unsigned char>(tag[i])];
    if (upper == 0)
      break;
    tag[i] = upper;
  }
  // Kept as an offset from kept_, since Name() is called again after ReadValue.
  nameAt_ = at_ + 1 - kept_;
  nameSize_ = i - 1;
  const std::string_view name = Name();
  bool hasLength = false, wellFormed = i > 1 && i < room;
  length = 0;
  if (wellFormed && tag[i] == ':') {
    const std::size_t digits = ++i;
    // Digits stop counting once past kMaxValue, so a long run cannot overflow: 99999999 stays at
    // 99999, still too long for ReadValue.
    for (; i < room && tag[i] >= '0' && tag[i] <= '9'; ++i)
      length = length > kMaxValue ? length : length * 10 + static_cast<std::size_t>(tag[i] - '0');
    hasLength = i > digits;
    wellFormed = hasLength && i < room;
    if (wellFormed && tag[i] == ':') {
      const std::size_t type = ++i;
      while (i < room && IsNameByte(tag[i]))
        ++i;
      wellFormed = i > type && i < room;
    }
  }
  if (!wellFormed || tag[i] != '>') {
    // "<" in a text, or a field whose length is no number: read past.
    const std::string_view text(tag, room);
    const std::size_t close = text.find('>');
    const std::size_t colon = text.find(':');
    if (close != std::string_view::npos && colon != std::string_view::npos && colon < close &&
        colon > 1 && colon == name.size() + 1) {
      // Counted for the record in progress; EndHeader moves it to the header if <EOH> follows.
      Note(records_ + 1, "a field without a length read past (" +
                             std::string(text.substr(1, colon - 1)) + ")");
      at_ += close + 1;
    } else {
      // Only the "<" is skipped, so in "<<CALL:5>" the second one is still tried.
      ++at_;
    }
    return Tag::None;
  }
  at_ += i + 1;
  // Most tags are fields: three letters starting with E are looked at only then.
  if (name.size() == 3 && name[0] == 'E' && name[1] == 'O') {
    if (name[2] == 'R')
      return Tag::EndOfRecord;
    if (name[2] == 'H')
      return Tag::EndOfHeader;
  }
  // Tested before the end-of-file names, so <EOF:3> is a field.
  if (hasLength)
    return Tag::Field;
  if (name == "EOF" || name.ends_with("_EOF"))
    return Tag::EndOfFile;
  return Tag::None;
}

} // namespace velmora
