/*
 * Gives fuzz targets a scratch folder for their input files and a simple UTF-16 to UTF-8
 * conversion to compare against. ScratchFolder creates the folder on first use, and WriteScratch
 * builds its paths on it.
 */
#include "fuzz/fuzz_support.h"

#include <filesystem>
#include <fstream>
#include <vector>
#include <unistd.h>

namespace velmora::fuzz {

namespace {

// Removed when the process ends normally; a crash leaves it for a look.
struct Scratch {
  // The process id keeps fuzzers running side by side out of each other's files.
  Scratch() : path(std::filesystem::path("/tmp") / ("velmora-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    // With an error code, a failed removal doesn't throw out of the destructor, which would end
    // the process.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

} // namespace

const std::string &ScratchFolder() {
  static const Scratch scratch;
  static const std::string folder = scratch.path.string();
  return folder;
}

std::string WriteScratch(const std::string &name, std::string_view bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings out write errors still hidden by the buffer, so no target runs on a
  // truncated input.
  if (!out.flush())
    Fail("cannot write the scratch file");
  return path;
}

std::string PlainText(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 2 || !((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)))
    return std::string(bytes);
  const bool little = byte(0) == 0xFF;
  std::vector<char32_t> units;
  // Starts after the two mark bytes; the bound leaves out an unpaired last byte.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    units.push_back(little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1));
  std::u32string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      text += 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else {
      text += u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : u;
    }
  }
  // The mark and each unit take two bytes, so an odd size means one byte was left over.
  if (bytes.size() % 2 == 1)
    text += 0xFFFD;
  std::string out;
  for (const char32_t c : text) {
    // Surrogates are already replaced, so every value here has a UTF-8 form: 0xE9 becomes C3 A9.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}


} // namespace velmora::fuzz
