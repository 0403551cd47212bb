#ifndef VELMORA_UI_WEB_PAGE_CHECK_MARKUP_H
#define VELMORA_UI_WEB_PAGE_CHECK_MARKUP_H

// The check's mode as the page's HTML, from the window's table of its
// controls (ids "check-NAME"): the log's drop zone where the window has its
// path and Browse, the fields with their labels and hints, the notes, the
// tables and the buttons, each beside the one before where the window puts
// it there.

#include <string>
#include <string_view>

namespace velmora::web {

/// The controls from the one named first to the one named last, in order.
std::string CheckMarkup(std::string_view first, std::string_view last);

} // namespace velmora::web

#endif
