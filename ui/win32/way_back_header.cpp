// The way back's header fields: checked as typed with the error beside the
// field, the contest's own days, and what is kept of them in the registry
// for the next contest.

#include "ui/win32/way_back_window.h"

#include "conversion/text/byte_text.h"
#include "ui/win32/settings.h"
#include "ui/win32/text.h"

#include <algorithm>

namespace velmora::win32 {
namespace {

bool IsDay(const std::string &key) { return key.starts_with("TDate"); }

// The multi-line field's line breaks and the core's.
std::wstring WindowsLines(const std::wstring &text) {
  std::wstring lines;
  for (const wchar_t c : text) {
    if (c == L'\n')
      lines += L'\r';
    if (c != L'\r')
      lines += c;
  }
  return lines;
}

} // namespace

std::string TWayBack::Value(const std::string &key) const {
  return std::string(Trim(Utf8(WindowText(fields_.at(key).input))));
}

form::HeaderState TWayBack::State() const {
  return {[this](const std::string &key) { return Value(key); }, filled_, automaticFirst_, automaticLast_};
}

bool TWayBack::Check(const std::string &key) {
  const auto problem = form::FieldProblem(State(), key);
  ShowFieldError(fields_.at(key).error, problem.value_or(""));
  if (key == "PSect")
    ShowWindow(Control("sectionWarning"), Value(key).empty() ? SW_SHOWNA : SW_HIDE);
  return !problem;
}

HWND TWayBack::FirstInvalid() {
  HWND first = nullptr;
  for (const std::string &key : order_) {
    if (!Check(key) && first == nullptr)
      first = fields_.at(key).input;
  }
  if (!form::TypedMultiplier(Utf8(WindowText(Control("multiplier"))))) {
    ShowFieldError(Control("multiplierError"), form::kMultiplierRule);
    if (first == nullptr)
      first = Control("multiplier");
  }
  return first;
}

void TWayBack::HeaderEdited(const std::string &key) {
  Check(key);
  if (key == "TDate.first")
    Check("TDate.last");
  Store();
  Outdate();
}

// The chosen contest's days, unless the user typed others.
void TWayBack::SetAutomaticDays(const std::string &first, const std::string &last) {
  const std::string typedFirst = Value("TDate.first"), typedLast = Value("TDate.last");
  const bool untouched = (typedFirst.empty() && typedLast.empty()) ||
                         (typedFirst == automaticFirst_ && typedLast == automaticLast_);
  if (untouched) {
    SetField("TDate.first", first);
    SetField("TDate.last", last);
  }
  automaticFirst_ = first;
  automaticLast_ = last;
  Check("TDate.first");
  Check("TDate.last");
}

void TWayBack::SetField(const std::string &key, const std::string &value) {
  const bool was = restoring_;
  restoring_ = true;
  SetWindowTextW(fields_.at(key).input, Wide(value).c_str());
  restoring_ = was;
}

std::vector<std::string> TWayBack::Remarks() const {
  std::vector<std::string> lines;
  const std::string text = Utf8(WindowText(Control("remarks")));
  std::size_t start = 0;
  while (true) {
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

// What is typed is kept for the next contest; the days are this contest's.
void TWayBack::Store() const {
  if (restoring_)
    return;
  const char *group = form::kKeptGroup;
  for (const std::string &key : order_) {
    if (!IsDay(key))
      StoreSetting(key.c_str(), WindowText(fields_.at(key).input), group);
  }
  for (const char *key : {"PCall", "PWWLo"}) {
    const auto found = filled_.find(key);
    const bool asFilled = found != filled_.end() && !found->second.empty() && found->second == Value(key);
    StoreSetting(form::KeptFilled(key).c_str(), asFilled ? Wide(found->second) : std::wstring(), group);
  }
  std::wstring remarks = WindowText(Control("remarks"));
  std::erase(remarks, L'\r');
  StoreSetting(form::kKeptRemarks, remarks, group);
  const LRESULT scoring = SendMessageW(Control("scoring"), CB_GETCURSEL, 0, 0);
  StoreSetting(form::kKeptScoring, Wide(form::kScoringChoices[scoring < 0 ? 0 : scoring].stored), group);
  StoreSetting(form::kKeptMultiplier, WindowText(Control("multiplier")), group);
}

void TWayBack::Restore() {
  restoring_ = true;
  const char *group = form::kKeptGroup;
  for (const std::string &key : order_) {
    if (!IsDay(key))
      SetWindowTextW(fields_.at(key).input, StoredSetting(key.c_str(), group).c_str());
  }
  filled_.clear();
  for (const char *key : {"PCall", "PWWLo"}) {
    const std::string filled = Utf8(StoredSetting(form::KeptFilled(key).c_str(), group));
    if (!filled.empty())
      filled_[key] = filled;
  }
  SetWindowTextW(Control("remarks"), WindowsLines(StoredSetting(form::kKeptRemarks, group)).c_str());
  SendMessageW(Control("scoring"), CB_SETCURSEL, form::ScoringIndex(Utf8(StoredSetting(form::kKeptScoring, group))),
               0);
  const auto multiplier = form::TypedMultiplier(Utf8(StoredSetting(form::kKeptMultiplier, group)));
  SetWindowTextW(Control("multiplier"), std::to_wstring(multiplier.value_or(1)).c_str());
  restoring_ = false;
  for (const std::string &key : order_)
    Check(key);
  ShowFieldError(Control("multiplierError"), "");
}

} // namespace velmora::win32
