#ifndef VELMORA_UI_WIN32_BASE_WINDOW_H
#define VELMORA_UI_WIN32_BASE_WINDOW_H

// A top-level window as an object: its window procedure finds the object
// through GWLP_USERDATA, stored at WM_NCCREATE from the creation's
// parameter, and hands every message to the object's HandleMessage. The
// object clears the pointer as its window goes.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace velmora::win32 {

template <typename Window> class BaseWindow {
public:
  HWND Handle() const { return window_; }

protected:
  BaseWindow() = default;
  ~BaseWindow() = default;

  /// The class's procedure: CreateWindowExW is given the object as its parameter.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto *created = static_cast<Window *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
      created->window_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto *self = reinterpret_cast<Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->HandleMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
};

/// A font a window owns: deleted with it, or when another replaces it.
class OwnedFont {
public:
  OwnedFont() = default;
  OwnedFont(const OwnedFont &) = delete;
  OwnedFont &operator=(const OwnedFont &) = delete;
  ~OwnedFont() { Reset(nullptr); }
  void Reset(HFONT font) {
    if (font_ != nullptr)
      DeleteObject(font_);
    font_ = font;
  }
  HFONT get() const { return font_; }

private:
  HFONT font_ = nullptr;
};

} // namespace velmora::win32

#endif
