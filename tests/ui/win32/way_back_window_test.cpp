// The way back's Win32 window, created hidden and driven by messages (under
// Wine, its null graphics driver): what it writes is velmora-cli.exe
// --to-edi's, byte for byte, with the same header and options.
#include "ui/win32/main_window.h"
#include "ui/win32/way_back_window.h"

#include "tests/support/test_support.h"
#include "tests/support/way_back_fixture.h"

#include <commctrl.h>
#include <shlobj.h>
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora::win32 {
namespace {

namespace fs = std::filesystem;
using test::Contest;
using test::ReadFile;
using test::Record;
using test::TempDir;

// The program's converter, beside this test in the build.
std::wstring CliPath() {
  std::wstring path = L"Z:" + Wide(VELMORA_CLI_EXE);
  for (wchar_t &c : path)
    c = c == L'/' ? L'\\' : c;
  return path;
}

// velmora-cli.exe --to-edi over a copy of the log in a folder of its own: its EDI logs by name.
std::map<std::string, std::string> CliLogs(const fs::path &log, const std::vector<std::string> &options) {
  static int runs = 0;
  const fs::path folder = log.parent_path() / ("cli-" + std::to_string(++runs));
  fs::create_directories(folder);
  fs::copy_file(log, folder / log.filename());
  std::wstring command = L"\"" + CliPath() + L"\" --to-edi";
  for (const std::string &option : options)
    command += L" \"" + Wide(option) + L"\"";
  command += L" \"" + (folder / log.filename()).wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &process));
  WaitForSingleObject(process.hProcess, 60000);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  EXPECT_EQ(status, 0u) << Utf8(command);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::map<std::string, std::string> logs;
  for (const auto &entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".edi")
      logs[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return logs;
}

// The EDI logs the window wrote into a folder.
std::map<std::string, std::string> Written(const fs::path &folder) {
  std::map<std::string, std::string> logs;
  for (const auto &entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".edi" && entry.path().filename() != "template.edi")
      logs[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return logs;
}

// The window with its boxes and dialogs answered here.
class Window : public TWayBack {
public:
  explicit Window(int dpi = 96) : TWayBack(GetModuleHandleW(nullptr), nullptr, dpi) {
    SetBoxShower([this](const std::wstring &, UINT, const std::wstring &text) { boxes.push_back(text); });
    SetQuestionAsker([this](const std::wstring &, const std::wstring &question) {
      questions.push_back(question);
      return answer;
    });
    SetFileDialog([this](OPENFILENAMEW &dialog) {
      filters.push_back(std::wstring(dialog.lpstrFilter, 40));
      if (chosen.empty())
        return false;
      chosen.copy(dialog.lpstrFile, chosen.size());
      dialog.lpstrFile[chosen.size()] = L'\0';
      return true;
    });
    SetFolderOpener([this](const std::wstring &folder) { folders.push_back(folder); });
  }
  std::wstring Text(const std::string &name) const { return WindowText(Control(name)); }
  void Type(const std::string &name, const std::string &text) {
    SetWindowTextW(Control(name), Wide(text).c_str()); // EN_CHANGE, as typing sends
  }
  void Click(const std::string &name) { SendMessageW(Control(name), BM_CLICK, 0, 0); }
  void Choose(const std::string &name, const std::wstring &starting) {
    HWND list = Control(name);
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring item(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      if (item.find(starting) != std::wstring::npos) {
        SendMessageW(list, CB_SETCURSEL, i, 0);
        SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        return;
      }
    }
    ADD_FAILURE() << "no choice with " << Utf8(starting);
  }
  std::wstring Cue(const std::string &key) const {
    wchar_t cue[128] = {};
    SendMessageW(Control("field-" + key), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 128);
    return cue;
  }
  // Shown within the window, whether or not the window itself is.
  bool Shown(const std::string &name) const { return (GetWindowLongW(Control(name), GWL_STYLE) & WS_VISIBLE) != 0; }
  int Rows(const std::string &name) const {
    return static_cast<int>(SendMessageW(Control(name), LVM_GETITEMCOUNT, 0, 0));
  }
  void Key(WPARAM key, bool shift = false) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      MSG queued{GetFocus(), message, key, 1, 0, {0, 0}};
      HandleQueued(queued);
    }
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
  }
  void Show() {
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    SetFocus(Control("path"));
  }

  std::vector<std::wstring> boxes, questions, filters, folders;
  std::wstring chosen;
  bool answer = true;
};

class Win32WayBackTest : public ::testing::Test {
protected:
  // Every window starts as on its first start: nothing kept.
  Win32WayBackTest() { RegDeleteTreeW(HKEY_CURRENT_USER, form::kRegistryKey); }
  ~Win32WayBackTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, form::kRegistryKey); }
  TempDir dir;
};

const std::vector<std::string> kContestPeriod = {"--from", "2026-06-06T14:10", "--to", "2026-06-06T14:22"};

std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string> &more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

TEST_F(Win32WayBackTest, WritesWhatTheCliWrites) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  Window window;
  window.OpenLog(log.wstring());
  EXPECT_EQ(window.Rows("bands"), 2);
  EXPECT_EQ(window.Text("logName"), L"contest.adi: 12 QSOs from 50 MHz up, in 1 period of activity.");
  EXPECT_EQ(window.Text("from"), L"2026-06-06 14:10");
  EXPECT_EQ(window.Text("to"), L"2026-06-06 14:22");
  EXPECT_EQ(window.Text("field-TDate.first"), L"2026-06-06");
  // What the log gives, greyed in the empty fields.
  EXPECT_EQ(window.Cue("PWWLo"), L"JO62QM");
  EXPECT_EQ(window.Cue("TName"), L"IARU-R1-VHF");
  EXPECT_TRUE(window.Shown("sectionWarning"));
  window.Type("field-PSect", "SINGLE");
  EXPECT_FALSE(window.Shown("sectionWarning"));
  window.Type("field-RHBBS", "qy2xyz@example.org");
  window.Type("field-SPowe", "0,5");
  window.Choose("scoring", L"mgm");
  window.Click("write");
  EXPECT_EQ(window.Text("status").rfind(L"2 EDI logs written from contest.adi", 0), 0u) << Utf8(window.Text("status"));
  EXPECT_EQ(window.Rows("logs"), 2);
  const auto expected = CliLogs(log, With(kContestPeriod, {"--set", "PSect=SINGLE", "--set",
                                                           "RHBBS=qy2xyz@example.org", "--set", "SPowe=0,5",
                                                           "--scoring", "mgm"}));
  EXPECT_EQ(expected.size(), 2u);
  EXPECT_EQ(Written(dir.path()), expected);
  // A change after the run: the rows no longer stand.
  window.Type("field-RName", "Jane Example");
  EXPECT_EQ(window.Rows("logs"), 0);
  EXPECT_EQ(Utf8(window.Text("status")), form::kOutdated);
  // A field that is not right is said beside it, and nothing is written.
  window.Type("field-PWWLo", "JO6");
  EXPECT_TRUE(window.Shown("error-PWWLo"));
  EXPECT_FALSE(window.Text("error-PWWLo").empty());
  window.Show();
  window.Click("write");
  EXPECT_EQ(Utf8(window.Text("status")), form::kMendTheField);
  EXPECT_EQ(GetFocus(), window.Control("field-PWWLo"));
  window.Type("field-TDate.last", "2026-06-05");
  EXPECT_EQ(Utf8(window.Text("error-TDate.last")), form::kDaysInOrder);
}

TEST_F(Win32WayBackTest, ShowsAWrittenLogAndItsFolder) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  Window window;
  window.Show();
  window.OpenLog(log.wstring());
  window.Click("write");
  ASSERT_EQ(window.Rows("logs"), 2);
  window.Click("openFolder");
  ASSERT_EQ(window.folders.size(), 1u);
  EXPECT_TRUE(fs::equivalent(window.folders[0], dir.path())) << Utf8(window.folders[0]);
  window.Click("showLog");
  ASSERT_NE(window.LogViewer(), nullptr);
  const std::wstring shown = WindowText(GetWindow(window.LogViewer(), GW_CHILD));
  const auto written = Written(dir.path());
  EXPECT_EQ(Utf8(shown), written.begin()->second) << "the file's own CR LF lines";
  EXPECT_EQ(WindowText(window.LogViewer()), Wide(written.begin()->first));
  window.Key(VK_ESCAPE);
  EXPECT_EQ(window.LogViewer(), nullptr);
  EXPECT_TRUE(window.IsOpen()) << "Escape closed the log's window only";
}

// "Fill from an EDI log" is --header; what the form holds is there at the next start.
TEST_F(Win32WayBackTest, FillsAsHeaderDoesAndKeepsTheHeader) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  const fs::path templ = dir.Write("template.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"));
  {
    Window window;
    window.OpenLog(log.wstring());
    window.chosen = templ.wstring();
    window.Click("fill");
    EXPECT_EQ(window.filters.back().c_str(), std::wstring(L"EDI logs (*.edi)"));
    EXPECT_EQ(Utf8(window.Text("status")), form::FilledStatus("template.edi"));
    EXPECT_EQ(window.Text("field-PWWLo"), L"JO91AB");
    window.Click("write");
    EXPECT_EQ(Written(dir.path()), CliLogs(log, With(kContestPeriod, {"--header", templ.string()})));
    window.Type("field-RName", "Jane Example");
    window.Type("remarks", "Tnx\r\nfor the contest");
    window.Choose("scoring", L"squares:");
    window.Type("multiplier", "2");
  }
  Window again;
  EXPECT_EQ(again.Text("field-RName"), L"Jane Example");
  EXPECT_EQ(again.Text("field-PWWLo"), L"JO91AB");
  EXPECT_EQ(again.Text("remarks"), L"Tnx\r\nfor the contest");
  EXPECT_EQ(SendMessageW(again.Control("scoring"), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(again.Text("multiplier"), L"2");
  again.OpenLog(log.wstring());
  // Forget asks; No keeps everything.
  again.answer = false;
  again.Click("forget");
  EXPECT_EQ(again.questions.size(), 1u);
  EXPECT_EQ(again.Text("field-RName"), L"Jane Example");
  again.answer = true;
  again.Click("forget");
  EXPECT_EQ(again.Text("field-RName"), L"");
  EXPECT_EQ(again.Text("field-TDate.first"), L"2026-06-06") << "the contest's own days stay";
  Window third;
  EXPECT_EQ(third.Text("field-RName"), L"");
  EXPECT_EQ(third.Text("multiplier"), L"1");
}

TEST_F(Win32WayBackTest, RefusesALogbookUntilAPeriodIsChosen) {
  const fs::path log = dir.Write("logbook.adi", test::TwoYears());
  Window window;
  window.Show();
  window.OpenLog(log.wstring());
  EXPECT_EQ(SendMessageW(window.Control("contest"), CB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(L"    All QSOs")),
            CB_ERR);
  window.Choose("contest", L"Contest ID IARU-R1-VHF");
  EXPECT_FALSE(IsWindowEnabled(window.Control("from")));
  window.Click("write");
  EXPECT_NE(window.Text("status").find(L"more than one contest"), std::wstring::npos);
  EXPECT_NE(window.Text("notes").find(L"2024-09-07"), std::wstring::npos) << "the periods found";
  EXPECT_EQ(GetFocus(), window.Control("contest"));
  EXPECT_TRUE(Written(dir.path()).empty());
  window.Choose("contest", L"2024-09-07");
  window.Click("write");
  EXPECT_EQ(Written(dir.path()), CliLogs(log, {"--from", "2024-09-07T14:10", "--to", "2024-09-07T14:22"}));
  // From and To are checked where they are typed.
  window.Type("to", "2024-09-07 14:00");
  EXPECT_EQ(Utf8(window.Text("toError")), form::kAfterFrom);
  window.Type("from", "2024-09-31 14:00");
  EXPECT_EQ(Utf8(window.Text("fromError")), form::kNoMoment);
}

TEST_F(Win32WayBackTest, RefusesBadFilesInPlace) {
  const struct {
    const char *name;
    std::string text, said;
  } cases[] = {
      {"letter.txt", "Dear contest manager,\n", "\"letter.txt\" is not an ADIF log: it holds no ADIF field."},
      {"hf.adi", Record("QX1ABC", "20260606", "1400", "20m"), "\"hf.adi\" holds no QSO on 50 MHz and up."},
      {"cup.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"),
       "\"cup.edi\" is an EDI log: use EDI \u2192 ADIF, or Fill from an EDI log\u2026"},
  };
  Window window;
  // The arrow as the face draws it: a bitmap face has none, and "->" says the same.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window.Control("logError"), WM_GETFONT, 0, 0));
  const std::string arrow = Utf8(Drawable(font, L"\u2192"));
  EXPECT_TRUE(arrow == "\u2192" || arrow == "->") << arrow;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    window.OpenLog(Wide(dir.Write(c.name, c.text)));
    std::string said = c.said;
    if (const std::size_t at = said.find("\u2192"); at != std::string::npos)
      said.replace(at, 3, arrow);
    EXPECT_EQ(Utf8(window.Text("logError")), said);
    EXPECT_FALSE(IsWindowEnabled(window.Control("write")));
  }
  window.OpenLog(Wide(dir / "missing.adi"));
  EXPECT_NE(window.Text("logError").find(L"missing.adi"), std::wstring::npos);
  // Browse offers ADIF logs first.
  window.Click("browse");
  EXPECT_EQ(window.filters.back().c_str(), std::wstring(L"ADIF logs (*.adi;*.adif)"));
}

// Keyboard only: Tab visits the header in the description's order, Enter writes, Escape closes.
TEST_F(Win32WayBackTest, TheKeyboardIsEnough) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  Window window;
  window.Show();
  window.OpenLog(log.wstring());
  SetFocus(window.Control("path"));
  std::vector<std::string> visited;
  for (int i = 0; i < 80 && GetFocus() != window.Control("remarks"); ++i) {
    window.Key(VK_TAB);
    for (const std::string &key : form::HeaderKeys()) {
      if (GetFocus() == window.Control("field-" + key))
        visited.push_back(key);
    }
  }
  EXPECT_EQ(visited, form::HeaderKeys());
  window.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), window.Control("scoring")) << "Tab leaves the remarks";
  window.Key(VK_TAB, true);
  window.Key(VK_TAB, true);
  EXPECT_EQ(GetFocus(), window.Control("field-SAntH.sea"));
  while (GetFocus() != window.Control("field-PSect"))
    window.Key(VK_TAB, true);
  for (const wchar_t c : std::wstring(L"MULTI"))
    SendMessageW(GetFocus(), WM_CHAR, c, 1);
  window.Key(VK_RETURN);
  EXPECT_EQ(Written(dir.path()), CliLogs(log, With(kContestPeriod, {"--set", "PSect=MULTI"})));
  window.Key(VK_ESCAPE);
  EXPECT_FALSE(window.IsOpen());
}

// At every scale the font and the controls grow together, the window stays
// on its screen, and it scrolls where the screen is smaller than it.
TEST_F(Win32WayBackTest, ScalesAndStaysOnTheScreen) {
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    Window window(dpi);
    const auto scaled = [&](int pixels) { return MulDiv(pixels, window.LineHeight(), 13); };
    RECT place, frame;
    GetWindowRect(window.Control("field-PCall"), &place);
    EXPECT_EQ(place.bottom - place.top, scaled(21));
    EXPECT_EQ(place.right - place.left, scaled(180));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window.Control("field-PCall"), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(8, dpi, 72));
    GetWindowRect(window.Handle(), &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &area = monitor.rcWork;
    EXPECT_TRUE(frame.left >= area.left && frame.top >= area.top && frame.right <= area.right &&
                frame.bottom <= area.bottom);
    // The last control can be scrolled into sight.
    SendMessageW(window.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    RECT client, last;
    GetClientRect(window.Handle(), &client);
    GetWindowRect(window.Control("showLog"), &last);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&last), 2);
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GE(last.top, 0);
  }
  Window moved(96);
  RECT suggested;
  GetWindowRect(moved.Handle(), &suggested);
  SendMessageW(moved.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  RECT place;
  GetWindowRect(moved.Control("field-PCall"), &place);
  EXPECT_EQ(place.bottom - place.top, MulDiv(21, moved.LineHeight(), 13));
  EXPECT_GT(moved.LineHeight(), 13);
}

// The main window's way in: its button, and a dropped ADIF log.
TEST_F(Win32WayBackTest, TheMainWindowOpensIt) {
  TForm1 main(GetModuleHandleW(nullptr), 96);
  SendMessageW(main.Control("Button5"), BM_CLICK, 0, 0);
  ASSERT_NE(main.WayBack(), nullptr);
  EXPECT_TRUE(IsWindowVisible(main.WayBack()->Handle()));
  const std::wstring title = WindowText(main.WayBack()->Handle());
  EXPECT_TRUE(title == Wide(form::kWayBackTitle) || title == L"VELMORA: ADIF -> EDI") << Utf8(title);
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  const std::wstring path = log.wstring();
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t));
  auto *files = static_cast<DROPFILES *>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  path.copy(reinterpret_cast<wchar_t *>(files + 1), path.size());
  GlobalUnlock(drop);
  SendMessageW(main.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  EXPECT_EQ(WindowText(main.Control("Edit1")), L"") << "an ADIF log is not the designed run's source";
  EXPECT_EQ(SendMessageW(main.WayBack()->Control("bands"), LVM_GETITEMCOUNT, 0, 0), 2);
}

} // namespace
} // namespace velmora::win32
