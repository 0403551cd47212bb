#include "conversion/platform/output_path.h"

namespace velmora {

std::size_t FileNameStart(std::string_view path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos && path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    return 2;
#else
  const std::size_t separator = path.rfind('/');
#endif
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string OutputPathFor(const std::string &sourcePath, std::string_view suffix) {
  // Beside the source: a "." in a folder name must not move the output.
  const std::size_t name = FileNameStart(sourcePath);
  const std::size_t dot = sourcePath.find('.', name);
  return sourcePath.substr(0, dot).append(suffix);
}

} // namespace velmora
