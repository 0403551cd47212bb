// The way back's header as the flow's view: the fields with their errors
// beside them and their hints as cue banners, the remarks, scoring and band
// multiplier, and what is kept of them in the registry for the next contest.

#include "ui/win32/way_back_window.h"

#include "ui/form/way_back_elements.h"

#include "ui/win32/settings.h"
#include "ui/win32/text.h"

#include <commctrl.h>

namespace velmora::win32 {

namespace names = form::way_back;

// Reads and writes the header's controls for the presenter, converting between its UTF-8 and the
// UTF-16 of Win32. A field's key leads to its input, error and warning controls through FieldName,
// ErrorName and WarningName. Remarks travel as a list of lines that SetRemarks joins and
// RemarkLines splits again. Kept and Keep use the same settings group, so a value is found again
// under the name it was stored with.
std::string TWayBack::FieldText(const std::string &key) const { return Utf8(WindowText(Control(form::FieldName(key)))); }

void TWayBack::SetFieldText(const std::string &key, const std::string &text) {
  SetWindowTextW(Control(form::FieldName(key)), Wide(text).c_str());
}

void TWayBack::ShowFieldError(const std::string &key, const std::string &error) {
  ShowError(Control(form::ErrorName(key)), error);
}

void TWayBack::SetFieldHint(const std::string &key, const std::string &hint) {
  // TRUE keeps the hint visible while an empty field has the focus; it goes once there is text.
  SendMessageW(Control(form::FieldName(key)), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Wide(hint).c_str()));
}

void TWayBack::ShowWarning(const std::string &key, const std::string &text) {
  HWND warning = Control(form::WarningName(key));
  if (!text.empty())
    SetWindowTextW(warning, Wide(text).c_str());
  ShowWindow(warning, text.empty() ? SW_HIDE : SW_SHOWNA);
}

// Splits at each line feed and drops the carriage return before it: "a\r\nb" is cut at 2, giving
// "a", then goes on at 3 and gives "b". An empty field still yields one empty line, because the
// line is added before the end is tested.
std::vector<std::string> TWayBack::RemarkLines() const {
  std::vector<std::string> lines;
  const std::string text = Utf8(WindowText(Control(names::kRemarks)));
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos)
      return lines;
    start = end + 1;
  }
}

// The multi-line field's line breaks.
void TWayBack::SetRemarks(const std::vector<std::string> &lines) {
  // Breaks go between lines, with none after the last, so RemarkLines does not read an extra empty
  // line.
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i)
    text += (i == 0 ? "" : "\r\n") + lines[i];
  SetWindowTextW(Control(names::kRemarks), Wide(text).c_str());
}

std::size_t TWayBack::ScoringShown() const {
  const LRESULT scoring = SendMessageW(Control(names::kScoring), CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected; the first scoring then counts as shown.
  return scoring < 0 ? 0 : static_cast<std::size_t>(scoring);
}

std::string TWayBack::MultiplierText() const { return Utf8(WindowText(Control(names::kMultiplier))); }

void TWayBack::SetScoring(std::size_t choice, int multiplier) {
  // The scoring goes first: setting the multiplier's text sends EN_CHANGE, and the OptionsEdited
  // that follows then finds the new scoring in place.
  SendMessageW(Control(names::kScoring), CB_SETCURSEL, choice, 0);
  SetWindowTextW(Control(names::kMultiplier), std::to_wstring(multiplier).c_str());
}

std::string TWayBack::FolderText() const { return Utf8(WindowText(Control(names::kFolder))); }
void TWayBack::SetFolder(const std::string &folder) { SetWindowTextW(Control(names::kFolder), Wide(folder).c_str()); }

// The folder the logs go to: the one given, else the log's.
void TWayBack::ChooseFolder() {
  std::wstring folder = WindowText(Control(names::kFolder));
  if (folder.empty() && HasLog())
    folder = Wide(LogFolder(Source()));
  // A cancelled dialog leaves the field and the options as they were.
  if (!folderDialog_(folder))
    return;
  SetFolder(Utf8(folder));
  OptionsEdited();
}

void TWayBack::ShowMultiplierError(const std::string &error) { ShowError(Control(names::kMultiplierError), error); }

std::string TWayBack::Kept(const std::string &name) const { return Utf8(StoredSetting(name.c_str(), form::kKeptGroup)); }

void TWayBack::Keep(const std::string &name, const std::string &value) {
  StoreSetting(name.c_str(), Wide(value), form::kKeptGroup);
}

void TWayBack::ForgetKept() { ForgetSettings(form::kKeptGroup); }

} // namespace velmora::win32
