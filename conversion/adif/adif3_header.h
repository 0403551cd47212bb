#ifndef VELMORA_CONVERSION_ADIF_ADIF3_HEADER_H
#define VELMORA_CONVERSION_ADIF_ADIF3_HEADER_H

// The header of an ADIF 3 output, with the time it was made.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The ADIF version whose band and mode tables the format follows.
inline constexpr char kAdif3Version[] = "3.1.6";

/// The header: a line of free text naming the program and the log (or the
/// logs, their names joined), the header fields, <EOH>. createdAt: seconds
/// since 1970-01-01 UTC.
std::vector<std::string> Adif3HeaderLines(std::string_view logName, std::int64_t createdAt,
                                          std::size_t logCount = 1);

/// When an output is made: SOURCE_DATE_EPOCH when it is set to a number of
/// seconds, so that outputs can be reproduced, else now.
std::int64_t CreationTime();

} // namespace velmora

#endif
