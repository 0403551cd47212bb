#ifndef VELMORA_APP_WEB_LINES_H
#define VELMORA_APP_WEB_LINES_H

// The page hands lists over as text, one item a line.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::web {

inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return lines;
}

} // namespace velmora::web

#endif
