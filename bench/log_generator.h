#ifndef VELMORA_BENCH_LOG_GENERATOR_H
#define VELMORA_BENCH_LOG_GENERATOR_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::bench {

/// Writes a realistic EDI log of count QSO lines to path: varied calls, modes and
/// locators, some lower case and stray spaces, "/P" portables, and about one
/// line in two hundred marked ERROR. The same seed gives the same bytes.
void WriteLog(const std::string &path, std::size_t count, std::uint32_t seed = 1);

/// One QSO line as WriteLog makes them; index picks the variation.
std::string QsoLine(std::size_t index, std::uint32_t seed = 1);

/// Writes an ADIF logbook of count records to path, one every 15 minutes from
/// 2024-01-06, mostly on HF; the contest weekend of 2025-06-07 14:00 to
/// 2025-06-08 14:00 UTC holds a QSO a minute on 2 m and 70 cm, with
/// 6-character locators and serials. The same seed gives the same bytes.
void WriteAdifLogbook(const std::string &path, std::size_t count, std::uint32_t seed = 1);

} // namespace velmora::bench

#endif
