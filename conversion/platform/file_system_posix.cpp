#include "conversion/conversion_error.h"
#include "conversion/platform/file_system.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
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

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

int OpenRetrying(const std::string &path, int flags) {
  int fd;
  do
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Six letters that no other run of this or another process is likely to
// pick at the same moment; O_EXCL settles the rest.
std::string UniqueSuffix() {
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t mix = static_cast<std::uint64_t>(
                          std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      (static_cast<std::uint64_t>(::getpid()) << 32) ^
                      (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) {
    mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
    suffix += kLetters[(mix >> 33) % 62];
  }
  return suffix + ".tmp";
}

// The file a link names, followed link by link, for a link whose target does
// not exist yet (realpath fails for it); nothing for a chain too long or a loop.
std::optional<std::string> DanglingTarget(const std::string &path) {
  std::string place = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat link {};
    if (::lstat(place.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
      return place;
    std::string target(PATH_MAX, '\0');
    const ssize_t size = ::readlink(place.c_str(), target.data(), target.size());
    if (size < 0)
      return std::nullopt;
    target.resize(static_cast<std::size_t>(size));
    // A relative target is relative to the link's folder.
    if (!target.starts_with('/')) {
      if (const std::size_t slash = place.rfind('/'); slash != std::string::npos)
        target.insert(0, place, 0, slash + 1);
    }
    place = std::move(target);
  }
  return std::nullopt;
}

// The temporary file's path beside place: its name as long as the folder
// allows, so that a name near the limit still gets one.
std::string TemporaryBeside(const std::string &place, const std::string &suffix) {
  const std::size_t slash = place.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string folder = slash == std::string::npos ? "." : place.substr(0, slash + 1);
  long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0)
    limit = NAME_MAX;
  std::string stem = place.substr(nameStart);
  if (stem.size() + suffix.size() > static_cast<std::size_t>(limit)) {
    std::size_t keep = suffix.size() < static_cast<std::size_t>(limit)
                           ? static_cast<std::size_t>(limit) - suffix.size()
                           : 0;
    // Whole UTF-8 characters only: some file systems take no broken one.
    while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
      --keep;
    stem.resize(keep);
  }
  return place.substr(0, nameStart) + stem + suffix;
}

} // namespace

bool FileExists(const std::string &path) {
  struct stat info {};
  return UsablePath(path) && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsFolder(const std::string &path) {
  struct stat info {};
  return UsablePath(path) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

void FileHandle::Fail(int error) const {
  throw ConversionError(std::string(writing_ ? "Cannot write \"" : "Cannot read \"") + name_ +
                        "\": " + IoErrorText(error));
}

FileHandle::~FileHandle() { Discard(); }

void FileHandle::OpenForReading(const std::string &path) {
  Begin(path, false);
  if (!UsablePath(path))
    Fail(ENOENT);
  const int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0)
    Fail(errno);
  handle_ = fd;
}

void FileHandle::CreateForWriting(const std::string &path) {
  Begin(path, true);
  if (!UsablePath(path))
    Fail(ENOENT);
  const int fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0)
    Fail(errno);
  handle_ = fd;
}

void FileHandle::CreateBeside(const std::string &destination) {
  Begin(destination, true);
  if (!UsablePath(destination))
    Fail(ENOENT);
  std::string place = destination;
  struct stat info {};
  const bool replacing = ::stat(destination.c_str(), &info) == 0;
  if (!replacing) {
    // A link whose target does not exist yet: the target is created, the
    // link stays.
    if (const auto target = DanglingTarget(destination))
      place = *target;
    else
      Fail(ELOOP);
  } else {
    if (S_ISDIR(info.st_mode))
      Fail(EISDIR);
    if (!S_ISREG(info.st_mode)) { // /dev/null, a pipe: nothing to put in its place
      CreateForWriting(destination);
      return;
    }
    // Through a link the file it names is replaced, not the link.
    struct stat link {};
    if (::lstat(destination.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      if (char *resolved = ::realpath(destination.c_str(), nullptr)) {
        place = resolved;
        std::free(resolved);
      }
    }
  }
  for (int attempt = 0;; ++attempt) {
    std::string temporary = TemporaryBeside(place, UniqueSuffix());
    const int fd = OpenRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0) {
      handle_ = fd;
      temporary_ = temporary; // removed by Discard from here on
      if (replacing) {
        // The file put in place keeps the mode, and where permitted the
        // owner and group, of the one it replaces, as editors do. The owner
        // first: changing it may clear set-id bits of the mode.
        // Only root may give a file away; the group alone may still be
        // allowed. A file system without modes (FAT) refuses both; its files
        // have none to keep.
        const bool owned = ::fchown(fd, info.st_uid, info.st_gid) == 0 ||
                           ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
        const bool modeKept = ::fchmod(fd, info.st_mode & 07777) == 0;
        (void)owned;
        (void)modeKept;
      }
      // The destination's name for the rename, links resolved.
      place_ = std::move(place);
      return;
    }
    if (errno != EEXIST || attempt == 100)
      Fail(errno);
  }
}

std::size_t FileHandle::Read(char *data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(Descriptor(handle_), data, size);
    if (got >= 0)
      return static_cast<std::size_t>(got);
    if (errno != EINTR)
      Fail(errno);
  }
}

std::uint64_t FileHandle::RegularFileSize() {
  struct stat status {};
  if (::fstat(Descriptor(handle_), &status) != 0)
    Fail(errno);
  return S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
}

void FileHandle::Seek(std::uint64_t offset) {
  if (::lseek(Descriptor(handle_), static_cast<off_t>(offset), SEEK_SET) < 0)
    Fail(errno);
}

void FileHandle::OpenStandardOutput() {
  Begin("standard output", true);
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0)
    Fail(errno);
  handle_ = fd;
}

void FileHandle::Write(const char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(Descriptor(handle_), data, size);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      Fail(errno);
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
    Fail(errno);
}

void FileHandle::Commit() {
  Close(); // on a failure the destructor removes what was written
  if (temporary_.empty())
    return;
  if (::rename(temporary_.c_str(), place_.c_str()) != 0)
    Fail(errno);
  temporary_.clear();
}

void FileHandle::Truncate(std::uint64_t size) {
  if (::ftruncate(Descriptor(handle_), static_cast<off_t>(size)) != 0 ||
      ::lseek(Descriptor(handle_), static_cast<off_t>(size), SEEK_SET) < 0)
    Fail(errno);
}

void FileHandle::Discard() noexcept {
  if (IsOpen())
    ::close(Descriptor(handle_));
  handle_ = kClosed;
  if (!temporary_.empty())
    ::unlink(temporary_.c_str());
  temporary_.clear();
}

} // namespace velmora
