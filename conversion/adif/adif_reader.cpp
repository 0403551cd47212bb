#include "conversion/adif/adif_reader.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

// A tag longer than this is no tag: "<" in a text.
constexpr std::size_t kMaxTag = 128;
// No logbook writes a longer value; a longer length is a broken one.
constexpr std::size_t kMaxValue = 64 * 1024;

bool IsNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of a well-formed tag ("<NAME>", "<NAME:LEN>", "<NAME:LEN:T>")
// that begins text, including its ">"; 0 when text begins with none.
std::size_t TagLength(std::string_view text) {
  if (text.empty() || text[0] != '<')
    return 0;
  std::size_t i = 1;
  while (i < text.size() && i < kMaxTag && IsNameByte(text[i]))
    ++i;
  if (i == 1 || i >= text.size())
    return 0;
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

} // namespace

std::string_view AdifRecord::Get(std::string_view name) const {
  for (const auto &[field, value] : fields_) {
    if (field == name)
      return value;
  }
  return {};
}

void AdifRecord::Clear() {
  fields_.clear();
  number_ = 0;
}

void AdifRecord::Add(std::string name, std::string value) {
  if (value.empty() || !Get(name).empty())
    return;
  fields_.emplace_back(std::move(name), std::move(value));
}

void AdifReader::Open(const std::string &path) {
  path_ = path;
  file_.OpenForReading(path);
  buffer_.assign(kBlockSize, '\0');
  at_ = end_ = 0;
  eof_ = finished_ = sawField_ = false;
  records_ = 0;
  header_.Clear();
  notes_.clear();
  characterCounted_ = 0;
  // A UTF-8 byte-order mark is no text of the log.
  if (Have(3) && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0)
    at_ = 3;
}

void AdifReader::Close() {
  file_.Close();
  if (characterCounted_ > 0)
    notes_.push_back(std::to_string(characterCounted_) +
                     (characterCounted_ == 1 ? " value's length counts" : " values' lengths count") +
                     " characters, not bytes: read as characters");
}

bool AdifReader::Have(std::size_t count) {
  if (end_ - at_ >= count)
    return true;
  if (at_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
  }
  if (buffer_.size() < count)
    buffer_.resize(count);
  while (!eof_ && end_ < count) {
    // Whole blocks where there is room: fewer reads.
    const std::size_t room = buffer_.size() - end_;
    const std::size_t got = file_.Read(buffer_.data() + end_, room);
    if (got == 0)
      eof_ = true;
    end_ += got;
  }
  return end_ - at_ >= count;
}

void AdifReader::Note(std::int64_t record, const std::string &text) {
  notes_.push_back("record " + std::to_string(record) + ": " + text);
}

AdifReader::Tag AdifReader::ReadTag(std::string &name, std::size_t &length) {
  Have(kMaxTag);
  const std::string_view text(buffer_.data() + at_, std::min(end_ - at_, kMaxTag));
  const std::size_t size = TagLength(text);
  if (size == 0) {
    // "<" in a text, or a field whose length is no number: read past.
    std::size_t close = text.find('>');
    const std::size_t colon = text.find(':');
    if (close != std::string_view::npos && colon != std::string_view::npos && colon < close &&
        colon > 1 && std::all_of(text.begin() + 1, text.begin() + static_cast<long>(colon), IsNameByte)) {
      Note(records_ + 1, "a field without a length read past (" +
                             std::string(text.substr(1, colon - 1)) + ")");
      at_ += close + 1;
    } else {
      ++at_;
    }
    return Tag::None;
  }
  std::string_view tag = text.substr(1, size - 2);
  const std::size_t colon = tag.find(':');
  name.assign(tag.substr(0, colon));
  for (char &c : name)
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  at_ += size;
  if (colon == std::string_view::npos) {
    if (name == "EOR")
      return Tag::EndOfRecord;
    if (name == "EOH")
      return Tag::EndOfHeader;
    if (name == "EOF" || name.ends_with("_EOF"))
      return Tag::EndOfFile;
    return Tag::None;
  }
  std::string_view digits = tag.substr(colon + 1);
  digits = digits.substr(0, digits.find(':'));
  length = 0;
  for (const char c : digits)
    length = length > kMaxValue ? length : length * 10 + static_cast<std::size_t>(c - '0');
  if (name == "EOR")
    return Tag::EndOfRecord;
  if (name == "EOH")
    return Tag::EndOfHeader;
  return Tag::Field;
}

void AdifReader::ReadValue(std::size_t length, std::string &value, std::int64_t record) {
  // Enough to see what follows the value, for the checks below.
  const std::size_t wanted = std::min(length, kMaxValue) + kMaxTag;
  Have(wanted);
  const std::string_view ahead(buffer_.data() + at_, std::min(end_ - at_, wanted));
  std::size_t size = std::min(length, ahead.size());
  if (length > kMaxValue)
    size = ahead.size();
  const bool cut = size < length; // by the end of the file, or by kMaxValue
  // A length in characters (some writers count UTF-8 so): the byte count
  // ends inside a character or before text that is none of the file's.
  if (size == length) {
    const std::size_t characters = Utf8End(ahead, length);
    if (characters != std::string_view::npos && characters != size &&
        characters <= ahead.size() && OnlySpaceBeforeTag(ahead.substr(characters)) &&
        !OnlySpaceBeforeTag(ahead.substr(size))) {
      size = characters;
      ++characterCounted_;
    }
  }
  // A length that is simply wrong: the value ends inside the next tag, or
  // runs past what there is. It ends where the first tag inside it begins.
  const std::size_t lastOpen = ahead.substr(0, size).rfind('<');
  const bool endsInTag = lastOpen != std::string_view::npos &&
                         lastOpen + TagLength(ahead.substr(lastOpen)) > size &&
                         TagLength(ahead.substr(lastOpen)) > 0;
  std::size_t firstTag = std::string_view::npos;
  if (endsInTag || cut) {
    for (std::size_t i = 0; i < size && firstTag == std::string_view::npos; ++i) {
      if (ahead[i] == '<' && TagLength(ahead.substr(i)) > 0)
        firstTag = i;
    }
  }
  if (firstTag != std::string_view::npos) {
    size = firstTag;
    Note(record, "a field's length ran into the next field: read up to it");
  } else if (cut) {
    Note(record, "the file ends inside a value");
  }
  value.assign(ahead.substr(0, size));
  while (!value.empty() && IsSpace(value.back()))
    value.pop_back();
  at_ += size;
}

bool AdifReader::Next(AdifRecord &record) {
  record.Clear();
  std::string name, value;
  bool lineStart = at_ == 0;
  while (!finished_) {
    if (!Have(1)) {
      finished_ = true;
      break;
    }
    const char c = Peek();
    if (c != '<') {
      // Text between fields is no field; a "#" line is a comment, "<" and all.
      if (c == '#' && lineStart) {
        while (Have(1) && Peek() != '\n')
          ++at_;
      } else {
        ++at_;
      }
      lineStart = c == '\n';
      continue;
    }
    lineStart = false;
    std::size_t length = 0;
    switch (ReadTag(name, length)) {
    case Tag::None:
      break;
    case Tag::Field: {
      sawField_ = true;
      ReadValue(length, value, records_ + 1);
      // Program-defined fields are no QSO data.
      if (!name.starts_with("APP_") && !name.starts_with("USERDEF"))
        record.Add(name, value);
      break;
    }
    case Tag::EndOfHeader:
      header_ = std::move(record);
      record.Clear();
      break;
    case Tag::EndOfRecord:
      if (!record.Fields().empty()) {
        record.number_ = ++records_;
        return true;
      }
      break;
    case Tag::EndOfFile:
      finished_ = true;
      break;
    }
  }
  // The last record without its <EOR>; a header without <EOH> holds no QSO
  // data, so fields before the first record are kept as one too.
  if (!record.Fields().empty()) {
    record.number_ = ++records_;
    Note(record.number_, "no <EOR> before the end of the file: read as a record");
    return true;
  }
  return false;
}

} // namespace velmora
