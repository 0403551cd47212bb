#ifndef VELMORA_UI_FORM_CONTROLS_H
#define VELMORA_UI_FORM_CONTROLS_H

// A window's controls as data: each one's name, kind, caption and hint, the
// group box it sits in, and whether it stands beside the one before (a
// Header entry stands for the EDI header's fields in their groups). The
// table's order is the order of Tab; a '&' in a caption marks its shortcut.
// Each toolkit builds any such table with one adapter of its own.

#include <span>
#include <string>

namespace velmora::form {

enum class ElementKind {
  Path,    ///< a file's path, typed or browsed to
  Text,    ///< a line of text
  Moment,  ///< a minute typed as YYYY-MM-DD HH:MM
  Lines,   ///< several lines of text
  Choice,  ///< a drop-down list of items
  Number,  ///< a whole number from 1 to most, with arrows
  Button,  ///< the first Default one is pressed by Enter
  Note,    ///< words the window writes, lines tall
  Error,   ///< the error of the control before it; hidden while there is none
  Table,   ///< rows of columns, lines tall
  Progress, ///< how far a long task is; hidden while none runs
  Header,  ///< the EDI header's fields in their groups (kHeaderGroups)
};

/// A group box around controls, by its name and caption.
struct ElementGroup {
  const char *name;
  const char *caption;
};

struct Element {
  const char *name; ///< what the window and its tests find it by
  ElementKind kind;
  const char *caption = nullptr; ///< a field's label, a button's text
  const char *hint = nullptr;    ///< its tooltip
  const ElementGroup *group = nullptr; ///< the box it sits in; nullptr for none
  bool beside = false;           ///< on the row of the control before it
  std::span<const char *const> items = {}; ///< a choice's items, a table's columns
  std::span<const int> widths = {}; ///< a table's columns' widths, in average characters
  int lines = 1;                 ///< a note's or a table's height
  int most = 0;                  ///< a number's greatest value
  bool acting = false;           ///< a button that acts on the table's chosen row
  bool isDefault = false;        ///< a button that Enter presses
};

/// The control of that name; nullptr for none.
const Element *Find(std::span<const Element> controls, const std::string &name);

/// A header field's control and its error, by the field's key.
std::string FieldName(const std::string &key); ///< "field-PCall"
std::string ErrorName(const std::string &key); ///< "error-PCall"
std::string WarningName(const std::string &key); ///< "warning-PSect"

} // namespace velmora::form

#endif
