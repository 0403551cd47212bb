/*
 * Writes a run of the check's table of controls as HTML, for the generator to put into its
 * template. CheckMarkup finds the first control by name, walks on to the last one and groups those
 * marked beside into rows, while ElementMarkup writes each control by its kind, leaving choices
 * and numbers to ElementField. A name not found or a kind without markup throws, so a table the
 * page cannot show stops the build of the page.
 */
#include "ui/web/page_check_markup.h"

#include "ui/form/check_form.h"
#include "ui/web/page_back_markup.h"
#include "ui/web/page_text.h"

#include <span>
#include <stdexcept>

namespace velmora::web {
namespace {

using form::Element;
using form::ElementKind;

// The name goes in unchanged, without PageId's replacements: the generator looks for exactly
// id="check-NAME" to see that each control was placed.
std::string Id(const Element &element) { return std::string("check-") + element.name; }

// The tables' names for a screen reader; the window shows them by place.
std::string_view TableName(const Element &element) {
  return std::string_view(element.name) == form::check::kTotals ? "Totals" : "Findings";
}

std::string ElementMarkup(std::span<const Element> elements, std::size_t at) {
  const Element &element = elements[at];
  const std::string id = Id(element);
  switch (element.kind) {
  case ElementKind::Path: // the drop zone is the file chooser
    return "<button id=\"" + id + "\" class=\"drop-zone\" type=\"button\">" + Html(form::kNoLogYet) +
           "</button>\n<input id=\"check-file\" type=\"file\" accept=\".edi,.EDI,.txt\" hidden>\n"
           "<p id=\"check-name\" class=\"name\" hidden></p>\n";
  case ElementKind::Error:
    return "<p class=\"field-error\" id=\"" + id + "\" hidden></p>\n";
  case ElementKind::Choice:
  case ElementKind::Number:
    // Looks one element ahead, as FieldsMarkup does, to tell whether the field has an error.
    return ElementField(element, id, at + 1 < elements.size() && elements[at + 1].kind == ElementKind::Error);
  case ElementKind::Note: {
    // Only the status note is a live region, read out when its text changes; other notes stay
    // silent.
    const bool status = std::string_view(element.name) == form::check::kStatus;
    return "<p id=\"" + id + "\" class=\"note\"" + (status ? " role=\"status\" aria-live=\"polite\"" : "") +
           "></p>\n";
  }
  case ElementKind::Table: {
    std::string html = "<div class=\"table-scroll\"><table class=\"bands\" id=\"" + id + "\">\n<caption class=\"visually-hidden\">" +
                       std::string(TableName(element)) + "</caption>\n<thead><tr>";
    for (const char *column : element.items) // a column of row names has no heading
      html += *column ? std::string("<th scope=\"col\">") + Html(column) + "</th>" : std::string("<td></td>");
    return html + "</tr></thead>\n<tbody></tbody>\n</table></div>\n";
  }
  case ElementKind::Button:
    return "<button id=\"" + id + "\" type=\"button\">" + Caption(element.caption) + "</button>\n";
  case ElementKind::Progress:
    return "<progress id=\"" + id + "\" max=\"1000\" value=\"0\" aria-label=\"Check progress\" hidden></progress>\n";
  default:
    throw std::runtime_error(std::string("the check's page has no place for ") + element.name);
  }
}

} // namespace

// Both ends are included. Last must be the final control of its row, because the name is compared
// only after the whole row is written: with B beside A, a run ending at A is not recognised and
// goes on past it.
std::string CheckMarkup(std::string_view first, std::string_view last) {
  const std::span<const Element> elements = form::kCheckElements;
  std::size_t at = 0;
  while (at < elements.size() && elements[at].name != first)
    ++at;
  if (at == elements.size())
    throw std::runtime_error("the check has no " + std::string(first));
  std::string html;
  for (; at < elements.size(); ++at) {
    const bool path = elements[at].kind == ElementKind::Path;
    // A row opens only if the next control is beside this one, so a control standing alone gets no
    // wrapper. The path never opens one.
    const bool row = !path && at + 1 < elements.size() && elements[at + 1].beside;
    if (row)
      html += "<div class=\"check-row\">\n";
    html += ElementMarkup(elements, at);
    // Those beside it share its row; Browse beside the path is the drop zone.
    while (at + 1 < elements.size() && elements[at + 1].beside) {
      // Moves the outer loop's index too, so controls taken into this row are not written again.
      // Those beside the path are passed over without markup.
      ++at;
      if (!path)
        html += ElementMarkup(elements, at);
    }
    if (row)
      html += "</div>\n";
    if (elements[at].name == last)
      return html;
  }
  // Reached when last is absent, stands before first or lies inside a row; the text gathered so
  // far is dropped.
  throw std::runtime_error("the check has no " + std::string(last) + " after " + std::string(first));
}

} // namespace velmora::web
