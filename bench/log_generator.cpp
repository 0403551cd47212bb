#include "bench/log_generator.h"

#include <cstdio>
#include <random>
#include <stdexcept>

namespace velmora::bench {
namespace {

char Letter(std::mt19937 &random) { return static_cast<char>('A' + random() % 26); }
char Digit(std::mt19937 &random) { return static_cast<char>('0' + random() % 10); }

std::string Call(std::mt19937 &random) {
  std::string call;
  call += Letter(random);
  if (random() % 2)
    call += Letter(random);
  call += Digit(random);
  for (unsigned i = 0, n = 1 + random() % 3; i < n; ++i)
    call += Letter(random);
  if (random() % 10 == 0)
    call += "/P";
  if (random() % 8 == 0) // some loggers write lower case
    for (char &c : call)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (random() % 20 == 0)
    call = call.substr(0, call.size() / 2) + ' ' + call.substr(call.size() / 2);
  return call;
}

std::string Locator(std::mt19937 &random) {
  std::string locator{static_cast<char>('A' + random() % 18), static_cast<char>('A' + random() % 18),
                      Digit(random), Digit(random), static_cast<char>('A' + random() % 24),
                      static_cast<char>('A' + random() % 24)};
  return locator;
}

} // namespace

std::string QsoLine(std::size_t index, std::uint32_t seed) {
  std::mt19937 random(seed * 7919u + static_cast<std::uint32_t>(index));
  const bool cw = random() % 3 == 0;
  const std::string rst = cw ? "599" : "59";
  char serial[8];
  std::snprintf(serial, sizeof serial, "%03u", static_cast<unsigned>(index % 1000 + 1));
  char time[8];
  std::snprintf(time, sizeof time, "%02u%02u", static_cast<unsigned>(14 + index / 60 % 10),
                static_cast<unsigned>(index % 60));
  std::string line = "0305" + std::to_string(20 + random() % 8) + ";" + time + ";" + Call(random) +
                     ";" + std::to_string(cw ? 2 : random() % 10) + ";" + rst + ";" + serial + ";" +
                     rst + ";" + std::to_string(100 + random() % 900) + ";;" + Locator(random) + ";" +
                     std::to_string(1 + random() % 900) + ";;;;";
  if (random() % 200 == 0)
    line += "ERROR";
  return line;
}

void WriteLog(const std::string &path, std::size_t count, std::uint32_t seed) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    throw std::runtime_error("cannot create " + path);
  std::fprintf(file, "[REG1TEST;1]\r\nTName=Generated contest\r\nTDate=20030524;20030525\r\n"
                     "PCall=QY2XYZ\r\nPWWLo=JO91AB\r\nPExch=\r\nPAdr1=Main Street 5\r\n"
                     "PAdr2=Hometown\r\nPSect=SINGLE\r\nPBand=144 MHz\r\n[Remarks]\r\n"
                     "[QSORecords;%zu]\r\n",
               count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string line = QsoLine(i, seed);
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputs("\r\n", file);
  }
  std::fputs("[END;Generated]\r\n", file);
  if (std::fclose(file) != 0)
    throw std::runtime_error("cannot write " + path);
}

} // namespace velmora::bench
