#ifndef VELMORA_CONVERSION_LINE_IO_H
#define VELMORA_CONVERSION_LINE_IO_H

#include "conversion/file_system.h"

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
/// length limit.
class LineReader : public LineSource {
public:
  // A few system calls per megabyte, and small enough to stay in the cache
  // while its lines are worked on.
  static constexpr std::size_t kDefaultBlockSize = 128 * 1024;
  /// The lines ReadLine returns may be read this many bytes past their end
  /// (what lies there is unspecified), so that they can be scanned in blocks.
  static constexpr std::size_t kReadableTail = 16;
  /// Small blocks only make tests and fuzzing reach block edges quickly.
  explicit LineReader(std::size_t blockSize = kDefaultBlockSize);
  void Open(const std::string &path);
  std::string_view ReadLine() override;
  bool AtEnd() override;
  void Close();

private:
  bool Fill();
  void SkipPendingLineFeed();
  void Gather(const char *from, std::size_t size);
  std::string_view LongLine();

  FileHandle file_;
  std::size_t blockSize_;
  std::vector<char> buffer_; // a block and kReadableTail bytes
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool inputEnded_ = false;     // end of file or a 0x1A byte reached
  bool pendingLineFeed_ = false; // the last line ended in CR at the end of a block
  std::vector<char> longLine_;  // a line that spans blocks is gathered here,
  std::size_t longLineSize_ = 0; // followed by kReadableTail bytes
};

/// Writes lines ending in CR LF through a block buffer.
class LineWriter {
public:
  // Every write call has a fixed cost in the kernel (entry, file times); the
  // output is four times the input, so it goes in fewer, larger writes.
  static constexpr std::size_t kBlockSize = 1024 * 1024;
  LineWriter();
  void Create(const std::string &path);
  void WriteLine(std::string_view text);
  /// Room for a line of up to size bytes, to be built in place and then ended
  /// with CommitLine; saves a copy on the per-line path.
  char *ReserveLine(std::size_t size) {
    if (size + 2 > buffer_.size() - used_) // the line and its CR LF
      MakeRoom(size + 2);
    return buffer_.data() + used_;
  }
  /// Ends the line reserved last, built up to end, with CR LF.
  void CommitLine(const char *end) {
    used_ = static_cast<std::size_t>(end - buffer_.data());
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
  }
  void Close();

private:
  void MakeRoom(std::size_t needed);
  void Flush();

  FileHandle file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

} // namespace velmora

#endif
