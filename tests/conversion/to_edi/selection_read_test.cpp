// A log read in parts side by side gives what one reader gives, however the
// parts fall: at records, inside values that hold "<EOR>", in comments, or
// after the log's <EOF>.
#include "conversion/to_edi/selection_read.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

using test::TempDir;

// Built by snprintf and appends: GCC 12's -Wrestrict takes a chain of + for an overlap.
std::string Qso(int n, const std::string &extra = "") {
  char start[80];
  std::snprintf(start, sizeof start, "<CALL:6>QX%dA%cC <QSO_DATE:8>20260606 <TIME_ON:4>%02d15", n % 10,
                static_cast<char>('A' + n % 26), n % 24);
  std::string qso = start;
  qso += " <BAND:2>2m <MODE:3>SSB <STATION_CALLSIGN:6>QY2XYZ <MY_GRIDSQUARE:6>JO62QM ";
  qso += extra;
  qso += "<EOR>\r\n";
  return qso;
}

// Read by one reader, then in parts: the same QSOs, notes and counts. The
// number of parts whose reading held.
unsigned ExpectSameInParts(const std::string &path, unsigned parts, const std::string &what) {
  const SelectionRead one = ReadSelection(path, {}, {1, 1});
  const SelectionRead split = ReadSelection(path, {}, {parts, 1});
  const std::string where = what + ", " + std::to_string(parts) + " parts";
  EXPECT_EQ(one.Parts, 1u) << where;
  EXPECT_EQ(split.Selection.Qsos(), one.Selection.Qsos()) << where;
  EXPECT_EQ(split.Selection.Notes(), one.Selection.Notes()) << where;
  EXPECT_EQ(split.Selection.OnVhf(), one.Selection.OnVhf()) << where;
  EXPECT_EQ(split.Selection.StationFields(), one.Selection.StationFields()) << where;
  EXPECT_EQ(split.ReaderNotes, one.ReaderNotes) << where;
  EXPECT_EQ(split.SawField, one.SawField) << where;
  return split.Parts;
}

TEST(SelectionReadTest, PartsReadAsOneReaderDoes) {
  // Records of every kind that leaves a note, spread over the file.
  std::string mixed = "\xEF\xBB\xBFMade by hand\n<ADIF_VER:5>3.1.4 <EOH>\n";
  for (int n = 0; n < 60; ++n) {
    switch (n % 6) {
    case 0: // the own name changes: the first stays
      mixed += Qso(n, n / 6 % 2 ? "<MY_NAME:5>Annax " : "<MY_NAME:4>Anna ");
      break;
    case 1: mixed += "<QSO_DATE:8>20260606 <BAND:2>2m <TIME_ON:4>1200 <eor>\n"; break; // no call
    case 2: mixed += Qso(n, "<COMMENT:5>Gr\xC3\xBC\xC3\x9F" "e <PROP_MODE:3>SAT "); break;
    case 3: mixed += Qso(n, "<NAME:5>Bob <QTH:4>Linz "); break; // one too long
    case 4: mixed += "# a comment line\n" + Qso(n, "<APP_X_Y:3>abc "); break;
    default: mixed += Qso(n, "<BAND_RX:4>70cm "); break;
    }
  }
  // "<EOR>" inside values: a part begun there is no part.
  std::string inValues = "<EOH>";
  for (int n = 0; n < 40; ++n)
    inValues += Qso(n, "<COMMENT:40>x<EOR><EOR>x<EOR><EOR>x<EOR><EOR>x<EOR>123 ");
  std::string inComments;
  for (int n = 0; n < 40; ++n)
    inComments += "# was <EOR> <CALL:6>QX9ZZZ <EOR>\n" + Qso(n);
  std::string endsEarly;
  for (int n = 0; n < 40; ++n)
    endsEarly += Qso(n) + (n == 12 ? "<APP_LOTW_EOF>\n" : "");

  // An <EOH> after empty records ends no header: a later part could not
  // tell that an earlier part's notes were the header's.
  std::string lateHeader = "<PROP_MODE:3MEE> <EOR>\n";
  for (int n = 0; n < 200; ++n)
    lateHeader += "no record here <EOR>\n";
  lateHeader += "<ADIF_VER:5>3.1.4 <EOH>\n";
  for (int n = 0; n < 20; ++n)
    lateHeader += Qso(n);

  // A part that begins at an <EOR> with "#" right after it: no comment, as
  // the "#" begins no line.
  std::string hashAfterEor = "<ADIF_VER:5>3.1.4 <EOH>";
  for (int n = 0; n < 40; ++n) {
    const std::string qso = Qso(n);
    hashAfterEor += '#';
    hashAfterEor.append(qso, 0, qso.size() - 2); // one line
  }
  // More records without a call than the notes name, in every part.
  std::string manyWithoutCall;
  for (int n = 0; n < 120; ++n)
    manyWithoutCall += n % 4 ? "<QSO_DATE:8>20260606 <BAND:2>2m <TIME_ON:4>1200 <EOR>\n" : Qso(n);

  // QSOs that went not from station to station: more too far than are named.
  std::string notOverTheAir = "<EOH>\n";
  for (int n = 0; n < 60; ++n)
    notOverTheAir += Qso(n, n % 3 == 0 ? "<PROP_MODE:3>IRL " : n % 3 == 1 ? "<PROP_MODE:3>ECH " : "<GRIDSQUARE:4>GG66 ");

  const TempDir dir;
  const struct {
    const char *name;
    std::string file;
    bool partsHold; // every part's reading holds, whatever the count
  } cases[] = {
      {"records of every kind", mixed, true},
      {"<EOR> inside values", inValues, false},
      {"<EOR> in comment lines", inComments, false},
      {"an <EOF> a third of the way", endsEarly, false},
      {"one record", Qso(1), true},
      {"an <EOH> after empty records", lateHeader, true},
      {"\"#\" right after <EOR>", hashAfterEor, true},
      {"many records without a call", manyWithoutCall, true},
      {"QSOs not over the air", notOverTheAir, true},
  };
  for (const auto &c : cases) {
    const std::string path = dir.Write("log.adi", c.file);
    bool dropped = false;
    for (const unsigned parts : {2u, 3u, 4u, 7u, 16u}) {
      const unsigned held = ExpectSameInParts(path, parts, c.name);
      dropped |= held < parts;
      if (c.partsHold && c.file.size() > 1000) {
        EXPECT_EQ(held, parts) << c.name;
      }
    }
    // The cases made to drop parts do drop some.
    if (!c.partsHold) {
      EXPECT_TRUE(dropped) << c.name;
    }
  }
}

TEST(SelectionReadTest, ALargeLogIsReadInPartsOnlyWhereItPays) {
  std::string log = "<EOH>\n";
  for (int n = 0; n < 2000; ++n)
    log += Qso(n);
  const TempDir dir;
  const std::string path = dir.Write("log.adi", log);
  EXPECT_EQ(ReadSelection(path, {}, {4, log.size() / 2}).Parts, 2u);
  EXPECT_EQ(ReadSelection(path, {}, {4, log.size() + 1}).Parts, 1u);
  EXPECT_EQ(ReadSelection(path, {}, {4, 1}).Selection.Qsos().size(), 2000u);
}

#ifndef _WIN32
// In a child process, as limits must not leak into other tests: exits 0
// when the log reads whole in the parts expected.
void ReadAtLimitChild(const std::string &path, unsigned expectedParts) {
  const SelectionRead read = ReadSelection(path, {}, {4, 1});
  std::fprintf(stderr, "%u parts, %zu QSOs\n", read.Parts, read.Selection.Qsos().size());
  std::_Exit(read.Parts == expectedParts && read.Selection.Qsos().size() == 2000 ? 0 : 1);
}

void NoFileToSpareChild(const std::string &path) {
  int free = 0;
  while (::fcntl(free, F_GETFD) != -1)
    ++free;
  const rlimit tight{static_cast<rlim_t>(free + 1), static_cast<rlim_t>(free + 1)};
  ::setrlimit(RLIMIT_NOFILE, &tight);
  ReadAtLimitChild(path, 1);
}

void NoThreadToSpareChild(const std::string &path) {
  // Root has no limit of processes: become nobody, who is at it.
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
    std::_Exit(2);
  const rlimit one{1, 1};
  ::setrlimit(RLIMIT_NPROC, &one);
  ReadAtLimitChild(path, 4);
}

TEST(SelectionReadTest, AProcessAtItsLimitsReadsTheWholeLog) {
  std::string log = "<EOH>\n";
  for (int n = 0; n < 2000; ++n)
    log += Qso(n);
  const TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const std::string path = dir.Write("log.adi", log);
  // No file to spare beyond the first reader's: one part.
  EXPECT_EXIT(NoFileToSpareChild(path), ::testing::ExitedWithCode(0), "1 parts, 2000 QSOs");
  // No thread to spare: the parts one after the other.
  EXPECT_EXIT(NoThreadToSpareChild(path), ::testing::ExitedWithCode(0), "4 parts, 2000 QSOs");
}
#endif

} // namespace
} // namespace velmora
