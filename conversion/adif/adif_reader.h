#ifndef VELMORA_CONVERSION_ADIF_ADIF_READER_H
#define VELMORA_CONVERSION_ADIF_ADIF_READER_H

// Reading ADI files as logbooks write them: streamed block by block, one
// record at a time, forgiving where real files are sloppy and saying so.

#include "conversion/adif/block_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// One record's fields in their order, names in capitals, values with
/// trailing line breaks and spaces removed; empty values are left out. Of a
/// field given twice, Get gives the first value. A record read by AdifReader
/// lies in the reader's buffer: it is valid until the reader's next Next.
class AdifRecord {
public:
  /// The value of a field; empty when the record has none.
  std::string_view Get(std::string_view name) const;
  std::size_t Size() const { return fields_.size(); }
  bool Empty() const { return fields_.empty(); }
  std::string_view Name(std::size_t i) const { return {base_ + fields_[i].name, fields_[i].nameSize}; }
  std::string_view Value(std::size_t i) const {
    return {base_ + fields_[i].value, fields_[i].valueSize};
  }
  /// Its number in the file, from 1, as notes name it.
  std::int64_t Number() const { return number_; }

private:
  friend class AdifReader;
  // Offsets from the record's first byte.
  struct Field {
    std::uint32_t name, nameSize, value, valueSize;
  };
  void Clear();
  // Copies the record's text out of the reader's buffer, for a record kept
  // beyond the next read (the header).
  void KeepOwnText();

  const char *base_ = nullptr;
  std::string own_;
  std::vector<Field> fields_;
  std::int64_t number_ = 0;
};

/// What the reader had to mend or read past, and where.
struct AdifNote {
  static constexpr std::int64_t kHeader = 0, kWholeFile = -1;
  std::int64_t Record = kWholeFile; ///< from 1; kHeader, or kWholeFile for none
  std::string Text;

  /// "record 12: text", "the header: text", or the text.
  std::string Line() const;
  bool operator==(const AdifNote &) const = default;
};

/// Reads an ADI file's records in order. The header (what comes before
/// <EOH>) is read past; its fields are kept apart. Reading in parts: see
/// BlockSource.
class AdifReader : private BlockSource {
public:
  using BlockSource::kBlockSize;
  using BlockSource::kNoStop;
  using BlockSource::Position;
  using BlockSource::ReadToEnd;
  using BlockSource::RegularFileSize;
  using BlockSource::StopAt;
  using BlockSource::Stopped;
  using BlockSource::StoppedExactly;

  /// Opens the file; a file that cannot be read throws ConversionError naming it.
  void Open(const std::string &path);
  /// Opens the file to read a part of it, for reading a large file in parts
  /// side by side: from the byte after an <EOR> (from). Records are
  /// numbered from 1 within the part.
  void OpenPart(const std::string &path, std::uint64_t from);
  /// The next record into record; false at the end of the records, or at
  /// the part's stop.
  bool Next(AdifRecord &record);
  void Close() { CloseSource(); }

  /// The records read so far.
  std::int64_t Records() const { return records_; }

  /// Reads every tag the general way, which the common tags' quick way must
  /// match: for checking one against the other.
  void UseGeneralWayOnly() { generalOnly_ = true; }

  /// True once a field with a length has been read: the file is ADIF.
  bool SawField() const { return sawField_; }
  /// The header's fields (PROGRAMID...), once the records have begun.
  const AdifRecord &Header() const { return header_; }
  /// What had to be mended or read past, for the run's notes, each naming
  /// its record by number.
  std::vector<std::string> Notes() const;
  /// Those notes that name a record or the header, with firstRecord as the
  /// number of the first record read (a part's records follow those of the
  /// parts before).
  std::vector<AdifNote> RecordNotes(std::int64_t firstRecord) const;
  /// The values whose length counted characters instead of bytes.
  std::size_t CharacterCounted() const { return characterCounted_; }

private:
  // The tags: the quick way and the general way (adif_tag.h, adif_tag.cpp).
  enum class Tag { None, Field, EndOfHeader, EndOfRecord, EndOfFile };
  enum class Fast { No, Field, EndOfRecord };
  static constexpr std::size_t kFastAhead = 2 * 128 + 8;
  // The common tag, read at once: a well-formed field of up to 128 bytes of
  // ASCII whose length is right, or <EOR>. No when it is anything else; the
  // general way then reads it from the same place.
  Fast ReadFast(AdifRecord &record);
  // Reads the tag that begins at at_ ("<"): its kind, its name (Name())
  // and length.
  Tag ReadTag(std::size_t &length);
  std::string_view Name() const { return {buffer_.data() + kept_ + nameAt_, nameSize_}; }

  // The values (adif_value.cpp): the value of length bytes at at_, mended
  // where the length is wrong; valid until the next read.
  std::string_view ReadValue(std::size_t length, std::int64_t record);
  struct ValueText {
    std::string_view ahead; // the value and what follows it, as far as read
    std::size_t length;     // as its tag gives it
    std::size_t size = 0;   // what the length takes of ahead
    bool cut = false, beyondAscii = false, hasOpen = false;
  };
  static void ScanBytes(ValueText &text);
  // Where a value whose bytes are not plainly right ends.
  std::size_t MendedSize(const ValueText &text, std::int64_t record);
  void Note(std::int64_t record, std::string text);

  // The records (adif_reader.cpp).
  void Start(const std::string &path, std::uint64_t from);
  // Adds a field whose name and value lie in the buffer to the record in progress.
  void Add(AdifRecord &record, std::string_view name, std::string_view value);
  enum class AtEnd { Record, Stop, Read };
  // At <EOR>: a record to give when it holds a field, else where to go on.
  AtEnd EndRecord(AdifRecord &record);
  AtEnd EndHeader(AdifRecord &record);

  bool finished_ = false, sawField_ = false, lineStart_ = true, generalOnly_ = false;
  bool pastFirstRecord_ = false; // an <EOR> was read: what follows is no header
  std::int64_t records_ = 0;
  AdifRecord header_;
  // The last tag's name, made capitals in the buffer; from the record's start.
  std::size_t nameAt_ = 0, nameSize_ = 0;
  // The names of the last record's fields by their place in it, each with
  // the ":" after it, as words and the masks of their bytes: logbooks write
  // every record alike, so the name a tag gives is nearly always known, and
  // checking it costs less than reading it.
  struct KnownName {
    std::array<std::uint64_t, 3> words{}, masks{};
    std::uint32_t size = 0; // 0: none known
  };
  std::array<KnownName, 32> known_{};
  std::size_t tagInRecord_ = 0;
  std::vector<AdifNote> notes_; // records numbered within the part
  std::size_t characterCounted_ = 0;
};

/// The note on values whose length counted characters instead of bytes.
std::string CharacterCountNote(std::size_t values);

} // namespace velmora

#endif
