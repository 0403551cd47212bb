#include "fuzz/fuzz_support.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velmora::fuzz {

namespace {

// Removed when the process ends normally; a crash leaves it for a look.
struct Scratch {
  Scratch() : path(std::filesystem::path("/tmp") / ("velmora-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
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
  if (!out.flush())
    Fail("cannot write the scratch file");
  return path;
}

} // namespace velmora::fuzz
