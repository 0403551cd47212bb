// The way back's window, built from the form's table of its controls on a
// scrolling column, scaled to the line the window's font draws.

#include "ui/win32/way_back_window.h"

#include "ui/form/way_back_elements.h"
#include "ui/win32/controls.h"

namespace velmora::win32 {

void TWayBack::CreateControls() { built_.Build(window_, instance_, form::kWayBackElements, form_); }

// The font and the columns at the window's scale, then the size: the whole
// column where the screen has room, scroll bars where it has not.
void TWayBack::FitWindow(const RECT *suggested) {
  font_.Reset(MakeWindowFont(dpi_, lineHeight_));
  form_.SetLine(lineHeight_);
  built_.SetFont(font_.get(), form_);
  form_.Fit(suggested);
}

void TWayBack::OnDpiChanged(int dpi, const RECT &suggested) {
  dpi_ = dpi;
  FitWindow(&suggested);
}

HWND TWayBack::Control(const std::string &name) const { return built_.Control(name); }

} // namespace velmora::win32
