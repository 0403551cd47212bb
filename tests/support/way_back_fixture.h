#ifndef VELMORA_TESTS_SUPPORT_WAY_BACK_FIXTURE_H
#define VELMORA_TESTS_SUPPORT_WAY_BACK_FIXTURE_H

// ADIF logs for the way back's windows: a contest on two bands.

#include <string>

namespace velmora::test {

// An ADIF record of the own station QY2XYZ in JO62QM.
inline std::string Record(const std::string &call, const std::string &date, const std::string &time,
                          const std::string &band, const std::string &more = {}) {
  const auto field = [](const std::string &name, const std::string &value) {
    return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  };
  return field("CALL", call) + field("QSO_DATE", date) + field("TIME_ON", time) + field("BAND", band) +
         field("MODE", "SSB") + field("RST_SENT", "59") + field("RST_RCVD", "59") + field("STX", "1") +
         field("SRX", "5") + field("GRIDSQUARE", "JO73AA") + field("STATION_CALLSIGN", "QY2XYZ") +
         field("MY_GRIDSQUARE", "JO62QM") + more + "<EOR>\n";
}

// A contest on 2 m and 70 cm on a day, 14:10 to 14:21 UTC.
inline std::string Contest(const std::string &date) {
  std::string log = "Made for a test\n<ADIF_VER:5>3.1.4 <EOH>\n";
  for (int i = 0; i < 12; ++i)
    log += Record("QX" + std::to_string(i) + "ABC", date, "14" + std::to_string(10 + i), i % 3 ? "2m" : "70cm",
                  "<CONTEST_ID:11>IARU-R1-VHF ");
  return log;
}

// Two years of one contest: a logbook no contest log takes whole.
inline std::string TwoYears() {
  const std::string later = Contest("20260606");
  return Contest("20240907") + later.substr(later.find("<EOH>") + 6);
}

} // namespace velmora::test

#endif
