// The file layer in a browser (WebAssembly in a Web Worker): the one source is
// the file the user picked or dropped, read slice by slice as the reader asks;
// each output (the way back writes several at once) goes to the page in
// blocks of up to 32 MiB, which become its download. Nothing else exists. The
// page's side is in ui/web/worker.js.
#include "conversion/conversion_error.h"
#include "conversion/platform/file_system.h"

#include <emscripten.h>

#include <cerrno>
#include <map>
#include <vector>

namespace velmora {
namespace {

// Handles: the source, and from kOutput on the outputs, by the page's number
// for each; a failure is -1.
constexpr std::intptr_t kSource = 1;
constexpr std::intptr_t kOutput = 2;

// clang-format off
EM_JS(int, velmora_source_is, (const char *path), {
  return Module.sourceFile && UTF8ToString(path) === Module.sourceName ? 1 : 0;
});

// The page may have read a small log already, while its options were set:
// then those bytes are the whole file.
EM_JS(void, velmora_source_open, (), {
  const bytes = Module.sourceBytes;
  Module.sourceAhead = bytes || new Uint8Array(0);
  Module.sourceOffset = bytes ? bytes.length : 0;
  Module.sourceAheadAt = 0;
});

// Reads up to size bytes from where the last read ended; -1 when the browser
// cannot read the file (it changed or went away since it was picked). Each
// call of the browser's reader costs milliseconds, so it reads far ahead.
EM_JS(int, velmora_source_read, (char *data, int size), {
  if (Module.sourceAheadAt === Module.sourceAhead.length) {
    const file = Module.sourceFile;
    const end = Math.min(file.size, Module.sourceOffset + 16 * 1024 * 1024);
    if (Module.sourceOffset >= end)
      return 0;
    try {
      Module.sourceAhead = new Uint8Array(
          new FileReaderSync().readAsArrayBuffer(file.slice(Module.sourceOffset, end)));
    } catch (error) {
      return -1;
    }
    Module.sourceAheadAt = 0;
    Module.sourceOffset += Module.sourceAhead.length;
  }
  const got = Math.min(size, Module.sourceAhead.length - Module.sourceAheadAt);
  HEAPU8.set(Module.sourceAhead.subarray(Module.sourceAheadAt, Module.sourceAheadAt + got), data);
  Module.sourceAheadAt += got;
  return got;
});

// Returns the page's number for the output, from 0.
EM_JS(int, velmora_output_create, (const char *path), {
  return Module.onOutputCreated(UTF8ToString(path));
});

// A Blob copies what it is made from: the staging needs no copy of its own.
EM_JS(void, velmora_output_write, (int output, const char *data, int size), {
  Module.onOutputWritten(output, new Blob([HEAPU8.subarray(data, data + size)]));
});

EM_JS(void, velmora_output_close, (int output), { Module.onOutputClosed(output); });
// A run that did not complete: what it wrote is no download.
EM_JS(void, velmora_output_discard, (int output), { Module.onOutputDiscarded(output); });
// clang-format on

// Each Blob made costs the browser far more than its bytes (a fresh store
// in another process), so the writer's blocks are gathered into large ones
// here, an output's own. Stagings stay allocated between runs: their memory
// is not new to the next one.
constexpr std::size_t kStaging = 32 * 1024 * 1024;
std::map<std::intptr_t, std::vector<char>> open;
std::vector<std::vector<char>> spare;

int OutputOf(std::intptr_t handle) { return static_cast<int>(handle - kOutput); }

void FlushStaging(std::intptr_t handle, std::vector<char> &staging) {
  if (!staging.empty())
    velmora_output_write(OutputOf(handle), staging.data(), static_cast<int>(staging.size()));
  staging.clear();
}

void EndStaging(std::intptr_t handle) {
  const auto found = open.find(handle);
  if (found == open.end())
    return;
  found->second.clear();
  spare.push_back(std::move(found->second));
  open.erase(found);
}

} // namespace

bool FileExists(const std::string &path) {
  return path.find('\0') == std::string::npos && velmora_source_is(path.c_str()) != 0;
}

bool IsFolder(const std::string &) { return false; } // a page is given files only

bool SameFile(const std::string &first, const std::string &second) {
  return first == second && FileExists(first);
}

std::string IoErrorText(int error) {
  switch (error) {
  case ENOENT:
    return "File not found";
  case EACCES:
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
  if (!FileExists(path))
    Fail(ENOENT);
  velmora_source_open();
  handle_ = kSource;
}

// The output is the download: the page offers it only once it is committed,
// so an earlier download is never replaced by a run that failed.
void FileHandle::CreateBeside(const std::string &destination) {
  Begin(destination, true);
  // It can never be the source.
  if (destination.find('\0') != std::string::npos || FileExists(destination))
    Fail(EACCES);
  handle_ = kOutput + velmora_output_create(destination.c_str());
  std::vector<char> staging;
  if (!spare.empty()) {
    staging = std::move(spare.back());
    spare.pop_back();
  }
  open[handle_] = std::move(staging);
}

void FileHandle::CreateForWriting(const std::string &path) { CreateBeside(path); }

void FileHandle::OpenStandardOutput() {
  Begin("standard output", true);
  Fail(EACCES); // a page has none: its outputs are downloads
}

std::size_t FileHandle::Read(char *data, std::size_t size) {
  const int got = velmora_source_read(data, static_cast<int>(size));
  if (got < 0)
    Fail(EIO);
  return static_cast<std::size_t>(got);
}

// The picked file is read in order, in one part: it has no size to split
// and no place to seek to.
std::uint64_t FileHandle::RegularFileSize() { return 0; }

void FileHandle::Seek(std::uint64_t) { Fail(ESPIPE); }

void FileHandle::Write(const char *data, std::size_t size) {
  std::vector<char> &staging = open.at(handle_);
  if (staging.size() + size > kStaging)
    FlushStaging(handle_, staging);
  if (size >= kStaging)
    velmora_output_write(OutputOf(handle_), data, static_cast<int>(size));
  else
    staging.insert(staging.end(), data, data + size);
}

// The page makes its one file of several logs from their own outputs, so no
// run takes records back here.
void FileHandle::Truncate(std::uint64_t) { Fail(ENOSYS); }

void FileHandle::Close() { Commit(); }

void FileHandle::Commit() {
  if (handle_ >= kOutput) {
    FlushStaging(handle_, open.at(handle_));
    EndStaging(handle_);
    velmora_output_close(OutputOf(handle_));
  }
  handle_ = kClosed;
}

void FileHandle::Discard() noexcept {
  if (handle_ >= kOutput) {
    EndStaging(handle_);
    velmora_output_discard(OutputOf(handle_));
  }
  handle_ = kClosed;
}

} // namespace velmora
