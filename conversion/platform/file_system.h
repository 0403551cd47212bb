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

/// True when a directory exists at the path.
bool IsFolder(const std::string &path);

/// True when both paths exist and name the same file (links followed).
bool SameFile(const std::string &first, const std::string &second);

/// The user's text for a failed file operation with the system's error number.
std::string IoErrorText(int error);

/// An open file; closed quietly on destruction, so a failure never leaks it.
/// Every failure names the file it concerns: 'Cannot read "cup.edi": File
/// access denied'.
class FileHandle {
public:
  FileHandle() = default;
  FileHandle(const FileHandle &) = delete;
  FileHandle &operator=(const FileHandle &) = delete;
  /// A file written beside its destination and never committed is removed.
  ~FileHandle();

  void OpenForReading(const std::string &path);
  /// Creates the file, or empties it when it exists.
  void CreateForWriting(const std::string &path);
  /// Creates a new file of its own beside destination, which stays as it is
  /// until Commit puts the written file in its place; a file that is never
  /// committed is removed. Where destination is no regular file (a device,
  /// a pipe) it is written directly, as nothing could be put in its place.
  void CreateBeside(const std::string &destination);
  /// Writes to the process's standard output (a handle of its own, so that
  /// closing it leaves the standard output open).
  void OpenStandardOutput();
  /// Reads up to size bytes; 0 at the end of the file.
  std::size_t Read(char *data, std::size_t size);
  /// For reading a large file in parts side by side (not in the browser,
  /// which reads its one file in order): the size of a regular file open
  /// for reading, 0 for anything else (a pipe, a device); and the place the
  /// next Read starts from.
  std::uint64_t RegularFileSize();
  void Seek(std::uint64_t offset);
  void Write(const char *data, std::size_t size);
  /// Cuts a file being written to its first size bytes; the next write goes
  /// there. Not for the standard output.
  void Truncate(std::uint64_t size);
  void Close();
  /// Closes, then replaces the destination of CreateBeside with the file
  /// written; the same as Close for any other file.
  void Commit();
  /// Closes without a failure and removes a file written beside its
  /// destination, which stays as it was.
  void Discard() noexcept;
  bool IsOpen() const { return handle_ != kClosed; }

private:
  // Closes what was open and names the file that failures will concern.
  void Begin(const std::string &name, bool writing) {
    Discard();
    name_ = name;
    writing_ = writing;
  }
  [[noreturn]] void Fail(int error) const;

  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
  std::string name_;      // as messages name the file
  bool writing_ = false;  // for messages: "Cannot write" or "Cannot read"
  std::string temporary_; // the file beside the destination, until it is committed
  std::string place_;     // the destination as Commit replaces it
};

} // namespace velmora

#endif
