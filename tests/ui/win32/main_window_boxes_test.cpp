// The real Win32 window with the system's own boxes: Enter and Escape in
// them, the focus back after each, the choices kept, the follow-ups, Exit.
#include "tests/ui/win32/window_driver.h"

namespace velmora::win32 {
namespace {

// The system's own message box, answered from inside its modal loop.
struct RealBox {
  std::wstring caption, text;
  bool errorIcon = false, informationIcon = false;
  WPARAM key;
  RECT place{};
};
RealBox *answering = nullptr;

BOOL CALLBACK FindIcon(HWND child, LPARAM box) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  auto *seen = reinterpret_cast<RealBox *>(box);
  if (icon != nullptr && icon == LoadIconW(nullptr, IDI_ERROR))
    seen->errorIcon = true;
  if (icon != nullptr && icon == LoadIconW(nullptr, IDI_INFORMATION))
    seen->informationIcon = true;
  return TRUE;
}

BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (wcscmp(className, L"#32770") != 0 || !IsWindowVisible(window))
    return TRUE;
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  answering->caption = text;
  GetWindowRect(window, &answering->place);
  GetDlgItemTextW(window, 0xFFFF, text, 256);
  answering->text = text;
  EnumChildWindows(window, FindIcon, reinterpret_cast<LPARAM>(answering));
  // The key goes where the user's would: to the box's focused button.
  PostMessageW(GetFocus() ? GetFocus() : window, WM_KEYDOWN, answering->key, 1);
  return FALSE;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) {
  if (answering != nullptr && answering->caption.empty())
    EnumThreadWindows(GetCurrentThreadId(), AnswerBox, 0);
}

TEST_F(Win32WindowTest, TheSystemsBoxesShowAndCloseWithEnterOrEscape) {
  const struct {
    const char *name;
    std::string source;
    WPARAM key;
    const wchar_t *caption;
    std::wstring text;
    bool error;
  } cases[] = {
      {"error box", "", VK_RETURN, L"Error", L"No source file set!", true},
      {"application error box", dir.Write("bad.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})),
       VK_ESCAPE, L"VELMORA",
       L"Cannot write \"" + Wide(dir / "bad_new.adi") + L"\": File access denied.", true},
      {"information box", dir.Write("good.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})),
       VK_ESCAPE, L"Information", L"Number of records: 1\nOutput file: " + Wide(dir / "good_new.adi"),
       false},
  };
  std::filesystem::create_directory(dir / "bad_new.adi"); // a folder where its output should be
  TForm1 window(GetModuleHandleW(nullptr), 96);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextW(window.Control("Edit1"), Wide(c.source).c_str());
    RealBox seen;
    seen.key = c.key;
    answering = &seen;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Answer);
    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    answering = nullptr;
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(seen.errorIcon, c.error);
    EXPECT_EQ(seen.informationIcon, !c.error);
  }
}

// Runs a command with the system's box (or file dialog) answered by key.
RealBox Answered(const std::function<void()> &command, WPARAM key) {
  RealBox seen;
  seen.key = key;
  answering = &seen;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, Answer);
  command();
  KillTimer(nullptr, timer);
  answering = nullptr;
  return seen;
}

// A keyboard user after every box and after the file dialog: the focus is back
// on the control that had it, and keys reach the controls again.
TEST_F(Win32WindowTest, FocusComesBackAfterEveryBox) {
  const std::string good = dir.Write("good.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  const struct {
    const char *name;
    std::string source;
    const char *button;
    WPARAM press, close;
    const wchar_t *caption;
  } cases[] = {
      {"summary", good, "Button1", VK_RETURN, VK_RETURN, L"Information"},
      {"error box", "", "Button1", VK_SPACE, VK_ESCAPE, L"Error"},
      {"application error box", // its output's place is taken by a folder
       dir.Write("bad.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})), "Button1", VK_RETURN,
       VK_RETURN, L"VELMORA"},
      {"plain box", dir.Write("noband.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso})),
       "Button1", VK_RETURN, VK_ESCAPE, L"VELMORA"},
      {"Info", good, "Button2", VK_RETURN, VK_RETURN, L"Information"},
      {"file dialog cancelled", "", "Button4", VK_SPACE, VK_ESCAPE, nullptr},
  };
  std::filesystem::create_directory(dir / "bad_new.adi");
  Window window(96, true);
  Show(window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    window.SetText("Edit1", Wide(c.source));
    SetFocus(window.Control(c.button));
    const RealBox seen =
        Answered([&] { window.Key(GetFocus(), c.press); }, c.close);
    ASSERT_FALSE(seen.caption.empty()) << "no box was shown";
    if (c.caption != nullptr) {
      EXPECT_EQ(seen.caption, c.caption);
      // Centred on the screen, not over the window.
      const RECT &area = monitor.rcWork;
      EXPECT_NEAR(seen.place.left + seen.place.right, area.left + area.right, 1);
      EXPECT_NEAR(seen.place.top + seen.place.bottom, area.top + area.bottom, 1);
    }
    EXPECT_EQ(GetForegroundWindow(), window.Handle());
    ASSERT_EQ(window.FocusName(), c.button);

    // Tab and Shift+Tab move on from there, Space switches a check box,
    // typed text lands in the field.
    const std::vector<const char *> order = TabOrder();
    const auto at = std::find_if(order.begin(), order.end(),
                                 [&](const char *name) { return window.FocusName() == name; });
    const std::size_t from = static_cast<std::size_t>(at - order.begin());
    window.Key(GetFocus(), VK_TAB);
    EXPECT_EQ(window.FocusName(), order[(from + 1) % order.size()]);
    window.Key(GetFocus(), VK_TAB, true);
    EXPECT_EQ(window.FocusName(), c.button);
    while (window.FocusName() != "CheckBox7")
      window.Key(GetFocus(), VK_TAB, true);
    const LRESULT before = SendMessageW(window.Control("CheckBox7"), BM_GETCHECK, 0, 0);
    window.Key(GetFocus(), VK_SPACE);
    EXPECT_NE(SendMessageW(window.Control("CheckBox7"), BM_GETCHECK, 0, 0), before);
    window.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(window.FocusName(), "ComboBox1");
    window.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(window.FocusName(), "Button5");
    window.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(window.FocusName(), "Button6");
    window.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(window.FocusName(), "Edit1");
    window.SetText("Edit1", L"");
    for (const wchar_t c : std::wstring(L"ab"))
      SendMessageW(GetFocus(), WM_CHAR, c, 1);
    EXPECT_EQ(window.Text("Edit1"), L"ab");
  }
}

// The format and the contest id come back at the next start (from the
// registry, as the user left them with the keyboard); the switches and the
// comment start as designed; values that are not valid are ignored.
TEST_F(Win32WindowTest, RemembersTheFormatAndTheContestId) {
  {
    Window first;
    Show(first);
    EXPECT_EQ(first.Text("ComboBox1"), L"DX4WIN");
    EXPECT_EQ(first.Text("Edit3"), L"");
    SetFocus(first.Control("ComboBox1"));
    first.Key(GetFocus(), VK_DOWN);
    EXPECT_EQ(first.Text("ComboBox1"), L"ADIF 3 for other logbooks");
    EXPECT_TRUE(IsWindowEnabled(first.Control("Edit3")));
    EXPECT_TRUE(IsWindowEnabled(first.Control("Label5")));
    first.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(first.FocusName(), "Edit3");
    for (const wchar_t c : std::wstring(L"TEST-2M"))
      SendMessageW(GetFocus(), WM_CHAR, c, 1);
    first.Click("CheckBox2");
    first.SetText("Edit2", L"Tnx");
  }
  {
    Window again;
    EXPECT_EQ(again.Text("ComboBox1"), L"ADIF 3 for other logbooks");
    EXPECT_EQ(again.Text("Edit3"), L"TEST-2M");
    EXPECT_TRUE(IsWindowEnabled(again.Control("Edit3")));
    EXPECT_EQ(SendMessageW(again.Control("CheckBox2"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(again.Text("Edit2"), L"");
  }
  const struct {
    const wchar_t *format, *contestId;
    const wchar_t *shownFormat, *shownId;
  } stored[] = {
      {L"adif4", L"MY CONTEST", L"DX4WIN", L""},
      {L"ADIF3", L"Gr\u00fc\u00dfe", L"DX4WIN", L""},
      {L"adif3", L"0123456789012345678901234567890123456789X", L"ADIF 3 for other logbooks", L""},
      {L"dx4win", L"OK", L"DX4WIN", L"OK"},
  };
  for (const auto &c : stored) {
    SCOPED_TRACE(c.format);
    for (const auto &[name, value] : {std::pair{L"Format", c.format}, {L"ContestId", c.contestId}})
      RegSetKeyValueW(HKEY_CURRENT_USER, RegistryKey().c_str(), name, REG_SZ, value,
                      static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    Window window;
    EXPECT_EQ(window.Text("ComboBox1"), c.shownFormat);
    EXPECT_EQ(window.Text("Edit3"), c.shownId);
  }
  // A value of another type is no value.
  const DWORD number = 1;
  RegSetKeyValueW(HKEY_CURRENT_USER, RegistryKey().c_str(), L"Format", REG_DWORD, &number,
                  sizeof number);
  Window window;
  EXPECT_EQ(window.Text("ComboBox1"), L"DX4WIN");
}

// ADIF 3 with a contest id: the example's ADIF 3 output (made by velmora-cli
// with the same time) with the contest id in every record.
TEST_F(Win32WindowTest, WritesAdif3WithAContestId) {
  const std::string source = dir.Write("cup.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"));
  std::string expected = ReadFile(VELMORA_SOURCE_DIR "/examples/cup-expected-adif3.adi");
  for (std::size_t at = expected.find(" <EOR>"); at != std::string::npos;
       at = expected.find(" <EOR>", at + 30))
    expected.insert(at + 1, "<CONTEST_ID:11>IARU-R1-VHF ");
  _putenv_s("SOURCE_DATE_EPOCH", "1781222400");
  Window window;
  Show(window);
  window.SetText("Edit1", Wide(source));
  SetFocus(window.Control("ComboBox1"));
  window.Key(GetFocus(), VK_DOWN);
  window.SetText("Edit3", L"IARU-R1-VHF");
  window.Click("Button1");
  _putenv_s("SOURCE_DATE_EPOCH", "");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
  EXPECT_EQ(ReadFile(dir / "cup_new.adi"), expected);
}

// A contest id against the rule: nothing converts, the error box says the
// rule, and the focus is in the field.
TEST_F(Win32WindowTest, RefusesAContestIdAgainstTheRule) {
  const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  Window window;
  Show(window);
  window.SetText("Edit1", Wide(source));
  SetFocus(window.Control("ComboBox1"));
  window.Key(GetFocus(), VK_DOWN);
  for (const wchar_t *id : {L"MY CONTEST", L"Gr\u00fc\u00dfe"}) {
    SCOPED_TRACE(Utf8(id));
    window.boxes.clear();
    window.SetText("Edit3", id);
    SetFocus(window.Control("Button1"));
    window.Key(GetFocus(), VK_RETURN);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].caption, L"Error");
    EXPECT_EQ(window.boxes[0].icon, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(window.boxes[0].text, Wide(kContestIdRule));
    EXPECT_EQ(window.FocusName(), "Edit3");
    EXPECT_FALSE(std::filesystem::exists(dir / "log_new.adi"));
  }
}

// After "No valid band!": the question, answered Yes, converts the log as
// ADIF 3 and shows ADIF 3 chosen; No leaves everything; a file that is no EDI
// log gets a sentence instead.
TEST_F(Win32WindowTest, AfterNoValidBandTheFollowUp) {
  const auto log = dir.Write("band144.edi", SampleLog("144", "[QSORecords;1]", {kQso}));
  dir.Write("band144_new.adi", "an earlier output\r\n");
  const std::wstring question =
      L"PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?";
  Window window;
  Show(window);
  window.SetText("Edit1", Wide(log));
  std::vector<std::wstring> asked;
  bool answer = false;
  window.SetQuestionAsker([&](const std::wstring &caption, const std::wstring &text) {
    asked.push_back(caption + L": " + text);
    return answer;
  });
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, L"No valid band!");
  EXPECT_EQ(asked, std::vector<std::wstring>{L"VELMORA: " + question});
  EXPECT_EQ(window.Text("ComboBox1"), L"DX4WIN");
  // No leaves the earlier output byte for byte, and nothing beside it.
  EXPECT_EQ(ReadFile(dir / "band144_new.adi"), "an earlier output\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);

  answer = true;
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 2u);
  EXPECT_EQ(window.boxes[1].text,
            L"Number of records: 1\nOutput file: " + Wide(dir / "band144_new.adi"));
  EXPECT_EQ(window.Text("ComboBox1"), L"ADIF 3 for other logbooks");
  EXPECT_NE(ReadFile(dir / "band144_new.adi").find("<BAND:2>2m"), std::string::npos);
  EXPECT_EQ(asked.size(), 2u);

  SetFocus(window.Control("ComboBox1"));
  window.Key(GetFocus(), VK_UP);
  const struct {
    const char *name;
    std::string bytes;
  } notLogs[] = {
      {"photo.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
      {"empty.edi", ""},
      {"letter.txt", "Dear OM,\r\ntnx fer QSO.\r\n"},
  };
  for (const auto &c : notLogs) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write(c.name, c.bytes);
    window.SetText("Edit1", Wide(path));
    window.boxes.clear();
    window.Click("Button1");
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].text, L"No valid band!");
    EXPECT_EQ(window.boxes[1].caption, L"Information");
    EXPECT_EQ(window.boxes[1].text,
              L"\"" + Wide(path) + L"\" is not an EDI log: it has no [REG1TEST line and no PBand line.");
  }
  EXPECT_EQ(asked.size(), 2u) << "no question for a file that is no EDI log";
}

// The system's question box, with the keyboard alone: Enter answers Yes (the
// default), Escape No; the focus is back on Start after it.
TEST_F(Win32WindowTest, TheQuestionBoxTakesEnterForYesAndEscapeForNo) {
  const auto log = dir.Write("band144.edi", SampleLog("144", "[QSORecords;1]", {kQso}));
  Window window; // recorded boxes, the real question box
  Show(window);
  window.SetText("Edit1", Wide(log));
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key);
    window.boxes.clear();
    SetFocus(window.Control("Button1"));
    const RealBox seen = Answered([&] { window.Key(GetFocus(), VK_RETURN); }, key);
    EXPECT_EQ(seen.caption, L"VELMORA");
    EXPECT_EQ(seen.text,
              L"PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?");
    EXPECT_EQ(window.Text("ComboBox1"),
              key == VK_RETURN ? L"ADIF 3 for other logbooks" : L"DX4WIN");
    EXPECT_EQ(window.boxes.size(), key == VK_RETURN ? 2u : 1u);
    // No leaves no output; Yes writes the ADIF 3 one.
    EXPECT_EQ(std::filesystem::exists(dir / "band144_new.adi"), key == VK_RETURN);
    if (key == VK_RETURN) {
      EXPECT_NE(ReadFile(dir / "band144_new.adi").find("<BAND:2>2m"), std::string::npos);
    }
    EXPECT_EQ(GetForegroundWindow(), window.Handle());
    EXPECT_EQ(window.FocusName(), "Button1");
  }
}

TEST_F(Win32WindowTest, ExitAndTheCloseBoxEndTheProgram) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    Window window;
    HWND handle = window.Handle();
    if (closeBox)
      SendMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
      window.Click("Button3");
    EXPECT_FALSE(IsWindow(handle));
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
}

} // namespace
} // namespace velmora::win32
