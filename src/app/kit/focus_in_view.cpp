#include "app/kit/focus_in_view.h"

#include <QApplication>
#include <QScrollArea>

#include <algorithm>

namespace rtu {
namespace {

// Room kept round a control brought into view where the view has it, as
// QScrollArea keeps round a control it scrolls to.
constexpr int kMargin = 50;

// The whole control, not only its text cursor (which is all that
// QScrollArea::ensureWidgetVisible brings into view for a text box, leaving
// its frame cut); of a control larger than the view, its top left part.
void bringIntoView(QScrollArea* area, QWidget* control) {
  const QSize room = area->viewport()->size();
  const QRect wanted(control->mapTo(area->widget(), QPoint(0, 0)), control->size().boundedTo(room));
  const int x = std::clamp((room.width() - wanted.width()) / 2, 0, kMargin);
  const int y = std::clamp((room.height() - wanted.height()) / 2, 0, kMargin);
  // The far corner, then the near one, which wins where both cannot show.
  area->ensureVisible(wanted.right(), wanted.bottom(), x, y);
  area->ensureVisible(wanted.left(), wanted.top(), x, y);
}

void bringFocusIntoView(QWidget* focused) {
  if (!focused || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  for (QWidget* p = focused->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (area && area->widget() && area->widget()->isAncestorOf(focused)) bringIntoView(area, focused);
  }
}

}  // namespace

void keepFocusInView() {
  static const char kKept[] = "rtuFocusKeptInView";
  if (!qApp || qApp->property(kKept).toBool()) return;
  qApp->setProperty(kKept, true);
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) { bringFocusIntoView(now); });
}

}  // namespace rtu
