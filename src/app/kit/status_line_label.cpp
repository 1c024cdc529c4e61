#include "app/kit/status_line_label.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace rtu {
namespace {

// Longer texts than this are drawn from their first line only.
constexpr qsizetype kShortText = 256;

}  // namespace

StatusLineLabel::StatusLineLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

QSize StatusLineLabel::sizeHint() const { return isLong() ? oneLine() : QLabel::sizeHint(); }

QSize StatusLineLabel::minimumSizeHint() const { return isLong() ? oneLine() : QLabel::minimumSizeHint(); }

void StatusLineLabel::paintEvent(QPaintEvent* event) {
  if (!isLong()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const int m = margin();
  const QRect area = contentsRect().adjusted(m, m, -m, -m);
  // More characters than the narrowest of them could fill the line with.
  const qsizetype fits = 3 * std::max(area.width(), 0) / std::max(fontMetrics().averageCharWidth(), 1) + 16;
  style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), firstLine(fits), foregroundRole());
}

bool StatusLineLabel::isLong() const { return text().size() > kShortText; }

// One line high, as wide as an empty caption.
QSize StatusLineLabel::oneLine() const {
  const QMargins c = contentsMargins();
  const int m = 2 * margin();
  return QSize(m + c.left() + c.right(), fontMetrics().height() + m + c.top() + c.bottom()).expandedTo(minimumSize());
}

// The first line, at most `limit` characters of it.
QString StatusLineLabel::firstLine(qsizetype limit) const {
  const QString all = text();
  limit = std::min(limit, all.size());
  qsizetype n = 0;
  while (n < limit && all[n] != u'\r' && all[n] != u'\n' && all[n] != QChar::LineSeparator &&
         all[n] != QChar::ParagraphSeparator)
    ++n;
  if (n > 0 && n < all.size() && all[n - 1].isHighSurrogate()) --n;
  return all.left(n);
}

}  // namespace rtu
