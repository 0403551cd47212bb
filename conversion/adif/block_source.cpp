#include "conversion/adif/block_source.h"

#include <algorithm>
#include <cstring>

namespace velmora {

void BlockSource::OpenSource(const std::string &path, std::uint64_t from) {
  file_.OpenForReading(path);
  if (from > 0)
    file_.Seek(from);
  buffer_.assign(kBlockSize, '\0');
  at_ = end_ = kept_ = 0;
  offset_ = from;
  stopAt_ = kNoStop;
  eof_ = stopped_ = false;
}

bool BlockSource::Have(std::size_t count) {
  if (end_ - at_ >= count || eof_)
    return end_ - at_ >= count;
  const std::size_t keep = std::min(kept_, at_);
  if (keep > 0) {
    std::memmove(buffer_.data(), buffer_.data() + keep, end_ - keep);
    offset_ += keep;
    end_ -= keep;
    at_ -= keep;
    kept_ -= keep;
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

} // namespace velmora
