/*
 * Checks the lines that open an ADIF 3 output and the time they carry. Adif3HeaderLines depends
 * only on the log's name and the seconds passed in, so its result is compared whole. CreationTime
 * supplies such seconds, either from the setting that test::SourceDateEpoch holds or from the
 * clock.
 */
#include "conversion/adif/adif3_header.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <ctime>

namespace velmora {
namespace {

// The timestamps are UTC, whatever the local zone. 4102444799 is above 2147483647, so the seconds
// must not pass through a signed 32-bit type.
TEST(Adif3HeaderLinesTest, NamesProgramLogAndTime) {
  const struct {
    std::int64_t time;
    const char *timestamp;
  } cases[] = {
      {0, "19700101 000000"},
      {951782400, "20000229 000000"},
      {1700000000, "20231114 221320"},
      {4102444799, "20991231 235959"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.time);
    const auto lines = Adif3HeaderLines("cup.edi", c.time);
    // The number in a tag is the length of its value: 15 is eight date digits, a space and six
    // time digits.
    const std::vector<std::string> expected = {
        "Converted by VELMORA " VELMORA_VERSION " from the EDI log cup.edi",
        "<ADIF_VER:5>3.1.6",
        "<PROGRAMID:7>VELMORA",
        "<PROGRAMVERSION:" + std::to_string(std::string(VELMORA_VERSION).size()) +
            ">" VELMORA_VERSION,
        std::string("<CREATED_TIMESTAMP:15>") + c.timestamp,
        "<EOH>"};
    EXPECT_EQ(lines, expected);
  }
  // A log's name can hold nothing that reads as a field.
  EXPECT_EQ(Adif3HeaderLines("<EOH>Gr\xC3\xBC\xC3\x9F" "e.edi", 0)[0],
            "Converted by VELMORA " VELMORA_VERSION " from the EDI log ?EOH?Grusse.edi");
}

// Only a number of seconds fixes the time; anything else is no time at all,
// and the output gets the present one, not 1970.
TEST(CreationTimeTest, TakesSourceDateEpochOnlyWhenItIsANumber) {
  // Eleven digits pass, leading zeros included; twelve are refused.
  const struct {
    const char *value;
    std::int64_t time; // -1: the present
  } cases[] = {
      {"0", 0},          {"1781222400", 1781222400}, {"00000000042", 42},
      {nullptr, -1},     {"", -1},                    {"abc", -1},
      {"12x", -1},       {"-5", -1},                  {" 12", -1},
      {"+12", -1},       {"1.5", -1},                 {"123456789012", -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    const test::SourceDateEpoch epoch(c.value);
    // The clock may tick during the call, so the result is held between two readings, both ends
    // allowed.
    const auto before = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t created = CreationTime();
    const auto after = static_cast<std::int64_t>(std::time(nullptr));
    if (c.time >= 0) {
      EXPECT_EQ(created, c.time);
    } else {
      EXPECT_GE(created, before);
      EXPECT_LE(created, after);
    }
  }
}

} // namespace
} // namespace velmora
