// The real Win32 window's keyboard and runs: Tab, Enter and Space, Browse,
// Start through the core, what a run shows, the progress bar, a drop.
#include "tests/ui/win32/window_driver.h"

namespace velmora::win32 {
namespace {

TEST_F(Win32WindowTest, TabOrderWrapsBothWays) {
  Window window;
  Show(window);
  ASSERT_EQ(window.FocusName(), "Edit1");
  // Edit3 takes input only while ADIF 3 is chosen; then it is the last stop.
  for (const bool adif3 : {false, true}) {
    SCOPED_TRACE(adif3);
    if (adif3) {
      SetFocus(window.Control("ComboBox1"));
      window.Key(GetFocus(), VK_DOWN);
      SetFocus(window.Control("Edit1"));
    }
    std::vector<const char *> order = TabOrder();
    ASSERT_STREQ(form::kTabOrder.back(), "Edit3");
    if (!adif3) // Edit3, before the buttons of the row below
      order.erase(std::find(order.begin(), order.end(), std::string_view("Edit3")));
    std::vector<std::string> seen, expected;
    for (std::size_t i = 1; i <= order.size(); ++i) {
      window.Key(GetFocus(), VK_TAB);
      seen.push_back(window.FocusName());
      expected.push_back(order[i % order.size()]);
    }
    EXPECT_EQ(seen, expected);
    seen.clear();
    expected.clear();
    for (std::size_t i = order.size(); i-- > 0;) {
      window.Key(GetFocus(), VK_TAB, true);
      seen.push_back(window.FocusName());
      expected.push_back(order[i]);
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(Win32WindowTest, EnterAndSpacePressOnlyTheFocusedButton) {
  const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  const std::string output = dir / "log_new.adi";
  Window window;
  Show(window);
  window.SetText("Edit1", Wide(source));
  for (const char *name : {"Edit1", "Edit2", "CheckBox1", "CheckBox7"}) {
    SCOPED_TRACE(name);
    SetFocus(window.Control(name));
    window.Key(GetFocus(), VK_RETURN);
    window.Key(GetFocus(), VK_ESCAPE);
    window.ProcessPendingEvents();
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_TRUE(IsWindow(window.Handle())) << "Escape closes nothing";
  }
  EXPECT_EQ(SendMessageW(window.Control("CheckBox1"), BM_GETCHECK, 0, 0), BST_CHECKED);
  // Space on a check box switches it, as a user expects.
  SetFocus(window.Control("CheckBox1"));
  window.Key(GetFocus(), VK_SPACE);
  EXPECT_EQ(SendMessageW(window.Control("CheckBox1"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  for (const WPARAM key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key);
    std::filesystem::remove(output);
    window.boxes.clear();
    SetFocus(window.Control("Button1"));
    window.Key(GetFocus(), key);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].caption, L"Information");
    EXPECT_TRUE(std::filesystem::exists(output));
  }
  // Enter on Info shows the Info text, not a run.
  window.boxes.clear();
  SetFocus(window.Control("Button2"));
  window.Key(GetFocus(), VK_RETURN);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, Wide(form::InfoText()));
}

TEST_F(Win32WindowTest, Edit2RefusesTheFortyFirstCharacter) {
  Window window;
  for (int i = 0; i < 41; ++i)
    SendMessageW(window.Control("Edit2"), WM_CHAR, L'c', 1);
  EXPECT_EQ(window.Text("Edit2"), std::wstring(40, L'c'));
}

TEST_F(Win32WindowTest, BrowseKeepsTheLastChosenFile) {
  const auto chosen = Wide(dir.Write("chosen.edi", "x"));
  Window window;
  struct Offer {
    std::wstring filter, file;
    DWORD index, flags;
  };
  std::vector<Offer> offers;
  const wchar_t *answer = nullptr; // nullptr: cancel
  window.SetFileDialog([&](OPENFILENAMEW &dialog) {
    std::wstring filter;
    for (const wchar_t *at = dialog.lpstrFilter; *at; at += wcslen(at) + 1)
      filter.append(at).append(L"|");
    offers.push_back({filter, dialog.lpstrFile, dialog.nFilterIndex, dialog.Flags});
    if (answer == nullptr)
      return false;
    wcscpy(dialog.lpstrFile, answer);
    return true;
  });

  // Cancelling before any choice clears the field.
  window.SetText("Edit1", L"typed.edi");
  window.Click("Button4");
  EXPECT_EQ(window.Text("Edit1"), L"");

  answer = chosen.c_str();
  window.Click("Button4");
  EXPECT_EQ(window.Text("Edit1"), chosen);

  // Typing another path, then cancelling (here from a double-click), puts the
  // chosen file back; the dialog offers it again.
  answer = nullptr;
  window.SetText("Edit1", L"other.edi");
  SendMessageW(window.Control("Edit1"), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(window.Text("Edit1"), chosen);

  ASSERT_EQ(offers.size(), 3u);
  for (const auto &offer : offers) {
    EXPECT_EQ(offer.filter, L"All files|*.*|");
    EXPECT_EQ(offer.index, 1u);
    EXPECT_TRUE(offer.flags & OFN_HIDEREADONLY);
    EXPECT_TRUE(offer.flags & OFN_ENABLESIZING);
    EXPECT_FALSE(offer.flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
  }
  EXPECT_EQ(offers[0].file, L"");
  EXPECT_EQ(offers[2].file, chosen);
  EXPECT_TRUE(window.boxes.empty());
}

TEST_F(Win32WindowTest, StartConvertsThroughTheCoreAndShowsEveryOutcome) {
  Window window;
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Error");
  EXPECT_EQ(window.boxes[0].icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(window.boxes[0].text, L"No source file set!");

  // The example log, named beyond ASCII: the same bytes as the converter's.
  const std::string example = ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi");
  const std::string expected = ReadFile(VELMORA_SOURCE_DIR "/examples/cup-expected.adi");
  // (Wide paths here: the test's narrow ones would go through the ANSI code page.)
  const std::filesystem::path source = dir.path() / L"Gr\u00FC\u00DFe.edi";
  std::ofstream(source, std::ios::binary) << example;
  window.SetText("Edit1", source.wstring());
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
  EXPECT_EQ(window.boxes[0].icon, static_cast<UINT>(MB_ICONINFORMATION));
  const std::filesystem::path output = dir.path() / L"Gr\u00FC\u00DFe_new.adi";
  // The example's QSO marked ERROR is named below the designed text.
  EXPECT_EQ(window.boxes[0].text, L"Number of records: 36\nOutput file: " + output.wstring() +
                                      L"\n\n35 records written\nline 61: no record (marked ERROR)");
  EXPECT_FALSE(window.boxes[0].progressShown);
  std::ifstream written(output, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), expected);
  // The bar advanced with the run, up to its last QSO line.
  ASSERT_FALSE(window.positions.empty());
  EXPECT_EQ(window.positions.front(), 1);
  EXPECT_EQ(window.positions.back(), 36);
  EXPECT_TRUE(std::is_sorted(window.positions.begin(), window.positions.end()));
  EXPECT_EQ(ProgressBar(window.Handle()), nullptr);

  // The plain box shows while the bar does, docked along the bottom edge.
  window.SetText("Edit1", Wide(dir.Write("noband.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso}))));
  RECT bar{};
  window.SetBoxShower([&](const std::wstring &caption, UINT icon, const std::wstring &text) {
    GetWindowRect(ProgressBar(window.Handle()), &bar);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&bar), 2);
    window.boxes.push_back({caption, icon, text, ProgressBar(window.Handle()) != nullptr});
  });
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"VELMORA");
  EXPECT_EQ(window.boxes[0].icon, 0u);
  EXPECT_EQ(window.boxes[0].text, L"No valid band!");
  EXPECT_TRUE(window.boxes[0].progressShown);
  const int height = GetSystemMetrics(SM_CYVSCROLL);
  RECT client;
  GetClientRect(window.Handle(), &client);
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.right, client.right);
  EXPECT_EQ(bar.top, client.bottom - height);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(ProgressBar(window.Handle()), nullptr);

  // Every check box cleared: the comment is the common comment alone.
  window.SetText("Edit1", Wide(dir.Write("good.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}))));
  for (const auto &control : form::kControls) {
    if (control.kind == form::ControlKind::CheckBox)
      window.Click(control.name);
  }
  window.SetText("Edit2", L"Gr\u00FC\u00DFe");
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
  EXPECT_TRUE(ReadFile(dir / "good_new.adi")
                  .ends_with("<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M "
                             "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:7>Gr\xC3\xBC\xC3\x9F"
                             "e <EOR>\r\n"));
}

TEST_F(Win32WindowTest, InputDuringARunWaitsAndIsHandledBeforeTheSummary) {
  Window window;
  Show(window);
  window.SetText("Edit1",
                 Wide(dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;2]", {kQso, kQso}))));
  std::wstring duringRun;
  window.onPosition = [&](std::int32_t position) {
    if (position == 1) { // the user types while the run goes on
      PostMessageW(window.Control("Edit2"), WM_CHAR, L'x', 1);
      PostMessageW(window.Control("CheckBox7"), BM_CLICK, 0, 0);
    } else {
      duringRun = window.Text("Edit2");
    }
  };
  std::wstring atSummary;
  LRESULT checkAtSummary = -1;
  window.SetBoxShower([&](const std::wstring &, UINT, const std::wstring &) {
    atSummary = window.Text("Edit2");
    checkAtSummary = SendMessageW(window.Control("CheckBox7"), BM_GETCHECK, 0, 0);
  });
  window.Click("Button1");
  EXPECT_EQ(duringRun, L"") << "the run handles no input";
  EXPECT_EQ(atSummary, L"x") << "waiting input is handled before the summary box";
  EXPECT_EQ(checkAtSummary, BST_UNCHECKED);
}

TEST_F(Win32WindowTest, FailuresShowTheApplicationErrorBoxAndTheWindowStaysUsable) {
  Window window;
  const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  window.SetText("Edit1", Wide(source));
  // A folder where the output should be: the message names it.
  std::filesystem::create_directory(dir / "log_new.adi");
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"VELMORA");
  EXPECT_EQ(window.boxes[0].icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(window.boxes[0].text,
            L"Cannot write \"" + Wide(dir / "log_new.adi") + L"\": File access denied.");
  EXPECT_FALSE(window.boxes[0].progressShown);
  EXPECT_EQ(ProgressBar(window.Handle()), nullptr);

  std::filesystem::remove(dir / "log_new.adi");
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
}

// The summary box adds the run's notes below the designed text: an ADIF 3
// run with text transliterated from Windows-1251, and a line marked ERROR.
TEST_F(Win32WindowTest, TheSummaryShowsTheRunsNotes) {
  std::string log = SampleLog("144 MHz", "[QSORecords;2]",
                              {kQso, "030524;1407;QX9ERR;1;59;003;59;004;;KO01AB;12;ERROR;;"});
  log.replace(log.find("PAdr1=Home"), 10, "PAdr1=\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0");
  const auto source = dir.Write("log.edi", log);
  Window window;
  window.SetText("Edit1", Wide(source));
  SendMessageW(window.Control("ComboBox1"), CB_SETCURSEL, 1, 0);
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
  EXPECT_EQ(window.boxes[0].text, L"Number of records: 2\nOutput file: " + Wide(dir / "log_new.adi") +
                                      L"\n\n1 record written\nline 10: no record (marked ERROR)\n"
                                      L"1 record with text made printable ASCII\n"
                                      L"text that is not UTF-8 read as windows-1251");
  EXPECT_NE(ReadFile(dir / "log_new.adi").find("<NOTES:14>QTH: g.KAVARNA"), std::string::npos);

  // The next run's box has only its own notes: none.
  SendMessageW(window.Control("ComboBox1"), CB_SETCURSEL, 0, 0);
  test::WriteFile(source, SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, L"Number of records: 1\nOutput file: " + Wide(dir / "log_new.adi"));
}

// While a run is on, a click on Start, Enter on Start, a dropped file and
// the close button change nothing: they wait, as the run lets waiting input
// through before its summary, and find the window taking no command. The
// output is that of a run nobody touched. (10^5 lines: this window records
// every position, which costs Wine a message each; end_to_end.sh presses
// Enter during 10^6.)
TEST_F(Win32WindowTest, ARunTakesNoCommandUntilItHasEnded) {
  std::string log = "[REG1TEST;1]\r\nPCall=QY2XYZ\r\nPWWLo=JO91AB\r\nPBand=144 MHz\r\n"
                    "[QSORecords;100000]\r\n";
  for (int i = 0; i < 100'000; ++i)
    log += "030524;" + std::to_string(1000 + i % 1000) + ";QX" + std::to_string(i % 10) +
           "ABC;1;59;" + std::to_string(i % 1000) + ";59;001;;JO11AB;12;;;;\r\n";
  const auto source = Wide(dir.Write("big.edi", log));
  const auto other = Wide(dir.Write("other.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})));
  std::string untouched;
  for (const bool touched : {false, true}) {
    SCOPED_TRACE(touched ? "touched" : "untouched");
    Window window;
    Show(window);
    window.SetText("Edit1", source);
    HWND start = window.Control("Button1");
    SetFocus(start);
    window.onPosition = [&](std::int32_t position) {
      if (!touched || position != 1)
        return;
      PostMessageW(start, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      PostMessageW(start, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      PostMessageW(start, WM_KEYDOWN, VK_RETURN, 1);
      PostMessageW(window.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(Dropped({other})), 0);
      PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
    };
    window.Click("Button1");
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text,
              L"Number of records: 100000\nOutput file: " + Wide(dir / "big_new.adi"));
    EXPECT_EQ(window.Text("Edit1"), source);
    EXPECT_TRUE(IsWindow(window.Handle()));
    EXPECT_FALSE(std::filesystem::exists(dir / "other_new.adi"));
    if (touched) {
      EXPECT_TRUE(ReadFile(dir / "big_new.adi") == untouched);
    } else {
      untouched = ReadFile(dir / "big_new.adi");
    }
    // Once the run is over, the window closes, and the program would end.
    HWND handle = window.Handle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
}

TEST_F(Win32WindowTest, ADroppedFileGoesIntoEdit1) {
  const auto first = Wide(dir.Write("first.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})));
  const auto second = Wide(dir.Write("second.edi", "x"));
  Window window;
  window.SetText("Edit1", L"typed.edi");
  window.SetText("Edit2", L"Tnx");
  SendMessageW(window.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(Dropped({first, second})),
               0);
  EXPECT_EQ(window.Text("Edit1"), first);
  EXPECT_EQ(window.Text("Edit2"), L"Tnx");
  EXPECT_TRUE(window.boxes.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "first_new.adi"));
}

TEST_F(Win32WindowTest, ProgressBarPictureMatchesEveryPosition) {
  Window window;
  for (const int maximum : {1, 7, 100, 477, 479, 5000}) {
    SCOPED_TRACE(maximum);
    window.ShowProgress();
    HWND bar = ProgressBar(window.Handle());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
    RECT client;
    GetClientRect(bar, &client);
    const std::int64_t width = client.right;
    window.SetProgressMax(maximum);
    for (int position = 1; position <= maximum; ++position) {
      window.SetProgressPosition(position);
      const std::int64_t shown = SendMessageW(bar, PBM_GETPOS, 0, 0);
      ASSERT_EQ(shown * width / maximum, std::int64_t{position} * width / maximum) << position;
    }
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), maximum);
    window.HideProgress();
    EXPECT_EQ(ProgressBar(window.Handle()), nullptr);
  }
}

} // namespace
} // namespace velmora::win32
