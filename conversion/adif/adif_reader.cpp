#include "conversion/adif/adif_reader.h"

#include "conversion/adif/adif_tag.h"

#include <algorithm>
#include <cstring>

// The records: what lies between tags, where a record and the header end,
// and the notes as the run gives them.

namespace velmora {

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

void AdifReader::Start(const std::string &path, std::uint64_t from) {
  OpenSource(path, from);
  tagInRecord_ = 0;
  known_ = {};
  finished_ = sawField_ = false;
  // A part begins right after an <EOR>, which is no line's start.
  lineStart_ = from == 0;
  pastFirstRecord_ = from != 0;
  records_ = 0;
  header_.Clear();
  notes_.clear();
  characterCounted_ = 0;
}

void AdifReader::Open(const std::string &path) {
  Start(path, 0);
  // A UTF-8 byte-order mark is no text of the log.
  if (Have(3) && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0)
    at_ = kept_ = 3;
}

void AdifReader::OpenPart(const std::string &path, std::uint64_t from) {
  if (from == 0)
    Open(path);
  else
    Start(path, from);
}

std::string AdifNote::Line() const {
  if (Record == kWholeFile)
    return Text;
  return (Record == kHeader ? std::string("the header") : "record " + std::to_string(Record)) + ": " + Text;
}

std::vector<AdifNote> AdifReader::RecordNotes(std::int64_t firstRecord) const {
  std::vector<AdifNote> notes = notes_;
  for (AdifNote &note : notes) {
    if (note.Record != AdifNote::kHeader)
      note.Record += firstRecord - 1;
  }
  return notes;
}

std::vector<std::string> AdifReader::Notes() const {
  std::vector<std::string> notes;
  notes.reserve(notes_.size() + 1);
  for (const AdifNote &note : notes_)
    notes.push_back(note.Line());
  if (characterCounted_ > 0)
    notes.push_back(CharacterCountNote(characterCounted_));
  return notes;
}

inline AdifReader::AtEnd AdifReader::EndRecord(AdifRecord &record) {
  pastFirstRecord_ = true;
  if (!record.Empty()) {
    record.base_ = buffer_.data() + kept_;
    record.number_ = ++records_;
    return AtEnd::Record;
  }
  kept_ = at_;
  tagInRecord_ = 0;
  return AtStop(finished_) ? AtEnd::Stop : AtEnd::Read;
}

AdifReader::AtEnd AdifReader::EndHeader(AdifRecord &record) {
  // What was noted before <EOH> concerns the header, not the first record;
  // an <EOH> after an <EOR> ends no header (and a later part could not tell
  // an earlier one's notes so).
  for (auto note = notes_.rbegin();
       !pastFirstRecord_ && note != notes_.rend() && note->Record == records_ + 1; ++note)
    note->Record = AdifNote::kHeader;
  record.base_ = buffer_.data() + kept_;
  std::swap(header_, record);
  header_.KeepOwnText();
  record.Clear();
  kept_ = at_;
  tagInRecord_ = 0;
  return AtStop(finished_) ? AtEnd::Stop : AtEnd::Read;
}

bool AdifReader::Next(AdifRecord &record) {
  record.Clear();
  kept_ = at_;
  tagInRecord_ = 0;
  if (AtStop(finished_))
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
    AtEnd atEnd = AtEnd::Read;
    if (const Fast fast = ReadFast(record); fast == Fast::Field)
      continue;
    else if (fast == Fast::EndOfRecord)
      atEnd = EndRecord(record);
    else {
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
        atEnd = EndHeader(record);
        break;
      case Tag::EndOfRecord:
        atEnd = EndRecord(record);
        break;
      case Tag::EndOfFile:
        finished_ = true;
        break;
      }
    }
    if (atEnd != AtEnd::Read)
      return atEnd == AtEnd::Record;
  }
  // The last record without its <EOR>; a header without <EOH> holds no QSO
  // data, so fields before the first record are kept as one too.
  if (!record.Empty()) {
    record.base_ = buffer_.data() + kept_;
    record.number_ = ++records_;
    Note(record.number_, "no <EOR> before the end of the file: read as a record");
    return true;
  }
  return false;
}

} // namespace velmora
