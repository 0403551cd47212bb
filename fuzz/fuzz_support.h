#ifndef VELMORA_FUZZ_FUZZ_SUPPORT_H
#define VELMORA_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace velmora::fuzz {

/// Stops the fuzzer with a message: an invariant does not hold.
[[noreturn]] inline void Fail(const char *what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char *what) {
  if (!holds)
    Fail(what);
}

/// A folder of this process's own, without a "." in its path, so the output
/// path of a source inside it stays inside it too.
const std::string &ScratchFolder();

/// Writes the bytes to ScratchFolder()/name and returns the path.
std::string WriteScratch(const std::string &name, std::string_view bytes);

/// The text a file's bytes hold, as the line reader reads it, done plainly: a
/// file that starts with a UTF-16 byte-order mark is its text in UTF-8, the
/// whole input decoded at once, lone surrogates and a last odd byte as U+FFFD;
/// any other file is its bytes.
std::string PlainText(std::string_view bytes);

inline std::string_view AsText(const std::uint8_t *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

} // namespace velmora::fuzz

#endif
