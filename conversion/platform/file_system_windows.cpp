#include "conversion/conversion_error.h"
#include "conversion/platform/file_system.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <optional>

namespace velmora {
namespace {

// Paths arrive as UTF-8; a path that is not valid UTF-8, or holds a NUL byte,
// names no file.
std::optional<std::wstring> Widen(const std::string &path) {
  if (path.empty() || path.find('\0') != std::string::npos)
    return std::nullopt;
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
  if (length <= 0)
    return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), length);
  return wide;
}

[[noreturn]] void ThrowIoError(DWORD error) {
  throw ConversionError(IoErrorText(static_cast<int>(error)));
}

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::optional<BY_HANDLE_FILE_INFORMATION> Identity(const std::string &path) {
  const auto wide = Widen(path);
  if (!wide)
    return std::nullopt;
  const HANDLE file = ::CreateFileW(wide->c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  return known ? std::optional(info) : std::nullopt;
}

HANDLE OpenOrThrow(const std::string &path, DWORD access, DWORD disposition) {
  const auto wide = Widen(path);
  if (!wide)
    ThrowIoError(ERROR_PATH_NOT_FOUND);
  // Others may read the file while we hold it.
  const HANDLE file = ::CreateFileW(wide->c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    ThrowIoError(::GetLastError());
  return file;
}

} // namespace

bool FileExists(const std::string &path) {
  const auto wide = Widen(path);
  if (!wide)
    return false;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SameFile(const std::string &first, const std::string &second) {
  const auto a = Identity(first);
  const auto b = Identity(second);
  return a && b && a->dwVolumeSerialNumber == b->dwVolumeSerialNumber &&
         a->nFileIndexHigh == b->nFileIndexHigh && a->nFileIndexLow == b->nFileIndexLow;
}

std::string IoErrorText(int error) {
  switch (error) {
  case ERROR_FILE_NOT_FOUND:
    return "File not found";
  case ERROR_PATH_NOT_FOUND:
    return "Invalid filename";
  case ERROR_TOO_MANY_OPEN_FILES:
    return "Too many open files";
  case ERROR_ACCESS_DENIED:
    return "File access denied";
  default:
    return "I/O error " + std::to_string(error);
  }
}

FileHandle::~FileHandle() {
  if (IsOpen())
    ::CloseHandle(Native(handle_));
}

void FileHandle::OpenForReading(const std::string &path) {
  Close();
  handle_ = reinterpret_cast<std::intptr_t>(OpenOrThrow(path, GENERIC_READ, OPEN_EXISTING));
}

void FileHandle::CreateForWriting(const std::string &path) {
  Close();
  handle_ = reinterpret_cast<std::intptr_t>(OpenOrThrow(path, GENERIC_WRITE, CREATE_ALWAYS));
}

void FileHandle::OpenStandardOutput() {
  Close();
  HANDLE duplicate = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(STD_OUTPUT_HANDLE),
                         ::GetCurrentProcess(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS))
    ThrowIoError(::GetLastError());
  handle_ = reinterpret_cast<std::intptr_t>(duplicate);
}

std::size_t FileHandle::Read(char *data, std::size_t size) {
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::ReadFile(Native(handle_), data, wanted, &got, nullptr))
    ThrowIoError(::GetLastError());
  return got;
}

void FileHandle::Write(const char *data, std::size_t size) {
  while (size > 0) {
    DWORD put = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::WriteFile(Native(handle_), data, chunk, &put, nullptr))
      ThrowIoError(::GetLastError());
    if (put == 0)
      ThrowIoError(ERROR_WRITE_FAULT); // never loop on a write that makes no progress
    data += put;
    size -= put;
  }
}

void FileHandle::Close() {
  if (!IsOpen())
    return;
  const HANDLE file = Native(handle_);
  handle_ = kClosed;
  if (!::CloseHandle(file))
    ThrowIoError(::GetLastError());
}

} // namespace velmora
