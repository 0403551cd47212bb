/*
 * Converts small logs written into a temporary folder and compares the bytes of the output file,
 * and the ordered calls made to the host, with text spelled out here. The fixture's Run carries a
 * log through RunConversion and hands back the recording host; ExpectFailure does the same for
 * runs that must throw. Boxes and Notes then pick their part out of the recorded calls. googletest
 * builds a fresh fixture for each TEST_F, so the tests share the constant texts but no folder.
 * Free functions that derive names and messages are checked from tables.
 */
#include "conversion/run/conversion_run.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace velmora {
namespace {

using test::Boxes;
using test::ReadFile;
using test::RecordingHost;
using test::SampleLog;
using test::FilesIn;
using test::TempDir;

// The header a DX4WIN run is expected to write. Its last line carries its own CR LF, so a record
// can be appended directly, while the kRecord texts have no line end and need "\r\n" added by the
// test that joins them.
const std::string kHeaderLines = "Electronic Data Interchange to ADIF for DX4WIN data converter\r\n"
                                 "Version 1.00 VELMORA EDI to ADIF converter\r\n<EOH>\r\n";
// Fields are split by semicolons, and kRecord1 shows where each goes: 030524 becomes 20030524,
// mode code 1 becomes SSB, 59 and 001 are the report and number sent, the next 59 and 002 those
// received, KO01AB the locator and 123 the QRB in the comment.
const std::string kQso1 = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";
// Differs from kQso1 where the translation has work to do: the call and locator are in lower case
// and must come out in upper case, and mode code 2 must become CW with three-digit reports.
const std::string kQso2 = "030524;1410;qx2def/p;2;599;002;579;010;;jo11cd;45;;;;";
// The number in each tag is the byte length of its data and must be changed along with it. The
// comment here is 11 + 1 + 10 + 1 + 8 + 1 + 9 = 41 bytes; in kRecord2, "45km" is one byte shorter
// than "123km", which gives 40. The band comes from the log's header, not from the QSO line.
const std::string kRecord1 =
    "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 "
    "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
    "<COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km <EOR>";
const std::string kRecord2 =
    "<QSO_DATE:8>20030524 <TIME_ON:4>1410 <CALL:8>QX2DEF/P <BAND:2>2M <MODE:2>CW "
    "<RST_SENT:3>599 <STX:3>002 <RST_RCVD:3>579 <SRX:3>010 <GRIDSQUARE:6>JO11CD "
    "<COMMENT:40>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:45km <EOR>";

// Holds the temporary folder and the two ways to run a log: Run for runs that return, whatever box
// they show, and ExpectFailure for runs that throw a ConversionError.
class RunConversionTest : public ::testing::Test {
protected:
  // The options are taken by value, so SourceFile is set on a copy and a caller can reuse its own
  // options for the next log. The host is returned after the run so that the test can inspect its
  // calls.
  RecordingHost Run(const std::string &source, ConversionOptions options = {}) {
    options.SourceFile = source;
    RecordingHost host;
    RunConversion(options, host);
    // Holds for each run that returns, including those that stop at an error box. It is an EXPECT
    // because the fatal ASSERT macros can only be used in a function that returns void.
    EXPECT_FALSE(host.progressVisible);
    return host;
  }

  // A failure must leave nothing open, the progress hidden, and its text exact.
  void ExpectFailure(const std::string &source, const std::string &message) {
    // Counted before the run and compared after the catch block, when stack unwinding has
    // destroyed everything local to RunConversion. A file handle that outlives the exception shows
    // up as a higher count.
    const int descriptors = test::OpenDescriptorCount();
    const std::string before = ReadFile(source);
    ConversionOptions options;
    options.SourceFile = source;
    RecordingHost host;
    try {
      RunConversion(options, host);
      ADD_FAILURE() << "no failure";
    } catch (const ConversionError &error) {
      // Comparing with a std::string compares the text, not the pointer that what() returns.
      EXPECT_EQ(error.what(), message);
    }
    EXPECT_FALSE(host.progressVisible);
    // A thrown failure must still hide the progress, and as the last call. Together with the empty
    // Boxes below, this fixes that RunConversion leaves showing the error to its caller.
    EXPECT_EQ(host.calls.back(), "HideProgress");
    EXPECT_TRUE(Boxes(host).empty());
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    EXPECT_EQ(ReadFile(source), before);
  }

  // The count is the one the summary shows, which need not be the number of records written: a log
  // that declares 3 QSOs, one of them marked ERROR, gives 3 here but two records.
  std::string Summary(int count, const std::string &output) {
    return "Information: Number of records: " + std::to_string(count) +
           "\nOutput file: " + output;
  }

  // Constructed for each test and destroyed after the test body's locals, so objects such as
  // InFolder and Mounted are finished with the folder before it goes.
  TempDir dir;
};

// The whole call list is compared, so order counts: the maximum is set before the first position,
// and the progress is hidden and pending events processed before the summary box. Boxes that end a
// run early come while the progress still shows.
TEST_F(RunConversionTest, ConvertsALogEndToEnd) {
  const auto source = dir.Write("cup.edi", SampleLog("144 MHz", "[QSORecords;2]", {kQso1, kQso2}));
  const auto host = Run(source);
  const std::string output = dir / "cup_new.adi";
  EXPECT_EQ(ReadFile(output), kHeaderLines + kRecord1 + "\r\n" + kRecord2 + "\r\n");
  const std::vector<std::string> calls = {"ShowProgress",
                                          "SetProgressMax 2",
                                          "SetProgressPosition 1",
                                          "SetProgressPosition 2",
                                          "HideProgress",
                                          "ProcessPendingEvents",
                                          Summary(2, output)};
  EXPECT_EQ(host.calls, calls);
}

// The web page builds the one file of several logs from their own outputs:
// its header, then each output without its header.
TEST_F(RunConversionTest, OneFileOfSeveralLogsIsTheirOutputsWithoutTheirHeaders) {
  // Lives to the end of the test, because headers are produced at several moments, by OutputHeader
  // and by the runs, and have to match byte for byte.
  const test::SourceDateEpoch epoch("1700000000");
  // The middle log names a band that gives no output, so it must add nothing to the shared file
  // either. The last has a second dot in its name, and its own output is b_new.adi, cut at the
  // first dot.
  const std::vector<std::string> logs = {
      dir.Write("a.edi", SampleLog("144 MHz", "[QSORecords;2]", {kQso1, kQso2})),
      dir.Write("noband.edi", SampleLog("24 MHz", "[QSORecords;1]", {kQso1})),
      dir.Write("b.144.edi", SampleLog("432 MHz", "[QSORecords;1]", {kQso2})),
  };
  for (const OutputFormat format : {OutputFormat::Dx4win, OutputFormat::Adif3}) {
    SCOPED_TRACE(format == OutputFormat::Adif3 ? "ADIF 3" : "DX4WIN");
    ConversionOptions options;
    options.Format = format;
    std::string expected = OutputHeader(format, logs);
    for (const auto &log : logs) {
      const std::string output = OutputPathFor(log);
      // The second format writes to the same paths as the first, so the old output is removed to
      // make sure that what is read below comes from this run. Removing a file that is not there
      // is no error.
      std::filesystem::remove(output);
      Run(log, options);
      if (log.ends_with("noband.edi")) {
        EXPECT_FALSE(std::filesystem::exists(output));
        continue;
      }
      const std::string own = ReadFile(output);
      // A log's own header is made from that log alone, while the shared file starts with a header
      // made from the whole list. Checking the prefix first makes it valid to cut header.size()
      // bytes from the output.
      const std::string header = OutputHeader(format, {log});
      ASSERT_TRUE(own.starts_with(header));
      expected += own.substr(header.size());
    }
    {
      // One SharedOutput takes the records of each run in turn, in the order of logs. The block
      // closes and destroys it before the file is read and before the next format opens the same
      // path.
      SharedOutput shared(dir / "all.adi", format, logs);
      RecordingHost host;
      for (const auto &log : logs) {
        options.SourceFile = log;
        RunConversion(options, host, shared);
      }
      shared.Close();
    }
    EXPECT_EQ(ReadFile(dir / "all.adi"), expected);
  }
  EXPECT_EQ(OutputHeader(OutputFormat::Dx4win, {}), kHeaderLines);
}

// A name is used when it is the same for each log; differing names, an empty one among them or no
// names give velmora-all.adi. In "../../etc/passwd" the slashes become underscores and the leading
// dots go, leaving "_.._etc_passwd". Windows device names get an underscore before their first
// dot, so "lpt1.x" becomes "lpt1_.x", while COM10 is not such a name and stays.
TEST(CombinedOutputNameTest, TheContestsNameMadeSafeOrVelmoraAll) {
  struct Case {
    std::vector<std::string> contests;
    const char *name;
  } cases[] = {
      {{"IARU Region 1 VHF Contest", "IARU Region 1 VHF Contest"}, "IARU Region 1 VHF Contest.adi"},
      {{"Cup 2025"}, "Cup 2025.adi"},
      {{"Cup 2025", "Cup 2026"}, "velmora-all.adi"},
      {{"Cup", ""}, "velmora-all.adi"},
      {{}, "velmora-all.adi"},
      {{""}, "velmora-all.adi"},
      {{"../../etc/passwd"}, "_.._etc_passwd.adi"},
      {{"a\\b:c*d?e\"f<g>h|i"}, "a_b_c_d_e_f_g_h_i.adi"},
      {{"  Spaced   out.  "}, "Spaced out.adi"},
      {{"\xd0\x9a\xd1\x83\xd0\xb1\xd0\xbe\xd0\xba 2m"}, "Kubok 2m.adi"},
      {{"...."}, "velmora-all.adi"},
      {{"CON"}, "CON_.adi"},
      {{"lpt1.x"}, "lpt1_.x.adi"},
      {{"NUL.tar.gz"}, "NUL_.tar.gz.adi"},
      {{"com1.edi"}, "com1_.edi.adi"},
      {{"COM10"}, "COM10.adi"},
      {{std::string(300, 'x')}, nullptr},
  };
  for (const auto &c : cases) {
    // The empty list is one of the cases, and front() on an empty vector is undefined, so it gets
    // a label of its own.
    SCOPED_TRACE(c.contests.empty() ? "none" : c.contests.front());
    // A null name marks the one case whose expected text is built rather than spelled out: 300
    // letters are cut to 100 before ".adi" is added.
    if (c.name)
      EXPECT_EQ(CombinedOutputName(c.contests), c.name);
    else
      EXPECT_EQ(CombinedOutputName(c.contests), std::string(100, 'x') + ".adi");
  }
}

// The logs name 145 and 435 MHz rather than 144 and 432, and must give the same 2M and 70CM. Both
// cases use the same file names, so the second run also replaces the first one's output.
TEST_F(RunConversionTest, ConvertsLogsNamingTheirBandAsTheCurrentHandbookDoes) {
  const struct {
    const char *band;
    const char *field;
  } cases[] = {{"145 MHz", "<BAND:2>2M "}, {"435 MHz", "<BAND:4>70CM "}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.band);
    const auto host = Run(dir.Write("cup.edi", SampleLog(c.band, "[QSORecords;1]", {kQso1})));
    EXPECT_EQ(Boxes(host).back(), Summary(1, dir / "cup_new.adi"));
    EXPECT_EQ(ReadFile(dir / "cup_new.adi"),
              kHeaderLines + "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC " + c.field +
                  "<MODE:3>SSB <RST_SENT:2>59 <STX:3>001 <RST_RCVD:2>59 <SRX:3>002 "
                  "<GRIDSQUARE:6>KO01AB <COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km "
                  "<EOR>\r\n");
  }
}

// The name is cut at the first dot after the last separator, then the suffix is added:
// "cup.edi.bak" gives "cup_new.adi", and ".edi" has nothing before its dot and gives "_new.adi".
// Dots in folder names must not cut. The paths are treated as text and need not exist.
TEST_F(RunConversionTest, DerivesTheOutputPathBesideTheSource) {
  const struct {
    const char *source;
    const char *output;
  } cases[] = {
      {"cup.edi", "cup_new.adi"},
      {"contest", "contest_new.adi"},
      {"cup.edi.bak", "cup_new.adi"},
      {"./cup.edi", "./cup_new.adi"},
      {"../logs/cup.edi", "../logs/cup_new.adi"},
      {"/home/op/contest.2003/cup.edi", "/home/op/contest.2003/cup_new.adi"},
      {"/home/op/contest.2003/contest", "/home/op/contest.2003/contest_new.adi"},
      {"logs/.edi", "logs/_new.adi"},
      {".edi", "_new.adi"},
      {" cup.edi", " cup_new.adi"},
#ifdef _WIN32
      {"C:\\Users\\j.smith\\cup.edi", "C:\\Users\\j.smith\\cup_new.adi"},
      {"C:cup.edi", "C:cup_new.adi"},
      {"c:cup.edi", "c:cup_new.adi"},
      {"..\\logs.2003/x.y\\cup.edi", "..\\logs.2003/x.y\\cup_new.adi"},
      {"1:cup.edi", "1:cup_new.adi"},
#else
      // Only "/" separates here: "\\" and ":" are bytes of a file name.
      {"C:\\Users\\j.smith\\cup.edi", "C:\\Users\\j_new.adi"},
      {"C:cup.edi", "C:cup_new.adi"},
#endif
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(OutputPathFor(c.source), c.output);
  }
  // The page's one file for several logs takes the same rule.
  EXPECT_EQ(OutputPathFor("logs.2003/qy2xyz.144.edi", "_all.adi"), "logs.2003/qy2xyz_all.adi");
}

// Runs with the temporary folder as the current folder, for relative paths.
class InFolder {
public:
  // The old folder is stored by the initializer, before the body changes it. The current folder
  // belongs to the whole process, so a change left in place would reach the tests that follow.
  explicit InFolder(const std::filesystem::path &folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  // Runs on each way out of the test, an early return or an exception included, and before the
  // fixture removes its temporary folder, so that the process is not still standing in it.
  ~InFolder() { std::filesystem::current_path(previous_); }

private:
  // The folder to return to, kept as an absolute path because current_path() yields one.
  std::filesystem::path previous_;
};

TEST_F(RunConversionTest, WritesBesideTheSource) {
  const std::string log = SampleLog("432 MHz", "[QSORecords;1]", {kQso1});
  dir.Write("contest", log);
  std::filesystem::create_directory(dir / "contest.2003");
  std::filesystem::create_directory(dir / "contest.2004");
  dir.Write("contest.2003/cup.edi", log);
  dir.Write("contest.2004/cup.edi", log);
  InFolder here(dir.path());

  // Chosen so that cutting at the first dot of the whole path would show. "./contest.2003/cup.edi"
  // would then give "_new.adi", and "contest.2004/cup.edi" would give "contest_new.adi", which is
  // the output of the plain "contest".
  for (const std::string source : {"contest", "./contest.2003/cup.edi", "contest.2004/cup.edi"}) {
    SCOPED_TRACE(source);
    const std::string output = OutputPathFor(source);
    const auto host = Run(source);
    EXPECT_EQ(Boxes(host).back(), Summary(1, output));
    EXPECT_TRUE(ReadFile(output).starts_with(kHeaderLines));
  }
  // Dotted folders keep their outputs apart; nothing lands beside them.
  EXPECT_TRUE(std::filesystem::exists(dir / "contest.2003/cup_new.adi"));
  EXPECT_TRUE(std::filesystem::exists(dir / "contest.2004/cup_new.adi"));
  // The name that a cut at the leading "./" would produce.
  EXPECT_FALSE(std::filesystem::exists(dir / "_new.adi"));
}

// The LF log is compared with the spelled-out records before it is compared with its twin, so two
// outputs that are wrong in the same way do not pass.
TEST_F(RunConversionTest, ALogWithLineFeedsAloneConvertsLikeItsCrLfTwin) {
  const std::string crlf = SampleLog("144 MHz", "[QSORecords;2]", {kQso1, kQso2});
  std::string lf;
  for (const char c : crlf) {
    if (c != '\r')
      lf += c;
  }
  const auto crlfHost = Run(dir.Write("crlf.edi", crlf));
  const auto lfHost = Run(dir.Write("lf.edi", lf));
  EXPECT_EQ(ReadFile(dir / "lf_new.adi"), kHeaderLines + kRecord1 + "\r\n" + kRecord2 + "\r\n");
  EXPECT_EQ(ReadFile(dir / "lf_new.adi"), ReadFile(dir / "crlf_new.adi"));
  EXPECT_EQ(Boxes(lfHost).back(), Summary(2, dir / "lf_new.adi"));
}

TEST_F(RunConversionTest, ReportsExpectedOutcomesInBoxes) {
  std::filesystem::create_directory(dir / "folder.edi");
  // The complete call list is one box, so these checks come before ShowProgress. In the expected
  // texts "/" binds tighter than "+", so the path is formed first and then joined. The calls to
  // dir.Write create their files while the table is being built.
  const struct {
    const char *name;
    std::string source;
    std::vector<std::string> calls;
  } cases[] = {
      {"no path", "", {"Error: No source file set!"}},
      {"missing file", dir / "missing.edi", {"Error: \"" + dir / "missing.edi" + "\" file not found."}},
      {"a folder is no log", dir / "folder.edi", {"Error: \"" + dir / "folder.edi" + "\" is a folder, not a log."}},
      // A NUL would cut the path the system sees down to an existing file.
      {"a NUL inside the path", dir.Write("real.edi", "x") + std::string(1, '\0') + "x",
       {"Error: \"" + dir / "real.edi" + std::string(1, '\0') + "x\" file not found."}},
#ifndef _WIN32 // Windows drops trailing spaces from file names
      {"a trailing space is kept", dir.Write("spaced.edi", "x") + " ",
       {"Error: \"" + dir / "spaced.edi " + "\" file not found."}},
#endif
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.source).calls, c.calls);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing_new.adi"));
  EXPECT_FALSE(std::filesystem::exists(dir / "folder_new.adi"));
}

// Drops the six bytes of "Note: " and keeps the order of the calls, so a test can compare the
// notes as a list without the progress calls and boxes around them.
std::vector<std::string> Notes(const RecordingHost &host) {
  std::vector<std::string> notes;
  for (const auto &call : host.calls) {
    if (call.starts_with("Note: "))
      notes.push_back(call.substr(6));
  }
  return notes;
}

// A run that ends without its summary leaves an earlier output byte for
// byte, and no file of its own: not a header-only output, not a temporary.
TEST_F(RunConversionTest, ARunWithoutSummaryLeavesAnEarlierOutputAsItWas) {
  // Unlike the path errors, this box comes after the progress is shown, and the progress is hidden
  // only once the box has been answered.
  const std::vector<std::string> noBand = {"ShowProgress", "Plain: No valid band!", "HideProgress"};
  // The picture is given with its length, 16 bytes: built from the bare literal, the string would
  // end at the first NUL, after 8. The log with neither band nor count, and the one with no
  // records line either, must report the band, which fixes which complaint wins.
  const struct {
    const char *name;
    std::string log;
    OutputFormat format;
    std::vector<std::string> calls;
  } cases[] = {
      {"unknown band", SampleLog("146 MHz", "[QSORecords;1]", {kQso1}), OutputFormat::Dx4win,
       noBand},
      {"a band only ADIF 3 reads", SampleLog("144", "[QSORecords;1]", {kQso1}),
       OutputFormat::Dx4win, noBand},
      {"unknown band and no count", SampleLog("24 GHz", "[QSORecords]", {kQso1}),
       OutputFormat::Dx4win, noBand},
      {"no records line and no band", "PCall=QY2XYZ\r\n", OutputFormat::Adif3, noBand},
      {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), OutputFormat::Dx4win,
       noBand},
      {"an empty file", "", OutputFormat::Dx4win, noBand},
      {"a band without records line", "PBand=144 MHz\r\nPCall=QY2XYZ\r\n", OutputFormat::Dx4win,
       {"ShowProgress", "Error: No [QSORecords] line found!", "HideProgress"}},
  };
  const std::string earlier = "an earlier output\r\n";
  for (const bool withEarlier : {true, false}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withEarlier ? ", with an earlier output" : ""));
      // A new folder for each case, so the file lists checked below hold nothing from an earlier
      // one.
      TempDir folder;
      const std::string output = folder / "log_new.adi";
      if (withEarlier)
        test::WriteFile(output, earlier);
      std::string progressDuringBox;
      RecordingHost host;
      // Samples the progress at the moment a box is shown, which the call list alone does not
      // prove. The text starts out empty, so a run that shows no box fails the comparison with "1"
      // too.
      host.onBox = [&] { progressDuringBox = std::to_string(host.progressVisible); };
      ConversionOptions options;
      options.SourceFile = folder.Write("log.edi", c.log);
      options.Format = c.format;
      RunConversion(options, host);
      EXPECT_EQ(host.calls, c.calls);
      EXPECT_EQ(progressDuringBox, "1") << "the box shows while the progress does";
      if (withEarlier) {
        EXPECT_EQ(ReadFile(output), earlier);
        // The file list catches what comparing the output alone would miss, such as a temporary
        // file left beside it.
        EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"log.edi", "log_new.adi"}));
      } else {
        EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"log.edi"}));
      }
    }
  }
}

// Complete in its other fields and marked only by ERROR in the twelfth, so the mark is the sole
// reason it makes no record.
const std::string kErrorLine = "030524;1407;QX9ERR;1;59;003;59;004;;KO01AB;12;ERROR;;";

// Every QSO line of the records section is read, whatever the count says;
// the summary keeps the declared count, and the notes say where the two
// differ. The first QSO line of SampleLog is line 9.
TEST_F(RunConversionTest, EveryQsoLineOfTheSectionIsReadWhateverTheCount) {
  const std::string two = kRecord1 + "\r\n" + kRecord2 + "\r\n";
  // Positions stop at the declared maximum: two lines under a count of 1 give "1 1 1", and without
  // a usable count the maximum and each position are 0. The summary shows the declared count where
  // there is one, else the number of QSO lines, those marked ERROR included.
  const struct {
    const char *name;
    std::string log;
    std::string records;
    std::string progress; // the maximum, then the positions
    int summary;
    std::vector<std::string> notes;
  } cases[] = {
      {"equal", SampleLog("144 MHz", "[QSORecords;2]", {kQso1, kQso2}), two, "2 1 2", 2, {}},
      {"more lines than declared",
       SampleLog("144 MHz", "[QSORecords;1]", {kQso1, kQso2}) + "[END;QY2XYZ]\r\n", two, "1 1 1",
       1, {"the log declares 1 QSO and holds 2 QSO lines: all 2 read", "2 records written"}},
      {"fewer lines than declared: the file ends",
       SampleLog("144 MHz", "[QSORecords;5]", {kQso1, kQso2}), two, "5 1 2", 5,
       {"the log declares 5 QSOs and holds 2 QSO lines: all 2 read", "2 records written"}},
      {"fewer lines than declared: the next section ends them",
       SampleLog("144 MHz", "[QSORecords;3]", {kQso1}) + "[Remarks]\r\n" + kQso2 + "\r\n",
       kRecord1 + "\r\n", "3 1", 3,
       {"the log declares 3 QSOs and holds 1 QSO line", "1 record written"}},
      {"no count", SampleLog("144 MHz", "[QSORecords]", {kQso1, kQso2}), two, "0 0 0", 2,
       {"the [QSORecords] line gives no QSO count: 2 QSO lines read"}},
      {"a count that is no number", SampleLog("144 MHz", "[QSORecords;12a]", {kQso1, kQso2}),
       two, "0 0 0", 2,
       {"the [QSORecords] line gives no QSO count ('12a'): 2 QSO lines read"}},
      {"a negative count", SampleLog("144 MHz", "[QSORecords;$FFFFFFFF]", {kQso1, kQso2}), two,
       "0 0 0", 2,
       {"the [QSORecords] line gives no QSO count ('$FFFFFFFF'): 2 QSO lines read"}},
      {"count 0 and no lines", SampleLog("144 MHz", "[QSORecords;0]", {}), "", "0", 0, {}},
      {"an ERROR line is counted but makes no record",
       SampleLog("144 MHz", "[QSORecords;3]", {kQso1, kErrorLine, kQso2}), two, "3 1 2 3", 3,
       {"2 records written", "line 10: no record (marked ERROR)"}},
      {"no usable count: the summary counts QSO lines, not records",
       SampleLog("144 MHz", "[QSORecords]", {kQso1, kErrorLine, kQso2}), two, "0 0 0 0", 3,
       {"the [QSORecords] line gives no QSO count: 3 QSO lines read", "2 records written",
        "line 10: no record (marked ERROR)"}},
      {"a last line without a line end keeps its own number",
       [] {
         std::string log = SampleLog("144 MHz", "[QSORecords;2]", {kQso1, kErrorLine});
         log.resize(log.size() - 2);
         return log;
       }(),
       kRecord1 + "\r\n", "2 1 2", 2, {"1 record written", "line 10: no record (marked ERROR)"}},
      {"blank lines hold no QSO and are passed over",
       SampleLog("144 MHz", "[QSORecords;2]", {kQso1, "", " \t ", kQso2}), two, "2 1 2", 2,
       {}},
      {"placeholders and stubs are named",
       SampleLog("144 MHz", "[QSORecords;4]", {" ;;;;;;;;;;;;;;", kQso1, "6", kQso2}), two,
       "4 1 2 3 4", 4,
       {"2 records written", "line 9: no record (no call)", "line 11: no record (no call)"}},
      {"a [ inside a line does not end them",
       SampleLog("144 MHz", "[QSORecords;2]",
                 {kQso1, "030524;1410;QX2DEF/P;2;599;002;579;010;[;JO11CD;45;"}),
       kRecord1 + "\r\n" +
           "<QSO_DATE:8>20030524 <TIME_ON:4>1410 <CALL:8>QX2DEF/P <BAND:2>2M <MODE:2>CW "
           "<RST_SENT:3>599 <STX:3>002 <RST_RCVD:3>579 <SRX:3>010 <GRIDSQUARE:6>JO11CD "
           "<COMMENT:40>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:45km <EOR>\r\n",
       "2 1 2", 2, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto host = Run(dir.Write("log.edi", c.log));
    EXPECT_EQ(ReadFile(dir / "log_new.adi"), kHeaderLines + c.records);
    EXPECT_EQ(Boxes(host).back(), Summary(c.summary, dir / "log_new.adi"));
    // Rebuilds the progress as one line to compare with the table: the number after the last space
    // of each SetProgress call, joined by spaces. "SetProgressMax 2" followed by positions 1 and 2
    // becomes "2 1 2".
    std::string progress;
    for (const auto &call : host.calls) {
      if (!call.starts_with("SetProgress"))
        continue;
      if (!progress.empty())
        progress += ' ';
      progress += call.substr(call.rfind(' ') + 1);
    }
    EXPECT_EQ(progress, c.progress);
    EXPECT_EQ(Notes(host), c.notes);

    // ADIF 3 reads the same lines: as many records, the same notes of them.
    ConversionOptions adif3;
    // The same source is run again and replaces the DX4WIN output, whose content has been checked
    // by now.
    adif3.Format = OutputFormat::Adif3;
    const auto adif3Host = Run(dir / "log.edi", adif3);
    const std::string written = ReadFile(dir / "log_new.adi");
    // The ADIF 3 text differs, so only the number of records is compared: each <EOR> found here
    // against each line feed in the expected DX4WIN text, where a record takes exactly one line.
    std::size_t records = 0;
    for (std::size_t at = written.find("<EOR>"); at != std::string::npos;
         at = written.find("<EOR>", at + 1))
      ++records;
    EXPECT_EQ(records,
              static_cast<std::size_t>(std::count(c.records.begin(), c.records.end(), '\n')));
    EXPECT_EQ(Boxes(adif3Host).back(), Summary(c.summary, dir / "log_new.adi"));
    EXPECT_EQ(Notes(adif3Host), c.notes);
  }
}

// Ten lines are named, the rest counted; a 3-digit time is read as HMM, and
// the notes say so once.
TEST_F(RunConversionTest, NamesTenLinesWithoutRecordAndCountsTheRest) {
  std::vector<std::string> lines;
  for (int i = 0; i < 13; ++i)
    lines.push_back(i % 2 == 0 ? "030524;;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;" : kErrorLine);
  lines.push_back("030524;851;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;");
  lines.push_back("030524; 9 0 5;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;");
  const auto host = Run(dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;15]", lines)));
  std::vector<std::string> expected = {"2 records written"};
  for (int i = 0; i < 10; ++i)
    expected.push_back("line " + std::to_string(9 + i) + ": no record (" +
                       (i % 2 == 0 ? "no time" : "marked ERROR") + ")");
  expected.push_back("and 3 more lines make no record");
  expected.push_back("line 22: the time 851 read as 0851, and 1 more 3-digit time alike");
  EXPECT_EQ(Notes(host), expected);
  const std::string written = ReadFile(dir / "log_new.adi");
  EXPECT_NE(written.find("<TIME_ON:4>0851 <CALL:6>QX1ABC"), std::string::npos);
  // " 9 0 5" loses its spaces and is then read like 905, as five past nine.
  EXPECT_NE(written.find("<TIME_ON:4>0905 <CALL:6>QX1ABC"), std::string::npos);

  // Exactly one more than ten; one 3-digit time among 4-digit ones; a ":"
  // (the byte after "9") is no digit in a date or a time.
  lines.assign(9, kErrorLine);
  lines.push_back("030524;9:30;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;");
  lines.push_back("03052:;0930;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;");
  lines.push_back("030524;851;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;");
  lines.push_back(kQso1);
  lines.push_back(kQso1);
  const auto eleven = Run(dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;14]", lines)));
  expected = {"3 records written"};
  for (int i = 0; i < 9; ++i)
    expected.push_back("line " + std::to_string(9 + i) + ": no record (marked ERROR)");
  expected.push_back("line 18: no record (the time is not HHMM)");
  expected.push_back("and 1 more line makes no record");
  expected.push_back("line 20: the time 851 read as 0851");
  EXPECT_EQ(Notes(eleven), expected);
  EXPECT_EQ(ReadFile(dir / "log_new.adi").find("9:30"), std::string::npos);
}

// The log is only read: a read-only one converts (on Windows a read-only file
// refuses any opening for writing, for every user).
TEST_F(RunConversionTest, AReadOnlySourceConverts) {
  namespace fs = std::filesystem;
  const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso1}));
  // Without an option the call replaces the whole mode, so the write permission is gone for owner,
  // group and others.
  fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto host = Run(source);
  // Gives the write permission back so that the temporary folder can be cleared; on Windows the
  // read-only attribute can keep a file from being deleted.
  fs::permissions(source, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Boxes(host).back(), Summary(1, dir / "log_new.adi"));
  EXPECT_EQ(ReadFile(dir / "log_new.adi"), kHeaderLines + kRecord1 + "\r\n");
}

// The record a QSO line of the generated logs below makes: built here field by
// field, not by the translator.
std::string GeneratedRecord(const std::string &call, int serial) {
  const std::string number = std::to_string(serial);
  // Writes one tagged field with its byte length and the space after it: STX with "7" gives
  // "<STX:1>7 ". The length is computed because the calls and numbers in these logs vary in size.
  const auto field = [](const char *name, const std::string &data) {
    std::string text = "<";
    text.append(name).append(":").append(std::to_string(data.size())).append(">");
    return text.append(data).append(" ");
  };
  return "<QSO_DATE:8>20030524 <TIME_ON:4>1405 " + field("CALL", call) +
         "<BAND:2>2M <MODE:2>CW <RST_SENT:3>599 " + field("STX", number) +
         "<RST_RCVD:3>579 " + field("SRX", number) + "<GRIDSQUARE:6>KO01AB " +
         field("COMMENT", "Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:" + number + "km") + "<EOR>\r\n";
}

// Outputs of many megabytes: the writer's buffer fills, is written, emptied and
// grows for a record longer than itself, many times in one run.
TEST_F(RunConversionTest, WritesOutputsOfManyMegabytes) {
  for (const char *lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
    std::vector<std::string> lines;
    std::string expected = kHeaderLines;
    const int count = 40'000;
    for (int i = 1; i <= count; ++i) {
      // Calls of 1 to 97 bytes, and one far longer than a read or write block.
      std::string call = i == count / 2 ? std::string(3 * 1024 * 1024, 'L')
                                        : std::string(static_cast<std::size_t>(1 + i % 97),
                                                      static_cast<char>('A' + i % 26));
      lines.push_back("030524;1405;" + call + ";2;599;" + std::to_string(i) + ";579;" +
                      std::to_string(i) + ";;KO01AB;" + std::to_string(i) + ";;;;");
      expected += GeneratedRecord(call, i);
    }
    std::string log = SampleLog("144 MHz", "[QSORecords;" + std::to_string(count) + "]", lines);
    // The calls are letters only, so erasing each CR changes nothing but the line ends, and the
    // expected output is the same for both rounds.
    if (lineEnd[0] == '\n') {
      std::erase(log, '\r');
    }
    const auto host = Run(dir.Write("big.edi", log));
    EXPECT_EQ(Boxes(host).back(), Summary(count, dir / "big_new.adi"));
    const std::string written = ReadFile(dir / "big_new.adi");
    // Guards the test itself: with a smaller output the writer's buffer would not be put through
    // the many rounds this test is for.
    ASSERT_GT(written.size(), 8u * 1024 * 1024);
    // The form with both end iterators also handles texts of different lengths, and a match needs
    // both to reach their end. On a difference only the sizes and the offset are printed, not
    // megabytes of text.
    const auto differ = std::mismatch(written.begin(), written.end(), expected.begin(),
                                      expected.end());
    EXPECT_TRUE(differ.first == written.end() && differ.second == expected.end())
        << "sizes " << written.size() << " and " << expected.size() << ", first difference at "
        << differ.first - written.begin();
  }
}

TEST_F(RunConversionTest, RefusesToOverwriteTheSource) {
  const std::string log = SampleLog("144 MHz", "[QSORecords;1]", {kQso1});
  // A link at the output path makes the output the source itself.
  dir.Write("hard.edi", log);
  // A hard link is a second name for the same file, so comparing path texts would not reveal that
  // writing the output destroys the log.
  std::filesystem::create_hard_link(dir / "hard.edi", dir / "hard_new.adi");
  struct Case {
    std::string source;
    std::string output;
  };
  std::vector<Case> cases = {{dir / "hard.edi", dir / "hard_new.adi"}};
#ifndef _WIN32
  dir.Write("log.edi", log);
  std::filesystem::create_symlink(dir / "log.edi", dir / "log_new.adi");
  cases.push_back({dir / "log.edi", dir / "log_new.adi"});
#endif
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    const auto host = Run(c.source);
    // The refusal is the only call, so it comes before any progress is shown and before anything
    // is written; the source is compared below as well.
    const std::vector<std::string> calls = {"Error: Output file \"" + c.output +
                                            "\" is the source file!"};
    EXPECT_EQ(host.calls, calls);
    EXPECT_EQ(ReadFile(c.source), log);
  }
}

#ifndef _WIN32
// Whatever is at the output path keeps what it is: a link stays a link and
// its file is replaced (or, for a link whose file does not exist yet,
// created), a file keeps its mode; a failed run changes nothing there. A
// name near the folder's limit still gets its temporary file.
TEST_F(RunConversionTest, TheOutputPathKeepsWhatItIs) {
  namespace fs = std::filesystem;
  const std::string good = SampleLog("144 MHz", "[QSORecords;1]", {kQso1});
  const std::string noBand = SampleLog("146 MHz", "[QSORecords;1]", {kQso1});
  const std::string converted = kHeaderLines + kRecord1 + "\r\n";
  const std::string earlier = "an earlier output\r\n";
  // The last stem has 242 bytes, and "_new.adi" adds 8 to make 250. Common file systems allow 255
  // bytes in a name, so a temporary name made by adding more than five bytes to the output's would
  // be refused.
  const struct {
    const char *name;
    std::string stem;   // the log's name without ".edi"
    std::string target; // the file a link at the output names, in the folder; "" for none
    bool absolute;      // the link names it by its whole path, else from the link's folder
    bool targetExists;
  } cases[] = {
      {"a plain file", "log", "", false, true},
      {"a link to a file", "log", "kept/target.adi", true, true},
      {"a relative link to a file", "log", "rel/target.adi", false, true},
      {"a link to no file yet", "log", "kept/new.adi", true, false},
      {"a relative link to no file yet", "log", "rel/new.adi", false, false},
      {"a name of 250 bytes", std::string(242, 'n'), "", false, true},
  };
  for (const auto &c : cases) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (fails ? ", a failed run" : ""));
      TempDir folder;
      fs::create_directories(folder / "kept");
      fs::create_directories(folder / "rel");
      fs::create_directories(folder / "logs");
      const std::string output = fs::path(folder.path()) / "logs" / (c.stem + "_new.adi");
      ASSERT_EQ(fs::path(output).filename().string().size(), c.stem.size() + 8);
      std::string file = output; // the file that holds the output
      if (!c.target.empty()) {
        file = fs::path(folder.path()) / c.target;
        // A relative link is resolved from the folder that holds it, here logs, so the target
        // needs ".." in front: "rel/target.adi" becomes "../rel/target.adi".
        fs::create_symlink(c.absolute ? fs::path(file) : ".." / fs::path(c.target), output);
      }
      if (c.targetExists) {
        test::WriteFile(file, earlier);
        // Read and write for the owner alone is narrower than what a new file usually gets, so an
        // output replaced without carrying over its mode is noticed below.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
      }
      const auto host = Run(folder.Write("logs/" + c.stem + ".edi", fails ? noBand : good));
      if (!c.target.empty()) {
        // is_symlink looks at the link itself, not at what it points to, so a link replaced by a
        // regular file fails here.
        EXPECT_TRUE(fs::is_symlink(output));
      }
      if (fails) {
        EXPECT_EQ(Boxes(host).back(), "Plain: No valid band!");
        // "none" stands for a file that does not exist, which lets one comparison cover both
        // rules: an earlier file keeps its bytes, and a link to nothing still leads to nothing
        // after a failed run.
        EXPECT_EQ(fs::exists(file) ? ReadFile(file) : "none", c.targetExists ? earlier : "none");
      } else {
        // The summary names the path of the link, while the converted text is read from the file
        // the link leads to.
        EXPECT_EQ(Boxes(host).back(), Summary(1, output));
        EXPECT_EQ(ReadFile(file), converted);
      }
      if (c.targetExists) {
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
      }
      // No temporary file is left anywhere.
      for (const auto &entry : fs::recursive_directory_iterator(folder.path()))
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
  }
}
#endif

TEST_F(RunConversionTest, FailuresCloseEverythingAndTheNextRunSucceeds) {
  const std::string good = SampleLog("144 MHz", "[QSORecords;1]", {kQso1});
  const std::string source = dir.Write("log.edi", good);
  const std::string output = dir / "log_new.adi";

  // A folder where the output should be.
  std::filesystem::create_directory(output);
#ifdef _WIN32
  ExpectFailure(source, "Cannot write \"" + output + "\": File access denied");
#else
  ExpectFailure(source, "Cannot write \"" + output + "\": I/O error 21");
#endif
  EXPECT_TRUE(std::filesystem::is_directory(output));
  // Clears the path for the next obstacle. The same source and output are used throughout, so a
  // failure that left something behind would disturb the steps after it.
  std::filesystem::remove(output);

#ifndef _WIN32
  // A device behind the output path is written as it is: a full one.
  std::filesystem::create_symlink("/dev/full", output);
  // On Linux each write to /dev/full fails with error 28, no space left. The link must survive:
  // putting a finished file in its place would replace the way to the device with a regular file.
  ExpectFailure(source, "Cannot write \"" + output + "\": I/O error 28");
  EXPECT_TRUE(std::filesystem::is_symlink(output));
  std::filesystem::remove(output);
#endif
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"log.edi"});

  // The same log that failed above now converts, which shows that the failures left no state that
  // blocks a later run.
  const auto host = Run(source);
  EXPECT_EQ(Boxes(host).back(), Summary(1, output));
  EXPECT_EQ(ReadFile(output), kHeaderLines + kRecord1 + "\r\n");
}

#ifdef __linux__
// A small file system of its own, as a full disk or a read-only medium.
class Mounted {
public:
  explicit Mounted(const std::string &folder) : folder_(folder) {
    std::filesystem::create_directory(folder);
    // Mounting needs privileges, so a failure is recorded instead of thrown and the test can skip
    // itself. The 64 kB limit is what makes a larger output run out of space.
    mounted_ = ::mount("velmora-test", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  // Unmounts only what was mounted. MNT_DETACH takes the mount out of the tree even if something
  // in it is still in use, so the folder can be removed afterwards.
  ~Mounted() {
    if (mounted_)
      ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted_() const { return mounted_; }
  bool MakeReadOnly() {
    // MS_REMOUNT changes the flags of the existing mount and keeps its files, so the log and the
    // earlier output are still there to read. False means that the system refused, with the reason
    // in errno.
    return ::mount("velmora-test", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  }

private:
  std::string folder_;
  bool mounted_;
};

// A write that fails half-way, or a folder that takes no new file, leaves the
// earlier output as it was and nothing beside it.
TEST_F(RunConversionTest, AFailedWriteLeavesAnEarlierOutputAsItWas) {
  const std::string folder = dir / "disk";
  Mounted disk(folder);
  // errno still holds the reason from mount, the last call in the constructor; a call added
  // between the two could overwrite it.
  if (!disk.Mounted_())
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
  std::vector<std::string> lines(2000, kQso1); // about 300 kB of records: more than the disk
  const std::string source = folder + "/log.edi";
  const std::string output = folder + "/log_new.adi";
  // The log has to fit on the 64 kB disk itself, so it is cut to 40,000 bytes. That leaves roughly
  // 750 of its 52-byte lines, each making a record of 209 bytes with its line end, so about 150 kB
  // of output and a disk that fills during the run.
  test::WriteFile(source, SampleLog("144 MHz", "[QSORecords;2000]", lines).substr(0, 40'000));
  const std::string earlier = kHeaderLines + kRecord1 + "\r\n";
  test::WriteFile(output, earlier);

  ExpectFailure(source, "Cannot write \"" + output + "\": I/O error 28");
  EXPECT_EQ(ReadFile(output), earlier);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"log.edi", "log_new.adi"}));

  // Must come before the remount, after which the folder takes no writes. One QSO would fit on the
  // disk, so the next failure is due to the read-only state alone, and kQso2 makes a record that
  // differs from the earlier output.
  test::WriteFile(source, SampleLog("144 MHz", "[QSORecords;1]", {kQso2}));
  ASSERT_TRUE(disk.MakeReadOnly()) << std::strerror(errno);
  ExpectFailure(source, "Cannot write \"" + output + "\": File access denied");
  EXPECT_EQ(ReadFile(output), earlier);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"log.edi", "log_new.adi"}));
}
#endif

// What follows "No valid band!": ADIF 3 offered when it reads a band (for a
// DX4WIN run), a sentence for a file that is no EDI log, else nothing.
TEST_F(RunConversionTest, SaysWhatFollowsNoValidBand) {
  using Kind = NoBandFollowUp::Kind;
  // The offer quotes the band as the log has it, leading space included. 160 MHz is no band for
  // ADIF 3 either, so nothing is offered. A [REG1TEST line alone makes a file a log, but a PBand
  // line that comes after [QSORecords does not count.
  const struct {
    const char *name;
    std::string bytes;
    OutputFormat format;
    Kind kind;
    std::string text;
  } cases[] = {
      {"band144.edi", SampleLog("144", "[QSORecords;1]", {kQso1}), OutputFormat::Dx4win,
       Kind::OfferAdif3,
       "PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?"},
      {"band430.edi", SampleLog(" 430 MHz ", "[QSORecords;1]", {kQso1}), OutputFormat::Dx4win,
       Kind::OfferAdif3,
       "PBand= 430 MHz is read as 70cm in standard ADIF 3.\nConvert this log as ADIF 3 now?"},
      {"band144.edi", SampleLog("144", "[QSORecords;1]", {kQso1}), OutputFormat::Adif3,
       Kind::None, ""},
      {"band160.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso1}), OutputFormat::Dx4win,
       Kind::None, ""},
      {"header.edi", "[REG1TEST;1]\r\nTName=x\r\n", OutputFormat::Dx4win, Kind::None, ""},
      {"photo.png", std::string("\x89PNG\r\n\x1A\n", 8), OutputFormat::Dx4win,
       Kind::NotAnEdiLog, ""},
      {"empty.edi", "", OutputFormat::Adif3, Kind::NotAnEdiLog, ""},
      {"records.edi", "[QSORecords;1]\r\n" + kQso1 + "\r\nPBand=144\r\n", OutputFormat::Dx4win,
       Kind::NotAnEdiLog, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ConversionOptions options;
    options.SourceFile = dir.Write(c.name, c.bytes);
    options.Format = c.format;
    const NoBandFollowUp followUp = FollowUpAfterNoBand(options);
    EXPECT_EQ(followUp.What, c.kind);
    // This text contains the full path, known only once the file is written, so it is built here
    // and the table leaves it empty.
    if (c.kind == Kind::NotAnEdiLog)
      EXPECT_EQ(followUp.Text, "\"" + options.SourceFile +
                                   "\" is not an EDI log: it has no [REG1TEST line and no PBand line.");
    else
      EXPECT_EQ(followUp.Text, c.text);
  }
  // A file that cannot be found gives no follow-up rather than an exception or the sentence about
  // a file that is no EDI log.
  ConversionOptions missing;
  missing.SourceFile = dir / "missing.edi";
  EXPECT_EQ(FollowUpAfterNoBand(missing).What, Kind::None);
}

// A full stop is added when the last byte is greater than "." (0x2E): "/" is 0x2F and gets one,
// while "-" (0x2D), "!" and a space do not. The byte 0xE9 must count as 233, not as a negative
// char, and an empty message has no last byte and stays empty.
TEST(ApplicationErrorTextTest, AddsAFullStopAfterBytesAboveIt) {
  const struct {
    const char *message;
    const char *shown;
  } cases[] = {
      {"Disk full", "Disk full."},
      {"I/O error 28", "I/O error 28."},
      {"'12A' is not a valid integer value", "'12A' is not a valid integer value."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"ends in a space ", "ends in a space "},
      {"ends in a dash-", "ends in a dash-"},
      {"ends in a slash/", "ends in a slash/."},
      {"", ""},
      {"ends in \xE9", "ends in \xE9."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ApplicationErrorText(c.message), c.shown);
  }
  // A conversion failure shows its whole message, NUL bytes from a log included.
  using namespace std::string_literals;
  // The s suffix keeps the NUL inside both texts; a plain literal, or the pointer from what(),
  // would end the message at "'1".
  EXPECT_EQ(ApplicationErrorText(ConversionError("'1\0x' is not a valid integer value"s)),
            "'1\0x' is not a valid integer value."s);
  EXPECT_EQ(ApplicationErrorText(std::runtime_error("Disk full")), "Disk full.");
}

} // namespace
} // namespace velmora
