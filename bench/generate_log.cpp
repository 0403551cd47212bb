// velmora-genlog [--adif] COUNT PATH: writes a generated EDI log with COUNT
// QSO lines, or with --adif an ADIF logbook of COUNT records.
#include "bench/log_generator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

int main(int argc, char **argv) {
  const bool adif = argc == 4 && std::string_view(argv[1]) == "--adif";
  if (argc != 3 && !adif) {
    std::fprintf(stderr, "usage: velmora-genlog [--adif] COUNT PATH\n");
    return 64;
  }
  try {
    const auto count = std::strtoull(argv[argc - 2], nullptr, 10);
    if (adif)
      velmora::bench::WriteAdifLogbook(argv[argc - 1], count);
    else
      velmora::bench::WriteLog(argv[argc - 1], count);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "velmora-genlog: %s\n", error.what());
    return 1;
  }
  return 0;
}
