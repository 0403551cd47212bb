/*
 * Checks whole conversions by two traces: the ordered list of calls the recording host receives
 * and the exact bytes left on disk. Runs that return normally go mostly through Run, while
 * ExpectFailure takes those that must end in a ConversionError. Logs are assembled from the sample
 * QSO lines, and expected output is the header text followed by the matching record constants,
 * each closed with CRLF by the test itself. Path derivation and error text are checked from
 * tables, without running a conversion.
 */
#include "conversion/conversion_run.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>


namespace velmora {
namespace {

using test::Boxes;
using test::ReadFile;
using test::RecordingHost;
using test::SampleLog;
using test::TempDir;

// Reaches the output before the band and the record count are judged, so runs that stop at either
// still leave exactly these bytes.
const std::string kHeaderLines = "Electronic Data Interchange to ADIF for DX4WIN data converter\r\n"
                                 "Version 1.00 VELMORA EDI to ADIF converter\r\n<EOH>\r\n";
const std::string kQso1 = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";
// Differs from the first line on purpose: the call and locator are in lower case and must come out
// in upper case, and the mode field 2 must give CW where 1 gives SSB.
const std::string kQso2 = "030524;1410;qx2def/p;2;599;002;579;010;;jo11cd;45;;;;";
// Each tag carries the length of its value, so changing sample data means recounting. The date
// 030524 gains the prefix 20 and becomes 8 characters. The comment is 11 + 10 + 8 + 9 characters
// plus three bars, which makes 41; the second record has a two-digit distance and so 40.
const std::string kRecord1 =
    "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 "
    "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB "
    "<COMMENT:41>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:123km <EOR>";
const std::string kRecord2 =
    "<QSO_DATE:8>20030524 <TIME_ON:4>1410 <CALL:8>QX2DEF/P <BAND:2>2M <MODE:2>CW "
    "<RST_SENT:3>599 <STX:3>002 <RST_RCVD:3>579 <SRX:3>010 <GRIDSQUARE:6>JO11CD "
    "<COMMENT:40>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:45km <EOR>";

class RunConversionTest : public ::testing::Test {
protected:
  // Takes the options by value because it overwrites their SourceFile. A ConversionError is not
  // caught here, so this suits only runs expected to return.
  RecordingHost Run(const std::string &source, ConversionOptions options = {}) {
    options.SourceFile = source;
    RecordingHost host;
    RunConversion(options, host);
    EXPECT_FALSE(host.progressVisible);
    return host;
  }

  // A failure must leave nothing open, the progress hidden, and its text exact.
  void ExpectFailure(const std::string &source, const std::string &message) {
    // Taken before the run so that a file left open on the error path shows up as a difference
    // afterwards.
    const int descriptors = test::OpenDescriptorCount();
    const std::string before = ReadFile(source);
    ConversionOptions options;
    options.SourceFile = source;
    RecordingHost host;
    // The host lives outside the try block, so its recorded calls can still be examined after the
    // throw.
    try {
      RunConversion(options, host);
      ADD_FAILURE() << "no failure";
    } catch (const ConversionError &error) {
      EXPECT_EQ(error.what(), message);
    }
    EXPECT_FALSE(host.progressVisible);
    // Hiding the progress must be the very last call; the message travels in the exception alone,
    // and no box may repeat it.
    EXPECT_EQ(host.calls.back(), "HideProgress");
    EXPECT_TRUE(Boxes(host).empty());
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    EXPECT_EQ(ReadFile(source), before);
  }

  // The count is the one declared in the log, which can exceed the number of records written.
  std::string Summary(int count, const std::string &output) {
    return "Information: Number of records: " + std::to_string(count) +
           "\nOutput file: " + output;
  }

  // GoogleTest builds a new fixture for each test, so files from one test cannot reach another.
  TempDir dir;
};

TEST_F(RunConversionTest, ConvertsALogEndToEnd) {
  const auto source = dir.Write("cup.edi", SampleLog("144 MHz", "[QSORecords;2]", {kQso1, kQso2}));
  const auto host = Run(source);
  const std::string output = dir / "cup_new.adi";
  EXPECT_EQ(ReadFile(output), kHeaderLines + kRecord1 + "\r\n" + kRecord2 + "\r\n");
  // On success the progress is hidden and pending events are processed before the box appears.
  // Positions count from 1 up to the declared maximum.
  const std::vector<std::string> calls = {"ShowProgress",
                                          "SetProgressMax 2",
                                          "SetProgressPosition 1",
                                          "SetProgressPosition 2",
                                          "HideProgress",
                                          "ProcessPendingEvents",
                                          Summary(2, output)};
  EXPECT_EQ(host.calls, calls);
}

TEST_F(RunConversionTest, DerivesTheOutputPathFromTheFirstDot) {
  // The cut is made at the first dot of the whole path, folders included: "C:\logs.2003\cup.edi"
  // keeps only "C:\logs" before the suffix. A path that starts with a dot keeps nothing, and one
  // without a dot gets the suffix appended.
  const struct {
    const char *source;
    const char *output;
  } cases[] = {
      {"C:\\logs.2003\\cup.edi", "C:\\logs_new.adi"},
      {"/home/op/logs.2003/cup.edi", "/home/op/logs_new.adi"},
      {"contest", "contest_new.adi"},
      {".\\cup.edi", "_new.adi"},
      {"../logs/cup.edi", "_new.adi"},
      {"cup.edi.bak", "cup_new.adi"},
      {" cup.edi", " cup_new.adi"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(OutputPathFor(c.source), c.output);
  }
}

// Runs with the temporary folder as the current folder, for relative paths.
class InFolder {
public:
  explicit InFolder(const std::filesystem::path &folder)
      : previous_(std::filesystem::current_path()) {
    // The old folder is already stored when this runs. If the change throws, the destructor does
    // not run, and there is nothing to restore.
    std::filesystem::current_path(folder);
  }
  // The current folder belongs to the whole process, so it must be put back for later tests. A
  // local object of this class is destroyed before the fixture's folder member.
  ~InFolder() { std::filesystem::current_path(previous_); }

private:
  std::filesystem::path previous_;
};

TEST_F(RunConversionTest, WritesBesideTheSourceOrInTheCurrentFolder) {
  dir.Write("contest", SampleLog("432 MHz", "[QSORecords;1]", {kQso1}));
  std::filesystem::create_directory(dir / "logs");
  dir.Write("logs/cup.edi", SampleLog("432 MHz", "[QSORecords;1]", {kQso1}));
  InFolder here(dir.path());

  auto host = Run("contest");
  EXPECT_EQ(Boxes(host).back(), Summary(1, "contest_new.adi"));
  EXPECT_TRUE(std::filesystem::exists(dir / "contest_new.adi"));

  // The leading dot is the first one, so the output lands in the current folder and not beside the
  // source in logs.
  host = Run("./logs/cup.edi");
  EXPECT_EQ(Boxes(host).back(), Summary(1, "_new.adi"));
  EXPECT_TRUE(ReadFile(dir / "_new.adi").starts_with(kHeaderLines));
}

TEST_F(RunConversionTest, ReportsExpectedOutcomesInBoxes) {
  std::filesystem::create_directory(dir / "folder.edi");
  // Building this table also writes real.edi and spaced.edi, so a path that lost its tail would
  // find an existing file. The NUL is added as a one-character string because a literal would end
  // there.
  const struct {
    const char *name;
    std::string source;
    std::vector<std::string> calls;
  } cases[] = {
      {"no path", "", {"Error: No source file set!"}},
      {"missing file", dir / "missing.edi", {"Error: \"" + dir / "missing.edi" + "\" file not found."}},
      {"a folder is no file", dir / "folder.edi", {"Error: \"" + dir / "folder.edi" + "\" file not found."}},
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
    // Comparing the full call list also proves that the progress was never shown.
    EXPECT_EQ(Run(c.source).calls, c.calls);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing_new.adi"));
  EXPECT_FALSE(std::filesystem::exists(dir / "folder_new.adi"));
}

TEST_F(RunConversionTest, EndsWithoutABandLeavingTheHeaderLines) {
  // The band is judged before the count, so a malformed count such as abc gives the box and no
  // exception. With LF alone, even the known band 144 MHz is not recognised.
  const struct {
    const char *name;
    std::string log;
  } cases[] = {
      {"unknown band", SampleLog("145 MHz", "[QSORecords;1]", {kQso1})},
      {"unknown band and no count", SampleLog("24 GHz", "[QSORecords]", {kQso1})},
      {"unknown band and a bad count", SampleLog("24 GHz", "[QSORecords;abc]", {kQso1})},
      {"lines ending in LF alone", "PBand=144 MHz\n[QSORecords;1]\n" + kQso1 + "\n"},
      {"no records line and no band", "PCall=QY2XYZ\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string output = dir / "log_new.adi";
    // The old text is longer than nothing and unlike the header, so the later comparison fails
    // unless the file was emptied first.
    test::WriteFile(output, "an older output that gets replaced");
    std::string onDiskDuringBox;
    RecordingHost host;
    // The callback runs while the box is being shown, and captures by reference, so it sees the
    // state of that moment.
    host.onBox = [&] { onDiskDuringBox = std::to_string(host.progressVisible); };
    ConversionOptions options;
    options.SourceFile = dir.Write("log.edi", c.log);
    RunConversion(options, host);
    const std::vector<std::string> calls = {"ShowProgress", "Plain: No valid band!",
                                            "HideProgress"};
    EXPECT_EQ(host.calls, calls);
    EXPECT_EQ(onDiskDuringBox, "1") << "the box shows while the progress does";
    EXPECT_EQ(ReadFile(output), kHeaderLines);
  }
}

TEST_F(RunConversionTest, ABandWithoutRecordsLineIsReported) {
  const auto source = dir.Write("log.edi", "PBand=144 MHz\r\nPCall=QY2XYZ\r\n");
  const auto host = Run(source);
  // Unlike a missing band, this is an Error box, yet it too appears before the progress is hidden.
  const std::vector<std::string> calls = {"ShowProgress", "Error: No [QSORecords] line found!",
                                          "HideProgress"};
  EXPECT_EQ(host.calls, calls);
  EXPECT_EQ(ReadFile(dir / "log_new.adi"), kHeaderLines);
}

TEST_F(RunConversionTest, TheDeclaredCountRulesTheLoop) {
  // In the last case the count of 3 outruns the single QSO. "[END;QY2XYZ]" is cut by position:
  // characters 1 to 6 give the date part "[END;Q", the seventh is skipped, and 8 to 11 give the
  // time "2XYZ". The third pass has no line left and yields empty fields, while the date and time
  // tags keep their fixed lengths 8 and 4.
  const struct {
    const char *name;
    std::string log;
    std::string records;
    int count;
  } cases[] = {
      {"count 0 writes the header alone", SampleLog("144 MHz", "[QSORecords;0]", {kQso1}), "", 0},
      {"an ERROR line is counted but not written",
       SampleLog("144 MHz", "[QSORecords;3]", {kQso1, "030524;1407;QX9ERR;1;ERROR", kQso2}),
       kRecord1 + "\r\n" + kRecord2 + "\r\n", 3},
      {"lines after the QSOs and past the end become records",
       SampleLog("144 MHz", "[QSORecords;3]", {kQso1}) + "[END;QY2XYZ]\r\n",
       kRecord1 + "\r\n" +
           "<QSO_DATE:8>19[END;Q <TIME_ON:4>2XYZ <CALL:0> <BAND:2>2M <RST_SENT:0> <STX:0> "
           "<RST_RCVD:0> <SRX:0> <GRIDSQUARE:0> <COMMENT:38>Call:QY2XYZ|Loc:JO91AB|QTH:Home|"
           "QRB:km <EOR>\r\n"
           "<QSO_DATE:8>20 <TIME_ON:4> <CALL:0> <BAND:2>2M <RST_SENT:0> <STX:0> <RST_RCVD:0> "
           "<SRX:0> <GRIDSQUARE:0> <COMMENT:38>Call:QY2XYZ|Loc:JO91AB|QTH:Home|QRB:km <EOR>\r\n",
       3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto host = Run(dir.Write("log.edi", c.log));
    // All cases share one output path, so an exact match also shows that the previous case's
    // records are gone.
    EXPECT_EQ(ReadFile(dir / "log_new.adi"), kHeaderLines + c.records);
    EXPECT_EQ(Boxes(host).back(), Summary(c.count, dir / "log_new.adi"));
  }
}

TEST_F(RunConversionTest, RefusesToOverwriteTheSource) {
  const std::string log = SampleLog("144 MHz", "[QSORecords;1]", {kQso1});
  // "./_new.adi" names itself as its output; so does a link at the output path.
  dir.Write("_new.adi", log);
  InFolder here(dir.path());
  struct Case {
    std::string source;
    std::string output;
  };
  // The two paths differ as text but name the same file, so comparing strings would not catch
  // this.
  std::vector<Case> cases = {{"./_new.adi", "_new.adi"}};
#ifndef _WIN32
  dir.Write("log.edi", log);
  // Opening the output for writing would follow this link and empty the source.
  std::filesystem::create_symlink(dir / "log.edi", dir / "log_new.adi");
  cases.push_back({dir / "log.edi", dir / "log_new.adi"});
#endif
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    const auto host = Run(c.source);
    const std::vector<std::string> calls = {"Error: Output file \"" + c.output +
                                            "\" is the source file!"};
    // The refusal comes before the progress is shown.
    EXPECT_EQ(host.calls, calls);
    EXPECT_EQ(ReadFile(c.source), log);
  }
}

TEST_F(RunConversionTest, FailuresCloseEverythingAndTheNextRunSucceeds) {
  const std::string good = SampleLog("144 MHz", "[QSORecords;1]", {kQso1});
  const std::string source = dir.Write("log.edi", good);
  const std::string output = dir / "log_new.adi";

  // A folder where the output should be.
  std::filesystem::create_directory(output);
#ifdef _WIN32
  ExpectFailure(source, "File access denied");
#else
  // The number is the system's errno; on Linux 21 is EISDIR, given when a folder is opened for
  // writing.
  ExpectFailure(source, "I/O error 21");
#endif
  std::filesystem::remove(output);

#ifndef _WIN32
  // A full device behind the output path.
  std::filesystem::create_symlink("/dev/full", output);
  // This device opens normally and refuses the data, so the error arises only once bytes are
  // really written out.
  ExpectFailure(source, "I/O error 28");
  // Removes the link, not the device, and frees the path for the next case.
  std::filesystem::remove(output);
#endif

  // Counts that are no number, or negative.
  test::WriteFile(source, SampleLog("144 MHz", "[QSORecords;12a]", {kQso1}));
  // The log says 12a, but the message shows the text after it was turned to upper case.
  ExpectFailure(source, "'12A' is not a valid integer value");
  test::WriteFile(source, SampleLog("144 MHz", "[QSORecords;-1]", {kQso1}));
  ExpectFailure(source, "Record count -1 is negative");
  test::WriteFile(source, SampleLog("144 MHz", "[QSORecords;$80000000]", {kQso1}));
  // The dollar sign marks hexadecimal. 80000000 is 2 to the power 31, which as a signed 32-bit
  // value is -2147483648, so it parses and then fails the sign check.
  ExpectFailure(source, "Record count -2147483648 is negative");

  test::WriteFile(source, good);
  // Same process and same paths as the failures above, so anything they left behind would disturb
  // this run.
  const auto host = Run(source);
  EXPECT_EQ(Boxes(host).back(), Summary(1, output));
  EXPECT_EQ(ReadFile(output), kHeaderLines + kRecord1 + "\r\n");
}

TEST(ApplicationErrorTextTest, AddsAFullStopAfterBytesAboveIt) {
  // The last byte decides: a full stop is added when it is above 0x2E, the full stop itself. The
  // slash is 0x2F and gets one; the dash, 0x2D, does not. The byte 0xE9 must count as 233, since
  // as a signed char it would be negative and fall below. Empty text stays empty.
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
}

} // namespace
} // namespace velmora
