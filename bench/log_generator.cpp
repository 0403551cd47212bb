/*
 * Writes made-up amateur radio logs of a chosen length, with variations a log converter has to
 * cope with. WriteLog puts a fixed EDI header and an end line around the lines of QsoLine, which
 * seeds its own generator from index and seed, so a line does not depend on those before it.
 * WriteAdifLogbook instead carries a random state and a clock from record to record, so its
 * records have to be made in order.
 */
#include "bench/log_generator.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace velmora::bench {
namespace {

char Letter(std::mt19937 &random) { return static_cast<char>('A' + random() % 26); }
char Digit(std::mt19937 &random) { return static_cast<char>('0' + random() % 10); }

// One or two letters, a digit and one to three letters, with the variations applied after that;
// "/P" comes before the lower-casing, so it can become "/p".
std::string Call(std::mt19937 &random) {
  std::string call;
  call += Letter(random);
  if (random() % 2)
    call += Letter(random);
  call += Digit(random);
  // n is drawn once, in the loop's initialiser; a draw in the condition would change the bound on
  // every pass.
  for (unsigned i = 0, n = 1 + random() % 3; i < n; ++i)
    call += Letter(random);
  if (random() % 10 == 0)
    call += "/P";
  if (random() % 8 == 0) // some loggers write lower case
    for (char &c : call)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  // Splits the call at half its length: "DL1ABC" becomes "DL1 ABC".
  if (random() % 20 == 0)
    call = call.substr(0, call.size() / 2) + ' ' + call.substr(call.size() / 2);
  return call;
}

std::string Locator(std::mt19937 &random) {
  // A braced list is evaluated from left to right, which fixes the draw each character gets.
  std::string locator{static_cast<char>('A' + random() % 18), static_cast<char>('A' + random() % 18),
                      Digit(random), Digit(random), static_cast<char>('A' + random() % 24),
                      static_cast<char>('A' + random() % 24)};
  return locator;
}

} // namespace

std::string QsoLine(std::size_t index, std::uint32_t seed) {
  // The sum wraps at 32 bits. Seeds overlap: index 7919 of seed 1 starts the same generator as
  // index 0 of seed 2.
  std::mt19937 random(seed * 7919u + static_cast<std::uint32_t>(index));
  const bool cw = random() % 3 == 0;
  const std::string rst = cw ? "599" : "59";
  char serial[8];
  // Runs from 001 to 1000 and starts again: index 999 gives "1000", index 1000 gives "001".
  std::snprintf(serial, sizeof serial, "%03u", static_cast<unsigned>(index % 1000 + 1));
  char time[8];
  // Stays between 1400 and 2359 and repeats after 600 lines: index 605 gives "1405".
  std::snprintf(time, sizeof time, "%02u%02u", static_cast<unsigned>(14 + index / 60 % 10),
                static_cast<unsigned>(index % 60));
  // Mode is 2 for CW, otherwise 0 to 9, so some lines carry 0, which has no ADIF mode.
  std::string line = "0305" + std::to_string(20 + random() % 8) + ";" + time + ";" + Call(random) +
                     ";" + std::to_string(cw ? 2 : random() % 10) + ";" + rst + ";" + serial + ";" +
                     rst + ";" + std::to_string(100 + random() % 900) + ";;" + Locator(random) + ";" +
                     std::to_string(1 + random() % 900) + ";;;;";
  if (random() % 200 == 0)
    line += "ERROR";
  return line;
}

void WriteLog(const std::string &path, std::size_t count, std::uint32_t seed) {
  // Binary mode keeps each "\r\n" as written on platforms that translate line ends.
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

void WriteAdifLogbook(const std::string &path, std::size_t count, std::uint32_t seed) {
  std::ofstream out(path, std::ios::binary);
  out << "Generated logbook\n<ADIF_VER:5>3.1.4 <PROGRAMID:7>genadif <EOH>\n";
  std::uint32_t state = seed;
  // A linear congruential generator; the unsigned arithmetic wraps at 32 bits, and that wrap is
  // its modulus.
  const auto next = [&] { return state = state * 1664525u + 1013904223u; };
  const auto field = [&](const char *name, const std::string &value) {
    out << '<' << name << ':' << value.size() << '>' << value << ' ';
  };
  // 2024-01-06 00:00 and the contest's start, in minutes since 1970.
  const std::int64_t start = 19728LL * 1440, contest = 20246LL * 1440 + 14 * 60;
  std::int64_t minute = start;
  std::size_t serial = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Judged by the previous record's minute, as minute moves on below. The first record is
    // therefore at 00:15, and contest records start at index 49784: a smaller logbook has none.
    const bool inContest = minute >= contest && minute < contest + 1440;
    minute += inContest ? 1 : 15;
    if (!inContest && minute > contest && minute - 15 < contest)
      minute = contest; // the weekend's first QSO
    const std::int64_t days = minute / 1440;
    // Civil date of days since 1970.
    std::int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    // Day within a 400-year era that starts on 1 March, which puts the leap day at the end of the
    // year. Day 19728 gives z 739196, era 5 and doe 8711.
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // Continuing that example, yoe 23 gives doy 311 and mp 10, hence day 6, month 1 and, with one
    // added for January, year 2024.
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    char date[16], time[8], call[16], grid[8];
    std::snprintf(date, sizeof date, "%04lld%02u%02u", static_cast<long long>(y % 10000), m % 100,
                  d % 100);
    std::snprintf(time, sizeof time, "%02lld%02lld00", static_cast<long long>(minute % 1440 / 60),
                  static_cast<long long>(minute % 60));
    const std::uint32_t r = next();
    // Each divisor is the product of the ranges before it (3, 30, 780, 20280), so the characters
    // vary independently: r = 34 gives "QY1BAA".
    std::snprintf(call, sizeof call, "Q%c%u%c%c%c", 'X' + r % 3, r / 3 % 10, 'A' + r / 30 % 26,
                  'A' + r / 780 % 26, 'A' + r / 20280 % 26);
    std::snprintf(grid, sizeof grid, "%c%c%u%u%c%c", 'I' + r % 4, 'N' + r / 4 % 3, r / 12 % 10,
                  r / 120 % 10, 'A' + r / 1200 % 24, 'A' + r / 28800 % 24);
    field("CALL", call);
    field("QSO_DATE", date);
    field("TIME_ON", time);
    // r % 4 runs 0, 3, 2, 1 from record to record, so exactly every fourth contest QSO is on 70cm.
    field("BAND", inContest ? (r % 4 == 0 ? "70cm" : "2m") : (r % 5 == 0 ? "2m" : "20m"));
    field("FREQ", inContest ? "144.300" : "14.074");
    field("MODE", r % 3 == 0 ? "CW" : r % 3 == 1 ? "SSB" : "FT8");
    field("RST_SENT", "59");
    field("RST_RCVD", "57");
    if (inContest) {
      field("STX", std::to_string(++serial));
      field("SRX", std::to_string(r % 900 + 1));
      field("CONTEST_ID", "IARU-R1-VHF");
    }
    field("GRIDSQUARE", grid);
    field("STATION_CALLSIGN", "QY2XYZ");
    field("MY_GRIDSQUARE", "JO62QM");
    field("NAME", "Operator " + std::to_string(r % 1000));
    field("COMMENT", "tnx fer QSO es 73");
    out << "<EOR>\n";
  }
  // A stream stays failed after an error, so this one test also catches a failed open or an
  // earlier failed write.
  if (!out.flush())
    throw std::runtime_error("cannot write " + path);
}

} // namespace velmora::bench
