#ifndef VELMORA_UI_WIN32_SCROLLING_FORM_H
#define VELMORA_UI_WIN32_SCROLLING_FORM_H

// A window's controls as a column in layout pixels (13-pixel lines), scaled
// to the line its font draws, and scrolled where its screen is smaller than
// the column: the window sized to the whole column where the work area has
// room, scroll bars where it has not, and a control brought into sight.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <vector>

namespace velmora::win32 {

class ScrollingForm {
public:
  /// The window whose children are placed.
  void Attach(HWND window) { window_ = window; }
  /// A child at its place in layout pixels.
  void Add(HWND control, int left, int top, int width, int height);
  /// A child's new size in layout pixels (a group box once its rows are in).
  void Resize(HWND control, int width, int height);
  /// A child's place in layout pixels; empty for one not added.
  RECT PlaceOf(HWND control) const;
  /// The column's size in layout pixels.
  void SetContent(int width, int height);
  /// The line the window's font draws: layout pixels scale by it.
  void SetLine(int lineHeight) { lineHeight_ = lineHeight; }
  int Scaled(int pixels) const { return MulDiv(pixels, lineHeight_, 13); }
  /// Called once the children are placed (controls that follow another).
  void SetAfterPlacing(std::function<void()> after) { afterPlacing_ = std::move(after); }

  /// The window sized to the column, within the work area of its screen (or
  /// of suggested, the place WM_DPICHANGED gives).
  void Fit(const RECT *suggested);
  /// A scroll bar's SB_ request, or -1 to keep the place within a new size.
  void Scroll(int bar, int request);
  /// Scrolls a child into sight, with a margin.
  void ScrollIntoView(HWND control);
  bool Empty() const { return placed_.empty(); }
  /// Every child, in the order added.
  std::vector<HWND> Children() const;

private:
  struct Placed {
    HWND handle;
    int left, top, width, height; // in layout pixels, before scrolling
  };
  void Place();
  SIZE Room() const;

  HWND window_ = nullptr;
  int lineHeight_ = 13;
  std::vector<Placed> placed_;
  int contentWidth_ = 0, contentHeight_ = 0; // in layout pixels
  int scrollX_ = 0, scrollY_ = 0;            // in window pixels
  std::function<void()> afterPlacing_;
};

} // namespace velmora::win32

#endif
