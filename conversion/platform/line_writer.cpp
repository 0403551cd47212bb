#include "conversion/platform/line_writer.h"

#include <cstring>

namespace velmora {

LineWriter::LineWriter(std::span<char> buffer)
    : ownBuffer_(buffer.empty() ? new char[kBlockSize] : nullptr),
      buffer_(buffer.empty() ? std::span<char>(ownBuffer_.get(), kBlockSize) : buffer) {}

void LineWriter::Create(const std::string &path) {
  used_ = 0;
  written_ = 0;
  file_.CreateBeside(path);
}

void LineWriter::CreateStandardOutput() {
  used_ = 0;
  written_ = 0;
  file_.OpenStandardOutput();
}

void LineWriter::WriteLine(std::string_view text) {
  char *room = ReserveLine(text.size());
  if (!text.empty())
    std::memcpy(room, text.data(), text.size());
  CommitLine(room + text.size());
}

void LineWriter::MakeRoom(std::size_t needed) {
  Flush();
  if (needed > buffer_.size()) { // a line longer than a block: the buffer follows it
    ownBuffer_.reset(new char[needed]);
    buffer_ = std::span<char>(ownBuffer_.get(), needed);
  }
}

bool LineWriter::TakeBack(std::uint64_t mark) {
  if (mark >= written_ && mark <= written_ + used_) { // still in the buffer
    used_ = static_cast<std::size_t>(mark - written_);
    return true;
  }
  if (mark > written_)
    return false; // a failed write took bytes before mark with it
  // Written already: the file is cut back, also past what a failed write left.
  file_.Truncate(mark);
  written_ = mark;
  used_ = 0;
  return true;
}

void LineWriter::Close() {
  if (!file_.IsOpen())
    return;
  Flush();
  file_.Commit();
}

void LineWriter::Discard() noexcept {
  used_ = 0;
  file_.Discard();
}

void LineWriter::Flush() {
  const std::size_t pending = used_;
  used_ = 0; // a failed write is not repeated by a later Close
  if (pending > 0) {
    file_.Write(buffer_.data(), pending);
    written_ += pending;
  }
}

} // namespace velmora
