#include "ui/form/way_back_form.h"

#include <string_view>

namespace velmora::form {

std::string FieldHint(const HeaderField &field) {
  const std::string_view key = field.key;
  const std::string edi(key.substr(0, key.find('.')));
  return field.check == ValueCheck::Day ? "YYYY-MM-DD; EDI key " + edi : "EDI key " + edi;
}

} // namespace velmora::form
