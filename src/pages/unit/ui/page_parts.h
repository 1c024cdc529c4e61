#pragma once

// Small pieces that the three unit-wide pages share.

#include "app/shell/app_context.h"
#include "protocol/transaction/operation.h"
#include "store/main_window_fields.h"

#include <QString>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace rtu::unit {

// The layout of the page's content, which scrolls where the page is too
// small for it; the page's buttons (addButtonRow) stay in view under it.
QVBoxLayout* pageLayout(QWidget* frame);

// A word-wrapped note, named by its control name; red ones are the page's warnings.
QLabel* makeNote(QWidget* parent, const QString& name, const QString& text, bool red = false);

// A caption and its input in one row of a grid, from column 2 * pair.
void addCaptioned(QGridLayout* grid, int row, int pair, QLabel* caption, QWidget* input);

struct PageButton {
  const char* name;
  const char* caption;
};

// The bottom row, under the content of a page laid out by pageLayout: the
// page's own buttons on the left, its navigation on the right (connected by
// the main window).
void addButtonRow(QWidget* frame, std::initializer_list<PageButton> own,
                  std::initializer_list<PageButton> navigation);

// Runs `action` with the clicked button when `name` on `frame` is clicked
// and the program has a transaction runner.
void onClick(QWidget* frame, AppContext& ctx, const char* name, std::function<void(QAbstractButton*)> action);

// A page write of the main window: `operation` built from ctx.main, whose
// tail saves the page's stored fields, in their order, on every path.
using PageWriteOperation = OperationSpec (*)(const FieldModel& model, std::function<void()> savePageFields);
void writeMainPage(AppContext& ctx, QAbstractButton* button, MainPage page, PageWriteOperation operation);

}  // namespace rtu::unit
