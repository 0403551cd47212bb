/*
 * Parses the page's text into the header state that the form rules query by key.
 */
#include "app/web/form_state.h"

#include "app/web/lines.h"
#include "conversion/text/byte_text.h"
#include "conversion/text/json_text.h"


namespace velmora::web {

std::map<std::string, std::string> KeyValues(const char *lines) {
  std::map<std::string, std::string> values;
  for (const auto &line : Lines(lines)) {
    // Splits at the first '=', so A=b=c gives A the value b=c; a line without one is skipped, and
    // a repeated key keeps its last value.
    if (const std::size_t equals = line.find('='); equals != std::string::npos)
      values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

FormState::FormState(const char *fields, const char *filled, const char *automatic) : typed_(KeyValues(fields)) {
  const std::string days = automatic;
  // With no semicolon the whole text becomes the first day and the last stays empty.
  const std::size_t semicolon = days.find(';');
  // Reads typed_ through this, so a copied state would still look into the original object.
  state_ = {[this](const std::string &key) {
              const auto found = typed_.find(key);
              return found == typed_.end() ? std::string() : std::string(Trim(found->second));
            },
            KeyValues(filled), days.substr(0, semicolon),
            semicolon == std::string::npos ? std::string() : days.substr(semicolon + 1)};
}

std::string Json(std::string_view text) { return JsonString(text); }

} // namespace velmora::web
