/*
 * Runs the command-line converter on small logs written into temporary folders and checks its exit
 * status, standard output, standard error and the files it leaves, mostly byte for byte. One
 * direction turns EDI logs into ADIF, in the dx4win or adif3 format; the other, --to-edi, turns
 * ADIF into EDI logs. The statuses expected here are 0 for success, 1 for a log that gave no
 * output, 2 for a file that could not be read or written, and 64 for a command that was refused or
 * lacks something it needs; the highest one decides a run. RunCli starts the program directly,
 * while RunShell goes through bash for pipes and file size limits. Tests that compare ADIF 3 files
 * set SOURCE_DATE_EPOCH first and unset it afterwards, as the environment is shared by the whole
 * process.
 */
#include "conversion/adif/contest_id.h"
#include "tests/cli/run_cli.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

using test::ReadFile;
using test::SampleLog;
using test::TempDir;

// The dx4win header names neither a log nor a time, so a whole output can be compared as this text
// followed by its records.
const std::string kHeaderLines = "Electronic Data Interchange to ADIF for DX4WIN data converter\r\n"
                                 "Version 1.00 VELMORA EDI to ADIF converter\r\n<EOH>\r\n";
// One QSO line: date 030524, time 1405, the call, mode code 1 (SSB), report and serial sent (59,
// 001), report and serial received (59, 002), an empty field, the locator and 123 points. In
// dx4win output these become QSO_DATE 20030524, MODE SSB and QRB:123km.
const std::string kQso = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";
// Built from kQso, so it has to stay below it: globals of one source file are initialised from top
// to bottom.
const std::string kGoodLog = SampleLog("144 MHz", "[QSORecords;1]", {kQso});

// Names of what lies directly in the folder, subfolders included but not entered. Comparing the
// full list shows that a run left nothing extra behind, such as a half-written or temporary file.
std::vector<std::string> Files(const TempDir &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no fixed order; sorting lets the tests compare with a
  // literal list, which must itself be in byte order.
  std::sort(names.begin(), names.end());
  return names;
}

// The way back's worked example: a logbook's export with WSJT-X's records
// after it, and a template as last year's log gives it; under each rule the
// EDI log is the expected one, header, flags and totals, byte for byte.
TEST(CliTest, TheWayBacksExampleGivesItsExpectedLogs) {
  // The examples are copied because the output goes beside its input; running on the source tree
  // would write the EDI log there. The same relative names also make the messages independent of
  // where the sources lie.
  TempDir dir;
  std::filesystem::create_directory(dir / "examples");
  const std::string examples = VELMORA_SOURCE_DIR "/examples/";
  for (const char *name : {"contest.adi", "contest-template.edi"})
    test::WriteFile(dir / (std::string("examples/") + name), ReadFile(examples + name));
  // The log is last on purpose: the loop below inserts options after the first element and before
  // the last one.
  const std::vector<std::string> command = {"--to-edi", "--header", "examples/contest-template.edi",
                                            "examples/contest.adi"};
  const auto result = RunCli(dir, command);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Number of QSOs: 13\nOutput file: examples/QY2XYZ-P_144MHz_20260606.edi\n");
  // Messages about the ADIF file as a whole carry its name alone; those about one EDI log made
  // from it add that log's name. This is the longer prefix.
  const std::string log = "velmora-cli: examples/contest.adi: QY2XYZ-P_144MHz_20260606.edi: ";
  EXPECT_EQ(result.err,
            "velmora-cli: examples/contest.adi: the template's TDate (20250607;20250608) dropped: "
            "each log takes its contest's days\n"
            "velmora-cli: examples/contest.adi: record 1: a field's length ran into the next "
            "field: read up to it\n"
            "velmora-cli: examples/contest.adi: 1 QSO via satellite left out\n"
            "velmora-cli: examples/contest.adi: 1 QSO via EME left out (--with-eme keeps them)\n"
            "velmora-cli: examples/contest.adi: record 3: no line (no TIME_ON)\n"
            "velmora-cli: examples/contest.adi: the template's PBand=432 MHz replaced by 144 MHz\n" +
                log + "1 repeated record (same call, band, mode and minute) dropped\n" + log +
                "record 2: no line (the call QX is not 3 to 14 characters)\n" + log +
                "3 QSOs with a 4-character locator score 0: a contact needs 6 (--scoring mgm "
                "scores them)\n" +
                log +
                "1 QSO with JJ00 or AA00, which logbooks write for a locator they do not know: "
                "no locator, 0 points\n" +
                log + "5 QSOs without a serial of at most 9999 sent or received: left empty\n" +
                log + "6 calls of no known DXCC entity: no New-DXCC flag\n");
  // Without --scoring the result equals the km example, so the first rule in the table below
  // checks that naming the default changes nothing.
  EXPECT_EQ(ReadFile(dir / "examples/QY2XYZ-P_144MHz_20260606.edi"),
            ReadFile(examples + "contest-expected-km.edi"));
  // In each entry the second option is the name of the rule, which the check at the end of the
  // loop reads as options[1].
  const struct {
    std::vector<std::string> options;
    const char *expected;
  } rules[] = {{{"--scoring", "km"}, "contest-expected-km.edi"},
               {{"--scoring", "mgm"}, "contest-expected-mgm.edi"},
               {{"--scoring", "squares", "--band-multiplier", "2"}, "contest-expected-squares.edi"}};
  for (const auto &rule : rules) {
    SCOPED_TRACE(rule.expected);
    std::vector<std::string> args = command;
    // The options go in after --to-edi, and -o out.edi just before the log, which stays last:
    // --to-edi --scoring km --header TEMPLATE -o out.edi LOG. All three rules write the same
    // out.edi, so each run also replaces the file VELMORA wrote in the run before.
    args.insert(args.begin() + 1, rule.options.begin(), rule.options.end());
    args.insert(args.end() - 1, {"-o", "out.edi"});
    const auto run = RunCli(dir, args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "out.edi"), ReadFile(examples + rule.expected));
    // mgm and squares score 4-character locators: no note says they do not.
    EXPECT_EQ(run.err.find("4-character") != std::string::npos, rule.options[1] == "km") << run.err;
  }
  // Ties the README to the command tested above: a change to one has to be made in the other.
  const std::string readme = ReadFile(VELMORA_SOURCE_DIR "/README.md");
  EXPECT_NE(readme.find("velmora-cli --to-edi --header examples/contest-template.edi "
                        "examples/contest.adi\n"),
            std::string::npos);
}

// The README's quick start, as written: the example log converts to the ADIF
// beside it, and the README shows what the converter says.
TEST(CliTest, TheExampleLogConvertsAsTheReadmeSays) {
  TempDir dir;
  std::filesystem::create_directory(dir / "examples");
  const std::string examples = VELMORA_SOURCE_DIR "/examples/";
  // Copied into the temporary folder since cup_new.adi is written beside the log.
  test::WriteFile(dir / "examples/cup.edi", ReadFile(examples + "cup.edi"));
  const auto result = RunCli(dir, {"examples/cup.edi"});
  EXPECT_EQ(result.status, 0);
  // The count is 36 though 35 records are written: the QSO marked ERROR is counted but gives no
  // record.
  EXPECT_EQ(result.out, "Number of records: 36\nOutput file: examples/cup_new.adi\n");
  // The example has a QSO marked ERROR: its line is named.
  EXPECT_EQ(result.err, "velmora-cli: examples/cup.edi: 35 records written\n"
                        "velmora-cli: examples/cup.edi: line 61: no record (marked ERROR)\n");
  EXPECT_EQ(ReadFile(dir / "examples/cup_new.adi"), ReadFile(examples + "cup-expected.adi"));
  const std::string readme = ReadFile(VELMORA_SOURCE_DIR "/README.md");
  EXPECT_NE(readme.find("velmora-cli examples/cup.edi\n"), std::string::npos);
  // The README must hold both texts as one unbroken piece, line ends included, so a new wording of
  // a message breaks this test until the README follows.
  EXPECT_NE(readme.find(result.out), std::string::npos);
  EXPECT_NE(readme.find(result.err), std::string::npos);
}

// Every message on standard error names its log; the worst outcome decides
// the exit status.
TEST(CliTest, ConvertsEachFileByItsOwnRunAndReportsTheWorstOutcome) {
  TempDir dir;
  dir.Write("good.edi", kGoodLog);
  dir.Write("noband.edi", SampleLog("146 MHz", "[QSORecords;1]", {kQso}));
  // The count 1x is not a number and there are two QSO lines. The lines decide: both are
  // converted, and the bad count costs a note but not the status.
  dir.Write("badcount.edi", SampleLog("144 MHz", "[QSORecords;1x]", {kQso, kQso}));
  dir.Write("blocked.edi", kGoodLog);
  std::filesystem::create_directory(dir / "blocked_new.adi"); // where its output should go
  std::filesystem::create_directory(dir / "adir.edi");

  // One log converts cleanly, one with a note, and the others fail for different reasons. The
  // failures lie between and after the good ones, so the run must go on past each of them.
  const auto all = RunCli(dir, {"good.edi", "missing.edi", "noband.edi", "badcount.edi", "",
                                "adir.edi", "blocked.edi"});
  // The log without a band would give 1 by itself, as the two-log run further down shows; the
  // files that cannot be read or written raise it to 2.
  EXPECT_EQ(all.status, 2);
  // Just the two converted logs appear on standard output; failures are reported on standard error
  // alone, so the two streams are checked separately.
  EXPECT_EQ(all.out, "Number of records: 1\nOutput file: good_new.adi\n"
                     "Number of records: 2\nOutput file: badcount_new.adi\n");
  EXPECT_EQ(all.err,
            "velmora-cli: missing.edi: \"missing.edi\" file not found.\n"
            "velmora-cli: noband.edi: No valid band!\n"
            "velmora-cli: noband.edi: PBand=146 MHz is read as 2m by --format adif3\n"
            "velmora-cli: badcount.edi: the [QSORecords] line gives no QSO count ('1x'): 2 QSO "
            "lines read\n"
            "velmora-cli: No source file set!\n"
            "velmora-cli: adir.edi: \"adir.edi\" is a folder, not a log.\n"
            "velmora-cli: blocked.edi: Cannot write \"blocked_new.adi\": I/O error 21.\n");
  EXPECT_TRUE(ReadFile(dir / "good_new.adi").ends_with("<COMMENT:41>Call:QY2XYZ|Loc:JO91AB|"
                                                       "QTH:Home|QRB:123km <EOR>\r\n"));
  // A log without a band leaves no output.
  EXPECT_FALSE(std::filesystem::exists(dir / "noband_new.adi"));

  // Bytes of the log reach the message whole, even past a NUL.
  using namespace std::string_literals;
  // The s suffix builds the string with its full length. A plain literal would end at the NUL and
  // the x after it would be lost before the program saw it.
  dir.Write("nul.edi", SampleLog("144 MHz", "[QSORecords;1\0x]"s, {kQso}));
  const auto nul = RunCli(dir, {"nul.edi"});
  EXPECT_EQ(nul.status, 0);
  EXPECT_EQ(nul.err,
            "velmora-cli: nul.edi: the [QSORecords] line gives no QSO count ('1\0x'): 1 QSO line "
            "read\n"s);

  // With the unreadable files gone, the log without a band is the worst outcome and the status
  // falls from 2 to 1.
  const auto boxes = RunCli(dir, {"good.edi", "noband.edi"});
  EXPECT_EQ(boxes.status, 1);
  // Naming the same log twice is no conflict, although both would write good_new.adi. The refusal
  // tested in NeverOverwritesAnOutputItWrote is for two different logs that share an output.
  EXPECT_EQ(RunCli(dir, {"good.edi", "good.edi"}).status, 0);
}

// A run that fails leaves the output of an earlier one byte for byte: after
// ADIF 3, a DX4WIN run that ends in "No valid band!".
TEST(CliTest, AFailedRunLeavesAnEarlierOutputAsItWas) {
  TempDir dir;
  // A band of 144 without the unit is what sets the formats apart: adif3 reads it as 2m, dx4win
  // finds no valid band. The same log can so succeed first and then fail with the same output
  // name.
  dir.Write("band144.edi", SampleLog("144", "[QSORecords;1]", {kQso}));
  // ASSERT, not EXPECT: without this first output there is nothing for the later runs to preserve,
  // and the checks below would mean nothing.
  ASSERT_EQ(RunCli(dir, {"--format", "adif3", "band144.edi"}).status, 0);
  const std::string good = ReadFile(dir / "band144_new.adi");
  const auto noBand = RunCli(dir, {"band144.edi"});
  EXPECT_EQ(noBand.status, 1);
  EXPECT_EQ(ReadFile(dir / "band144_new.adi"), good);
  // The log itself now holds bytes that are no EDI text, so the run fails for a second reason
  // while the old output still stands beside it.
  dir.Write("band144.edi", std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_EQ(RunCli(dir, {"band144.edi"}).status, 1);
  EXPECT_EQ(ReadFile(dir / "band144_new.adi"), good);
  // The failed runs must not leave a temporary file beside the log either.
  EXPECT_EQ(Files(dir), (std::vector<std::string>{"band144.edi", "band144_new.adi"}));
}

// An output name drops everything after the first dot of the file name, so qy2xyz.144.edi and
// qy2xyz.432.edi both want qy2xyz_new.adi. The first log that converts keeps the name for the rest
// of the run and later ones are refused, with status 1.
TEST(CliTest, NeverOverwritesAnOutputItWrote) {
  TempDir dir;
  std::filesystem::create_directory(dir / "logs");
  dir.Write("logs/qy2xyz.144.edi", kGoodLog);
  dir.Write("logs/qy2xyz.432.edi", SampleLog("432 MHz", "[QSORecords;1]", {kQso}));
  dir.Write("logs/qy2xyz.1296.edi", SampleLog("1,3 GHz", "[QSORecords;1]", {kQso}));
  // The third log reaches the same folder by a detour. Comparing the output names as text would
  // miss the clash, so the folder has to be resolved; the message still shows the path as it was
  // typed.
  const auto result = RunCli(dir, {"logs/qy2xyz.144.edi", "logs/qy2xyz.432.edi",
                                   "./logs/../logs/qy2xyz.1296.edi"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Number of records: 1\nOutput file: logs/qy2xyz_new.adi\n");
  EXPECT_EQ(result.err,
            "velmora-cli: \"logs/qy2xyz.432.edi\" not converted: its output "
            "\"logs/qy2xyz_new.adi\" is that of \"logs/qy2xyz.144.edi\"; rename one of the logs\n"
            "velmora-cli: \"./logs/../logs/qy2xyz.1296.edi\" not converted: its output "
            "\"./logs/../logs/qy2xyz_new.adi\" is that of \"logs/qy2xyz.144.edi\"; rename one "
            "of the logs\n");
  // The record on 2M is that of the first log, which shows that neither refused log replaced it.
  EXPECT_TRUE(ReadFile(dir / "logs/qy2xyz_new.adi").ends_with(
      "<BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 <STX:3>001 <RST_RCVD:2>59 <SRX:3>002 "
      "<GRIDSQUARE:6>KO01AB <COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km <EOR>\r\n"));

  // A missing first log writes nothing, so the next one with its output converts.
  std::filesystem::remove(dir / "logs/qy2xyz_new.adi");
  // The name is taken by a log that wrote its output, not by one that merely came first. If the
  // absent qy2xyz.50.edi held it, the 432 MHz log would be refused for no gain.
  const auto missing = RunCli(dir, {"logs/qy2xyz.50.edi", "logs/qy2xyz.432.edi"});
  EXPECT_EQ(missing.out, "Number of records: 1\nOutput file: logs/qy2xyz_new.adi\n");
  EXPECT_NE(ReadFile(dir / "logs/qy2xyz_new.adi").find("<BAND:4>70CM"), std::string::npos);
}

// A file that is no EDI log gets the designed "No valid band!" and a
// sentence that says what it is; a log with a band ADIF 3 reads gets a hint.
TEST(CliTest, SaysWhenAFileIsNoEdiLog) {
  TempDir dir;
  // The length is given because the bytes contain NULs: without it the string would stop after the
  // first 8 of its 16 bytes.
  dir.Write("photo.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  dir.Write("empty.edi", "");
  // PBandage begins with PBand, and that is enough to count as a PBand line. This file therefore
  // gets the band message alone, without the sentence that it is no EDI log.
  dir.Write("notes.txt", "Shopping list\r\nPBandage\r\n");
  dir.Write("letter.txt", "Dear OM,\r\ntnx fer QSO.\r\n");
  dir.Write("band144.edi", SampleLog("144", "[QSORecords;1]", {kQso}));
  const auto result =
      RunCli(dir, {"photo.png", "empty.edi", "letter.txt", "band144.edi", "notes.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "velmora-cli: photo.png: No valid band!\n"
            "velmora-cli: photo.png: \"photo.png\" is not an EDI log: it has no [REG1TEST line "
            "and no PBand line.\n"
            "velmora-cli: empty.edi: No valid band!\n"
            "velmora-cli: empty.edi: \"empty.edi\" is not an EDI log: it has no [REG1TEST line "
            "and no PBand line.\n"
            "velmora-cli: letter.txt: No valid band!\n"
            "velmora-cli: letter.txt: \"letter.txt\" is not an EDI log: it has no [REG1TEST line "
            "and no PBand line.\n"
            "velmora-cli: band144.edi: No valid band!\n"
            "velmora-cli: band144.edi: PBand=144 is read as 2m by --format adif3\n"
            "velmora-cli: notes.txt: No valid band!\n");
  // ADIF 3 reads no band either: only the sentence.
  const auto adif3 = RunCli(dir, {"--format", "adif3", "photo.png"});
  EXPECT_EQ(adif3.err, "velmora-cli: photo.png: No valid band!\n"
                       "velmora-cli: photo.png: \"photo.png\" is not an EDI log: it has no "
                       "[REG1TEST line and no PBand line.\n");
  // Five logs in, five files left: no run made even an empty output.
  EXPECT_EQ(Files(dir), (std::vector<std::string>{"band144.edi", "empty.edi", "letter.txt",
                                                  "notes.txt", "photo.png"}))
      << "no output for a file that converted nothing";
}

// --output: every log's records in one file with one header, in the order
// of the logs; a log that fails adds nothing and the others still convert.
TEST(CliTest, PutsSeveralLogsIntoOneOutput) {
  TempDir dir;
  // Differs from kQso in call, time, serials, locator and points, so that a swapped order of
  // records in the joint file would show.
  const std::string second = "030524;1410;QX2DEF;2;599;002;579;010;;JO11CD;45;;;;";
  dir.Write("a.144.edi", kGoodLog);
  dir.Write("bad.edi", SampleLog("144 MHz", "[QSORecords;1x]", {kQso}));
  dir.Write("noband.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso}));
  dir.Write("b.432.edi", SampleLog("432 MHz", "[QSORecords;1]", {second}));
  // The log that fails stands before the last one, so b's records can be in the output only if the
  // run went on after it.
  const std::vector<std::string> logs = {"a.144.edi", "bad.edi", "noband.edi", "b.432.edi"};

  auto args = std::vector<std::string>{"--output", "all.adi"};
  args.insert(args.end(), logs.begin(), logs.end());
  const auto dx4win = RunCli(dir, args);
  EXPECT_EQ(dx4win.status, 1);
  // Three summaries for four logs: the one without a band has none. Each names the joint file, not
  // a file of its own.
  EXPECT_EQ(dx4win.out, "Number of records: 1\nOutput file: all.adi\n"
                        "Number of records: 1\nOutput file: all.adi\n"
                        "Number of records: 1\nOutput file: all.adi\n");
  EXPECT_EQ(dx4win.err, "velmora-cli: bad.edi: the [QSORecords] line gives no QSO count ('1x'): 1 "
                        "QSO line read\n"
                        "velmora-cli: noband.edi: No valid band!\n");
  // Each log on its own, for what its records look like.
  TempDir single;
  single.Write("a.edi", kGoodLog);
  single.Write("b.edi", SampleLog("432 MHz", "[QSORecords;1]", {second}));
  RunCli(single, {"a.edi", "b.edi"});
  // Cuts the header off: the marker is 5 characters and its line end 2, hence 7. The text must
  // contain that marker, as find would otherwise give no usable position.
  const auto records = [](const std::string &file) {
    return file.substr(file.find("<EOH>\r\n") + 7);
  };
  // Read now, while these files hold dx4win records: the adif3 run further down replaces both, and
  // a and b are needed again after it.
  const std::string a = records(ReadFile(single / "a_new.adi"));
  const std::string b = records(ReadFile(single / "b_new.adi"));
  EXPECT_EQ(ReadFile(dir / "all.adi"), kHeaderLines + a + a + b); // bad.edi holds a's QSO
  EXPECT_EQ(Files(dir), (std::vector<std::string>{"a.144.edi", "all.adi", "b.432.edi", "bad.edi",
                                                  "noband.edi"}))
      << "no output beside the logs";

  // ADIF 3: one header naming every log.
  ::setenv("SOURCE_DATE_EPOCH", "1781222400", 1);
  // The name is changed before the format options are put in front; after that insertion index 1
  // would be adif3 instead of the output name. The fixed SOURCE_DATE_EPOCH keeps the header's time
  // stamp from depending on the clock.
  args[1] = "all3.adi";
  args.insert(args.begin(), {"--format", "adif3"});
  const auto adif3 = RunCli(dir, args);
  RunCli(single, {"--format", "adif3", "a.edi", "b.edi"});
  ::unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(adif3.status, 1);
  const std::string all3 = ReadFile(dir / "all3.adi");
  // The header lists the logs as given on the command line, including noband.edi, which adds no
  // record. What failed is told by the messages and not by this line.
  EXPECT_TRUE(all3.starts_with("Converted by VELMORA " VELMORA_VERSION
                               " from the EDI logs a.144.edi, bad.edi, noband.edi, b.432.edi\r\n"))
      << all3;
  // The first and the last marker are at the same place, so there is exactly one if there is one
  // at all.
  EXPECT_EQ(all3.find("<EOH>"), all3.rfind("<EOH>")) << "one header";
  EXPECT_TRUE(all3.ends_with(records(ReadFile(single / "a_new.adi")) +
                             records(ReadFile(single / "b_new.adi"))));

  // Standard output: the ADIF there, the summaries on standard error.
  const auto out = RunCli(dir, {"--output", "-", "a.144.edi", "b.432.edi"});
  EXPECT_EQ(out.status, 0);
  // With - the data takes standard output, so the summary lines that usually go there must move to
  // standard error, or they would end up inside the ADIF.
  EXPECT_EQ(out.out, kHeaderLines + a + b);
  EXPECT_EQ(out.err, "Number of records: 1\nOutput file: standard output\n"
                     "Number of records: 1\nOutput file: standard output\n");

  // Never into one of the logs, however it is named.
  const std::string before = ReadFile(dir / "b.432.edi");
  // The same file under two spellings, and an empty name. All three are refused as usage errors
  // before a.144.edi, a good log, is converted.
  for (const char *target : {"b.432.edi", "./b.432.edi", ""}) {
    const auto refused = RunCli(dir, {"--output", target, "a.144.edi", "b.432.edi"});
    EXPECT_EQ(refused.status, 64) << target;
    EXPECT_EQ(refused.out, "");
  }
  EXPECT_EQ(ReadFile(dir / "b.432.edi"), before);
  // Nor into an EDI log that is none of them: a slip for one more log. Its
  // first line that is not blank tells, as the line reader decodes it.
  const std::string edi = "[REG1TEST;1]\r\nPBand=1,3 GHz\r\n[QSORecords;0]\r\n";
  // Little-endian UTF-16 with its byte-order mark: the text is plain ASCII, so every unit is the
  // character followed by a zero byte. A check for the EDI marker in the raw bytes would not find
  // it here.
  std::string utf16 = "\xFF\xFE";
  for (const char c : edi)
    utf16 += std::string{c, '\0'};
  for (const auto &[name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"c.1296.edi", edi}, {"blank.edi", "\r\n  \r\n" + edi}, {"utf16.edi", utf16}}) {
    dir.Write(name, bytes);
    const auto slip = RunCli(dir, {"--output", name, "a.144.edi"});
    EXPECT_EQ(slip.status, 64) << name;
    EXPECT_EQ(slip.err, "velmora-cli: --output: \"" + name + "\" is an EDI log\n"
                        "Run velmora-cli --help for more information.\n");
    // The refused target must keep its content; opening it for writing before looking at it would
    // already have emptied it.
    EXPECT_EQ(ReadFile(dir / name), bytes);
  }
  // The standard output gets its header even when no log converts.
  const auto none = RunCli(dir, {"--output", "-", "noband.edi"});
  EXPECT_EQ(none.status, 1);
  // A stream cannot be taken back, so its header stands although no record follows. A file behaves
  // differently, as the next check shows.
  EXPECT_EQ(none.out, kHeaderLines);
  // A command that converts nothing leaves an earlier file as it was.
  const std::string earlier = ReadFile(dir / "all.adi");
  EXPECT_EQ(RunCli(dir, {"--output", "all.adi", "noband.edi"}).status, 1);
  // all.adi still holds the records of the earlier run. Writing the header straight into it would
  // have destroyed them before the log turned out to be unusable.
  EXPECT_EQ(ReadFile(dir / "all.adi"), earlier);
  // A file that cannot be created: nothing converts.
  std::filesystem::create_directory(dir / "folder.adi");
  // A folder of that name blocks the output. This is a file error with status 2, not the usage
  // error 64 given for a refused name.
  const auto folder = RunCli(dir, {"--output", "folder.adi", "a.144.edi"});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.out, "");
}

// Runs a shell command line with the real binary as $CLI, in folder; its exit status.
int RunShell(const TempDir &folder, const std::string &script) {
  // The single quotes around the script keep the outer shell from expanding $CLI; the inner bash,
  // which has it in its environment, does so. Neither the script nor the folder's path may
  // therefore contain a single quote. Bash is asked for by name because process substitution is
  // not part of plain sh. After 20 seconds timeout ends a hanging script with a status of its own,
  // so the test fails instead of blocking.
  const std::string command = "cd '" + folder.path().string() + "' && CLI='" VELMORA_CLI_PATH
                              "' timeout 20 bash -c '" + script + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A shell ended by a signal has no exit status; -1 matches none of the statuses the tests
  // expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --output into what is no regular file: written as it comes, never read
// first (a pipe has nothing to read and would wait for ever).
TEST(CliTest, WritesIntoPipes) {
  TempDir dir;
  dir.Write("a.edi", kGoodLog);
  RunCli(dir, {"a.edi"});
  // An ordinary run to a regular file gives the reference; the pipes must deliver the same bytes.
  const std::string expected = ReadFile(dir / "a_new.adi");
  // Each script ends only when the reader has finished, or out.adi could be compared half full. In
  // the first the pipeline waits for cat and reports cat's status, so the content is the real
  // check there. The FIFO's reader starts in the background because opening a FIFO for writing
  // blocks until someone reads. In the last, $! is the substituted process, and the converter's
  // status is saved before waiting for it.
  const struct {
    const char *name;
    const char *script;
  } cases[] = {
      // Through a link in the test's folder to the standard output's own
      // name in /proc: a fault that replaced the output could reach nothing
      // outside the folder (procfs takes no new file).
      {"the standard output as a pipe",
       "ln -s /proc/self/fd/1 stdout && $CLI -o stdout a.edi | cat > out.adi"},
      {"a FIFO", "mkfifo fifo && { cat fifo > out.adi & } && $CLI -o fifo a.edi && wait"},
      {"a process substitution",
       "$CLI -o >(cat > out.adi) a.edi; status=$?; wait $!; exit $status"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Without this an out.adi from the case before could pass for this one's result, and mkfifo
    // would fail on a name that exists.
    std::filesystem::remove(dir / "out.adi");
    std::filesystem::remove(dir / "fifo");
    EXPECT_EQ(RunShell(dir, c.script), 0);
    EXPECT_EQ(ReadFile(dir / "out.adi"), expected);
  }
}

// A log that fails partway leaves none of its records in the one file: here
// the file size limit stops the middle log's records.
TEST(CliTest, OneFileHoldsWholeLogsOnly) {
  TempDir dir;
  const std::string second = "030524;1410;QX2DEF;2;599;002;579;010;;JO11CD;45;;;;";
  dir.Write("a.edi", kGoodLog);
  // A record of kQso takes 209 bytes in dx4win output, so 20000 of them make about 4 MB: well past
  // both limits used below, while the logs beside it need a few hundred bytes.
  dir.Write("big.edi", SampleLog("144 MHz", "[QSORecords;20000]",
                                 std::vector<std::string>(20000, kQso)));
  dir.Write("b.edi", SampleLog("432 MHz", "[QSORecords;1]", {second}));
  RunCli(dir, {"a.edi", "b.edi"});
  const auto records = [](const std::string &file) {
    return file.substr(file.find("<EOH>\r\n") + 7);
  };
  // What should remain is what a run without the big log would give: one header, a's record, then
  // b's directly after it.
  const std::string whole =
      kHeaderLines + records(ReadFile(dir / "a_new.adi")) + records(ReadFile(dir / "b_new.adi"));
  // 2 MiB: the big log's records pass it after its first blocks are written.
  EXPECT_EQ(RunShell(dir, "ulimit -f 2048; trap \"\" XFSZ; $CLI -o all.adi a.edi big.edi b.edi"),
            2);
  // The second log of b follows a's record without a gap, which shows that the output was cut to
  // where big.edi began and that writing resumed at that point.
  EXPECT_EQ(ReadFile(dir / "all.adi"), whole);
  // Two failed logs: each is cut back where it began.
  dir.Write("c.edi", kGoodLog);
  // A copy under another name, so that the run has two distinct logs that fail, with a good one
  // after each.
  std::filesystem::copy_file(dir / "big.edi", dir / "big2.edi");
  // A process that passes its file size limit is killed by XFSZ by default. The empty trap makes
  // the signal ignored, which the converter inherits, so its write fails with an error it can
  // handle.
  EXPECT_EQ(RunShell(dir, "ulimit -f 2048; trap \"\" XFSZ; "
                          "$CLI -o all.adi a.edi big.edi b.edi big2.edi c.edi"),
            2);
  // c.edi has the content of a.edi, so its record is a's again; it must follow b's, with nothing
  // of big2.edi between them.
  EXPECT_EQ(ReadFile(dir / "all.adi"), whole + records(ReadFile(dir / "a_new.adi")));
  // 512 KiB: the first block written fails, and the logs before the big one
  // go with it; what is left cannot be cut back to them, so no file is put
  // in place, and the error says why.
  std::filesystem::remove(dir / "all.adi");
  // Standard error is sent to a file inside the script, as RunShell discards whatever the script
  // itself prints. The old all.adi was removed first, so that its absence below is the work of
  // this run.
  EXPECT_EQ(RunShell(dir, "ulimit -f 512; trap \"\" XFSZ; $CLI -o all.adi a.edi big.edi b.edi "
                          "2> err.txt"),
            2);
  EXPECT_FALSE(std::filesystem::exists(dir / "all.adi"));
  EXPECT_NE(ReadFile(dir / "err.txt").find("the records of a failed log could not be taken back out"),
            std::string::npos)
      << ReadFile(dir / "err.txt");
}

// The way back: what it prints, and its refusals with their exit statuses.
TEST(CliTest, WritesEdiLogsFromAdif) {
  TempDir dir;
  std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/examples/cup.edi", dir / "cup.edi");
  // The input for the way back is made by the converter itself. The original log then serves as
  // header template, which supplies what ADIF records do not carry.
  RunCli(dir, {"--format", "adif3", "cup.edi"});
  const auto back = RunCli(dir, {"--to-edi", "--header", "cup.edi", "cup_new.adi"});
  EXPECT_EQ(back.status, 0) << back.err;
  // One fewer than the 36 of the example, since its ERROR line gave no ADIF record to come back
  // from.
  EXPECT_EQ(back.out, "Number of QSOs: 35\nOutput file: QY2XYZ_144MHz_20260606.edi\n");
  EXPECT_TRUE(back.err.starts_with("velmora-cli: cup_new.adi: the template's TDate")) << back.err;
  EXPECT_NE(ReadFile(dir / "QY2XYZ_144MHz_20260606.edi")
                .find("260606;1402;QZ3UBC;6;59;001;59;223;;KN64GB;"),
            std::string::npos);

  // A record left open at the end and without an own locator: each file below adds what it needs,
  // or leaves it out to provoke a refusal.
  const std::string qso = "<STATION_CALLSIGN:6>QY2XYZ <BAND:2>2m <QSO_DATE:8>20260606 "
                          "<TIME_ON:4>1400 <CALL:6>QX1ABC <GRIDSQUARE:6>JO73AA ";
  dir.Write("letter.txt", "Dear contest manager,\r\n");
  dir.Write("hf.adi", "<BAND:3>20m <CALL:6>QX1ABC <EOR>");
  dir.Write("nogrid.adi", qso + "<EOR>");
  // Two QSOs exactly one year apart, so they cannot belong to one contest; a period has to be
  // chosen before a log can be written.
  dir.Write("years.adi", qso + "<MY_GRIDSQUARE:4>JO62<EOR>" +
                             "<STATION_CALLSIGN:6>QY2XYZ <BAND:2>2m <QSO_DATE:8>20270606 "
                             "<TIME_ON:4>1400 <CALL:6>QX1ABC <MY_GRIDSQUARE:6>JO62QM <EOR>");
  dir.Write("good.adi", qso + "<MY_GRIDSQUARE:6>JO62QM <EOR>");
  // This replaces the log written above, whose content has been checked by now. It takes the name
  // that good.adi would give its output, with content VELMORA did not write, to show that such a
  // file is refused as a target.
  dir.Write("QY2XYZ_144MHz_20260606.edi", "[REG1TEST;1]\r\n[QSORecords;0]\r\n");
  std::filesystem::create_directory(dir / "contests.adi");
  // Refused commands, each with its exact message. The pairs of logs show the ranking of statuses:
  // 2 stays 2 when a 1 follows, and 64 stays 64 when a 1 or a 2 follows. Where --from and --to
  // give the same minute the period is empty and refused. Options for --to-edi are refused without
  // it rather than ignored, since the user would otherwise believe they had worked.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--to-edi", "letter.txt"}, 1,
       "velmora-cli: \"letter.txt\" is not an ADIF log: it holds no ADIF field.\n"},
      {{"--to-edi", "hf.adi"}, 1,
       "velmora-cli: \"hf.adi\" holds no QSO from 50 MHz up.\n"},
      {{"--to-edi", "contests.adi"}, 2, "velmora-cli: \"contests.adi\" is a folder, not a log.\n"},
      {{"--to-edi", "nogrid.adi"}, 64,
       "velmora-cli: \"nogrid.adi\" gives no own locator (PWWLo): give MY_GRIDSQUARE "
       "in the log, --header FILE or --set PWWLo=JO62QM\n"},
      {{"--to-edi", "years.adi"}, 1,
       "velmora-cli: \"years.adi\" holds QSOs from 2026-06-06 14:00 to 2027-06-06 14:00 UTC, "
       "more than one contest: choose one with --from and --to, --latest, --contest or --contest-id. The "
       "periods, the most recent first:\n"
       "velmora-cli: years.adi:   2027-06-06 14:00 to 2027-06-06 14:00 UTC: 144 MHz 1\n"
       "velmora-cli: years.adi:   2026-06-06 14:00 to 2026-06-06 14:00 UTC: 144 MHz 1\n"},
      // The worst status stays, whatever a later log gives.
      {{"--to-edi", "missing.adi", "hf.adi"}, 2,
       "velmora-cli: Cannot read \"missing.adi\": File not found.\n"
       "velmora-cli: \"hf.adi\" holds no QSO from 50 MHz up.\n"},
      {{"--to-edi", "nogrid.adi", "hf.adi"}, 64,
       "velmora-cli: \"nogrid.adi\" gives no own locator (PWWLo): give MY_GRIDSQUARE in the log, "
       "--header FILE or --set PWWLo=JO62QM\n"
       "velmora-cli: \"hf.adi\" holds no QSO from 50 MHz up.\n"},
      {{"--to-edi", "nogrid.adi", "missing.adi"}, 64,
       "velmora-cli: \"nogrid.adi\" gives no own locator (PWWLo): give MY_GRIDSQUARE in the log, "
       "--header FILE or --set PWWLo=JO62QM\n"
       "velmora-cli: Cannot read \"missing.adi\": File not found.\n"},
      {{"--to-edi", "-o", "x.edi", "good.adi", "years.adi"}, 64,
       "velmora-cli: --output: with --to-edi, a file name for the one log of one ADIF FILE\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--to-edi", "good.adi"}, 1,
       "velmora-cli: good.adi: \"QY2XYZ_144MHz_20260606.edi\" is an EDI log that VELMORA did "
       "not write: not replaced\n"},
      {{"--to-edi", "--set", "Bogus=1", "good.adi"}, 64,
       "velmora-cli: --set: Bogus=1 is no KEY=VALUE of an EDI header key\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--to-edi", "--set", "PWWLo=JO6", "good.adi"}, 64,
       "velmora-cli: --set: PWWLo=JO6: A 6-character locator, such as JO62QM.\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--to-edi", "--from", "2026-06-32", "good.adi"}, 64,
       "velmora-cli: --from: 2026-06-32 is no day of June 2026\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--to-edi", "--to", "2026-06-06T24:00", "good.adi"}, 64,
       "velmora-cli: --to: 24:00 is no time of day (00:00 to 23:59)\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--to-edi", "--from", "June", "good.adi"}, 64,
       "velmora-cli: --from: June is no YYYY-MM-DD or YYYY-MM-DDTHH:MM\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--to-edi", "--from", "2026-06-07", "--to", "2026-06-06T10:00", "good.adi"}, 64,
       "velmora-cli: --to: 2026-06-06T10:00 is not after --from 2026-06-07\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--to-edi", "--from", "2026-06-07T10:00", "--to", "2026-06-07T10:00", "good.adi"}, 64,
       "velmora-cli: --to: 2026-06-07T10:00 is not after --from 2026-06-07T10:00\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--latest", "cup.edi"}, 64,
       "velmora-cli: --header, --set, --remark, --from, --to, --latest, --scoring, "
       "--band-multiplier and --with-eme are for --to-edi\nRun velmora-cli --help for more "
       "information.\n"},
      {{"--to-edi", "--latest", "--from", "2026-06-07", "good.adi"}, 64,
       "velmora-cli: --latest chooses the period itself: not with --from or --to\n"
       "Run velmora-cli --help for more information.\n"},
      {{"--to-edi", "--contest-id", "ukac", "years.adi"}, 1,
       "velmora-cli: \"years.adi\" holds no QSO from 50 MHz up with CONTEST_ID UKAC: it gives no "
       "CONTEST_ID.\n"},
      {{"--scoring", "mgm", "cup.edi"}, 64,
       "velmora-cli: --header, --set, --remark, --from, --to, --latest, --scoring, "
       "--band-multiplier and --with-eme are for --to-edi\nRun velmora-cli --help for more "
       "information.\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto result = RunCli(dir, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    // No summary may appear for a log that was not written.
    EXPECT_EQ(result.out, "");
  }
  // The most recent period, by --latest.
  const auto latest = RunCli(dir, {"--to-edi", "--latest", "-o", "latest.edi", "years.adi"});
  EXPECT_EQ(latest.status, 0) << latest.err;
  EXPECT_EQ(latest.out, "Number of QSOs: 1\nOutput file: latest.edi\n");
  // The period is cut down to the later QSO, so the first and the last day of the log are the
  // same.
  EXPECT_NE(ReadFile(dir / "latest.edi").find("\r\nTDate=20270606;20270606\r\n"), std::string::npos);
  // Chosen by --from and --to, with -o.
  const auto chosen = RunCli(dir, {"--to-edi", "--from", "2027-06-06", "--to", "2027-06-06",
                                   "-o", "mine.edi", "years.adi"});
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(chosen.out, "Number of QSOs: 1\nOutput file: mine.edi\n");
}

// Each switch must remove its own part and leave the rest as it was, lengths included.
TEST(CliTest, OptionsClearTheirSwitches) {
  // The fields that no switch touches, so they open every expected record.
  const std::string head = "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M "
                           "<MODE:3>SSB <RST_SENT:2>59 ";
  // The full comment has 41 characters. Dropping a part also drops one separator: without
  // Call:QY2XYZ, 11 characters, 41 - 11 - 1 = 29 remain. A user's own comment comes first: 11 for
  // the text, 1 for the separator and 9 for QRB:123km make 21. Lengths count bytes, so the five
  // letters with two umlaut-like characters give 7. That literal is split before its e because a
  // hex escape would otherwise take the e as a further digit.
  const struct {
    std::vector<std::string> options;
    std::string record;
  } cases[] = {
      {{},
       head + "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
              "<COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km <EOR>"},
      {{"--no-serial-sent"},
       head + "<RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
              "<COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km <EOR>"},
      {{"--no-serial-received"},
       head + "<STX:3>001 <RST_RCVD:2>59 <GRIDSQUARE:6>KO01AB "
              "<COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km <EOR>"},
      {{"--no-wwl"},
       head + "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 "
              "<COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km <EOR>"},
      {{"--no-used-call"},
       head + "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
              "<COMMENT:29>Loc:JO91AB|QTH:Home|QRB:123km <EOR>"},
      {{"--no-own-qth"},
       head + "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
              "<COMMENT:32>Call:QY2XYZ|Loc:JO91AB|QRB:123km <EOR>"},
      {{"--no-own-wwl"},
       head + "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
              "<COMMENT:30>Call:QY2XYZ|QTH:Home|QRB:123km <EOR>"},
      {{"--no-qrb"},
       head + "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
              "<COMMENT:31>Call:QY2XYZ|Loc:JO91AB|QTH:Home <EOR>"},
      {{"--no-serial-sent", "--no-serial-received", "--no-wwl", "--no-used-call", "--no-own-qth",
        "--no-own-wwl", "--no-qrb", "-c", "Gr\xC3\xBC\xC3\x9F" "e"},
       head + "<RST_RCVD:2>59 <COMMENT:7>Gr\xC3\xBC\xC3\x9F" "e <EOR>"},
      {{"--comment", "Tnx fer QSO", "--no-used-call", "--no-own-qth", "--no-own-wwl"},
       head + "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
              "<COMMENT:21>Tnx fer QSO|QRB:123km <EOR>"},
  };
  // One folder serves all cases, so every run after the first replaces log_new.adi. That is
  // allowed: the rule against overwriting an output concerns logs within one run.
  TempDir dir;
  dir.Write("log.edi", kGoodLog);
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    auto args = c.options;
    args.push_back("log.edi");
    const auto result = RunCli(dir, args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(dir / "log_new.adi"), kHeaderLines + c.record + "\r\n");
  }
}

// The command is checked as a whole before any log is opened for conversion, so a wrong option
// costs no output even though log.edi itself is good.
TEST(CliTest, UsageErrorsTouchNoFile) {
  // One more than the limit of 40, in plain characters; with the x added, the other text is one
  // more as well.
  const std::string fortyOne(41, 'c');
  // Forty characters of two bytes each. The limit is in characters, so these 80 bytes pass, and a
  // check by bytes would refuse them.
  std::string fortyUmlauts;
  for (int i = 0; i < 40; ++i)
    fortyUmlauts += "\xC3\xBC";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus", "log.edi"}, "The following argument was not expected: --bogus"},
      {{}, "FILE is required"},
      {{"--no-qrb"}, "FILE is required"},
      {{"-c", fortyOne, "log.edi"}, "--comment: at most 40 characters are allowed"},
      {{"-c", fortyUmlauts + "x", "log.edi"}, "--comment: at most 40 characters are allowed"},
      {{"--format", "adif", "log.edi"}, "--format: adif not in {dx4win,adif3}"},
      {{"--contest-id", "X", "log.edi"}, "--contest-id: only with --format adif3"},
      {{"--format", "dx4win", "--contest-id", "X", "log.edi"},
       "--contest-id: only with --format adif3"},
      {{"--format", "adif3", "--contest-id", "IARU R1", "log.edi"},
       std::string("--contest-id: ") + kContestIdRule},
      {{"--format", "adif3", "--contest-id", "Gr\xC3\xBC\xC3\x9F" "e", "log.edi"},
       std::string("--contest-id: ") + kContestIdRule},
      {{"--format", "adif3", "--contest-id", "", "log.edi"},
       std::string("--contest-id: ") + kContestIdRule},
      {{"--format", "adif3", "--contest-id", std::string(41, 'C'), "log.edi"},
       std::string("--contest-id: ") + kContestIdRule},
      {{"--encoding", "windows-1251", "log.edi"}, "--encoding: only with --format adif3"},
      {{"--format", "adif3", "--encoding", "koi8-r", "log.edi"},
       "--encoding: koi8-r not in {utf-8,windows-1250,windows-1251,windows-1252}"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // A new folder for each case, so that the file list at the end of the loop speaks for this
    // command alone.
    TempDir dir;
    dir.Write("log.edi", kGoodLog);
    const auto result = RunCli(dir, c.args);
    EXPECT_EQ(result.status, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "velmora-cli: " + c.message + "\nRun velmora-cli --help for more information.\n");
    EXPECT_EQ(Files(dir), std::vector<std::string>{"log.edi"});
  }
  // Forty characters are fine even when they take eighty bytes.
  TempDir dir;
  dir.Write("log.edi", kGoodLog);
  EXPECT_EQ(RunCli(dir, {"-c", fortyUmlauts, "log.edi"}).status, 0);
  // 80 bytes of comment, one separator and the usual 41 characters give 122: the limit counts
  // characters, but the field length counts bytes.
  EXPECT_TRUE(ReadFile(dir / "log_new.adi").find("<COMMENT:122>") != std::string::npos);
}

// Standard ADIF 3: the example converts to its expected file, and what the
// records left out is said on standard error, once a kind.
TEST(CliTest, WritesAdif3OnRequest) {
  TempDir dir;
  std::filesystem::create_directory(dir / "examples");
  const std::string examples = VELMORA_SOURCE_DIR "/examples/";
  // The output lands beside the log, hence the copy.
  test::WriteFile(dir / "examples/cup.edi", ReadFile(examples + "cup.edi"));
  ::setenv("SOURCE_DATE_EPOCH", "1781222400", 1);
  const auto example = RunCli(dir, {"--format", "adif3", "examples/cup.edi"});
  EXPECT_EQ(example.status, 0);
  EXPECT_EQ(example.out, "Number of records: 36\nOutput file: examples/cup_new.adi\n");
  EXPECT_EQ(example.err, "velmora-cli: examples/cup.edi: 35 records written\n"
                         "velmora-cli: examples/cup.edi: line 61: no record (marked ERROR)\n");
  // The expected file includes the header's time stamp, so this comparison holds only while
  // SOURCE_DATE_EPOCH is set.
  EXPECT_EQ(ReadFile(dir / "examples/cup_new.adi"), ReadFile(examples + "cup-expected-adif3.adi"));
  const std::string readme = ReadFile(VELMORA_SOURCE_DIR "/README.md");
  EXPECT_NE(readme.find("velmora-cli --format adif3 examples/cup.edi\n"), std::string::npos);

  // Four records with different flaws. The first is good. The second has mode code 0 and a
  // 4-character locator, which is accepted. The third has no mode, a byte that is not UTF-8 and
  // the locator KZ01AB, whose Z lies beyond the letters A to R. The fourth has a locator of seven
  // characters. So two lack a mode, two lack a locator and one has changed text.
  dir.Write("odd.edi", SampleLog("144", "[QSORecords;4]",
                                 {kQso, "030524;1405;QX1ABC;0;59;001;59;002;;KO01;1;",
                                  "030524;1405;QX1ABC;;59;001;59;002;K\xF6ln;KZ01AB;1;",
                                  "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB1;1;"}));
  const auto odd = RunCli(dir, {"--format", "adif3", "--contest-id", "TEST-2M", "odd.edi"});
  ::unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(odd.status, 0);
  EXPECT_EQ(odd.out, "Number of records: 4\nOutput file: odd_new.adi\n");
  EXPECT_EQ(odd.err, "velmora-cli: odd.edi: 2 records without MODE: the log gives no mode code 1-9\n"
                     "velmora-cli: odd.edi: 2 records without a locator that is not one "
                     "(GRIDSQUARE, MY_GRIDSQUARE or DISTANCE left out)\n"
                     "velmora-cli: odd.edi: 1 record with text made printable ASCII\n"
                     "velmora-cli: odd.edi: text that is not UTF-8 read as windows-1252\n");
  // The fixed epoch 1781222400 is midnight UTC on 2026-06-12, which is the CREATED_TIMESTAMP
  // looked for below.
  const std::string written = ReadFile(dir / "odd_new.adi");
  EXPECT_TRUE(written.starts_with("Converted by VELMORA " VELMORA_VERSION
                                  " from the EDI log odd.edi\r\n<ADIF_VER:5>3.1.6\r\n"));
  EXPECT_NE(written.find("<CREATED_TIMESTAMP:15>20260612 000000\r\n<EOH>\r\n"),
            std::string::npos);
  // The byte F6 is read as o with umlaut, loses the umlaut to become printable ASCII and is
  // written in capitals.
  EXPECT_NE(written.find("<SRX_STRING:4>KOLN "), std::string::npos);
  // Six header lines and four records, one line end each: a flawed QSO loses fields but keeps its
  // record.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 6 + 4);
  // Counts the records that end with the contest's identifier. Each search starts one place after
  // the last hit, so the loop moves on and stops when nothing is found.
  std::size_t contestIds = 0;
  for (auto at = written.find("<CONTEST_ID:7>TEST-2M <EOR>\r\n"); at != std::string::npos;
       at = written.find("<CONTEST_ID:7>TEST-2M <EOR>\r\n", at + 1))
    ++contestIds;
  EXPECT_EQ(contestIds, 4u);
}

// Help is checked for the names it must mention, not for its layout, so rewording it does not
// break the test.
TEST(CliTest, PrintsHelpAndVersion) {
  TempDir dir;
  const auto help = RunCli(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Converts EDI contest logs")) << help.out;
  for (const char *option : {"--comment", "--no-serial-sent", "--no-serial-received", "--no-wwl",
                             "--no-used-call", "--no-own-qth", "--no-own-wwl", "--no-qrb",
                             "--format", "dx4win", "adif3", "--contest-id", "--encoding",
                             "windows-1251", "rename", "--output", "--to-edi", "--header", "--set",
                             "--from", "--to", "--latest", "--scoring", "--band-multiplier", "--with-eme",
                             "with --to-edi: the contest, by the CONTEST_ID"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const auto version = RunCli(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  // The text is compared up to the start of the country file's mark; what follows may change with
  // that file without a change here.
  EXPECT_TRUE(version.out.starts_with("velmora-cli " VELMORA_VERSION " (country file 20"))
      << version.out;
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// --encoding end to end: the choice beats the guess, valid UTF-8 text is read
// in the code page asked for, and the comment stays UTF-8 whatever the log's
// code page.
TEST(CliTest, TheChosenEncodingBeatsTheGuess) {
  TempDir dir;
  std::string cyrillic = SampleLog("144", "[QSORecords;1]", {kQso});
  // The replaced text must occur in the sample log, with exactly 10 characters: if it were not
  // found, replace would throw. The new bytes spell a Cyrillic place name in windows-1251 and are
  // not valid UTF-8, so the code page has to be guessed or given.
  cyrillic.replace(cyrillic.find("PAdr1=Home"), 10, "PAdr1=\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0");
  dir.Write("cyrillic.edi", cyrillic);
  std::string utf8 = SampleLog("144", "[QSORecords;1]", {kQso});
  utf8.replace(utf8.find("PAdr1=Home"), 10, "PAdr1=K\xC3\xB6ln");
  dir.Write("utf8.edi", utf8);
  // The same bytes give g.KAVARNA as windows-1251, a.ERARDIR as windows-1250 and a.EAAADIA as
  // windows-1252, so the field shows which table was used. For the UTF-8 log, windows-1252 splits
  // the two bytes of the umlaut into two characters, and the second has no ASCII form: KA?ln. The
  // capitals in WINDOWS-1252 show that case does not matter. In the last case the log is read as
  // windows-1251 but the comment as UTF-8, where the sharp s becomes ss.
  const struct {
    std::vector<std::string> args;
    std::string field; // as the output holds it
    std::string note;  // the last line on standard error
  } cases[] = {
      {{"cyrillic.edi"}, "<NOTES:14>QTH: g.KAVARNA", "text that is not UTF-8 read as windows-1251"},
      {{"--encoding", "windows-1250", "cyrillic.edi"}, "<NOTES:14>QTH: a.ERARDIR",
       "1 record with text made printable ASCII"},
      {{"--encoding", "WINDOWS-1252", "cyrillic.edi"}, "<NOTES:14>QTH: a.EAAADIA",
       "1 record with text made printable ASCII"},
      {{"utf8.edi"}, "<NOTES:9>QTH: Koln", "1 record with text made printable ASCII"},
      {{"--encoding", "windows-1252", "utf8.edi"}, "<NOTES:10>QTH: KA?ln",
       "1 record with text made printable ASCII"},
      {{"--encoding", "windows-1251", "--comment", "Gr\xC3\xBC\xC3\x9F" "e", "utf8.edi"},
       "<COMMENT:6>Grusse", "1 record with text made printable ASCII"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = {"--format", "adif3"};
    // The log's name stays the last argument; the lines below read it back from there to find the
    // output.
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args.back() + " " + c.field);
    const auto result = RunCli(dir, args);
    EXPECT_EQ(result.status, 0);
    const std::string log = args.back();
    const std::string written = ReadFile(dir / (log.substr(0, log.find('.')) + "_new.adi"));
    EXPECT_NE(written.find(c.field), std::string::npos) << written;
    // Just the last message is compared. With a chosen encoding it is not the note on a guessed
    // code page, because nothing was guessed.
    EXPECT_TRUE(result.err.ends_with(c.note + "\n")) << result.err;
  }
}

// Every never-overwrite rule holds through links: an output that is a hard
// link to a log, logs reached through a symbolic link to their folder, and
// an output that is a symbolic link to a log.
TEST(CliTest, NeverOverwritesThroughLinks) {
  TempDir dir;
  std::filesystem::create_directory(dir / "logs");
  dir.Write("logs/a.1.edi", kGoodLog);
  dir.Write("logs/a.2.edi", SampleLog("432 MHz", "[QSORecords;1]", {kQso}));
  std::filesystem::create_directory_symlink(dir / "logs", dir / "link");
  // A hard link has a path of its own and nothing to resolve, so comparing paths cannot reveal it;
  // the two names have to be recognised as one file.
  std::filesystem::create_hard_link(dir / "logs/a.1.edi", dir / "hard.adi");
  std::filesystem::create_symlink(dir / "logs/a.1.edi", dir / "soft.adi");
  for (const char *output : {"hard.adi", "soft.adi"}) {
    SCOPED_TRACE(output);
    const auto refused = RunCli(dir, {"--output", output, "logs/a.1.edi", "logs/a.2.edi"});
    EXPECT_EQ(refused.status, 64);
    EXPECT_TRUE(refused.err.starts_with("velmora-cli: --output: \"" + std::string(output) +
                                        "\" is one of the logs\n"))
        << refused.err;
    // Compared with the text first written, since writing through either link would have changed
    // the log itself.
    EXPECT_EQ(ReadFile(dir / "logs/a.1.edi"), kGoodLog);
  }
  // Both logs want a_new.adi, in folders with different names that are one and the same. The
  // second is refused although its output path differs as text.
  const auto linked = RunCli(dir, {"logs/a.1.edi", "link/a.2.edi"});
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(linked.err, "velmora-cli: \"link/a.2.edi\" not converted: its output "
                        "\"link/a_new.adi\" is that of \"logs/a.1.edi\"; rename one of the logs\n");
  EXPECT_NE(ReadFile(dir / "logs/a_new.adi").find("<BAND:2>2M"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "logs/a.1.edi"), kGoodLog);
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// A log saved as UTF-16 with a byte-order mark (Windows Notepad's "Unicode",
// either byte order) converts as its UTF-8 copy does, in both formats.
TEST(CliTest, AUtf16LogConvertsAsItsUtf8Copy) {
  // The address is replaced by Cyrillic letters and a German umlaut. No single Windows code page
  // offered by --encoding holds both, so the text can survive only if the log is really decoded as
  // Unicode. The 19 characters replaced must be present in the example, or replace throws.
  std::string utf8 = ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi");
  utf8.replace(utf8.find("PAdr1=Main Street 5"), 19, "PAdr1=\xD0\x93.\xD0\x9A\xD0\x90\xD0\x92\xD0\x90 K\xC3\xB6ln");
  // The UTF-8 text's code points as UTF-16 units (all below U+10000 here).
  std::u16string units;
  // Decodes UTF-8 by hand: the first byte tells the length and gives the top bits, each further
  // byte adds six. For D0 93 the first gives 10 hex, shifted by six 400, and the second adds 13,
  // so the unit is 0413. A character of four bytes would need two units and is not handled, so
  // none may be added to the text.
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
    char16_t code = length == 1 ? byte : length == 2 ? byte & 0x1F : byte & 0x0F;
    for (int k = 1; k < length; ++k)
      code = static_cast<char16_t>(code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F));
    units += code;
    i += static_cast<std::size_t>(length);
  }
  for (const bool littleEndian : {true, false}) {
    SCOPED_TRACE(littleEndian ? "LE" : "BE");
    // The byte-order mark is the same unit, FEFF, in either order; its bytes are what tells the
    // reader how to pair the rest.
    std::string utf16 = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : units) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      // For the unit 0413 the bytes are 13 04 in little-endian and 04 13 in big-endian order.
      utf16 += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    for (const char *format : {"dx4win", "adif3"}) {
      SCOPED_TRACE(format);
      // Two folders, so that both logs can be called cup.edi. The name appears in the messages and
      // in the ADIF 3 header, and two different names would make equal conversions look unequal.
      TempDir copy, wide;
      copy.Write("cup.edi", utf8);
      wide.Write("cup.edi", utf16);
      ::setenv("SOURCE_DATE_EPOCH", "1781222400", 1);
      const auto fromCopy = RunCli(copy, {"--format", format, "cup.edi"});
      const auto fromWide = RunCli(wide, {"--format", format, "cup.edi"});
      ::unsetenv("SOURCE_DATE_EPOCH");
      EXPECT_EQ(fromWide.status, 0);
      // The UTF-8 copy is the reference here: summary, notes and output must all be the same, so
      // the wide log may not cause a message of its own.
      EXPECT_EQ(fromWide.out, fromCopy.out);
      EXPECT_EQ(fromWide.err, fromCopy.err);
      EXPECT_EQ(ReadFile(wide / "cup_new.adi"), ReadFile(copy / "cup_new.adi"));
    }
  }
}

} // namespace
} // namespace velmora
