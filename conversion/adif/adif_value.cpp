#include "conversion/adif/adif_bytes.h"
#include "conversion/adif/adif_reader.h"

#include <algorithm>
#include <cstring>

// A value's bytes, and what a wrong length makes of them: a length that
// counted characters instead of bytes, one that runs into the next field, a
// file that ends inside a value. Each mending is noted for its record.

namespace velmora {
namespace {

using namespace adif_bytes;

// Where a text of characters characters ends, counted in UTF-8 characters;
// npos when the text is no valid UTF-8 that far.
std::size_t Utf8End(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < characters; ++n) {
    if (at >= text.size())
      return std::string_view::npos;
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (size == 0 || at + size > text.size())
      return std::string_view::npos;
    for (std::size_t k = 1; k < size; ++k) {
      if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
        return std::string_view::npos;
    }
    at += size;
  }
  return at;
}

// True when only spaces and line breaks lie between text's start and its
// next tag (or its end).
bool OnlySpaceBeforeTag(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<')
      return TagLength(text.substr(i)) > 0;
    if (!IsSpace(text[i]))
      return false;
  }
  return true;
}

std::string_view TrimmedEnd(std::string_view value) {
  while (!value.empty() && IsSpace(value.back()))
    value.remove_suffix(1);
  return value;
}

} // namespace

// What the mending needs of the value's bytes, eight at a time: any beyond
// ASCII, any "<".
void AdifReader::ScanBytes(ValueText &text) {
  std::uint64_t high = 0, open = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.ahead.data() + i, 8);
    high |= word;
    open |= OpenBytes(word);
  }
  for (; i < text.size; ++i) {
    high |= static_cast<unsigned char>(text.ahead[i]);
    open |= text.ahead[i] == '<' ? kHighs : 0;
  }
  text.beyondAscii = (high & kHighs) != 0;
  text.hasOpen = (open & kHighs) != 0;
}

std::string CharacterCountNote(std::size_t values) {
  return std::to_string(values) +
         (values == 1 ? " value's length counts" : " values' lengths count") +
         " characters, not bytes: read as characters";
}

void AdifReader::Note(std::int64_t record, std::string text) {
  notes_.push_back({record, std::move(text)});
}

std::string_view AdifReader::ReadValue(std::size_t length, std::int64_t record) {
  // Enough to see what follows the value, for the checks below.
  const std::size_t wanted = std::min(length, kMaxValue) + kMaxTag;
  Ensure(wanted);
  ValueText text{{buffer_.data() + at_, std::min(end_ - at_, wanted)}, length};
  text.size = length > kMaxValue ? text.ahead.size() : std::min(length, text.ahead.size());
  text.cut = text.size < length; // by the end of the file, or by kMaxValue
  ScanBytes(text);
  // The common case: the length is right.
  const std::size_t size =
      !text.beyondAscii && !text.hasOpen && !text.cut ? text.size : MendedSize(text, record);
  at_ += size;
  return TrimmedEnd(text.ahead.substr(0, size));
}

std::size_t AdifReader::MendedSize(const ValueText &text, std::int64_t record) {
  const std::string_view ahead = text.ahead;
  std::size_t size = text.size;
  // A length in characters (some writers count UTF-8 so): the byte count
  // ends inside a character or before text that is none of the file's.
  if (size == text.length && text.beyondAscii) {
    const std::size_t characters = Utf8End(ahead, text.length);
    if (characters != std::string_view::npos && characters != size &&
        characters <= ahead.size() && OnlySpaceBeforeTag(ahead.substr(characters)) &&
        !OnlySpaceBeforeTag(ahead.substr(size))) {
      size = characters;
      ++characterCounted_;
    }
  }
  // A length that is simply wrong: the value ends inside the next tag, or
  // runs past what there is. It ends where the first tag inside it begins.
  const std::size_t lastOpen = text.hasOpen ? ahead.substr(0, size).rfind('<') : std::string_view::npos;
  const bool endsInTag = lastOpen != std::string_view::npos &&
                         lastOpen + TagLength(ahead.substr(lastOpen)) > size &&
                         TagLength(ahead.substr(lastOpen)) > 0;
  std::size_t firstTag = std::string_view::npos;
  if (endsInTag || text.cut) {
    for (std::size_t i = 0; i < size && firstTag == std::string_view::npos; ++i) {
      if (ahead[i] == '<' && TagLength(ahead.substr(i)) > 0)
        firstTag = i;
    }
  }
  if (firstTag != std::string_view::npos) {
    size = firstTag;
    Note(record, "a field's length ran into the next field: read up to it");
  } else if (text.cut) {
    Note(record, "the file ends inside a value");
  }
  return size;
}

} // namespace velmora
