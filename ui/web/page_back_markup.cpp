/*
 * Turns table elements and header fields into HTML text. HeaderMarkup and ElementField, which
 * FieldsMarkup calls per element, each fill a Field and hand it to FieldMarkup; that writes the
 * label, hint, suggestions and messages around the input that Control writes. No state outlives a
 * call. What holds the pieces together is the id: the label, aria-describedby and list attributes
 * point at ids made from it by suffix, so a suffix changed where it is written must change where
 * it is referred to.
 */
#include "ui/web/page_back_markup.h"

#include "ui/form/way_back_form.h"
#include "ui/web/page_text.h"

#include <algorithm>
#include <sstream>
#include <string_view>

namespace velmora::web {
namespace {

using form::ElementKind;

// The browser's input types for what an autocomplete token asks.
std::string_view InputType(const char *autocomplete) {
  // A null token becomes an empty one, which falls through to "text".
  const std::string_view token = autocomplete ? autocomplete : "";
  return token == "email" ? "email" : token == "tel" ? "tel" : "text";
}

// One of the two pointers is set, to an object the caller keeps alive for the call. Control reads
// element unchecked for Choice, Lines and Number, so a Field of those kinds must have it.
struct Field {
  std::string id;
  std::string caption, hint;
  ElementKind kind;
  const form::Element *element = nullptr;     // a control of the table
  const form::HeaderField *header = nullptr;  // or a header field
  bool error = false;                         // an error goes with it
};

void Control(std::ostringstream &html, const Field &field, const std::string &describedBy) {
  const std::string &id = field.id;
  const std::string described = " aria-describedby=\"" + describedBy + "\"";
  switch (field.kind) {
  case ElementKind::Choice:
    html << "<select id=\"" << id << "\"" << described << ">";
    // The option's value is the item's index, so reordering the items changes what a value means.
    for (std::size_t i = 0; i < field.element->items.size(); ++i)
      html << "<option value=\"" << i << "\">" << Html(field.element->items[i]) << "</option>";
    html << "</select>\n";
    return;
  case ElementKind::Lines:
    // One row fewer than the table's lines: 5 lines give rows="4".
    html << "<textarea id=\"" << id << "\" rows=\"" << field.element->lines - 1 << "\"" << described
         << "></textarea>\n";
    return;
  case ElementKind::Number:
    html << "<input type=\"number\" id=\"" << id << "\" min=\"1\" max=\"" << field.element->most
         << "\" step=\"1\" value=\"1\"" << described << ">\n";
    return;
  // Text and Moment go on to the plain input below.
  default:
    break;
  }
  const char *autocomplete = field.header ? field.header->autocomplete : nullptr;
  html << "<input type=\"" << InputType(autocomplete) << "\" id=\"" << id << "\"";
  // Header fields come in as Text, so a day among them is known by its check, not by its kind.
  const bool day = field.header && field.header->check == ValueCheck::Day;
  if (field.kind == ElementKind::Moment || day)
    html << " inputmode=\"numeric\"";
  html << " autocomplete=\"" << (autocomplete ? autocomplete : "off") << "\" spellcheck=\"false\"";
  // The same condition as for the datalist in FieldMarkup, so the list attribute has its target.
  if (field.header && !field.header->suggestions.empty())
    html << " list=\"" << id << "-suggestions\"";
  html << described << ">\n";
}

// A field: its label, the control, its hint, a warning, its error.
void FieldMarkup(std::ostringstream &html, const Field &field) {
  const bool wide = field.kind == ElementKind::Choice || field.kind == ElementKind::Lines;
  const std::string &id = field.id;
  const bool warning = field.header && field.header->warning;
  // Names just the paragraphs written below: "back-from" with an error but no warning gives
  // "back-from-hint back-from-error". The hint is named without a condition, so its paragraph is
  // written even when empty.
  std::string describedBy = id + "-hint";
  if (warning)
    describedBy += " " + id + "-warning";
  if (field.error)
    describedBy += " " + id + "-error";
  html << "<div class=\"field" << (wide ? " wide" : "") << "\" id=\"" << id << "-field\">\n"
       << "<label for=\"" << id << "\">" << Caption(field.caption) << "</label>\n";
  Control(html, field, describedBy);
  if (field.kind == ElementKind::Choice) // a narrow drop-down cuts its text: here it reads whole
    html << "<p class=\"chosen\" id=\"" << id << "-chosen\" aria-hidden=\"true\"></p>\n";
  html << "<p class=\"hint\" id=\"" << id << "-hint\">" << Html(field.hint) << "</p>\n";
  if (field.header && !field.header->suggestions.empty()) {
    html << "<datalist id=\"" << id << "-suggestions\">";
    for (const char *suggestion : field.header->suggestions)
      html << "<option value=\"" << Html(suggestion) << "\"></option>";
    html << "</datalist>\n";
  }
  if (warning)
    html << "<p class=\"warning\" id=\"" << id << "-warning\"></p>\n";
  if (field.error)
    html << "<p class=\"field-error\" id=\"" << id << "-error\" hidden></p>\n";
  html << "</div>\n";
}

} // namespace

std::string HeaderMarkup() {
  std::ostringstream html;
  for (const form::HeaderGroup &group : form::kHeaderGroups) {
    html << "<fieldset>\n<legend>" << Html(group.caption) << "</legend>\n<div class=\"options\">\n";
    for (const form::HeaderField &header : group.fields) {
      Field field{PageId(form::FieldName(header.key)), header.label, form::FieldHint(header), ElementKind::Text};
      field.header = &header;
      // Each header field gets an error paragraph, hidden at first; table elements get one only
      // where the caller asks.
      field.error = true;
      FieldMarkup(html, field);
    }
    html << "</div>\n</fieldset>\n";
  }
  return html.str();
}

namespace {

bool IsField(ElementKind kind) {
  return kind == ElementKind::Text || kind == ElementKind::Moment || kind == ElementKind::Choice ||
         kind == ElementKind::Lines || kind == ElementKind::Number;
}

} // namespace

// Drops a leading "field-" (6 characters) and turns dots into hyphens: "field-TDate.first" becomes
// "back-TDate-first".
std::string PageId(const std::string &name) {
  std::string id = "back-" + (name.starts_with("field-") ? name.substr(6) : name);
  std::replace(id.begin(), id.end(), '.', '-');
  return id;
}

std::string FieldsMarkup(std::span<const form::Element> elements, const form::ElementGroup *group) {
  std::ostringstream html;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const form::Element &element = elements[i];
    // Groups are compared by address, so the caller passes the table's own group object, not a
    // copy; null picks the elements without a group.
    if (element.group != group || !IsField(element.kind))
      continue;
    // An error belongs to the element directly before it in the table. The bounds test comes
    // first, as the last element has no successor.
    html << ElementField(element, PageId(element.name),
                         i + 1 < elements.size() && elements[i + 1].kind == ElementKind::Error);
  }
  return html.str();
}

std::string ElementField(const form::Element &element, const std::string &id, bool error) {
  std::ostringstream html;
  // A null caption or hint becomes empty text, since a std::string must not be built from a null
  // pointer.
  Field field{id, element.caption ? element.caption : "", element.hint ? element.hint : "", element.kind};
  field.element = &element;
  field.error = error;
  FieldMarkup(html, field);
  return html.str();
}

std::string GroupMarkup(std::span<const form::Element> elements, const form::ElementGroup &group) {
  return "<fieldset id=\"" + PageId(group.name) + "\">\n<legend>" + Html(group.caption) +
         "</legend>\n<div class=\"options\">\n" + FieldsMarkup(elements, &group) + "</div>\n</fieldset>\n";
}

} // namespace velmora::web
