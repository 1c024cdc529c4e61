#pragma once

#include <QKeyCombination>
#include <Qt>

class QWidget;

namespace rtu {

// The keys that step through pages, as in a tab widget: Ctrl+Tab and
// Ctrl+PageDown to the next page (+1), Ctrl+Shift+Tab and Ctrl+PageUp to the
// previous one (-1).
struct PageKey {
  QKeyCombination keys;
  int step;
};
inline constexpr PageKey kPageKeys[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                                        {Qt::CTRL | Qt::Key_PageDown, 1},
                                        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                                        {Qt::CTRL | Qt::Key_PageUp, -1}};

// In `window`, a window without pages, the page keys do nothing, whatever
// has the focus: no control reads them as its own keys (a combo box steps
// its entry on Ctrl+PageDown as on PageDown). An open list of a combo box
// keeps them, as every key, until it closes.
void ignorePageKeys(QWidget* window);

}  // namespace rtu
