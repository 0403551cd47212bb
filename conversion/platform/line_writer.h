#ifndef VELMORA_CONVERSION_PLATFORM_LINE_WRITER_H
#define VELMORA_CONVERSION_PLATFORM_LINE_WRITER_H

// Writing the output: CR LF lines through a large block, built in place.

#include "conversion/platform/file_system.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// Writes lines ending in CR LF through a block buffer.
class LineWriter {
public:
  // Every write call has a fixed cost in the kernel (entry, file times); the
  // output is four times the input, so it goes in fewer, larger writes.
  static constexpr std::size_t kBlockSize = 1024 * 1024;
  /// buffer: where lines are gathered, so that a test can end it at an
  /// inaccessible page; by default a block of the writer's own. A longer line
  /// moves them to a buffer of the writer's own.
  explicit LineWriter(std::span<char> buffer = {});
  /// The output is written beside path, which stays as it is until Close
  /// puts the finished output in its place; without Close it is left alone.
  void Create(const std::string &path);
  /// Writes to the process's standard output instead of a file.
  void CreateStandardOutput();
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
  /// Where the next line will begin, counted from the output's start.
  std::uint64_t Mark() const { return written_ + used_; }
  /// Takes back everything after mark, as if it had never been written; false
  /// when that cannot be done: a failed write lost bytes before mark.
  bool TakeBack(std::uint64_t mark);
  /// Writes what is left and puts the output in its place.
  void Close();
  /// Drops the output: the file at the path stays as it was. Never fails.
  void Discard() noexcept;

private:
  void MakeRoom(std::size_t needed);
  void Flush();

  FileHandle file_;
  // Not zeroed: a fresh megabyte nobody reads would cost a pass and its
  // page faults, for a log of a few lines too.
  std::unique_ptr<char[]> ownBuffer_;
  std::span<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t written_ = 0; // bytes the file is known to hold
};

} // namespace velmora

#endif
