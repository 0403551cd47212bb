/*
 * Keeps the child controls' places in layout pixels and turns them into window positions. Add,
 * Resize and SetContent only record numbers; the controls move when Place runs, which Scroll calls
 * at its end. Fit sizes the window to the content and finishes through Scroll, so the window, line
 * height, controls and content size must be set before it. The scroll offsets are in window
 * pixels, and Scroll clamps them before Place subtracts them.
 */
#include "ui/win32/scrolling_form.h"

#include "ui/win32/controls.h"

#include <algorithm>

namespace velmora::win32 {

void ScrollingForm::Add(HWND control, int left, int top, int width, int height) {
  placed_.push_back({control, left, top, width, height});
}

void ScrollingForm::Resize(HWND control, int width, int height) {
  for (Placed &each : placed_) {
    if (each.handle == control) {
      each.width = width;
      each.height = height;
    }
  }
}

RECT ScrollingForm::PlaceOf(HWND control) const {
  for (const Placed &each : placed_) {
    if (each.handle == control)
      return {each.left, each.top, each.left + each.width, each.top + each.height};
  }
  return {};
}

void ScrollingForm::SetContent(int width, int height) {
  contentWidth_ = width;
  contentHeight_ = height;
}

std::vector<HWND> ScrollingForm::Children() const {
  std::vector<HWND> children;
  for (const Placed &each : placed_)
    children.push_back(each.handle);
  return children;
}

void ScrollingForm::Place() {
  HDWP places = BeginDeferWindowPos(static_cast<int>(placed_.size()));
  for (const Placed &each : placed_) {
    // The offsets are subtracted after scaling because they are window pixels already: with a
    // 26-pixel line, a top of 100 and an offset of 50 give 200 - 50 = 150.
    places = DeferWindowPos(places, each.handle, nullptr, Scaled(each.left) - scrollX_, Scaled(each.top) - scrollY_,
                            Scaled(each.width), Scaled(each.height), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  EndDeferWindowPos(places);
  if (afterPlacing_)
    afterPlacing_();
  InvalidateRect(window_, nullptr, TRUE);
}

void ScrollingForm::Fit(const RECT *suggested) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  RECT frame{0, 0, Scaled(contentWidth_), Scaled(contentHeight_)};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  RECT place;
  GetWindowRect(window_, &place);
  if (suggested != nullptr)
    place = *suggested;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT &area = monitor.rcWork;
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  if (height > area.bottom - area.top) {
    height = area.bottom - area.top;
    // The vertical bar takes its width from the client area, so the window grows by as much to
    // keep the column's full width.
    width += GetSystemMetrics(SM_CXVSCROLL);
  }
  // Tested after the widening above, since the bar's width alone can push the window past the work
  // area.
  if (width > area.right - area.left) {
    width = area.right - area.left;
    height = std::min<int>(height + GetSystemMetrics(SM_CYHSCROLL), area.bottom - area.top);
  }
  SetWindowPos(window_, nullptr, place.left, place.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  KeepWindowOnScreen(window_);
  Scroll(SB_VERT, -1);
}

// The room the content has: the window's inside without its frame, less a
// bar only where the content needs one (a bar shown takes room from the
// client area, which alone would keep both bars once shown).
SIZE ScrollingForm::Room() const {
  RECT window, border{0, 0, 0, 0};
  GetWindowRect(window_, &window);
  AdjustWindowRectEx(&border, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
  const int width = window.right - window.left - (border.right - border.left),
            height = window.bottom - window.top - (border.bottom - border.top);
  const int across = GetSystemMetrics(SM_CXVSCROLL), down = GetSystemMetrics(SM_CYHSCROLL);
  // One bar can force the other, hence the second look at vertical. With 17-pixel bars, an inside
  // of 390 by 610 and content of 400 by 600, the width needs a bar, which leaves 593 of height, so
  // both are needed and the room is 373 by 593.
  bool vertical = Scaled(contentHeight_) > height;
  const bool horizontal = Scaled(contentWidth_) > width - (vertical ? across : 0);
  vertical = vertical || Scaled(contentHeight_) > height - (horizontal ? down : 0);
  return {width - (vertical ? across : 0), height - (horizontal ? down : 0)};
}

void ScrollingForm::Scroll(int bar, int request) {
  const SIZE room = Room();
  for (const int each : {SB_HORZ, SB_VERT}) {
    int &position = each == SB_VERT ? scrollY_ : scrollX_;
    const int content = Scaled(each == SB_VERT ? contentHeight_ : contentWidth_);
    const int page = std::max<int>(0, each == SB_VERT ? room.cy : room.cx);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, each, &info);
    if (each == bar) {
      switch (request) {
      case SB_LINEUP: position -= Scaled(20); break;
      case SB_LINEDOWN: position += Scaled(20); break;
      case SB_PAGEUP: position -= page; break;
      case SB_PAGEDOWN: position += page; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: position = info.nTrackPos; break;
      case SB_TOP: position = 0; break;
      case SB_BOTTOM: position = content; break;
      default: break;
      }
    }
    // Content of 600 with a page of 400 allows offsets 0 to 200. The inner max keeps the upper
    // bound at 0 when the content is smaller than the page; SB_BOTTOM and the request -1 rely on
    // this clamp.
    position = std::clamp(position, 0, std::max(0, content - page));
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive, so with nPage set the bar ends at content - page, the same limit as
    // the clamp; Windows hides a bar whose page covers the range.
    info.nMax = content - 1;
    info.nPage = static_cast<UINT>(std::max(page, 0));
    info.nPos = position;
    SetScrollInfo(window_, each, &info, TRUE);
  }
  Place();
}

void ScrollingForm::ScrollIntoView(HWND control) {
  if (control == nullptr || GetParent(control) != window_)
    return;
  RECT place, client;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT *>(&place), 2);
  GetClientRect(window_, &client);
  const int margin = Scaled(8);
  const int before = scrollY_;
  // Below the view the smaller of two distances is scrolled, so a control taller than the view
  // stops with its top at the margin.
  if (place.top < margin)
    scrollY_ += place.top - margin;
  else if (place.bottom > client.bottom - margin)
    scrollY_ += std::min<int>(place.bottom - client.bottom + margin, place.top - margin);
  if (scrollY_ != before)
    Scroll(SB_VERT, -1);
}

} // namespace velmora::win32
