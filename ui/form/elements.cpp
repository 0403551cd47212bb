/*
 * Finds controls in a table by name and derives a header field's control names from its key.
 */
#include "ui/form/elements.h"

#include <algorithm>

namespace velmora::form {

const Element *Find(std::span<const Element> controls, const std::string &name) {
  const auto found = std::find_if(controls.begin(), controls.end(),
                                  [&name](const Element &control) { return name == control.name; });
  // The pointer leads into the caller's table and is valid only as long as that.
  return found == controls.end() ? nullptr : &*found;
}

std::string FieldName(const std::string &key) { return "field-" + key; }
std::string ErrorName(const std::string &key) { return "error-" + key; }
std::string WarningName(const std::string &key) { return "warning-" + key; }

} // namespace velmora::form
