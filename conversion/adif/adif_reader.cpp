#include "conversion/adif/adif_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace velmora {
namespace {

// A tag longer than this is no tag: "<" in a text.
constexpr std::size_t kMaxTag = 128;
// No logbook writes a longer value; a longer length is a broken one.
constexpr std::size_t kMaxValue = 64 * 1024;

static_assert(std::endian::native == std::endian::little, "the value masks read words little-endian");

// For the last n bytes of a value (n < 8) read as a little-endian word: the
// mask that keeps them and clears those after. Masked bytes are 0, neither
// beyond ASCII nor "<".
constexpr std::array<std::uint64_t, 8> kValueMasks = [] {
  std::array<std::uint64_t, 8> masks{};
  for (std::size_t n = 0; n < 8; ++n)
    masks[n] = n == 0 ? 0 : ~std::uint64_t{0} >> (8 * (8 - n));
  return masks;
}();

// For each byte: its capital when it may stand in a field's name, else 0.
constexpr std::array<char, 256> kNameBytes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
      table[static_cast<std::size_t>(c)] = static_cast<char>(c);
    else if (c >= 'a' && c <= 'z')
      table[static_cast<std::size_t>(c)] = static_cast<char>(c - 32);
  }
  return table;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;

// 0x80 in some byte of the result when a byte of word is "<" (exact as a
// whole: nonzero if and only if one is).
std::uint64_t OpenBytes(std::uint64_t word) {
  const std::uint64_t lt = word ^ (kOnes * '<');
  return (lt - kOnes) & ~lt;
}

bool IsNameByte(char c) { return kNameBytes[static_cast<unsigned char>(c)] != 0; }
// Program-defined fields are no QSO data.
bool IsProgramField(std::string_view name) {
  return (name[0] == 'A' && name.starts_with("APP_")) || (name[0] == 'U' && name.starts_with("USERDEF"));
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

std::string CharacterCountNote(std::size_t values) {
  return std::to_string(values) +
         (values == 1 ? " value's length counts" : " values' lengths count") +
         " characters, not bytes: read as characters";
}

std::string_view AdifRecord::Get(std::string_view name) const {
  if (name.empty())
    return {};
  for (const Field &field : fields_) {
    if (field.nameSize == name.size() && base_[field.name] == name[0] &&
        std::memcmp(base_ + field.name, name.data(), name.size()) == 0)
      return {base_ + field.value, field.valueSize};
  }
  return {};
}

void AdifRecord::Clear() {
  base_ = nullptr;
  own_.clear();
  fields_.clear();
  number_ = 0;
}

void AdifRecord::KeepOwnText() {
  std::size_t size = 0;
  for (const Field &field : fields_)
    size = std::max<std::size_t>(size, field.value + field.valueSize);
  own_.assign(base_, size);
  base_ = own_.data();
}

inline void AdifReader::Add(AdifRecord &record, std::string_view name, std::string_view value) {
  // A field given twice is kept twice: Get finds the first.
  if (value.empty() || IsProgramField(name))
    return;
  const char *start = buffer_.data() + recordStart_;
  record.fields_.push_back({static_cast<std::uint32_t>(name.data() - start),
                            static_cast<std::uint32_t>(name.size()),
                            static_cast<std::uint32_t>(value.data() - start),
                            static_cast<std::uint32_t>(value.size())});
}

void AdifReader::Start(const std::string &path, std::uint64_t from) {
  path_ = path;
  file_.OpenForReading(path);
  if (from > 0)
    file_.Seek(from);
  buffer_.assign(kBlockSize, '\0');
  at_ = end_ = recordStart_ = tagInRecord_ = 0;
  offset_ = from;
  stopAt_ = kNoStop;
  known_ = {};
  eof_ = finished_ = sawField_ = stopped_ = false;
  // A part begins right after an <EOR>, which is no line's start.
  lineStart_ = from == 0;
  records_ = 0;
  header_.Clear();
  notes_.clear();
  characterCounted_ = 0;
}

void AdifReader::Open(const std::string &path) {
  Start(path, 0);
  // A UTF-8 byte-order mark is no text of the log.
  if (Have(3) && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0)
    at_ = recordStart_ = 3;
}

void AdifReader::OpenPart(const std::string &path, std::uint64_t from) {
  if (from == 0)
    Open(path);
  else
    Start(path, from);
}

void AdifReader::Close() { file_.Close(); }

std::vector<std::string> AdifReader::RecordNotes(std::int64_t firstRecord) const {
  std::vector<std::string> notes;
  notes.reserve(notes_.size() + 1);
  for (const RecordNote &note : notes_)
    notes.push_back("record " + std::to_string(note.record + firstRecord - 1) + ": " + note.text);
  return notes;
}

std::vector<std::string> AdifReader::Notes() const {
  std::vector<std::string> notes = RecordNotes(1);
  if (characterCounted_ > 0)
    notes.push_back(CharacterCountNote(characterCounted_));
  return notes;
}

bool AdifReader::Have(std::size_t count) {
  if (end_ - at_ >= count || eof_)
    return end_ - at_ >= count;
  // The record in progress stays: its fields point into the buffer.
  const std::size_t keep = std::min(recordStart_, at_);
  if (keep > 0) {
    std::memmove(buffer_.data(), buffer_.data() + keep, end_ - keep);
    offset_ += keep;
    end_ -= keep;
    at_ -= keep;
    recordStart_ -= keep;
    name_ -= std::min(name_, keep);
  }
  // A record longer than the buffer makes it grow, to the record's size.
  if (buffer_.size() < at_ + count)
    buffer_.resize(std::max(at_ + count, buffer_.size() * 2));
  while (!eof_ && end_ - at_ < count) {
    // Whole blocks where there is room: fewer reads.
    const std::size_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0)
      eof_ = true;
    end_ += got;
  }
  return end_ - at_ >= count;
}

void AdifReader::Note(std::int64_t record, std::string text) {
  notes_.push_back({record, std::move(text)});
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
  name_ = at_ + 1;
  nameSize_ = i - 1;
  const std::string_view name = Name();
  bool hasLength = false, wellFormed = i > 1 && i < room;
  length = 0;
  if (wellFormed && tag[i] == ':') {
    const std::size_t digits = ++i;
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
      Note(records_ + 1, "a field without a length read past (" +
                             std::string(text.substr(1, colon - 1)) + ")");
      at_ += close + 1;
    } else {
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
  if (hasLength)
    return Tag::Field;
  if (name == "EOF" || name.ends_with("_EOF"))
    return Tag::EndOfFile;
  return Tag::None;
}

std::string_view AdifReader::ReadValue(std::size_t length, std::int64_t record) {
  // Enough to see what follows the value, for the checks below.
  const std::size_t wanted = std::min(length, kMaxValue) + kMaxTag;
  Ensure(wanted);
  const std::string_view ahead(buffer_.data() + at_, std::min(end_ - at_, wanted));
  std::size_t size = std::min(length, ahead.size());
  if (length > kMaxValue)
    size = ahead.size();
  const bool cut = size < length; // by the end of the file, or by kMaxValue
  // What the checks below need of the value's bytes, eight at a time: any
  // beyond ASCII, any "<".
  std::uint64_t high = 0, open = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, ahead.data() + i, 8);
    high |= word;
    open |= OpenBytes(word);
  }
  for (; i < size; ++i) {
    high |= static_cast<unsigned char>(ahead[i]);
    open |= ahead[i] == '<' ? kHighs : 0;
  }
  const bool beyondAscii = (high & kHighs) != 0;
  const bool hasOpen = (open & kHighs) != 0;
  if (!beyondAscii && !hasOpen && !cut) {
    // The common case: the length is right.
    std::string_view value = ahead.substr(0, size);
    while (!value.empty() && IsSpace(value.back()))
      value.remove_suffix(1);
    at_ += size;
    return value;
  }
  // A length in characters (some writers count UTF-8 so): the byte count
  // ends inside a character or before text that is none of the file's.
  if (size == length && beyondAscii) {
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
  const std::size_t lastOpen = hasOpen ? ahead.substr(0, size).rfind('<') : std::string_view::npos;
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
  std::string_view value = ahead.substr(0, size);
  while (!value.empty() && IsSpace(value.back()))
    value.remove_suffix(1);
  at_ += size;
  return value;
}

// Inlined into Next: called for every tag, it would otherwise save and
// restore registers more often than it reads a name.
[[gnu::always_inline]] inline AdifReader::Fast AdifReader::ReadFast(AdifRecord &record) {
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

bool AdifReader::Next(AdifRecord &record) {
  record.Clear();
  recordStart_ = at_;
  tagInRecord_ = 0;
  if (AtStop())
    return false;
  while (!finished_) {
    // Text between fields is no field: on to the next "<"; a "#" line is a
    // comment, "<" and all.
    if (at_ == end_ && !Have(1)) {
      finished_ = true;
      break;
    }
    const char c = buffer_[at_];
    if (c != '<') {
      if (c == '#' && lineStart_) {
        while (Have(1) && Peek() != '\n')
          ++at_;
        continue;
      }
      lineStart_ = c == '\n';
      ++at_;
      continue;
    }
    lineStart_ = false;
    if (const Fast fast = ReadFast(record); fast == Fast::Field) {
      continue;
    } else if (fast == Fast::EndOfRecord) {
      if (!record.Empty()) {
        record.base_ = buffer_.data() + recordStart_;
        record.number_ = ++records_;
        return true;
      }
      recordStart_ = at_;
      tagInRecord_ = 0;
      if (AtStop())
        return false;
      continue;
    }
    std::size_t length = 0;
    switch (ReadTag(length)) {
    case Tag::None:
      break;
    case Tag::Field: {
      sawField_ = true;
      const std::string_view value = ReadValue(length, records_ + 1);
      Add(record, Name(), value);
      break;
    }
    case Tag::EndOfHeader:
      record.base_ = buffer_.data() + recordStart_;
      std::swap(header_, record);
      header_.KeepOwnText();
      record.Clear();
      recordStart_ = at_;
      tagInRecord_ = 0;
      if (AtStop())
        return false;
      break;
    case Tag::EndOfRecord:
      if (!record.Empty()) {
        record.base_ = buffer_.data() + recordStart_;
        record.number_ = ++records_;
        return true;
      }
      recordStart_ = at_;
      tagInRecord_ = 0;
      if (AtStop())
        return false;
      break;
    case Tag::EndOfFile:
      finished_ = true;
      break;
    }
  }
  // The last record without its <EOR>; a header without <EOH> holds no QSO
  // data, so fields before the first record are kept as one too.
  if (!record.Empty()) {
    record.base_ = buffer_.data() + recordStart_;
    record.number_ = ++records_;
    Note(record.number_, "no <EOR> before the end of the file: read as a record");
    return true;
  }
  return false;
}

} // namespace velmora
