/*
 * Runs the converter and the window over the same log, so that tests can compare their EDI output
 * as maps from file name to content. CliLogs copies the log to a subfolder and collects what the
 * program leaves there, while Written collects the files directly in the folder the window wrote
 * to. WayBack swaps the window's boxes and choosers for lambdas that record what they were shown
 * and answer from public fields, so a test sets those fields before the click. Win32WayBackTest
 * clears the kept settings around each test and supplies the temporary folder.
 */
#ifndef VELMORA_TESTS_UI_WIN32_WAY_BACK_DRIVER_H
#define VELMORA_TESTS_UI_WIN32_WAY_BACK_DRIVER_H

// The way back's Win32 window, created hidden and driven by messages (under
// Wine, its null graphics driver): what it writes is velmora-cli.exe
// --to-edi's, byte for byte, with the same header and options.
#include "ui/form/way_back_elements.h"
#include "ui/win32/main_window.h"
#include "ui/win32/settings.h"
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

namespace fs = std::filesystem;
using test::Contest;
using test::ReadFile;
using test::Record;
using test::TempDir;

// The program's converter, beside this test in the build.
inline std::wstring CliPath() {
  // Wine maps drive Z: to the Unix root by default, so a build path /build/x becomes Z:\build\x
  // once its slashes are turned.
  std::wstring path = L"Z:" + Wide(VELMORA_CLI_EXE);
  for (wchar_t &c : path)
    c = c == L'/' ? L'\\' : c;
  return path;
}

// velmora-cli.exe with arguments: its exit status.
inline DWORD RunCli(const std::wstring &arguments) {
  std::wstring command = L"\"" + CliPath() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable buffer. With no application
  // name given it takes the program from that line, so the path is quoted against spaces.
  EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &process));
  WaitForSingleObject(process.hProcess, 60000);
  // Stays 99 if the process never started, so a failed start is not read as success.
  DWORD status = 99;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

// velmora-cli.exe --to-edi over a copy of the log in a folder of its own: its EDI logs by name.
inline std::map<std::string, std::string> CliLogs(const fs::path &log, const std::vector<std::string> &options) {
  // Numbers the folders cli-1, cli-2 and so on within this test process, so one run's logs are not
  // collected with another's.
  static int runs = 0;
  const fs::path folder = log.parent_path() / ("cli-" + std::to_string(++runs));
  fs::create_directories(folder);
  fs::copy_file(log, folder / log.filename());
  std::wstring arguments = L"--to-edi";
  for (const std::string &option : options)
    arguments += L" \"" + Wide(option) + L"\"";
  arguments += L" \"" + (folder / log.filename()).wstring() + L"\"";
  EXPECT_EQ(RunCli(arguments), 0u) << Utf8(arguments);
  std::map<std::string, std::string> logs;
  for (const auto &entry : fs::directory_iterator(folder)) {
    // The copied log lies in the same folder; the extension tells the results from it.
    if (entry.path().extension() == ".edi")
      logs[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return logs;
}

// The EDI logs the window wrote into a folder.
inline std::map<std::string, std::string> Written(const fs::path &folder) {
  std::map<std::string, std::string> logs;
  for (const auto &entry : fs::directory_iterator(folder)) {
    // template.edi is a test's input, not output. Subfolders are not entered, so the logs of
    // CliLogs in cli-1 are not counted either.
    if (entry.path().extension() == ".edi" && entry.path().filename() != "template.edi")
      logs[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return logs;
}

// The window with its boxes and dialogs answered here.
class WayBack : public TWayBack {
public:
  // realQuestions: the system's own question box, as the program asks.
  explicit WayBack(int dpi = 96, bool realQuestions = false) : TWayBack(GetModuleHandleW(nullptr), nullptr, dpi) {
    // The lambdas capture this, so the object must stay where it was built while the window can
    // call them.
    SetBoxShower([this](const std::wstring &, UINT, const std::wstring &text) { boxes.push_back(text); });
    if (!realQuestions)
      SetQuestionAsker([this](const std::wstring &, const std::wstring &question) {
        questions.push_back(question);
        return answer;
      });
    SetFileDialog([this](OPENFILENAMEW &dialog) {
      filters.push_back(std::wstring(dialog.lpstrFilter, 40));
      // An empty choice answers as a cancelled dialog does; the filter is recorded first either
      // way.
      if (chosen.empty())
        return false;
      // copy adds no terminator, so the next line does. The choice must fit the caller's buffer
      // with room for it.
      chosen.copy(dialog.lpstrFile, chosen.size());
      dialog.lpstrFile[chosen.size()] = L'\0';
      return true;
    });
    SetFolderOpener([this](const std::wstring &folder) { folders.push_back(folder); });
    SetFolderDialog([this](std::wstring &folder) {
      // The argument brings the starting folder in and takes the chosen one out, so it is recorded
      // before it is overwritten.
      startedAt = folder;
      if (chosenFolder.empty())
        return false;
      folder = chosenFolder;
      return true;
    });
  }
  std::wstring Text(const std::string &name) const { return WindowText(Control(name)); }
  void Type(const std::string &name, const std::string &text) {
    SetWindowTextW(Control(name), Wide(text).c_str()); // EN_CHANGE, as typing sends
  }
  void Click(const std::string &name) { SendMessageW(Control(name), BM_CLICK, 0, 0); }
  // The text may stand anywhere in an item, and the first item that holds it is taken. None is a
  // test failure, not a silent pass.
  void Choose(const std::string &name, const std::wstring &starting) {
    HWND list = Control(name);
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // The length leaves out the terminator that CB_GETLBTEXT writes, hence the one more.
      std::wstring item(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      if (item.find(starting) != std::wstring::npos) {
        SendMessageW(list, CB_SETCURSEL, i, 0);
        // CB_SETCURSEL does not notify the parent, so the notice a user's choice would cause is
        // sent by hand.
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
  std::wstring Tooltip(const std::string &name) const {
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Handle();
    // A tool is found by its window and id together; the id here is the control's own handle.
    tool.uId = reinterpret_cast<UINT_PTR>(Control(name));
    tool.lpszText = text;
    SendMessageW(Control("tooltip"), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return text;
  }
  // IsWindowVisible also looks at the parents and would say no for each control of a hidden
  // window.
  bool Shown(const std::string &name) const { return (GetWindowLongW(Control(name), GWL_STYLE) & WS_VISIBLE) != 0; }
  int Rows(const std::string &name) const {
    return static_cast<int>(SendMessageW(Control(name), LVM_GETITEMCOUNT, 0, 0));
  }
  void Key(WPARAM key, bool shift = false) {
    BYTE state[256];
    GetKeyboardState(state);
    // The high bit means held down. Sent messages do not change the key state, so Shift must be
    // set in the thread's table.
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      // The focus is asked for again at each message, since the key going down may have moved it.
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
  std::wstring chosenFolder, startedAt; // what the folder chooser answers, and where it opened
  bool answer = true;
};

class Win32WayBackTest : public ::testing::Test {
protected:
  // Every window starts as on its first start: nothing kept.
  Win32WayBackTest() { RegDeleteTreeW(HKEY_CURRENT_USER, RegistryKey().c_str()); }
  // The constructor clears what a stopped run left, this what the test left. Windows within one
  // test still share the key.
  ~Win32WayBackTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, RegistryKey().c_str()); }
  TempDir dir;
};

inline const std::vector<std::string> kContestPeriod = {"--from", "2026-06-06T14:10", "--to", "2026-06-06T14:22"};

inline std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string> &more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

} // namespace velmora::win32

#endif
