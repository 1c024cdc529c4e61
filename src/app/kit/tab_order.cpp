#include "app/kit/tab_order.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace rtu {
namespace {

const char kColumnByColumn[] = "rtuReadColumnByColumn";

// The items of `layout` in reading order.
std::vector<QLayoutItem*> itemsInReadingOrder(QLayout* layout) {
  struct Placed {
    int major;
    int minor;
    QLayoutItem* item;
  };
  std::vector<Placed> placed;
  const bool byColumn = layout->property(kColumnByColumn).toBool();
  auto* grid = qobject_cast<QGridLayout*>(layout);
  for (int i = 0; i < layout->count(); ++i) {
    // A box layout's items in their order; a grid's by the cell they start in.
    int row = i;
    int column = 0;
    if (grid) {
      int rowSpan = 0;
      int columnSpan = 0;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    }
    placed.push_back(byColumn ? Placed{column, row, layout->itemAt(i)} : Placed{row, column, layout->itemAt(i)});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return std::tie(a.major, a.minor) < std::tie(b.major, b.minor);
  });
  std::vector<QLayoutItem*> items;
  items.reserve(placed.size());
  for (const Placed& p : placed) items.push_back(p.item);
  return items;
}

class ReadingOrder {
 public:
  void addWidget(QWidget* widget) {
    if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
      if (QWidget* contents = scroll->widget()) {
        scroll->setFocusPolicy(Qt::NoFocus);
        addWidget(contents);
      }
      return;
    }
    if (widget->focusPolicy() != Qt::NoFocus) add(widget);
    if (QLayout* layout = widget->layout()) addLayout(layout);
  }

  void addLayout(QLayout* layout) {
    for (QLayoutItem* item : itemsInReadingOrder(layout)) {
      if (QWidget* widget = item->widget()) {
        addWidget(widget);
      } else if (QLayout* inner = item->layout()) {
        addLayout(inner);
      }
    }
  }

  void add(QWidget* widget) {
    if (!ordered_.contains(widget)) {
      ordered_.insert(widget);
      order_.append(widget);
    }
  }

  // The controls under `root` that no layout placed, in the order they were
  // made; not those inside a control already in the order (a combo box's
  // line edit).
  void addTheRest(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>()) {
      if (widget->isWindow() || widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() ||
          qobject_cast<QScrollArea*>(widget) || ordered_.contains(widget) || insideOrdered(widget, root))
        continue;
      add(widget);
    }
  }

  const QList<QWidget*>& order() const { return order_; }

 private:
  bool insideOrdered(const QWidget* widget, const QWidget* root) const {
    for (QWidget* p = widget->parentWidget(); p && p != root; p = p->parentWidget())
      if (ordered_.contains(p)) return true;
    return false;
  }

  QList<QWidget*> order_;
  QSet<const QWidget*> ordered_;
};

// Puts `first` right after the window in its focus chain. The chain is a
// ring through the window: the control after the window is the one Qt
// focuses when the window is activated with no focus of its own, and the one
// Tab goes to from the last control. QWidget::setTabOrder places a control
// after a control that takes the focus; the window takes it for the moment.
void startChainAt(QWidget* window, QWidget* first) {
  const Qt::FocusPolicy policy = window->focusPolicy();
  window->setFocusPolicy(Qt::TabFocus);
  QWidget::setTabOrder(window, first);
  window->setFocusPolicy(policy);
}

}  // namespace

void setReadingTabOrder(QWidget* root, const QList<QWidget*>& first) {
  ReadingOrder reading;
  for (QWidget* widget : first)
    if (widget) reading.add(widget);
  if (QLayout* layout = root->layout()) reading.addLayout(layout);
  reading.addTheRest(root);
  const QList<QWidget*>& order = reading.order();
  if (order.isEmpty()) return;
  if (root->isWindow()) startChainAt(root, order.first());
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void focusAsOnActivation(QWidget* control) {
  control->setFocus(Qt::ActiveWindowFocusReason);
  control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void readColumnByColumn(QGridLayout* grid) { grid->setProperty(kColumnByColumn, true); }

}  // namespace rtu
