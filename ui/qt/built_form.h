#ifndef VELMORA_UI_QT_BUILT_FORM_H
#define VELMORA_UI_QT_BUILT_FORM_H

// A window's table of controls on Qt Widgets: a column of group boxes, each
// a QFormLayout of labelled rows, a field's error below it, controls beside
// one another on a row where the table says so. Each widget is named as in
// the table and found by that name.

#include "ui/form/elements.h"

#include <QWidget>

#include <map>
#include <span>
#include <string>

class QFormLayout;
class QVBoxLayout;
class QHBoxLayout;

namespace velmora {

class BuiltForm {
public:
  /// The controls in a column on a widget of their own, in the table's order of Tab.
  QWidget *Build(std::span<const form::Element> controls, QWidget *parent);
  /// The same filling window, scrolling where the window is smaller.
  void BuildScrolled(std::span<const form::Element> controls, QWidget *window);
  /// A control by its name (a header field's by form::FieldName); nullptr for none.
  QWidget *Widget(const std::string &name) const;
  template <class T> T *Get(const std::string &name) const { return qobject_cast<T *>(Widget(name)); }
  /// A group box by the group's name.
  QWidget *Group(const std::string &name) const { return Widget(name); }

private:
  struct Row {
    QHBoxLayout *line = nullptr; // what stands on the row
    QVBoxLayout *cell = nullptr; // the row, its error and its warning below
  };
  QFormLayout *Rows(const form::ElementGroup *group, QWidget *parent, QVBoxLayout *column);
  void Place(const form::Element &control, QWidget *box, QFormLayout *rows);
  void PlaceHeader(QWidget *parent, QVBoxLayout *column);
  QWidget *Make(const form::Element &control, QWidget *box);
  void AddRow(QFormLayout *rows, const char *caption, QWidget *widget, bool stretch);
  QWidget *Named(QWidget *widget, const std::string &name);

  std::map<std::string, QWidget *> widgets_;
  Row row_;
  std::span<const form::Element> controls_;
};

} // namespace velmora

#endif
