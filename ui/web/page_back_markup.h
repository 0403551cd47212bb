#ifndef VELMORA_UI_WEB_PAGE_BACK_MARKUP_H
#define VELMORA_UI_WEB_PAGE_BACK_MARKUP_H

// The way back's fields as the page's HTML, from the window's table of its
// controls: each field with its label, hint and error (ids "back-NAME",
// "back-NAME-hint", "back-NAME-error"), the header's groups as fieldsets.
// The log's drop zone, the rows written and the buttons are the page's own
// idiom and stay in its template.

#include "ui/form/elements.h"

#include <span>
#include <string>

namespace velmora::web {

/// The fields of the elements in group, in their order.
std::string FieldsMarkup(std::span<const form::Element> elements, const form::ElementGroup *group);

/// The same in a fieldset with the group's caption.
std::string GroupMarkup(std::span<const form::Element> elements, const form::ElementGroup &group);
/// The EDI header's fields in their groups, each a fieldset.
std::string HeaderMarkup();

/// One field of a table (a choice, a number, a text) with its label and
/// hint, and its error where error says so, under the page's id.
std::string ElementField(const form::Element &element, const std::string &id, bool error);

/// The page's id of a control named in the table: "back-from", "back-TDate-first".
std::string PageId(const std::string &name);

} // namespace velmora::web

#endif
