// The check's Win32 window: what it lists of a log is the check's findings
// in the order --check --json gives them, the line a finding concerns is
// shown, and its mended copy is what velmora-cli.exe --check --mend writes.
#include "ui/form/check_form.h"
#include "ui/win32/check_window.h"
#include "ui/win32/main_window.h"

#include "tests/support/check_fixture.h"
#include "tests/ui/win32/way_back_driver.h"

#include <string>

namespace velmora::win32 {
namespace {

namespace names = form::check;

const std::string kExamples = VELMORA_SOURCE_DIR "/examples/";

class Check : public TCheck {
public:
  Check() : TCheck(GetModuleHandleW(nullptr), nullptr, 96) {}
  std::wstring Text(const std::string &name) const { return WindowText(Control(name)); }
  void Click(const std::string &name) { SendMessageW(Control(name), BM_CLICK, 0, 0); }
  int Rows(const std::string &name) const {
    return static_cast<int>(SendMessageW(Control(name), LVM_GETITEMCOUNT, 0, 0));
  }
  std::wstring Cell(const std::string &name, int row, int column) const {
    wchar_t text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(Control(name), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  void Select(const std::string &name, int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Control(name), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
};

TEST(Win32Check, EveryControlOfTheTableIsThere) {
  Check window;
  for (const form::Element &element : form::kCheckElements)
    EXPECT_NE(window.Control(element.name), nullptr) << element.name;
}

TEST(Win32Check, ListsTheFindingsShowsTheLineAndMendsAsTheCliDoes) {
  TempDir dir;
  std::string text = ReadFile(kExamples + "contest-expected-km.edi");
  text.replace(text.find("CQSOP=3454"), 10, "CQSOP=3000");
  text.replace(text.find("260606;1402;"), 12, "260606;2460;");
  const fs::path log = dir.Write("log.edi", text);
  Check window;
  window.OpenLog(log.wstring());
  const CheckResult checked = CheckEdiFile(log.string(), {ScoringRule::Km, true, 1, {}, {}});
  ASSERT_EQ(window.Rows(names::kFindings), static_cast<int>(checked.Logs.at(0).Findings.size()));
  for (int row = 0; row < window.Rows(names::kFindings); ++row)
    EXPECT_EQ(Utf8(window.Cell(names::kFindings, row, 3)), checked.Logs[0].Findings[static_cast<std::size_t>(row)].Text);
  EXPECT_EQ(Utf8(window.Text(names::kStatus)), "log.edi: not as robots and managers want it.");
  EXPECT_EQ(window.Rows(names::kTotals), 7);
  // The refused time's line, shown.
  int refused = -1;
  for (int row = 0; row < window.Rows(names::kFindings); ++row) {
    if (window.Cell(names::kFindings, row, 0) == L"41" && window.Cell(names::kFindings, row, 1) == L"time")
      refused = row;
  }
  ASSERT_GE(refused, 0);
  window.Select(names::kFindings, refused);
  window.Click(names::kShowLine);
  ASSERT_NE(window.LogViewer(), nullptr);
  HWND edit = GetWindow(window.LogViewer(), GW_CHILD);
  DWORD from = 0, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const std::wstring shown = WindowText(edit).substr(from, to - from);
  EXPECT_EQ(Utf8(shown), "260606;2460;QX1ABC/P;1;59;001;59;010;ABC;JO73AA;72;N;N;;");
  // The mended copy, byte for byte the command line's; a time that is none stays, and is said.
  window.Click(names::kMend);
  EXPECT_EQ(Utf8(window.Text(names::kStatus)).rfind("Wrote log_mended.edi; checked: still not as robots want it.\n"
                                                    "Not mended: line 41: time:",
                                                    0),
            0u)
      << Utf8(window.Text(names::kStatus));
  const std::string mended = ReadFile((dir.path() / "log_mended.edi").string());
  fs::remove(dir.path() / "log_mended.edi");
  EXPECT_EQ(RunCli(L"--check --mend --scoring km \"" + log.wstring() + L"\""), 1u) << "the copy still refused";
  EXPECT_EQ(mended, ReadFile((dir.path() / "log_mended.edi").string()));
}

TEST(Win32Check, TheRuleTheClaimsFollowIsOneClickAway) {
  Check window;
  window.OpenLog(Wide(kExamples + "contest-expected-mgm.edi"));
  EXPECT_NE(window.Text(names::kPattern).find(L"is this an mgm contest?"), std::wstring::npos);
  window.Click(names::kUseRule);
  EXPECT_EQ(SendMessageW(window.Control(names::kScoring), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Utf8(window.Text(names::kStatus)), "contest-expected-mgm.edi: nothing refused, the score stands.");
}

// The main window's way in: Alt+C, or its button, opens one check window.
TEST(Win32Check, TheMainWindowOpensIt) {
  TForm1 main(GetModuleHandleW(nullptr), 96);
  ShowWindow(main.Handle(), SW_SHOW);
  SetFocus(main.Control("Edit1"));
  MSG alt{};
  alt.hwnd = main.Control("Edit1");
  alt.message = WM_SYSCHAR;
  alt.wParam = 'c';
  alt.lParam = 1 << 29; // Alt held
  main.HandleQueued(alt);
  ASSERT_NE(main.Check(), nullptr);
  EXPECT_TRUE(IsWindowVisible(main.Check()->Handle()));
  EXPECT_EQ(WindowText(main.Check()->Handle()), Wide(form::kCheckTitle));
  const HWND first = main.Check()->Handle();
  SendMessageW(main.Control("Button6"), BM_CLICK, 0, 0);
  EXPECT_EQ(main.Check()->Handle(), first);
  main.OpenCheck((fs::path(kExamples) / "contest-expected-km.edi").wstring());
  EXPECT_FALSE(main.Check()->Rows().empty());
}

// A long log: Cancel, pressed while it is checked, stops the check; the
// window stays usable and checks it whole the next time.
TEST(Win32Check, CancelStopsALongCheck) {
  TempDir dir;
  const std::string log = test::LongEdiLog(ReadFile(kExamples + "contest-expected-km.edi"), 40000);
  const fs::path path = dir.Write("long.edi", log);
  Check window;
  ShowWindow(window.Handle(), SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(window.Control(names::kProgress)));
  // Pressed as soon as the check looks at its queue.
  HWND cancel = window.Control(names::kCancel);
  PostMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cancel), BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
  window.OpenLog(path.wstring());
  EXPECT_EQ(Utf8(window.Text(names::kLogError)), std::string(form::kCheckCancelled) + ".");
  EXPECT_FALSE(IsWindowVisible(window.Control(names::kProgress)));
  EXPECT_FALSE(IsWindowVisible(cancel));
  window.OpenLog(path.wstring());
  EXPECT_GT(window.Rows(names::kFindings), 0);
  EXPECT_TRUE(window.Text(names::kLogError).empty());
}

// On a screen of 1024x768 (the null driver's) at 96 and 144 DPI: the summary,
// the rule's button and the first findings in view, nothing to scroll
// sideways to.
TEST(Win32Check, TheSummaryAndFirstFindingsNeedNoSidewaysScrolling) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TCheck window(GetModuleHandleW(nullptr), nullptr, dpi);
    ShowWindow(window.Handle(), SW_SHOW);
    window.OpenLog((fs::path(kExamples) / "contest-expected-mgm.edi").wstring());
    SCROLLINFO across{};
    across.cbSize = sizeof across;
    across.fMask = SIF_ALL;
    GetScrollInfo(window.Handle(), SB_HORZ, &across);
    EXPECT_GT(static_cast<int>(across.nPage), across.nMax - across.nMin) << "no sideways scrolling";
    RECT client, findings;
    GetClientRect(window.Handle(), &client);
    GetWindowRect(window.Control(names::kFindings), &findings);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&findings), 2);
    EXPECT_LT(findings.top + window.LineHeight() * 4, client.bottom) << "the first findings in view";
    EXPECT_LE(findings.right, client.right);
    // The rule's button beside its words, in the window.
    RECT rule, words;
    GetWindowRect(window.Control(names::kUseRule), &rule);
    GetWindowRect(window.Control(names::kPattern), &words);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&rule), 2);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&words), 2);
    EXPECT_TRUE(IsWindowVisible(window.Control(names::kUseRule)));
    EXPECT_GE(rule.left, words.right);
    EXPECT_LE(rule.right, client.right);
  }
}

// Thousands of findings unfolded fill the list at once (row by row, redrawn
// each time, 12,000 rows took two minutes under Wine).
TEST(Win32Check, ThousandsOfFindingsUnfoldAtOnce) {
  TempDir dir;
  std::string log = test::LongEdiLog(ReadFile(kExamples + "contest-expected-km.edi"), 5000);
  for (std::size_t at; (at = log.find(";59;001;59;002;")) != std::string::npos;)
    log.replace(at, 15, ";5;001;5;002;"); // two reports of one character a line
  const fs::path path = dir.Write("many.edi", log);
  Check window;
  ShowWindow(window.Handle(), SW_SHOW);
  window.OpenLog(path.wstring());
  const DWORD start = GetTickCount();
  window.Click(names::kUnfold);
  EXPECT_LT(GetTickCount() - start, 10000u);
  EXPECT_EQ(window.Rows(names::kFindings), 12010);
}

} // namespace
} // namespace velmora::win32
