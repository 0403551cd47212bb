#ifndef VELMORA_UI_WIN32_BUILT_FORM_H
#define VELMORA_UI_WIN32_BUILT_FORM_H

// A window's table of controls on Win32, placed on a ScrollingForm: a column
// of group boxes, each row a label, its field and the field's error beside
// it (below it where the row has no room), buttons side by side, notes and
// lists the column's width. Created in the table's order, which is the
// order of Tab: a label just before its field, so that its shortcut reaches
// the field. Each control is named as in the table.

#include "ui/form/elements.h"
#include "ui/win32/scrolling_form.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace velmora::win32 {

class BuiltForm {
public:
  /// Creates the controls on window and adds them to form, with their tooltips.
  void Build(HWND window, HINSTANCE instance, std::span<const form::Element> elements, ScrollingForm &form);
  /// A control by its name (a header field's by form::FieldName), "tooltip", or
  /// NAME + "Arrows" for a number's; nullptr for any other.
  HWND Control(const std::string &name) const;
  /// True for an error's control, which is drawn in the error colour.
  bool IsError(HWND control) const { return errors_.count(control) > 0; }
  /// The font at the form's scale: captions drawn again in it, the lists'
  /// columns and the tooltips' width scaled.
  void SetFont(HFONT font, const ScrollingForm &form);

private:
  struct Cursor {
    int top = 0;                 // of the row being built
    int next = 0;                // where the row after it starts
    int right = 0;               // the right edge of what stands on the row
    int left = 0, edge = 0;      // the row's inner margins
  };
  HWND Add(const wchar_t *windowClass, const char *text, DWORD style, int left, int top, int width, int height,
           const std::string &name, DWORD extended = 0);
  void AddTooltip(HWND control, const char *text);
  void OpenGroup(const form::ElementGroup *group);
  void CloseGroup();
  void NewRow();
  void Place(const form::Element &element);
  HWND PlaceField(const std::string &name, const char *caption, form::ElementKind kind, const char *hint,
                  const form::Element &element);
  HWND MakeField(const std::string &name, form::ElementKind kind, const form::Element &element, int width,
                 int height);
  HWND PlaceError(const std::string &name, int lines);
  void PlaceHeader();
  int TextWidth(const char *text) const; // a button's, in layout pixels

  HWND window_ = nullptr;
  HINSTANCE instance_ = nullptr;
  ScrollingForm *form_ = nullptr;
  HWND tooltip_ = nullptr;
  std::map<std::string, HWND> named_;
  std::map<HWND, std::wstring> captions_; // as the table gives them
  std::set<HWND> errors_;
  std::vector<std::pair<HWND, std::span<const int>>> columns_; // each list's widths, in characters
  std::vector<std::pair<HWND, HWND>> arrows_;                   // a number's arrows and their field
  const form::ElementGroup *group_ = nullptr;
  HWND box_ = nullptr; // the group's
  int groupTop_ = 0;
  int reserved_ = 0; // on the row for the buttons beside a field that grows
  Cursor row_;
};

/// A queued message for a form window or the viewer it opened: the viewer
/// closes on Escape (the focus back on back), the window's keys go to key
/// first (true: handled), then the dialog manager; the focus kept in view.
/// False for a message of any other window.
bool RouteQueued(HWND window, HWND &viewer, HWND back, ScrollingForm &form,
                 const std::function<bool(const MSG &)> &key, MSG &message);

/// The messages a window of a built form answers alike: its labels on the
/// button face and its errors in red, scrolling by the bars and the wheel,
/// a new size. True when message was one of them, then answered in result.
bool HandleFormMessage(ScrollingForm &form, const BuiltForm &built, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT &result);

} // namespace velmora::win32

#endif
