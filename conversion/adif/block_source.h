#ifndef VELMORA_CONVERSION_ADIF_BLOCK_SOURCE_H
#define VELMORA_CONVERSION_ADIF_BLOCK_SOURCE_H

// A file read in large blocks into one buffer that a reader scans in place,
// from the file's start or from a place within it (a part of a file read
// side by side with the others), up to a stop between records.

#include "conversion/platform/file_system.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class BlockSource {
public:
  static constexpr std::size_t kBlockSize = 256 * 1024;
  static constexpr std::uint64_t kNoStop = ~std::uint64_t{0};

  /// Reading stops at the first place between records at or beyond place.
  void StopAt(std::uint64_t place) {
    stopAt_ = place;
    stopped_ = false;
  }
  /// Lifts the stop: reading goes on from where it stopped, to the end.
  void ReadToEnd() { StopAt(kNoStop); }
  /// True when reading stopped at or beyond its part's stop, not at the end.
  bool Stopped() const { return stopped_; }
  /// True when it stopped exactly at the place StopAt gave.
  bool StoppedExactly() const { return stopped_ && Position() == stopAt_; }
  /// The place in the file read up to.
  std::uint64_t Position() const { return offset_ + at_; }
  /// The file's size, or 0 where it can only be read in order; once open.
  std::uint64_t RegularFileSize() { return file_.RegularFileSize(); }

protected:
  /// Opens the file from place from; a file that cannot be read throws
  /// ConversionError naming it.
  void OpenSource(const std::string &path, std::uint64_t from);
  void CloseSource() { file_.Close(); }
  /// Makes at least count bytes readable from at_, or as many as the file
  /// has left; the bytes from kept_ on stay, moved to the buffer's start.
  bool Have(std::size_t count);
  /// The same, with the common case inline.
  void Ensure(std::size_t count) {
    if (end_ - at_ < count)
      Have(count);
  }
  char Peek(std::size_t offset = 0) const { return buffer_[at_ + offset]; }
  /// At a place between records: true when the part ends here.
  bool AtStop(bool finished) {
    if (finished || Position() < stopAt_)
      return false;
    stopped_ = true;
    return true;
  }

  std::vector<char> buffer_;
  std::size_t at_ = 0, end_ = 0;
  std::size_t kept_ = 0; // from here on the buffer's bytes are in use
  bool eof_ = false;

private:
  FileHandle file_;
  std::uint64_t offset_ = 0; // of buffer_[0] in the file
  std::uint64_t stopAt_ = kNoStop;
  bool stopped_ = false;
};

} // namespace velmora

#endif
