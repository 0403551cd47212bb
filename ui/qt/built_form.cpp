/*
 * Turns a table of elements into Qt widgets. Build walks the table once, opens a box whenever the
 * group changes, and lets Place put each control on a new row, beside the one before, or, for an
 * error, below it. row_ carries the row last begun from one call to the next, so the table's order
 * decides what joins what. Named enters each widget into widgets_, where Widget and Get look it up
 * afterwards. The widgets belong to their Qt parents; the map holds plain pointers, good only
 * while those live.
 */
#include "ui/qt/built_form.h"

#include "ui/form/way_back_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QWheelEvent>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
namespace {

using form::ElementKind;

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

QLabel *Words(QWidget *parent, bool hidden) {
  auto *label = new QLabel(parent);
  label->setWordWrap(true);
  label->setVisible(!hidden);
  return label;
}

// A field's error: in the error colour (7:1 on the window), after a warning
// icon, so that neither colour nor words alone say it.
class ErrorLabel : public QLabel {
public:
  explicit ErrorLabel(QWidget *parent) : QLabel(parent) {
    setWordWrap(true);
    hide();
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0xA8, 0x00, 0x1C));
    setPalette(colours);
    // The icon is a square one text line high and the margin adds a third of that as a gap: at 15
    // pixels the words start at 20, leaving 5 between.
    const int icon = fontMetrics().height();
    setContentsMargins(icon + icon / 3, 0, 0, 0);
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    // The words go first; the icon is then drawn in the left margin they keep free, level with
    // their first line.
    QLabel::paintEvent(event);
    QPainter painter(this);
    const int icon = fontMetrics().height();
    style()->standardIcon(QStyle::SP_MessageBoxWarning).paint(&painter, QRect(0, 0, icon, icon));
  }
};

QTableWidget *Table(const form::Element &control, bool acting, QWidget *parent) {
  QStringList columns;
  for (const char *column : control.items)
    columns << Text(column);
  // Inserting at size() - 1 makes headings A, B, C into A, B, blank, C. It needs at least one
  // heading in the element's items.
  if (acting) // each row's own buttons, before the last column, which wraps
    columns.insert(columns.size() - 1, QString());
  auto *table = new QTableWidget(0, static_cast<int>(columns.size()), parent);
  table->setHorizontalHeaderLabels(columns);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(false); // Tab goes on through the window
  table->setWordWrap(true);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setMinimumHeight(table->fontMetrics().height() * control.lines);
  return table;
}

// A table whose group has buttons that act on its chosen row: on Qt, each row has them.
// A choice or a number takes the wheel only with the focus: scrolling the
// form over it changes nothing, the wheel goes on to what scrolls.
class WheelWithFocus : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The cast holds because TakeWheelWithFocus installs this filter on widgets only.
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() != QEvent::Wheel || widget->hasFocus())
      return false;
    // The search starts at the parent, so it finds the nearest scroll area around the widget and
    // not the widget itself.
    QWidget *scrolled = widget->parentWidget();
    while (scrolled != nullptr && qobject_cast<QAbstractScrollArea *>(scrolled) == nullptr)
      scrolled = scrolled->parentWidget();
    if (scrolled == nullptr)
      return true; // nothing scrolls: the wheel changes nothing
    QWidget *viewport = static_cast<QAbstractScrollArea *>(scrolled)->viewport();
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // A wheel event carries a position local to its receiver, so it is made anew: the global
    // position stays, the local one is mapped to the viewport.
    QWheelEvent passed(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                       wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                       wheel->inverted());
    // sendEvent delivers before it returns, which is why the event can live on the stack.
    QCoreApplication::sendEvent(viewport, &passed);
    return true;
  }
};

void TakeWheelWithFocus(QWidget *widget) {
  // StrongFocus takes the focus by Tab and by click but not by the wheel. If the wheel could give
  // the focus, turning it over the widget would soon satisfy the filter's hasFocus() test and
  // change the value.
  widget->setFocusPolicy(Qt::StrongFocus);
  widget->installEventFilter(new WheelWithFocus(widget));
}

// Groups are compared by pointer, so a table in no group matches acting controls that are also in
// none.
bool ActsOnRows(std::span<const form::Element> controls, const form::Element &table) {
  return std::any_of(controls.begin(), controls.end(),
                     [&table](const form::Element &each) { return each.acting && each.group == table.group; });
}

} // namespace

QWidget *BuiltForm::Build(std::span<const form::Element> controls, QWidget *parent) {
  // Kept for Make, which looks through the whole table to learn whether a table's rows get
  // buttons. It is a view and owns nothing, so the elements must outlive its use.
  controls_ = controls;
  auto *content = new QWidget(parent);
  auto *column = new QVBoxLayout(content);
  const form::ElementGroup *group = nullptr;
  QWidget *box = nullptr;
  QFormLayout *rows = nullptr;
  for (const form::Element &control : controls) {
    if (control.kind == ElementKind::Header) {
      PlaceHeader(content, column);
      // Makes the next control open a new box below the header, even when its group is the same as
      // before the header.
      rows = nullptr;
      continue;
    }
    // Only the group just before is compared, so a group's controls must stand together: A, A, B,
    // A gives three boxes, and the name of A then finds the last.
    if (rows == nullptr || control.group != group) {
      group = control.group;
      rows = Rows(group, content, column);
      box = rows->parentWidget();
    }
    Place(control, box, rows);
  }
  // Takes up the spare height, so the boxes stay together at the top.
  column->addStretch();
  return content;
}

// A group box, or a plain part of the column for controls in none.
QFormLayout *BuiltForm::Rows(const form::ElementGroup *group, QWidget *parent, QVBoxLayout *column) {
  QWidget *box = group ? Named(new QGroupBox(Text(group->caption), parent), group->name) : new QWidget(parent);
  auto *rows = new QFormLayout(box);
  if (!group)
    rows->setContentsMargins(0, 0, 0, 0);
  column->addWidget(box);
  // Forgets the last row of the box before, so that an error or a control marked beside cannot
  // land in the wrong group.
  row_ = {};
  return rows;
}

void BuiltForm::Place(const form::Element &control, QWidget *box, QFormLayout *rows) {
  if (control.acting)
    return; // a row's buttons are the table's
  QWidget *widget = Named(Make(control, box), control.name);
  // An error joins the cell of the row last begun, so it must follow its field in the table. With
  // no row begun yet it gets one of its own.
  if (control.kind == ElementKind::Error && row_.cell) {
    row_.cell->addWidget(widget);
    return;
  }
  if (control.beside && row_.line) {
    const bool grows = control.kind == ElementKind::Note;
    // The last item on a line is the stretch AddRow put there, hence count() - 1: field, stretch
    // becomes field, button, stretch. A note takes a share of the spare width, other controls keep
    // their own.
    row_.line->insertWidget(row_.line->count() - 1, widget, grows ? 1 : 0);
    return;
  }
  const bool stretch = control.kind == ElementKind::Path || control.kind == ElementKind::Note ||
                       control.kind == ElementKind::Progress ||
                       control.kind == ElementKind::Table || control.kind == ElementKind::Lines ||
                       control.kind == ElementKind::Choice || control.kind == ElementKind::Error;
  // A button shows its caption on itself, so its row gets no label.
  AddRow(rows, control.kind == ElementKind::Button ? nullptr : control.caption, widget, stretch);
}

// A row: its label (the shortcut reaching the field), the line of what
// stands on it, and below that its error.
void BuiltForm::AddRow(QFormLayout *rows, const char *caption, QWidget *widget, bool stretch) {
  row_.cell = new QVBoxLayout;
  row_.cell->setSpacing(2);
  row_.line = new QHBoxLayout;
  row_.line->addWidget(widget, stretch ? 1 : 0);
  // Exactly one of the two factors is 1: either the widget fills the line, or the empty end does
  // and the widget keeps its natural width at the left.
  row_.line->addStretch(stretch ? 0 : 1);
  row_.cell->addLayout(row_.line);
  // Without a label the cell spans both columns of the form layout.
  if (caption == nullptr) {
    rows->addRow(row_.cell);
    return;
  }
  auto *label = new QLabel(Text(caption), rows->parentWidget());
  label->setBuddy(widget);
  rows->addRow(label, row_.cell);
}

QWidget *BuiltForm::Make(const form::Element &control, QWidget *box) {
  QWidget *widget = nullptr;
  switch (control.kind) {
  case ElementKind::Path:
  case ElementKind::Text:
  case ElementKind::Moment: {
    auto *edit = new QLineEdit(box);
    edit->setAcceptDrops(false); // a log dropped goes to the window
    widget = edit;
    break;
  }
  case ElementKind::Lines: {
    auto *lines = new QPlainTextEdit(box);
    // Tab moves to the next control instead of being typed into the text.
    lines->setTabChangesFocus(true);
    // One line more than asked for leaves room for the frame and margins: three lines of 15 pixels
    // allow 60.
    lines->setMaximumHeight(lines->fontMetrics().height() * (control.lines + 1));
    widget = lines;
    break;
  }
  case ElementKind::Choice: {
    auto *choice = new QComboBox(box);
    for (const char *item : control.items)
      choice->addItem(Text(item));
    TakeWheelWithFocus(choice);
    widget = choice;
    break;
  }
  case ElementKind::Number: {
    auto *number = new QSpinBox(box);
    number->setRange(1, control.most);
    TakeWheelWithFocus(number);
    widget = number;
    break;
  }
  case ElementKind::Button: {
    auto *button = new QPushButton(Text(control.caption), box);
    // Lets Enter press the button while it has the focus, also in a window that is not a dialog.
    button->setAutoDefault(true);
    button->setDefault(control.isDefault);
    widget = button;
    break;
  }
  case ElementKind::Note:
    widget = Words(box, false);
    break;
  case ElementKind::Error:
    widget = new ErrorLabel(box);
    break;
  case ElementKind::Table:
    widget = Table(control, ActsOnRows(controls_, control), box);
    break;
  case ElementKind::Progress: {
    auto *bar = new QProgressBar(box);
    // The scale is in thousandths, the unit CheckWindow::ShowProgress passes on. The bar stays
    // hidden until a run shows it.
    bar->setRange(0, 1000);
    bar->hide();
    widget = bar;
    break;
  }
  // Would leave widget null, which neither the hint below nor Named can take; Build sends headers
  // to PlaceHeader before Make is reached.
  case ElementKind::Header:
    break;
  }
  if (control.hint) {
    widget->setToolTip(Text(control.hint));
    widget->setWhatsThis(widget->toolTip());
  }
  return widget;
}

// The header's groups, each field with its error (and its warning) below it.
void BuiltForm::PlaceHeader(QWidget *parent, QVBoxLayout *column) {
  for (const form::HeaderGroup &group : form::kHeaderGroups) {
    auto *box = new QGroupBox(Text(group.caption), parent);
    auto *rows = new QFormLayout(box);
    for (const form::HeaderField &field : group.fields) {
      // Named returns the very widget it was given, so the cast back to QLineEdit holds.
      auto *input = static_cast<QLineEdit *>(Named(new QLineEdit(box), form::FieldName(field.key)));
      input->setMinimumHeight(input->sizeHint().height()); // never squeezed by a note below it
      input->setToolTip(QString::fromStdString(form::FieldHint(field)));
      input->setWhatsThis(input->toolTip());
      AddRow(rows, field.label, input, true);
      // The label starts hidden and takes no room, but already has its place under the field, so
      // showing an error later needs no change of layout.
      row_.cell->addWidget(Named(new ErrorLabel(box), form::ErrorName(field.key)));
      if (!field.suggestions.empty()) {
        QStringList suggestions;
        for (const char *suggestion : field.suggestions)
          suggestions << Text(suggestion);
        input->setCompleter(new QCompleter(suggestions, input));
      }
      if (field.warning) {
        QLabel *warning = Words(box, false);
        warning->setText(Text(field.warning));
        row_.cell->addWidget(Named(warning, form::WarningName(field.key)));
      }
    }
    column->addWidget(box);
  }
  row_ = {};
}

QWidget *BuiltForm::Named(QWidget *widget, const std::string &name) {
  widget->setObjectName(QString::fromStdString(name));
  // A name used twice keeps its later widget here, so names must be unique across groups, controls
  // and header fields.
  widgets_[name] = widget;
  return widget;
}

QWidget *BuiltForm::Widget(const std::string &name) const {
  // An unknown name gives nullptr, and Get also gives nullptr when the widget is of another type,
  // so a wrong name or type shows up only where the pointer is used.
  const auto found = widgets_.find(name);
  return found == widgets_.end() ? nullptr : found->second;
}

void BuiltForm::BuildScrolled(std::span<const form::Element> controls, QWidget *window) {
  auto *scroll = new QScrollArea(window);
  scroll->setWidget(Build(controls, scroll));
  // Lets the content follow the window's width and height; without it the form would keep its own
  // size inside the scroll area.
  scroll->setWidgetResizable(true);
  auto *outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
}

} // namespace velmora
