#include "conversion/to_edi/selection_read.h"

#include "conversion/adif/adif_reader.h"
#include "conversion/conversion_error.h"
#include "conversion/platform/file_system.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace velmora {
namespace {

struct Part {
  explicit Part(const QsoFilter &filter) : selection(filter) {}
  AdifReader reader;
  QsoSelection selection;
  bool reachedStop = false; // stopped exactly at its stop: the next part's guess held
  std::exception_ptr failure;
};

void ReadPart(Part &part) {
  try {
    AdifRecord record;
    while (part.reader.Next(record))
      part.selection.Add(record);
    if (part.reader.Stopped()) {
      part.reachedStop = part.reader.StoppedExactly();
      if (!part.reachedStop) {
        // The next part began inside a value: this one reads the rest.
        part.reader.ReadToEnd();
        while (part.reader.Next(record))
          part.selection.Add(record);
      }
    }
    part.reader.Close();
  } catch (...) {
    part.failure = std::current_exception();
  }
}

// The place after the first <EOR> (in any case) that begins in [from,
// before); 0 when none does.
std::uint64_t AfterEndOfRecord(const std::string &path, std::uint64_t from, std::uint64_t before) {
  constexpr std::size_t kTag = 5, kBlock = 64 * 1024;
  FileHandle file;
  file.OpenForReading(path);
  file.Seek(from);
  std::array<char, kBlock + kTag> block;
  std::size_t kept = 0; // bytes carried over from the block before, that a tag may begin in
  for (std::uint64_t at = from; at < before;) {
    const std::size_t got = file.Read(block.data() + kept, kBlock);
    if (got == 0)
      return 0;
    const std::size_t size = kept + got;
    for (std::size_t i = 0; i + kTag <= size; ++i) {
      if (block[i] != '<' || at - kept + i >= before)
        continue;
      char name[3];
      for (std::size_t k = 0; k < 3; ++k)
        name[k] = static_cast<char>(block[i + 1 + k] & ~0x20); // capitals; '>' stays no letter
      if (std::memcmp(name, "EOR", 3) == 0 && block[i + 4] == '>')
        return at - kept + i + kTag;
    }
    kept = std::min(size, kTag - 1);
    std::memmove(block.data(), block.data() + size - kept, kept);
    at += got;
  }
  return 0;
}

unsigned PartsFor(std::uint64_t size, const ReadParts &parts) {
  // Four wherever there is a second core, even with only two: measured on
  // two cores, two threads mostly ran on one core, one after the other, for
  // most of a run, while three or four spread at once.
  const unsigned most = parts.Parts != 0                            ? parts.Parts
                        : std::thread::hardware_concurrency() == 1 ? 1
                                                                    : 4;
  const std::uint64_t bySize = size / std::max<std::uint64_t>(parts.MinPartBytes, 1);
  return static_cast<unsigned>(std::clamp<std::uint64_t>(bySize, 1, most));
}

} // namespace

SelectionRead ReadSelection(const std::string &path, const QsoFilter &filter, ReadParts plan) {
  // Said as the other direction says it, not as the system's error number.
  if (IsFolder(path))
    throw ConversionError("\"" + path + "\" is a folder, not a log.");
  std::vector<std::unique_ptr<Part>> parts;
  parts.push_back(std::make_unique<Part>(filter));
  parts[0]->reader.Open(path);
  if (const std::uint64_t size = parts[0]->reader.RegularFileSize(); size > 0) {
    const unsigned count = PartsFor(size, plan);
    try {
      std::vector<std::uint64_t> starts;
      for (unsigned k = 1; k < count; ++k) {
        const std::uint64_t start = AfterEndOfRecord(path, size / count * k, size / count * (k + 1));
        if (start > 0 && start < size && (starts.empty() || start > starts.back()))
          starts.push_back(start);
      }
      for (const std::uint64_t start : starts) {
        auto part = std::make_unique<Part>(filter);
        part->reader.OpenPart(path, start);
        parts.back()->reader.StopAt(start);
        parts.push_back(std::move(part));
      }
    } catch (const ConversionError &) {
      // No file to spare (a process at its limit of open files): fewer
      // parts, down to the one reader that is open.
    }
  }
#ifdef __EMSCRIPTEN__
  ReadPart(*parts[0]); // the browser's file layer gives no size: one part
#else
  {
    std::vector<std::jthread> others;
    std::vector<Part *> unstarted; // no thread to spare: read here, after the first
    for (std::size_t i = 1; i < parts.size(); ++i) {
      try {
        others.emplace_back(ReadPart, std::ref(*parts[i]));
      } catch (const std::system_error &) {
        unstarted.push_back(parts[i].get());
      }
    }
    ReadPart(*parts[0]);
    for (Part *part : unstarted)
      ReadPart(*part);
  } // joined
#endif

  SelectionRead read{QsoSelection(filter), false, {}, 0};
  std::int64_t records = 0;
  std::size_t characterCounted = 0;
  for (const auto &part : parts) {
    if (part->failure)
      std::rethrow_exception(part->failure);
    read.Selection.Append(std::move(part->selection), records);
    const auto notes = part->reader.RecordNotes(records + 1);
    read.ReaderNotes.insert(read.ReaderNotes.end(), notes.begin(), notes.end());
    read.SawField |= part->reader.SawField();
    records += part->reader.Records();
    characterCounted += part->reader.CharacterCounted();
    ++read.Parts;
    if (!part->reachedStop)
      break; // it read to the end, or the file's records ended before the next part
  }
  if (characterCounted > 0)
    read.ReaderNotes.push_back({AdifNote::kWholeFile, CharacterCountNote(characterCounted)});
  return read;
}

} // namespace velmora
