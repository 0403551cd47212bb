#include "conversion/conversion_error.h"
#include "conversion/platform/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

// A NUL byte would silently cut the path the system sees, so such a path names
// nothing rather than some other file.
bool UsablePath(const std::string &path) {
  return path.find('\0') == std::string::npos;
}

[[noreturn]] void ThrowIoError(int error) { throw ConversionError(IoErrorText(error)); }

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

} // namespace

bool FileExists(const std::string &path) {
  struct stat info {};
  return UsablePath(path) && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool SameFile(const std::string &first, const std::string &second) {
  struct stat a {}, b {};
  return UsablePath(first) && UsablePath(second) && ::stat(first.c_str(), &a) == 0 &&
         ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string IoErrorText(int error) {
  switch (error) {
  case ENOENT:
    return "File not found";
  case ENOTDIR:
  case ENAMETOOLONG:
  case ELOOP:
    return "Invalid filename";
  case EMFILE:
  case ENFILE:
    return "Too many open files";
  case EACCES:
  case EPERM:
  case EROFS:
    return "File access denied";
  default:
    return "I/O error " + std::to_string(error);
  }
}

FileHandle::~FileHandle() {
  if (IsOpen())
    ::close(Descriptor(handle_));
}

void FileHandle::OpenForReading(const std::string &path) {
  Close();
  if (!UsablePath(path))
    ThrowIoError(ENOENT);
  int fd;
  do
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0)
    ThrowIoError(errno);
  handle_ = fd;
}

void FileHandle::CreateForWriting(const std::string &path) {
  Close();
  if (!UsablePath(path))
    ThrowIoError(ENOENT);
  int fd;
  do
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0)
    ThrowIoError(errno);
  handle_ = fd;
}

std::size_t FileHandle::Read(char *data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(Descriptor(handle_), data, size);
    if (got >= 0)
      return static_cast<std::size_t>(got);
    if (errno != EINTR)
      ThrowIoError(errno);
  }
}

void FileHandle::OpenStandardOutput() {
  Close();
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0)
    ThrowIoError(errno);
  handle_ = fd;
}

void FileHandle::Write(const char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(Descriptor(handle_), data, size);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      ThrowIoError(errno);
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

void FileHandle::Close() {
  if (!IsOpen())
    return;
  const int fd = Descriptor(handle_);
  handle_ = kClosed;
  // The descriptor is gone whatever close() says, so it is never retried.
  if (::close(fd) != 0 && errno != EINTR)
    ThrowIoError(errno);
}

} // namespace velmora
