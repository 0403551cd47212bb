// velmora-cli --check: the report, its JSON pinned for the worked example,
// alike findings folded, and the exit status a script acts on.
#include "tests/cli/run_cli.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::ReadFile;
using test::TempDir;

// The path ends in a slash, so a test appends only the file name. VELMORA_SOURCE_DIR has to be a
// string literal, because it is joined to "/examples/" at compile time.
const std::string kExamples = VELMORA_SOURCE_DIR "/examples/";

TEST(CliCheckTest, TheWorkedExamplesJsonIsPinned) {
  TempDir dir;
  // Copied under its bare name, because the pinned output has to be free of any path that differs
  // from one machine to the next.
  dir.Write("contest-expected-km.edi", ReadFile(kExamples + "contest-expected-km.edi"));
  const Result result = RunCli(dir, {"--check", "--json", "contest-expected-km.edi"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, ReadFile(VELMORA_SOURCE_DIR "/tests/cli/check/contest-expected-km.json"));
  EXPECT_EQ(result.err, "");
}

// One refused line is enough for status 1. The wording is matched in pieces rather than whole, so
// further findings in the example don't break the test.
TEST(CliCheckTest, TheReportSaysItAllAndFoldsWhatIsAlike) {
  TempDir dir;
  dir.Write("cup.edi", ReadFile(kExamples + "cup.edi"));
  const Result result = RunCli(dir, {"--check", "cup.edi"});
  EXPECT_EQ(result.status, 1);
  // rfind with position 0 can match only at the very start, so this tests a prefix without
  // searching the whole report.
  EXPECT_EQ(result.out.rfind("cup.edi: QY2XYZ on 144 MHz, 36 QSO lines, by the km rule: 1 refused, ", 0), 0u)
      << result.out;
  EXPECT_NE(result.out.find("cup.edi: line 61: line: refused: 14 fields where the format has 15\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("cup.edi: and "), std::string::npos) << "alike findings folded after ten";
  // No --scoring is given, so the check has to notice by itself that the squares rule may apply,
  // and suggest it. Only the question is tested here, not the status.
  const Result squares = RunCli(dir, {"--check", VELMORA_SOURCE_DIR "/examples/contest-expected-squares.edi"});
  EXPECT_NE(squares.out.find("is this a squares contest with a band multiplier of 2? (--scoring squares)"),
            std::string::npos)
      << squares.out;
}

// The statuses run from 0 for a log with nothing refused, over 1 for a log with refused lines and
// 2 for a file that can't be used as asked, to 64 for a wrong command line, the EX_USAGE of
// sysexits.h.
TEST(CliCheckTest, TheStatusTellsAScriptWhatToDo) {
  TempDir dir;
  dir.Write("good.edi", ReadFile(kExamples + "contest-expected-km.edi"));
  dir.Write("cup.edi", ReadFile(kExamples + "cup.edi"));
  dir.Write("log.adi", "made by hand <EOH>\n<CALL:5>QX1AB <EOR>\n");
  dir.Write("empty.edi", "");
  // A folder with the ending of a log: the name alone must not make it pass for one.
  std::filesystem::create_directory(dir / "logs.edi");
  // Each row holds the arguments, the status and the whole of stderr. In the second row one good
  // and one bad log give 1, so the worst log decides, and stderr stays empty because findings
  // belong to the report on stdout.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } rows[] = {
      {{"--check", "good.edi"}, 0, ""},
      {{"--check", "good.edi", "cup.edi"}, 1, ""},
      {{"--check", "log.adi"}, 2, "velmora-cli: \"log.adi\" is an ADIF log: --to-edi writes its EDI logs.\n"},
      {{"--check", "empty.edi"}, 2, "velmora-cli: \"empty.edi\" is empty: no EDI log to check.\n"},
      {{"--check", "logs.edi"}, 2, "velmora-cli: \"logs.edi\" is a folder, not a log.\n"},
      {{"--check", "missing.edi"}, 2, "velmora-cli: Cannot read \"missing.edi\": File not found.\n"},
      {{"--json", "good.edi"}, 64,
       "velmora-cli: --json and --mend are for --check\nRun velmora-cli --help for more information.\n"},
      {{"--check", "--mend", "good.edi"}, 64,
       "velmora-cli: --mend: give the contest's rule with --scoring\nRun velmora-cli --help for more information.\n"},
      {{"--check", "--mend", "--scoring", "km", "-o", "good.edi", "good.edi"}, 2,
       "velmora-cli: \"good.edi\" is the log itself: a mended copy never replaces it\n"},
  };
  // All rows share one folder, so no run may alter good.edi. The last row asks for just that with
  // -o and has to be refused. The trace names the arguments of a failing row.
  for (const auto &row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.args));
    const Result result = RunCli(dir, row.args);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.err, row.err);
  }
}

// --mend writes the copy beside the log, says what it changed, and checks the copy.
TEST(CliCheckTest, TheMendWritesACopyAndChecksIt) {
  TempDir dir;
  const std::string log = ReadFile(kExamples + "contest-expected-km.edi");
  // Only the claimed points change: the text is cut at "CQSOP=" and taken up again at the CR LF
  // before "CWWLs=". This needs CWWLs to be the line right after CQSOP in the example, as anything
  // between them would be lost.
  dir.Write("log.edi", log.substr(0, log.find("CQSOP=")) + "CQSOP=1" + log.substr(log.find("\r\nCWWLs=")));
  const Result result = RunCli(dir, {"--check", "--mend", "--scoring", "km", "log.edi"});
  // Status 0 speaks for the mended copy: the log as given claims 1 point where its QSOs make 3454.
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out.rfind("log.edi: mended into log_mended.edi\nlog.edi:   CQSOP=1 written CQSOP=3454\n", 0), 0u)
      << result.out;
  EXPECT_NE(result.out.find("log_mended.edi: QY2XYZ/P on 144 MHz, 13 QSO lines, by the km rule: nothing refused, "
                            "the score stands"),
            std::string::npos);
  // The wrong claim was the only difference from the example, so a right mend gives the example
  // back byte for byte, with no other line touched.
  EXPECT_EQ(ReadFile(dir / "log_mended.edi"), log);
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// A contest by its id: listed, and its period, rule and name taken by --to-edi and --check.
TEST(CliContestTest, AContestSetsWhatItsRulesFix) {
  // The year is given so that the listed dates don't depend on the day the test runs.
  TempDir dir;
  const Result listed = RunCli(dir, {"--contests", "--year", "2026"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.out.find("iaru-r1-vhf\tIARU Region 1 VHF\t2026-09-05 14:00 to 2026-09-06 14:00 UTC\t144 MHz\tkm\t"
                            "logs by 2026-09-09 23:59 UTC, then a check log\n"),
            std::string::npos)
      << listed.out;
  std::string log = "made by hand <EOH>\n";
  for (const char *time : {"1300", "1500", "1600"})
    log += std::string("<CALL:6>QX1ABC <QSO_DATE:8>20260905 <TIME_ON:4>") + time +
           " <BAND:2>2m <MODE:3>SSB <GRIDSQUARE:6>JO73AA <STATION_CALLSIGN:6>QY2XYZ <MY_GRIDSQUARE:6>JO62QM <EOR>\n";
  // Another call for each QSO: one before the contest starts, two in it.
  log.replace(log.find("QX1ABC"), 6, "QX0ABC");
  // The first QSO has become QX0ABC, so the last QX1ABC is the one at 16:00, and the one at 15:00
  // keeps its call. The new calls also have six characters, which keeps the <CALL:6> lengths
  // right.
  log.replace(log.rfind("QX1ABC"), 6, "QX2ABC");
  dir.Write("sept.adi", log);
  const Result written = RunCli(dir, {"--to-edi", "--contest", "iaru-r1-vhf", "sept.adi"});
  EXPECT_EQ(written.status, 0) << written.err;
  // Without -o the output is named by call, band and date, and the later steps rely on this name.
  const std::string edi = ReadFile(dir / "QY2XYZ_144MHz_20260905.edi");
  EXPECT_NE(edi.find("TName=IARU Region 1 VHF\r\n"), std::string::npos);
  EXPECT_NE(edi.find("[QSORecords;2]"), std::string::npos) << "the QSO before 14:00 is no contest QSO";
  const Result checked = RunCli(dir, {"--check", "--contest", "iaru-r1-vhf", "QY2XYZ_144MHz_20260905.edi"});
  EXPECT_EQ(checked.status, 0) << checked.out;
  // The hint looked for here is the one a check without --contest gives further down.
  EXPECT_EQ(checked.out.find("--contest iaru-r1-vhf"), std::string::npos) << "checked by it: not named";
  // Each log by its own year's contest.
  std::string lastYear = ReadFile(dir / "QY2XYZ_144MHz_20260905.edi");
  // QSO lines hold the date as YYMMDD before a ";". The loop ends because the replacement doesn't
  // contain the text searched for. 6 September 2025 is the first Saturday of its month, as 5
  // September is in 2026.
  for (std::size_t at; (at = lastYear.find("260905;")) != std::string::npos;)
    lastYear.replace(at, 7, "250906;");
  // The loop misses a date that ends the line without a ";", so the whole TDate value is rewritten
  // up to its CR LF.
  const std::size_t days = lastYear.find("TDate=");
  lastYear.replace(days, lastYear.find("\r\n", days) - days, "TDate=20250906;20250906");
  dir.Write("last-year.edi", lastYear);
  // Both logs go through one run, so a period fixed once from the first log would fail the second.
  const Result both = RunCli(dir, {"--check", "--contest", "iaru-r1-vhf", "QY2XYZ_144MHz_20260905.edi", "last-year.edi"});
  EXPECT_EQ(both.status, 0) << both.out;
  // Without --contest, the contest its dates and band fit is named, as a note.
  const Result named = RunCli(dir, {"--check", "QY2XYZ_144MHz_20260905.edi"});
  EXPECT_EQ(named.status, 0) << named.out;
  EXPECT_NE(named.out.find("TDate: note: the dates and band of IARU Region 1 VHF: its rules check the log best "
                           "(--contest iaru-r1-vhf)\n"),
            std::string::npos)
      << named.out;
  // What is given still holds over the contest, and is said.
  const Result overridden = RunCli(dir, {"--to-edi", "--contest", "iaru-r1-vhf", "--scoring", "mgm", "--set",
                                         "TName=Club evening", "--from", "2026-09-05T13:00", "--to",
                                         "2026-09-05T17:00", "-o", "given.edi", "sept.adi"});
  EXPECT_EQ(overridden.status, 0) << overridden.err;
  // The notices are compared in this order from the start of stderr: period, scoring, then name.
  // They are no errors, as the status is still 0.
  EXPECT_EQ(overridden.err.rfind("velmora-cli: --from and --to given: they set the period, not iaru-r1-vhf\n"
                                 "velmora-cli: --scoring mgm given: iaru-r1-vhf scores by km\n"
                                 "velmora-cli: --set TName given: it names the log, not iaru-r1-vhf's "
                                 "\"IARU Region 1 VHF\"\n",
                                 0),
            0u)
      << overridden.err;
  const std::string given = ReadFile(dir / "given.edi");
  EXPECT_NE(given.find("TName=Club evening\r\n"), std::string::npos);
  EXPECT_NE(given.find("[QSORecords;3]"), std::string::npos) << "the given period holds the QSO at 13:00";
  // A contest's bonus for each new large square, and its band multipliers.
  std::string evening = "made by hand <EOH>\n";
  // Two calls on each of two bands, all in one large square, JO73: each contest below has two QSOs
  // on its band. The length in the BAND tag is computed because "2m" and "3cm" differ.
  for (const char *band : {"2m", "3cm"}) {
    for (const char *call : {"QX1ABC", "QX2ABC"})
      evening += std::string("<CALL:6>") + call + " <QSO_DATE:8>20270105 <TIME_ON:4>1900 <BAND:" +
                 std::to_string(std::string(band).size()) + ">" + band +
                 " <MODE:2>CW <GRIDSQUARE:6>JO73AA <STATION_CALLSIGN:6>QY2XYZ <MY_GRIDSQUARE:6>JO62QM <EOR>\n";
  }
  dir.Write("evening.adi", evening);
  const Result nacRun = RunCli(dir, {"--to-edi", "--contest", "nac-144", "evening.adi"});
  // ASSERT, as the lines below read and edit the file this run writes. The empty PSect only brings
  // a warning.
  ASSERT_EQ(nacRun.status, 0);
  EXPECT_NE(nacRun.err.find("PSect is empty: contest robots refuse a log without it (NAC 144 MHz: S, E); give it "
                            "with --set PSect=S\n"),
            std::string::npos)
      << "the contest's sections" << nacRun.err;
  const std::string nac = ReadFile(dir / "QY2XYZ_144MHz_20270105.edi");
  EXPECT_NE(nac.find("CWWLs=1;500;1\r\nCWWLB=500\r\n"), std::string::npos) << nac;
  // Two QSOs of 72 points make 144, and the one new large square adds 500: 644.
  EXPECT_NE(nac.find("CToSc=644\r\n"), std::string::npos) << "72 points a QSO and 500 for JO73" << nac;
  EXPECT_EQ(RunCli(dir, {"--check", "--contest", "nac-144", "QY2XYZ_144MHz_20270105.edi"}).status, 0);
  std::string unclaimed = nac;
  const std::string bonus = "CWWLs=1;500;1\r\nCWWLB=500";
  // The bonus and the total are lowered together, 644 - 500 = 144, so the log still agrees with
  // itself and only the contest's own rule can find fault with it.
  unclaimed.replace(unclaimed.find(bonus), bonus.size(), "CWWLs=1;0;1\r\nCWWLB=0");
  unclaimed.replace(unclaimed.find("CToSc=644"), 9, "CToSc=144");
  dir.Write("unclaimed.edi", unclaimed);
  EXPECT_EQ(RunCli(dir, {"--check", "unclaimed.edi"}).status, 0) << "no contest: the claimed bonus holds";
  const Result noBonus = RunCli(dir, {"--check", "--contest", "nac-144", "unclaimed.edi"});
  EXPECT_EQ(noBonus.status, 1) << noBonus.out;
  EXPECT_NE(noBonus.out.find("claims 0 points for each new large square, NAC 144 MHz gives 500"), std::string::npos)
      << noBonus.out;
  // The given period lies in 2027 although --year says 2026, and the QSOs of January 2027 are
  // still selected.
  ASSERT_EQ(RunCli(dir, {"--to-edi", "--contest", "nac-microwaves", "--year", "2026", "--from", "2027-01-05T18:00",
                         "--to", "2027-01-05T22:00", "evening.adi"}).status,
            0);
  const std::string tenGhz = ReadFile(dir / "QY2XYZ_10GHz_20270105.edi");
  // Two QSOs with the band multiplier 5: 2 * 72 * 5 = 720 points.
  EXPECT_NE(tenGhz.find("CQSOs=2;5\r\nCQSOP=720\r\n"), std::string::npos) << tenGhz;
  // An id that is merely close is not guessed at: it counts as a wrong command line, and the
  // message lists the known ids.
  const Result unknown = RunCli(dir, {"--to-edi", "--contest", "iaru-vhf", "sept.adi"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.err.rfind("velmora-cli: --contest: iaru-vhf is no contest of iaru-r1-50-70, iaru-r1-vhf, ", 0), 0u)
      << unknown.err;
}

// A logbook of a summer: its periods of activity on a contest's days and
// band are named as that contest in the refusal's list.
TEST(CliContestTest, ALogbooksPeriodsAreNamedAsTheirContests) {
  TempDir dir;
  std::string book = "Logbook export <ADIF_VER:5>3.1.4 <EOH>\n";
  // The lengths of call and band are computed, while date and time must be passed with exactly 8
  // and 4 characters to fit their fixed tags.
  const auto qso = [&](const std::string &call, const char *date, const char *time, const char *band) {
    book += "<CALL:" + std::to_string(call.size()) + ">" + call + " <QSO_DATE:8>" + date + " <TIME_ON:4>" + time +
            " <BAND:" + std::to_string(std::string(band).size()) + ">" + band +
            " <MODE:3>SSB <GRIDSQUARE:6>JO73AA <STATION_CALLSIGN:6>QY2XYZ <MY_GRIDSQUARE:6>JO62QM <EOR>\n";
  };
  qso("QX1AAA", "20260801", "1200", "20m"); // no band of VHF contests
  // These four make one period although up to 10 hours 51 minutes lie between them (03:00 to
  // 13:51), and all fall between 14:00 on the first day and 14:00 on the next.
  qso("QX1VHF", "20260905", "1402", "2m");
  qso("QX2VHF", "20260905", "2210", "2m");
  qso("QX3VHF", "20260906", "0300", "2m");
  qso("QX4VHF", "20260906", "1351", "2m");
  qso("QX1NAC", "20261103", "1805", "2m"); // the first Tuesday, 19:00 to 23:00 in Norway: 18 to 22 UTC
  qso("QX2NAC", "20261103", "2055", "2m");
  // The second Tuesday of the month, so no contest fits and its period is listed without a name.
  qso("QX1DAY", "20261110", "1200", "2m");
  dir.Write("book.adi", book);
  // With neither a contest nor a period given, a book of several periods is refused, and the
  // message lists them to choose from.
  const Result refused = RunCli(dir, {"--to-edi", "book.adi"});
  EXPECT_EQ(refused.status, 1);
  // One unbroken text, so the three periods must follow each other directly, newest first, each
  // with its first and last QSO, its band and its number of QSOs.
  EXPECT_NE(refused.err.find("velmora-cli: book.adi:   2026-11-10 12:00 to 2026-11-10 12:00 UTC: 144 MHz 1\n"
                             "velmora-cli: book.adi:   2026-11-03 18:05 to 2026-11-03 20:55 UTC: 144 MHz 2: "
                             "NAC 144 MHz 2026\n"
                             "velmora-cli: book.adi:   2026-09-05 14:02 to 2026-09-06 13:51 UTC: 144 MHz 4: "
                             "IARU Region 1 VHF 2026\n"),
            std::string::npos)
      << refused.err;
}

} // namespace
} // namespace velmora
