/*
 * Checks how the text of a band entry becomes an ADIF band name, by running one table of inputs
 * through Adif3BandFor. A number without a unit counts as MHz, GHz counts a thousandfold, and
 * comma and dot both serve as decimal mark. A band name is accepted too and comes back in ADIF's
 * spelling. Text that fits no band gives an empty string.
 */
#include "conversion/adif/adif3_band.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A plain range check does not satisfy this table: 220, 900 and 1200 name a band although 221, 901
// and 1239 do not. The edges belong to the band, so 54 is 6m while 54.001 is none.
TEST(Adif3BandForTest, ReadsTheBandOfAFrequencyOrAName) {
  const struct {
    const char *value;
    const char *band; // "" for none
  } cases[] = {
      // Each band: its edges, a usual value, and just outside.
      {"50 MHz", "6m"}, {"54", "6m"}, {"49,999", ""}, {"54.001", ""},
      {"70 MHz", "4m"}, {"71", "4m"}, {"71,5", ""},
      {"144 MHz", "2m"}, {"145", "2m"}, {"148", "2m"}, {"143.9", ""}, {"148,1", ""},
      {"222", "1.25m"}, {"225 MHz", "1.25m"}, {"220 MHz", "1.25m"}, {"221", ""},
      {"432 MHz", "70cm"}, {"435", "70cm"}, {"430 MHz", "70cm"}, {"420", "70cm"},
      {"450", "70cm"}, {"419", ""},
      {"902", "33cm"}, {"928", "33cm"}, {"900 MHz", "33cm"}, {"901", ""},
      {"1,3 GHz", "23cm"}, {"1.3GHz", "23cm"}, {"1296", "23cm"}, {"1240", "23cm"},
      {"1,2 GHz", "23cm"}, {"1200", "23cm"}, {"1,25 GHz", "23cm"}, {"1239", ""},
      {"2,3 GHz", "13cm"}, {"2320 MHz", "13cm"}, {"2450", "13cm"}, {"2,5 GHz", ""},
      {"3,4 GHz", "9cm"}, {"3400", "9cm"}, {"3,3 GHz", "9cm"}, {"3,6 GHz", ""},
      {"5,7 GHz", "6cm"}, {"5760", "6cm"}, {"5,925 GHz", "6cm"}, {"5,6 GHz", ""},
      {"10 GHz", "3cm"}, {"10,368 GHz", "3cm"}, {"10368 MHz", "3cm"}, {"10,5 GHz", "3cm"},
      {"10,6 GHz", ""},
      {"24 GHz", "1.25cm"}, {"24,048 GHz", "1.25cm"}, {"24,25 GHz", "1.25cm"}, {"23 GHz", ""},
      {"47 GHz", "6mm"}, {"47,088 GHz", "6mm"}, {"47,3 GHz", ""},
      {"76 GHz", "4mm"}, {"75,5 GHz", "4mm"}, {"81 GHz", "4mm"},
      {"122 GHz", "2.5mm"}, {"119,98 GHz", "2.5mm"}, {"123 GHz", "2.5mm"},
      {"134 GHz", "2mm"}, {"149 GHz", "2mm"}, {"241 GHz", "1mm"}, {"248 GHz", "1mm"},
      {"250 GHz", "1mm"}, {"251 GHz", ""},
      // Writing: case, spaces, decimal marks, no unit.
      {"144mhz", "2m"}, {" 1 4 4 M H z ", "2m"}, {"0144", "2m"}, {"144.", "2m"},
      {"1.296 GHZ", "23cm"}, {"1,296GHz", "23cm"},
      // ADIF's band names.
      {"2m", "2m"}, {"70 cm", "70cm"}, {"1.25m", "1.25m"}, {"1,25 m", "1.25m"},
      {"23CM", "23cm"}, {"2.5mm", "2.5mm"}, {"6MM", "6mm"},
      // No band.
      {"", ""}, {"MHz", ""}, {"1,2,3 GHz", ""}, {"144 kHz", ""}, {"-144", ""},
      {"144 MHz 2m", ""}, {".5 GHz", ""}, {"3 MHz", ""}, {"7 GHz", ""}, {"300 GHz", ""},
      {"99999999999 MHz", ""},
  };
  for (const auto &c : cases) {
    // The whole table shares one expectation, so the input in the trace is what tells which row
    // failed.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Adif3BandFor(c.value), c.band);
  }
}

} // namespace
} // namespace velmora
