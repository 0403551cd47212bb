#ifndef VELMORA_CONVERSION_EDI_LINE_READER_H
#define VELMORA_CONVERSION_EDI_LINE_READER_H

// Reading an EDI log line by line, whatever its line ends.

#include "conversion/platform/file_system.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// Where the header scan takes its lines from.
class LineSource {
public:
  virtual ~LineSource() = default;
  /// The next line; an empty line once the input is exhausted. The view stays
  /// valid until the next ReadLine or AtEnd.
  virtual std::string_view ReadLine() = 0;
  /// True when nothing but the end of the input is left.
  virtual bool AtEnd() = 0;
};

/// Reads an EDI file as bytes. A line ends at CR LF, at a lone CR or at a lone
/// LF; a 0x1A byte ends the input like the end of the file does. Lines have no
/// length limit. A file that starts with a UTF-16 byte-order mark (as Windows
/// Notepad saves "Unicode") is read as its text in UTF-8, the mark left out.
class LineReader : public LineSource {
public:
  // A few system calls per megabyte, and small enough to stay in the cache
  // while its lines are worked on.
  static constexpr std::size_t kDefaultBlockSize = 128 * 1024;
  /// The lines ReadLine returns may be read this many bytes past their end
  /// (what lies there is unspecified), so that they can be scanned in blocks.
  static constexpr std::size_t kReadableTail = 16;
  /// Small blocks only make tests and fuzzing reach block edges quickly.
  /// buffer: where blocks are read to, blockSize + kReadableTail bytes, so that
  /// a test can end it at an inaccessible page; by default the reader's own.
  explicit LineReader(std::size_t blockSize = kDefaultBlockSize, std::span<char> buffer = {});
  void Open(const std::string &path);
  std::string_view ReadLine() override;
  bool AtEnd() override;
  void Close();
  /// The number of the line ReadLine returned last, counted from 1 (0 before
  /// the first); what ReadLine yields past the end counts no line.
  std::int64_t LineNumber() const { return lineNumber_; }
  /// The size of the file open, where it is a regular one; else 0.
  std::uint64_t FileSize() { return file_.RegularFileSize(); }

private:
  enum class Utf16 { No, LittleEndian, BigEndian };
  bool Fill();
  // The next bytes of the file as the reader takes them: as they are, or
  // UTF-16 turned into UTF-8.
  std::size_t ReadBytes(char *to, std::size_t size);
  bool DecodeUtf16();
  void SkipPendingLineFeed();
  void Gather(const char *from, std::size_t size);
  std::string_view LongLine();

  FileHandle file_;
  std::size_t blockSize_;
  std::vector<char> ownBuffer_;
  char *buffer_; // a block and kReadableTail bytes
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::int64_t lineNumber_ = 0;
  bool inputEnded_ = false;     // end of file or a 0x1A byte reached
  bool pendingLineFeed_ = false; // the last line ended in CR at the end of a block
  std::vector<char> longLine_;  // a line that spans blocks is gathered here,
  std::size_t longLineSize_ = 0; // followed by kReadableTail bytes
  // The file's first bytes, read to look for a byte-order mark, not yet taken.
  char start_[2] = {};
  std::size_t startSize_ = 0;
  bool started_ = false;
  // UTF-16: the text decoded ahead, a byte of a unit split between reads, a
  // high surrogate waiting for its low one.
  Utf16 utf16_ = Utf16::No;
  std::vector<char> raw_, decoded_;
  std::size_t decodedAt_ = 0;
  int oddByte_ = -1;
  char32_t highSurrogate_ = 0;
  bool fileEnded_ = false;
};

} // namespace velmora

#endif
