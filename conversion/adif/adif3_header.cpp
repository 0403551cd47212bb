#include "conversion/adif/adif3_header.h"

#include "conversion/adif/record_writing.h"
#include "conversion/text/ascii.h"
#include "conversion/text/byte_text.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace velmora {

std::vector<std::string> Adif3HeaderLines(std::string_view logName, std::int64_t createdAt,
                                          std::size_t logCount) {
  // The free text must not read as a field, nor hold one.
  std::string name;
  AppendPrintableAscii(logName, name);
  for (char &c : name) {
    if (c == '<' || c == '>')
      c = '?';
  }
  // The civil date of a day count (days since 1970-01-01), for any time zone
  // setting of the machine: the timestamp is UTC.
  std::int64_t days = createdAt / 86400, seconds = createdAt % 86400;
  if (seconds < 0)
    seconds += 86400, --days;
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t dayOfEra = shifted - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2);
  char timestamp[64];
  std::snprintf(timestamp, sizeof timestamp, "%04lld%02lld%02lld %02lld%02lld%02lld",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  const auto field = [](std::string_view fieldName, std::string_view data) {
    std::string text = FieldText(fieldName, data);
    text.pop_back(); // one field a line, no space after it
    return text;
  };
  return {std::string("Converted by VELMORA " VELMORA_VERSION " from the EDI ") +
              (logCount == 1 ? "log " : "logs ") + name,
          field("ADIF_VER", kAdif3Version),
          field("PROGRAMID", "VELMORA"),
          field("PROGRAMVERSION", VELMORA_VERSION),
          field("CREATED_TIMESTAMP", timestamp),
          "<EOH>"};
}

std::int64_t CreationTime() {
  // Up to 11 digits: years up to 5138, which the timestamp's four digits hold.
  if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    const std::string_view text(epoch);
    if (AllDigits(text) && text.size() <= 11)
      return std::strtoll(epoch, nullptr, 10);
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace velmora
