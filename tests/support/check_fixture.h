#ifndef VELMORA_TESTS_SUPPORT_CHECK_FIXTURE_H
#define VELMORA_TESTS_SUPPORT_CHECK_FIXTURE_H

// A long EDI log for the check's windows: an example's header, then as many
// QSO lines as asked, each with a call of its own.

#include <string>

namespace velmora::test {

inline std::string LongEdiLog(const std::string &example, int qsos) {
  std::string lines;
  for (int i = 0; i < qsos; ++i)
    lines += "260606;1" + std::to_string(100 + i % 400).substr(0, 3) + ";QX" + std::to_string(i) +
             ";1;59;001;59;002;;JO73AA;72;;;;\r\n";
  return example.substr(0, example.find("[QSORecords;")) + "[QSORecords;" + std::to_string(qsos) + "]\r\n" + lines +
         "[END;Tester]\r\n";
}

} // namespace velmora::test

#endif
