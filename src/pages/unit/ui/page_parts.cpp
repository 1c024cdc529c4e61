/*
 * Shared pieces of the unit pages. pageLayout sets the frame's outer margins and returns the
 * content layout made by addPageContent, and addButtonRow later appends its row to that outer
 * layout, so the buttons sit under the content. onClick ties a named button to an action, and
 * writeMainPage runs a page write whose tail saves the page's stored fields.
 */
#include "pages/unit/ui/page_parts.h"

#include "app/link/transaction_runner.h"
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rtu::unit {

QVBoxLayout* pageLayout(QWidget* frame) {
  auto* outer = new QVBoxLayout(frame);
  outer->setContentsMargins(12, 8, 12, 10);
  outer->setSpacing(8);
  // The content layout is created with spacing 8.
  return addPageContent(outer, frame, 8);
}

QLabel* makeNote(QWidget* parent, const QString& name, const QString& text, bool red) {
  QLabel* note = makeCaption(parent, text, nullptr, name);
  note->setWordWrap(true);
  if (red) setTextColour(note, Qt::red);
  return note;
}

void addCaptioned(QGridLayout* grid, int row, int pair, QLabel* caption, QWidget* input) {
  // Pair p uses columns 2p and 2p + 1, so pair 1's caption is in column 2 and its input in column
  // 3.
  grid->addWidget(caption, row, 2 * pair, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(input, row, 2 * pair + 1);
}

void addButtonRow(QWidget* frame, std::initializer_list<PageButton> own,
                  std::initializer_list<PageButton> navigation) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  for (const PageButton& b : own)
    row->addWidget(makeButton(frame, QLatin1String(b.name), QString::fromUtf8(b.caption)));
  row->addStretch(1);
  for (const PageButton& b : navigation)
    row->addWidget(makeButton(frame, QLatin1String(b.name), QString::fromUtf8(b.caption)));
  // This relies on the frame's layout being a box layout, as pageLayout creates. On a frame
  // without one, the cast gives null and the call fails.
  qobject_cast<QBoxLayout*>(frame->layout())->addLayout(row);
}

void onClick(QWidget* frame, AppContext& ctx, const char* name, std::function<void(QAbstractButton*)> action) {
  auto* button = frame->findChild<QAbstractButton*>(QLatin1String(name));
  // A name with no matching button leaves nothing connected and reports nothing.
  if (!button) return;
  // The connection uses frame as its context, so it ends with the frame. ctx.transactions is
  // checked at each click, not once at connect time.
  QObject::connect(button, &QAbstractButton::clicked, frame, [&ctx, button, action = std::move(action)] {
    if (ctx.transactions) action(button);
  });
}

void writeMainPage(AppContext& ctx, QAbstractButton* button, MainPage page, PageWriteOperation operation) {
  // Saving is deferred into the operation, which runs it as its tail.
  auto save = [&ctx, page] { ctx.store.saveFields(mainPageFields(page), ctx.main); };
  ctx.transactions->run(operation(ctx.main, save), button);
}

}  // namespace rtu::unit
