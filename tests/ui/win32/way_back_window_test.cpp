// The way back's Win32 window writes what velmora-cli.exe --to-edi writes,
// fills as --header does, keeps the header, refuses in place.
#include "tests/ui/win32/way_back_driver.h"

namespace velmora::win32 {
namespace {

// Each value typed or chosen here has its twin among the converter's options below; change both
// together.
TEST_F(Win32WayBackTest, WritesWhatTheCliWrites) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  WayBack window;
  window.OpenLog(log.wstring());
  // One row for each band, 144 and 432 MHz, and later one EDI log for each.
  EXPECT_EQ(window.Rows("bands"), 2);
  EXPECT_EQ(window.Text("logName"), L"contest.adi: 12 QSOs from 50 MHz up, in 1 period of activity.");
  EXPECT_EQ(window.Text("from"), L"2026-06-06 14:10");
  EXPECT_EQ(window.Text("to"), L"2026-06-06 14:22");
  EXPECT_EQ(window.Text("field-TDate.first"), L"2026-06-06");
  // What the log gives, greyed in the empty fields.
  EXPECT_EQ(window.Cue("PWWLo"), L"JO62QM");
  EXPECT_EQ(window.Cue("TName"), L"IARU-R1-VHF");
  // What a field is for, in its tooltip.
  EXPECT_EQ(window.Tooltip("field-PCall"), L"EDI key PCall");
  EXPECT_EQ(window.Tooltip("field-TDate.first"), L"YYYY-MM-DD; EDI key TDate");
  EXPECT_EQ(Utf8(window.Tooltip("from")), form::kFromHint);
  EXPECT_TRUE(window.Shown("warning-PSect"));
  window.Type("field-PSect", "SINGLE");
  EXPECT_FALSE(window.Shown("warning-PSect"));
  window.Type("field-RHBBS", "qy2xyz@example.org");
  window.Type("field-SPowe", "0,5");
  window.Choose("scoring", L"mgm");
  window.Click("write");
  // rfind from position 0 finds the text only at the start, so the rest of the status is left
  // open.
  EXPECT_EQ(window.Text("status").rfind(L"2 EDI logs written from contest.adi", 0), 0u) << Utf8(window.Text("status"));
  EXPECT_EQ(window.Rows("logs"), 2);
  const auto expected = CliLogs(log, With(kContestPeriod, {"--set", "PSect=SINGLE", "--set",
                                                           "RHBBS=qy2xyz@example.org", "--set", "SPowe=0,5",
                                                           "--scoring", "mgm"}));
  // Two empty maps would be equal too; this makes sure that there is something to compare.
  EXPECT_EQ(expected.size(), 2u);
  EXPECT_EQ(Written(dir.path()), expected);
  // A change after the run: the rows no longer stand.
  window.Type("field-RName", "Jane Example");
  EXPECT_EQ(window.Rows("logs"), 0);
  EXPECT_EQ(Utf8(window.Text("status")), form::kOutdated);
  // A field that is not right is said beside it, and nothing is written.
  window.Type("field-PWWLo", "JO6");
  // JO6 is only the start of a locator such as JO62QM. The error shows on typing, before Write is
  // clicked.
  EXPECT_TRUE(window.Shown("error-PWWLo"));
  EXPECT_FALSE(window.Text("error-PWWLo").empty());
  // The window worked hidden up to here; it is shown now because the focus is checked next.
  window.Show();
  window.Click("write");
  EXPECT_EQ(Utf8(window.Text("status")), form::kMendTheField);
  EXPECT_EQ(GetFocus(), window.Control("field-PWWLo"));
  // One day before the first day, 2026-06-06, so the two are out of order.
  window.Type("field-TDate.last", "2026-06-05");
  EXPECT_EQ(Utf8(window.Text("error-TDate.last")), form::kDaysInOrder);
}

// A period typed leads: the days follow it, the list says it is typed, and
// a day that is none is named.
TEST_F(Win32WayBackTest, APeriodTypedLeads) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  WayBack window;
  window.OpenLog(log.wstring());
  // Only From moves. To stays on 2026-06-06, so the days become the 5th and the 6th.
  window.Type("from", "2026-06-05 14:00");
  EXPECT_EQ(Utf8(window.Text("contest")), form::kPeriodTyped);
  EXPECT_EQ(window.Text("field-TDate.first") + L" " + window.Text("field-TDate.last"), L"2026-06-05 2026-06-06");
  // The same moment the contest began with: the list goes by the value, not by the fact that it
  // was typed.
  window.Type("from", "2026-06-06 14:10");
  EXPECT_NE(Utf8(window.Text("contest")), form::kPeriodTyped) << "the choice's own period again";
  // Well formed, but February 2026 has 28 days, so the message names the day instead of asking for
  // a date and time.
  window.Type("from", "2026-02-30 14:00");
  EXPECT_EQ(window.Text("fromError"), L"2026-02-30 is no day of February 2026.");
}

TEST_F(Win32WayBackTest, ShowsAWrittenLogAndItsFolder) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  WayBack window;
  window.Show();
  window.OpenLog(log.wstring());
  // A slash cannot stand in a file name, so the call's slash becomes a hyphen there. The length
  // puts the column width to the test.
  window.Type("field-PCall", "QY2XYZ/MM"); // a long name: "QY2XYZ-MM_144MHz_20260606.edi"
  window.Click("write");
  // The steps below read row 0, so the test stops here if the rows are missing.
  ASSERT_EQ(window.Rows("logs"), 2);
  // The file's name whole in its column.
  wchar_t name[MAX_PATH] = {};
  // Zeroed, so the subitem is 0, the first column; the row is given in the message itself.
  LVITEMW cell{};
  cell.pszText = name;
  cell.cchTextMax = MAX_PATH;
  HWND logs = window.Control("logs");
  SendMessageW(logs, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&cell));
  // The list measures the name in its own font, so the comparison holds whatever font it has.
  EXPECT_GE(SendMessageW(logs, LVM_GETCOLUMNWIDTH, 0, 0),
            SendMessageW(logs, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(name)))
      << Utf8(name);
  // A row's notes, all of them, in its tooltip.
  wchar_t tip[512] = {};
  // The list asks its parent for a row's tip with this notice when the mouse rests on it. Here the
  // test sends it, and the window fills the buffer that pszText points to.
  NMLVGETINFOTIPW ask{};
  ask.hdr.hwndFrom = window.Control("logs");
  ask.hdr.code = LVN_GETINFOTIPW;
  ask.pszText = tip;
  ask.cchTextMax = 512;
  ask.iItem = 0;
  SendMessageW(window.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
  EXPECT_NE(std::wstring(tip).find(L"of no known DXCC entity"), std::wstring::npos) << Utf8(tip);
  // Each log checked at once, the row says so first; its findings one click away.
  EXPECT_EQ(std::wstring(tip).rfind(L"checked: nothing refused, the score stands", 0), 0u) << Utf8(tip);
  window.Click("checkLog");
  ASSERT_NE(window.Check(), nullptr);
  EXPECT_TRUE(IsWindowVisible(window.Check()->Handle()));
  // Stops the test before the index below could reach into an empty list.
  ASSERT_EQ(window.Check()->Result().Logs.size(), 1u);
  EXPECT_TRUE(window.Check()->Result().Logs[0].Passes());
  // Closed by the test, so that the log's window is the one left for Escape to close.
  DestroyWindow(window.Check()->Handle());
  window.Click("openFolder");
  ASSERT_EQ(window.folders.size(), 1u);
  EXPECT_TRUE(fs::equivalent(window.folders[0], dir.path())) << Utf8(window.folders[0]);
  window.Click("showLog");
  ASSERT_NE(window.LogViewer(), nullptr);
  // The viewer's first child holds the text.
  const std::wstring shown = WindowText(GetWindow(window.LogViewer(), GW_CHILD));
  // The map is sorted by name, so its first entry is the 144 MHz log, which is the one shown
  // though the test selected no row.
  const auto written = Written(dir.path());
  EXPECT_EQ(Utf8(shown), written.begin()->second) << "the file's own CR LF lines";
  EXPECT_EQ(WindowText(window.LogViewer()), Wide(written.begin()->first));
  // The key goes to whatever has the focus, but through the main window's HandleQueued, which must
  // therefore serve the log's window as well.
  window.Key(VK_ESCAPE);
  EXPECT_EQ(window.LogViewer(), nullptr);
  EXPECT_TRUE(window.IsOpen()) << "Escape closed the log's window only";
}

// The logs go to the folder chosen; one that takes no file says so and
// offers another.
TEST_F(Win32WayBackTest, WritesToTheFolderChosen) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  const fs::path folder = dir / "contests";
  fs::create_directory(folder);
  WayBack window;
  window.Show();
  window.OpenLog(log.wstring());
  // Set before the click, because the chooser is asked and answers while the click is still being
  // handled.
  window.chosenFolder = folder.wstring();
  window.Click("chooseFolder");
  EXPECT_TRUE(fs::equivalent(window.startedAt, dir.path())) << "it opens at the log's folder";
  EXPECT_EQ(window.Text("folder"), folder.wstring());
  window.Click("write");
  EXPECT_EQ(Written(folder).size(), 2u);
  // The logs went to the chosen folder instead of the log's own, not to both.
  EXPECT_TRUE(Written(dir.path()).empty());
  // The path of a plain file: it exists, but no log can be created inside it.
  window.Type("folder", dir.Write("notes.txt", "not a folder"));
  window.Click("write");
  EXPECT_EQ(Utf8(window.Text("status")).rfind("Cannot write", 0), 0u) << Utf8(window.Text("status"));
  EXPECT_NE(Utf8(window.Text("status")).find(form::kChooseAnotherFolder), std::string::npos);
  EXPECT_EQ(GetFocus(), window.Control("folder"));
  window.Type("folder", "");
}

// Needs no window and no registry, so it goes without the fixture. The root keeps its backslash,
// since C: alone means the current folder of that drive; a bare file name gives the current folder
// as a dot.
TEST(Win32WayBackFolderTest, OpenFolderOpensTheLogsFolder) {
  const struct {
    const char *path, *folder;
  } cases[] = {
      {"C:\\QY2XYZ_144MHz_20260606.edi", "C:\\"},
      {"C:\\logs\\QY2XYZ_144MHz_20260606.edi", "C:\\logs"},
      {"\\\\club\\logs\\a.edi", "\\\\club\\logs"},
      {"Z:/tmp/a.edi", "Z:/tmp"},
      {"a.edi", "."},
  };
  for (const auto &c : cases)
    EXPECT_EQ(LogFolder(c.path), c.folder) << c.path;
}

// The band multiplier: one that is no number stops Write at it; a good one scores.
TEST_F(Win32WayBackTest, TheMultiplierIsCheckedAndScores) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  WayBack window;
  window.Show();
  window.OpenLog(log.wstring());
  // 0 is a number, yet it is refused with the same rule shown beside the field.
  window.Type("multiplier", "0");
  window.Click("write");
  EXPECT_EQ(Utf8(window.Text("status")), form::kMendTheField);
  EXPECT_EQ(GetFocus(), window.Control("multiplier"));
  EXPECT_EQ(Utf8(window.Text("multiplierError")), form::kMultiplierRule);
  // Write stopped before any file was made, rather than reporting the fault afterwards.
  EXPECT_TRUE(Written(dir.path()).empty());
  window.Type("multiplier", "3");
  window.Click("write");
  EXPECT_EQ(Written(dir.path()), CliLogs(log, With(kContestPeriod, {"--band-multiplier", "3"})));
}

// Forget clears what was typed, the days too, back to the contest's own.
TEST_F(Win32WayBackTest, ForgetBringsBackTheContestsOwnDays) {
  // Two QSOs twenty minutes apart, 23:50 and 00:10, so one contest runs over two dates and its
  // first and last day differ.
  const fs::path log = dir.Write("midnight.adi", "<ADIF_VER:5>3.1.4 <EOH>\n" +
                                                     Record("QX1ABC", "20260606", "2350", "2m") +
                                                     Record("QX2ABC", "20260607", "0010", "2m"));
  WayBack window;
  window.OpenLog(log.wstring());
  EXPECT_EQ(window.Text("field-TDate.last"), L"2026-06-07");
  // Both days are moved outwards by one, so each must come back by itself: the 5th to the 6th, the
  // 8th to the 7th.
  window.Type("field-TDate.first", "2026-06-05");
  window.Type("field-TDate.last", "2026-06-08");
  // The question is answered Yes, as answer is true unless a test changes it.
  window.Click("forget");
  EXPECT_EQ(window.Text("field-TDate.first"), L"2026-06-06");
  EXPECT_EQ(window.Text("field-TDate.last"), L"2026-06-07");
}

// A folder where a log should go: nothing is written, the window says why
// and stays usable.
TEST_F(Win32WayBackTest, AFailedWriteLeavesNoLogBehind) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  // A folder with the log's name keeps the 432 MHz file from being created, while nothing stands
  // in the way of the 144 MHz one.
  fs::create_directory(dir.path() / "QY2XYZ_432MHz_20260606.edi");
  WayBack window;
  window.OpenLog(log.wstring());
  window.Click("write");
  EXPECT_NE(window.Text("status").find(L"QY2XYZ_432MHz_20260606.edi"), std::wstring::npos)
      << Utf8(window.Text("status"));
  EXPECT_FALSE(fs::exists(dir.path() / "QY2XYZ_144MHz_20260606.edi")) << "all the logs or none";
  EXPECT_EQ(window.Rows("logs"), 0);
  // The same window must now succeed. The folder also has to go because Written would take it for
  // a log by its extension.
  fs::remove(dir.path() / "QY2XYZ_432MHz_20260606.edi");
  window.Click("write");
  EXPECT_EQ(Written(dir.path()), CliLogs(log, kContestPeriod));
}

// "Fill from an EDI log" is --header; what the form holds is there at the next start.
TEST_F(Win32WayBackTest, FillsAsHeaderDoesAndKeepsTheHeader) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  // Saved under the one name that Written leaves out, since it lies in the folder the logs are
  // written to.
  const fs::path templ = dir.Write("template.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"));
  {
    // This window ends with the block, so the next one can know the header only from what was
    // kept.
    WayBack window;
    window.OpenLog(log.wstring());
    window.chosen = templ.wstring();
    window.Click("fill");
    // A dialog's filter is several strings parted by NULs; c_str() ends the comparison at the
    // first, the label.
    EXPECT_EQ(window.filters.back().c_str(), std::wstring(L"EDI logs (*.edi)"));
    EXPECT_EQ(Utf8(window.Text("status")), form::FilledStatus("template.edi"));
    // The template's own locator yields to the log's: the hint shows the file's.
    EXPECT_EQ(window.Text("field-PWWLo"), L"");
    EXPECT_EQ(window.Cue("PWWLo"), L"JO62QM");
    window.Click("write");
    EXPECT_EQ(Written(dir.path()), CliLogs(log, With(kContestPeriod, {"--header", templ.string()})));
    // These changes come after the last Write, so they must be kept without another one.
    window.Type("field-RName", "Jane Example");
    window.Type("remarks", "Tnx\r\nfor the contest");
    window.Choose("scoring", L"squares:");
    window.Type("multiplier", "2");
  }
  WayBack again;
  EXPECT_EQ(again.Text("field-RName"), L"Jane Example");
  EXPECT_EQ(again.Text("field-PWWLo"), L"") << "an EDI log's locator is no typed one";
  EXPECT_EQ(again.Text("remarks"), L"Tnx\r\nfor the contest");
  // Counted from 0: the third choice, the one with squares: picked above.
  EXPECT_EQ(SendMessageW(again.Control("scoring"), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(again.Text("multiplier"), L"2");
  // Gives Forget a contest whose days it can go back to.
  again.OpenLog(log.wstring());
  // Forget asks; No keeps everything.
  again.answer = false;
  again.Click("forget");
  // Without this count, a click that did nothing at all would pass as well, since the name stays
  // in both cases.
  EXPECT_EQ(again.questions.size(), 1u);
  EXPECT_EQ(again.Text("field-RName"), L"Jane Example");
  again.answer = true;
  again.Click("forget");
  EXPECT_EQ(again.Text("field-RName"), L"");
  EXPECT_EQ(again.Text("field-TDate.first"), L"2026-06-06") << "the contest's own days stay";
  // Built while the window before it is still open, so Forget must take effect in what is kept at
  // once, not on closing.
  WayBack third;
  EXPECT_EQ(third.Text("field-RName"), L"");
  // The value of a first start, no longer the 2 typed above.
  EXPECT_EQ(third.Text("multiplier"), L"1");
}

TEST_F(Win32WayBackTest, RefusesALogbookUntilAPeriodIsChosen) {
  const fs::path log = dir.Write("logbook.adi", test::TwoYears());
  WayBack window;
  window.Show();
  window.OpenLog(log.wstring());
  // Searches from the top for an item that begins with this text; CB_ERR means that there is none,
  // so the whole logbook is not offered as one period.
  EXPECT_EQ(SendMessageW(window.Control("contest"), CB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(L"    All QSOs")),
            CB_ERR);
  window.Choose("contest", L"Contest ID IARU-R1-VHF");
  // From cannot be typed while a contest ID is chosen.
  EXPECT_FALSE(IsWindowEnabled(window.Control("from")));
  // Write can still be clicked with this choice; the refusal comes then, with the reason in the
  // status and the focus on the list to choose from.
  window.Click("write");
  EXPECT_NE(window.Text("status").find(L"more than one contest"), std::wstring::npos);
  EXPECT_NE(window.Text("notes").find(L"2024-09-07"), std::wstring::npos) << "the periods found";
  EXPECT_EQ(GetFocus(), window.Control("contest"));
  EXPECT_TRUE(Written(dir.path()).empty());
  // Takes the first item that holds this date.
  window.Choose("contest", L"2024-09-07");
  window.Click("write");
  EXPECT_EQ(Written(dir.path()), CliLogs(log, {"--from", "2024-09-07T14:10", "--to", "2024-09-07T14:22"}));
  // From and To are checked where they are typed.
  window.Type("to", "2024-09-07 14:00");
  // 14:00 is before From, which stands at 14:10 from the chosen period.
  EXPECT_EQ(Utf8(window.Text("toError")), form::kAfterFrom);
  // September has 30 days; the message takes month and year from what was typed.
  window.Type("from", "2024-09-31 14:00");
  EXPECT_EQ(Utf8(window.Text("fromError")), "2024-09-31 is no day of September 2024.");
  window.Type("from", "soon");
  // Text without the form of a date gets the general message, as there is no day to name.
  EXPECT_EQ(Utf8(window.Text("fromError")), form::kNoMoment);
}

// No own call anywhere: said at its field, and typed there it is --set's.
TEST_F(Win32WayBackTest, AMissingOwnCallIsAskedForAtItsField) {
  std::string log = Contest("20260606");
  // Takes the field out of each record until none is found. 27 is the length of the text searched
  // for, 20 for the tag, 6 for the call and 1 for the space, so the two must change together.
  for (std::size_t at; (at = log.find("<STATION_CALLSIGN:6>QY2XYZ ")) != std::string::npos;)
    log.erase(at, 27);
  const fs::path path = dir.Write("nocall.adi", log);
  WayBack window;
  window.Show();
  window.OpenLog(path.wstring());
  window.Click("write");
  EXPECT_EQ(Utf8(window.Text("error-PCall")), form::kNoOwnCall);
  EXPECT_EQ(GetFocus(), window.Control("field-PCall"));
  EXPECT_EQ(window.Text("status"), L"Nothing written: the own call is missing.");
  EXPECT_TRUE(Written(dir.path()).empty());
  window.Type("field-PCall", "QY2XYZ");
  // The error goes as soon as a call is typed, before the next Write.
  EXPECT_FALSE(window.Shown("error-PCall"));
  window.Click("write");
  // The file itself still has no call, so the converter must be given it too.
  EXPECT_EQ(Written(dir.path()), CliLogs(path, With(kContestPeriod, {"--set", "PCall=QY2XYZ"})));
}

TEST_F(Win32WayBackTest, RefusesBadFilesInPlace) {
  const struct {
    const char *name;
    std::string text, said;
  } cases[] = {
      {"letter.txt", "Dear contest manager,\n", "\"letter.txt\" is not an ADIF log: it holds no ADIF field."},
      {"hf.adi", Record("QX1ABC", "20260606", "1400", "20m"), "\"hf.adi\" holds no QSO from 50 MHz up."},
      {"irlp.adi", Record("QX1ABC", "20260606", "1400", "2m", "<PROP_MODE:3>IRL "),
       "\"irlp.adi\" holds no QSO from 50 MHz up that makes a line: its QSOs are 1 IRLP QSO (the internet), which "
       "no contest log takes."},
      {"cup.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"),
       "\"cup.edi\" is an EDI log: use EDI \u2192 ADIF, or Fill from an EDI log\u2026"},
  };
  // One window takes all the files in turn, so each message must replace the one before it.
  WayBack window;
  // The arrow as the face draws it: a bitmap face has none, and "->" says the same.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window.Control("logError"), WM_GETFONT, 0, 0));
  const std::string arrow = Utf8(Drawable(font, L"\u2192"));
  EXPECT_TRUE(arrow == "\u2192" || arrow == "->") << arrow;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    window.OpenLog(Wide(dir.Write(c.name, c.text)));
    std::string said = c.said;
    // The arrow is three bytes in UTF-8, hence the 3. Cases without an arrow are compared as they
    // stand.
    if (const std::size_t at = said.find("\u2192"); at != std::string::npos)
      said.replace(at, 3, arrow);
    EXPECT_EQ(Utf8(window.Text("logError")), said);
    EXPECT_FALSE(IsWindowEnabled(window.Control("write")));
  }
  // This file was never written, so opening it fails, and the message must name it.
  window.OpenLog(Wide(dir / "missing.adi"));
  EXPECT_NE(window.Text("logError").find(L"missing.adi"), std::wstring::npos);
  // Browse offers ADIF logs first.
  window.Click("browse");
  // No file is chosen in this test, so the dialog counts as cancelled, but its filter was recorded
  // before that.
  EXPECT_EQ(window.filters.back().c_str(), std::wstring(L"ADIF logs (*.adi;*.adif)"));
}

} // namespace
} // namespace velmora::win32
