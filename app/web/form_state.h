#ifndef VELMORA_APP_WEB_FORM_STATE_H
#define VELMORA_APP_WEB_FORM_STATE_H

// The way back's form as the page hands it over (every field's text and the
// own call and locator an EDI log filled in, as KEY=VALUE lines; the chosen
// contest's days as first;last), and JSON for the answers.

#include "ui/form/way_back_flow.h"

#include <map>
#include <string>
#include <string_view>

namespace velmora::web {

/// KEY=VALUE lines as a map.
std::map<std::string, std::string> KeyValues(const char *lines);

/// The form's state, holding the texts it reads.
class FormState {
public:
  FormState(const char *fields, const char *filled, const char *automatic);
  FormState(const FormState &) = delete;
  FormState &operator=(const FormState &) = delete;
  const form::HeaderState &State() const { return state_; }

private:
  std::map<std::string, std::string> typed_;
  form::HeaderState state_;
};

std::string Json(std::string_view text);
template <typename Range> std::string JsonList(const Range &texts) {
  std::string out = "[";
  for (const auto &text : texts)
    out += (out.size() > 1 ? "," : "") + Json(text);
  return out + "]";
}

} // namespace velmora::web

#endif
