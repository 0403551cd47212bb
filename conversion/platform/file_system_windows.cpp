/*
 * Gives the file layer on Windows, through Win32 calls that take wide paths and report failures as
 * Win32 error codes. Each path is widened from UTF-8 where it is used, and a failed call in a
 * FileHandle method becomes a ConversionError through Fail. An output made with CreateBeside goes
 * to a temporary file in the destination's folder, which Commit closes and then moves over the
 * destination. Until that move, temporary_ names the file, so Discard, which the destructor runs
 * too, closes and deletes it. Outputs written directly set no temporary_, so Commit only closes
 * them.
 */
#include "conversion/conversion_error.h"
#include "conversion/platform/file_system.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>

namespace velmora {
namespace {

// Paths arrive as UTF-8; a path that is not valid UTF-8, or holds a NUL byte,
// names no file.
std::optional<std::wstring> Widen(const std::string &path) {
  // A NUL inside would end the path early at c_str(): "a.txt", NUL, "b" would open a.txt.
  if (path.empty() || path.find('\0') != std::string::npos)
    return std::nullopt;
  // The first call only measures and the second fills. With the size passed explicitly, length
  // counts no terminator.
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
  if (length <= 0)
    return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), length);
  return wide;
}

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Opens with no access rights, which is enough to ask for a file's identity, and shares
// everything, so other users of the file are not disturbed. Backup semantics let a folder be
// opened as well.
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

// INVALID_HANDLE_VALUE with the error in GetLastError on a failure.
HANDLE OpenFile(const std::wstring &path, DWORD access, DWORD disposition) {
  // Others may read the file while we hold it.
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A path as the program has it (UTF-8) opened as OpenFile does, into handle;
// 0, or why it could not be.
DWORD OpenPath(const std::string &path, DWORD access, DWORD disposition, std::intptr_t &handle) {
  const auto wide = Widen(path);
  if (!wide)
    return ERROR_PATH_NOT_FOUND;
  const HANDLE file = OpenFile(*wide, access, disposition);
  if (file == INVALID_HANDLE_VALUE)
    return ::GetLastError();
  // Set only on success; after a failure the caller's handle keeps its value.
  handle = reinterpret_cast<std::intptr_t>(file);
  return 0;
}

// See the POSIX layer.
std::wstring UniqueSuffix() {
  // The counter separates calls made within one clock tick, and the process id separates processes
  // running at once. A name can still be taken, which CreateBeside handles by trying again.
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t mix = static_cast<std::uint64_t>(::GetTickCount64()) ^
                      (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
                      (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
  static constexpr wchar_t kLetters[] =
      L"abcdefghijklmnopqrstuvwxyz0123456789"; // file names ignore case here
  std::wstring suffix = L".";
  for (int i = 0; i < 6; ++i) {
    mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a multiplicative generator repeat in short cycles, so the letter comes
    // from bit 33 up.
    suffix += kLetters[(mix >> 33) % 36];
  }
  return suffix + L".tmp";
}

// The temporary file's path beside place: its name cut to fit the 255
// characters a name may have, so that a name near the limit still gets one.
std::wstring TemporaryBeside(const std::wstring &place, const std::wstring &suffix) {
  constexpr std::size_t kNameMax = 255;
  // A colon also ends the folder part, so "C:log.adi" keeps "C:" in front of the temporary name.
  const std::size_t separator = place.find_last_of(L"\\/:");
  const std::size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
  std::wstring stem = place.substr(nameStart);
  // The suffix has 11 characters, so a 250-character name is cut to 244. If the 244th is the first
  // half of a surrogate pair, 243 are kept.
  if (stem.size() + suffix.size() > kNameMax) {
    std::size_t keep = kNameMax - suffix.size();
    if (keep > 0 && stem[keep - 1] >= 0xD800 && stem[keep - 1] <= 0xDBFF)
      --keep; // never half of a surrogate pair
    stem.resize(keep);
  }
  return place.substr(0, nameStart) + stem + suffix;
}

} // namespace

bool FileExists(const std::string &path) {
  const auto wide = Widen(path);
  if (!wide)
    return false;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string &path) {
  const auto wide = Widen(path);
  if (!wide)
    return false;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Compares volume and file index instead of text, so two spellings or hard links of one file
// match. False when either path cannot be opened.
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

void FileHandle::Fail(int error) const {
  throw ConversionError(std::string(writing_ ? "Cannot write \"" : "Cannot read \"") + name_ +
                        "\": " + IoErrorText(error));
}

// An output never committed is dropped here, also when an exception unwinds past its owner.
FileHandle::~FileHandle() { Discard(); }

void FileHandle::OpenForReading(const std::string &path) {
  Begin(path, false);
  if (const DWORD error = OpenPath(path, GENERIC_READ, OPEN_EXISTING, handle_))
    Fail(static_cast<int>(error));
}

void FileHandle::CreateForWriting(const std::string &path) {
  Begin(path, true);
  // CREATE_ALWAYS empties an existing file at once, so its old content is not kept if the run
  // fails.
  if (const DWORD error = OpenPath(path, GENERIC_WRITE, CREATE_ALWAYS, handle_))
    Fail(static_cast<int>(error));
}

void FileHandle::CreateBeside(const std::string &destination) {
  Begin(destination, true);
  const auto wide = Widen(destination);
  if (!wide)
    Fail(ERROR_PATH_NOT_FOUND);
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  // Caught before any data is written; otherwise only the final move would fail.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    Fail(ERROR_ACCESS_DENIED); // what creating a file over a folder says
  if (wide->starts_with(L"\\\\.\\")) { // a device such as \\.\NUL: written directly
    CreateForWriting(destination);
    return;
  }
  // CREATE_NEW refuses a name already in use, so no existing file is overwritten. A taken name is
  // retried, up to 101 tries in all; other errors end the loop at once.
  for (int attempt = 0;; ++attempt) {
    const std::wstring temporary = TemporaryBeside(*wide, UniqueSuffix());
    const HANDLE file = OpenFile(temporary, GENERIC_WRITE, CREATE_NEW);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      // Kept as UTF-8, as every path here.
      const int size = ::WideCharToMultiByte(CP_UTF8, 0, temporary.data(),
                                             static_cast<int>(temporary.size()), nullptr, 0,
                                             nullptr, nullptr);
      temporary_.assign(static_cast<std::size_t>(size), '\0');
      ::WideCharToMultiByte(CP_UTF8, 0, temporary.data(), static_cast<int>(temporary.size()),
                            temporary_.data(), size, nullptr, nullptr);
      place_ = destination;
      return;
    }
    const DWORD error = ::GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100)
      Fail(static_cast<int>(error));
  }
}

void FileHandle::OpenStandardOutput() {
  Begin("standard output", true);
  // Works on a duplicate, so closing this handle leaves the process's own standard output open.
  HANDLE duplicate = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(STD_OUTPUT_HANDLE),
                         ::GetCurrentProcess(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS))
    Fail(static_cast<int>(::GetLastError()));
  handle_ = reinterpret_cast<std::intptr_t>(duplicate);
}

std::size_t FileHandle::Read(char *data, std::size_t size) {
  DWORD got = 0;
  // ReadFile counts in a DWORD, so one call asks for at most 1 GiB, and callers may get less than
  // size.
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::ReadFile(Native(handle_), data, wanted, &got, nullptr))
    Fail(static_cast<int>(::GetLastError()));
  return got;
}

std::uint64_t FileHandle::RegularFileSize() {
  // A pipe or console has no size and gives 0, just as an empty file does.
  if (::GetFileType(Native(handle_)) != FILE_TYPE_DISK)
    return 0;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(Native(handle_), &size))
    Fail(static_cast<int>(::GetLastError()));
  return static_cast<std::uint64_t>(size.QuadPart);
}

void FileHandle::Seek(std::uint64_t offset) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(Native(handle_), at, nullptr, FILE_BEGIN))
    Fail(static_cast<int>(::GetLastError()));
}

void FileHandle::Write(const char *data, std::size_t size) {
  // WriteFile may take only part of a chunk, so the loop advances by what was put. 2.5 GiB goes
  // out in at least three calls.
  while (size > 0) {
    DWORD put = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::WriteFile(Native(handle_), data, chunk, &put, nullptr))
      Fail(static_cast<int>(::GetLastError()));
    if (put == 0)
      Fail(ERROR_WRITE_FAULT); // never loop on a write that makes no progress
    data += put;
    size -= put;
  }
}

void FileHandle::Close() {
  if (!IsOpen())
    return;
  const HANDLE file = Native(handle_);
  // Cleared before closing, so that after a failure the destructor does not close the same handle
  // twice.
  handle_ = kClosed;
  if (!::CloseHandle(file))
    Fail(static_cast<int>(::GetLastError()));
}

void FileHandle::Truncate(std::uint64_t size) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(size);
  // SetEndOfFile cuts at the file pointer, so the pointer moves first. It stays there, and the
  // next Write continues at the new end.
  if (!::SetFilePointerEx(Native(handle_), at, nullptr, FILE_BEGIN) ||
      !::SetEndOfFile(Native(handle_)))
    Fail(static_cast<int>(::GetLastError()));
}

void FileHandle::Commit() {
  // Must come before the move: OpenFile does not share delete access, so an open file could not be
  // renamed.
  Close(); // on a failure the destructor removes what was written
  if (temporary_.empty())
    return;
  const auto from = Widen(temporary_);
  const auto to = Widen(place_);
  if (!from || !to)
    Fail(ERROR_PATH_NOT_FOUND);
  // Both names are in one folder, so this is a rename and copies no data.
  if (!::MoveFileExW(from->c_str(), to->c_str(), MOVEFILE_REPLACE_EXISTING))
    Fail(static_cast<int>(::GetLastError()));
  // Cleared only after the move succeeds; until then Discard still has to delete the file.
  temporary_.clear();
}

void FileHandle::Discard() noexcept {
  // Closed first, since the file cannot be deleted while this handle is open. After a successful
  // Commit nothing is left to do here.
  if (IsOpen())
    ::CloseHandle(Native(handle_));
  handle_ = kClosed;
  if (!temporary_.empty()) {
    if (const auto wide = Widen(temporary_))
      ::DeleteFileW(wide->c_str());
  }
  temporary_.clear();
}

} // namespace velmora
