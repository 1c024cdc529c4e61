#pragma once

#include <QComboBox>
#include <QStringList>

namespace rtu {

// The editable combo box of the pages:
// - its text stays as typed: it has no completer (QComboBox's own completes
//   inline whatever the letter case: "24" became "24小时全天设防", "j8"
//   became "J8"), and leaving it selects an entry only on an exact match;
// - its list is made when it first takes the focus or its list is first
//   opened; until then count() is 0 and it is measured by its entries'
//   texts (most boxes of a page are never opened, and a list costs as much
//   as the rest of the box);
// - Up and Down go on from the entry its text shows, however the text came
//   (typed, a reply, the store, a new list), and its list opens on that
//   entry, on none where the text is no entry: Enter or Esc in the list
//   then leave the text as it was;
// - the wheel changes it only while it has the keyboard focus and the user
//   gave it that focus (a click, Tab, a key): not the focus a window gives
//   its first control on opening. Otherwise the turn goes to what it sits in.
class PageComboBox : public QComboBox {
 public:
  enum class Width {
    Entries,  // as wide as its longest entry
    Layout,   // as wide as its layout makes it, whatever its entries
  };

  PageComboBox(QWidget* parent, Width width, const QStringList& entries = {});

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void showPopup() override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void makeList();
  void standOnShownEntry();
  QSize measure(bool minimum) const;
  void forgetSizes();

  Width width_;
  QStringList entries_;  // not yet in the list; empty once the list is made
  bool focusedByUser_ = false;
  mutable QSize sizeHint_;
  mutable QSize minimumSizeHint_;
};

}  // namespace rtu
