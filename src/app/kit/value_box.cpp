#include "app/kit/value_box.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>

#include <QtMath>

#include <algorithm>

namespace rtu {
namespace {

// QLineEdit's own room between its text and the edge of its contents, on
// either side.
constexpr int kLineEditSideMargin = 2;

}  // namespace

ValueBox::ValueBox(QWidget* parent, const QStringList& forms, Width width)
    : QLineEdit(parent), forms_(forms), width_(width) {
  if (width_ == Width::Fits) setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
}

QSize ValueBox::sizeHint() const {
  QSize size = QLineEdit::sizeHint();
  size.setWidth(width_ == Width::Fits ? valueWidth() : std::max(size.width(), valueWidth()));
  return size;
}

QSize ValueBox::minimumSizeHint() const {
  QSize size = QLineEdit::minimumSizeHint();
  size.setWidth(std::max(size.width(), valueWidth()));
  return size;
}

bool ValueBox::event(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    valueWidth_ = -1;
    updateGeometry();
  }
  return QLineEdit::event(event);
}

int ValueBox::valueWidth() const {
  ensurePolished();
  if (valueWidth_ < 0) valueWidth_ = measureValueWidth();
  return valueWidth_;
}

int ValueBox::measureValueWidth() const {
  const QFontMetricsF metrics(font());
  QChar widestDigit = u'0';
  for (char16_t d = u'1'; d <= u'9'; ++d)
    if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widestDigit)) widestDigit = QChar(d);
  qreal widest = 0;
  for (QString form : forms_) {
    for (QChar& c : form)
      if (c.isDigit()) c = widestDigit;
    widest = std::max(widest, metrics.horizontalAdvance(form));
  }

  // As QLineEdit lays its text out: the text and a pixel for the cursor
  // after it, within its own side margins and the text margins; the style
  // adds the frame.
  const QMargins text = textMargins();
  const QMargins contents = contentsMargins();
  const int width = qCeil(widest) + 1 + 2 * kLineEditSideMargin + text.left() + text.right() + contents.left() +
                    contents.right();
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, fontMetrics().height()), this).width();
}

}  // namespace rtu
