#ifndef VELMORA_CONVERSION_PLATFORM_OUTPUT_PATH_H
#define VELMORA_CONVERSION_PLATFORM_OUTPUT_PATH_H

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

/// Where the file name starts: after the last "/" (on Windows also after the
/// last "\\" or a drive prefix such as "C:").
std::size_t FileNameStart(std::string_view path);

/// The output path for a source path: the source's folder part as typed, then
/// its file name up to the name's first ".", then suffix.
std::string OutputPathFor(const std::string &sourcePath, std::string_view suffix = "_new.adi");

} // namespace velmora

#endif
