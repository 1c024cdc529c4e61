#include "app/kit/content_scroll.h"

#include "app/kit/focus_in_view.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rtu {
namespace {

class ContentScroll : public QScrollArea {
 public:
  ContentScroll(QWidget* parent, Sideways sideways) : QScrollArea(parent), sideways_(sideways) {}

  // A scroll area asks for no more than 36 by 24 lines; this one asks for
  // its content's room, so that the page or window it stands in is laid out
  // as if the content stood there itself: the room the content asks for, or
  // its largest size where it has one.
  QSize sizeHint() const override {
    const QWidget* content = widget();
    if (!content) return QScrollArea::sizeHint();
    QSize size = content->sizeHint().expandedTo(content->minimumSizeHint());
    const QSize largest = content->maximumSize();
    if (largest.width() < QWIDGETSIZE_MAX) size.setWidth(largest.width());
    if (largest.height() < QWIDGETSIZE_MAX) size.setHeight(largest.height());
    if (sideways_ == Sideways::Widens) size.rwidth() += verticalScrollBar()->sizeHint().width();
    const int frame = 2 * frameWidth();
    return size + QSize(frame, frame);
  }

  // As small as it may be made, the view still shows any one push button
  // of the content whole, scrolled to, beside the scroll bars it then has.
  QSize minimumSizeHint() const override {
    const QSize least = QScrollArea::minimumSizeHint();
    const QWidget* content = widget();
    if (!content) return least;
    QSize button;
    for (const QPushButton* b : content->findChildren<QPushButton*>()) {
      if (b->isHidden()) continue;
      button = button.expandedTo(b->sizeHint().expandedTo(b->minimumSize()).boundedTo(b->maximumSize()));
    }
    if (button.isEmpty()) return least;
    const int frame = 2 * frameWidth();
    const QSize bars(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    return least.expandedTo(button + bars + QSize(frame, frame));
  }

 protected:
  // Tab between its controls: the control that takes the focus is brought
  // into view whole as the focus moves (keepFocusInView), where QScrollArea
  // would then scroll again to centre it on its text cursor.
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

 private:
  Sideways sideways_;
};

}  // namespace

QScrollArea* makeContentScroll(QWidget* parent, QWidget* content, Sideways sideways) {
  keepFocusInView();
  auto* scroll = new ContentScroll(parent, sideways);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  return scroll;
}

QVBoxLayout* addPageContent(QBoxLayout* layout, QWidget* page, int spacing) {
  auto* content = new QWidget(page);
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(spacing);
  layout->addWidget(makeContentScroll(page, content, Sideways::Widens), 1);
  return contentLayout;
}

void layOutAboveButtons(QWidget* window, QWidget* content, QLayout* buttons) {
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeContentScroll(window, content, Sideways::Scrolls), 1);
  layout->addLayout(buttons);
}

}  // namespace rtu
