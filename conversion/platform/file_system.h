#ifndef VELMORA_CONVERSION_FILE_SYSTEM_H
#define VELMORA_CONVERSION_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <string>

// The operating system's file calls, behind one small interface per platform, so
// that every failure carries the system's own error number.
namespace velmora {

/// True when something other than a directory exists at the path.
bool FileExists(const std::string &path);

/// True when both paths exist and name the same file (links followed).
bool SameFile(const std::string &first, const std::string &second);

/// The user's text for a failed file operation with the system's error number.
std::string IoErrorText(int error);

/// An open file; closed quietly on destruction, so a failure never leaks it.
class FileHandle {
public:
  FileHandle() = default;
  FileHandle(const FileHandle &) = delete;
  FileHandle &operator=(const FileHandle &) = delete;
  ~FileHandle();

  void OpenForReading(const std::string &path);
  /// Creates the file, or empties it when it exists.
  void CreateForWriting(const std::string &path);
  /// Writes to the process's standard output (a handle of its own, so that
  /// closing it leaves the standard output open).
  void OpenStandardOutput();
  /// Reads up to size bytes; 0 at the end of the file.
  std::size_t Read(char *data, std::size_t size);
  void Write(const char *data, std::size_t size);
  void Close();
  bool IsOpen() const { return handle_ != kClosed; }

private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
};

} // namespace velmora

#endif
