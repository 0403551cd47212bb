// velmora-genlog COUNT PATH: writes a generated EDI log with COUNT QSO lines.
#include "bench/log_generator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmora-genlog COUNT PATH\n");
    return 64;
  }
  try {
    velmora::bench::WriteLog(argv[2], std::strtoull(argv[1], nullptr, 10));
  } catch (const std::exception &error) {
    std::fprintf(stderr, "velmora-genlog: %s\n", error.what());
    return 1;
  }
  return 0;
}
