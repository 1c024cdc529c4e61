#pragma once

#include "app/shell/bindings.h"

#include <QPlainTextEdit>

namespace rtu {

// A send-status line: the last test send and the texts units send back,
// shown as a caption (no frame, no Tab stop, the background of what it
// stands on) that wraps its text within its width from the text's start.
// It shows the newest part of a text longer than its place after every
// change; the rest can be scrolled to (a scroll bar as needed, the wheel).
//
// However long the text grows, a change costs what a short text costs: the
// text is held in display blocks of about kBlockChars characters (a new
// block where an added text starts once the last one is full, and inside a
// long added text), so that only the blocks shown are laid out, and it
// follows FieldModel::appendText by what was added and dropped. A display
// block's end is no line break of the text: text() leaves it out.
class StatusLineView : public QPlainTextEdit, public AppendedTextView {
  Q_OBJECT
 public:
  static constexpr qsizetype kBlockChars = 1000;

  explicit StatusLineView(QWidget* parent);

  // The text shown, its line breaks as LF, without the display blocks' ends.
  QString text() const;

  // Two lines of its font high; as wide as the layout gives it.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QString shownText() const override { return text(); }
  void showText(const QString& text) override;
  void appendShownText(const QString& tail, qsizetype drop) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void addAtEnd(const QString& text);
  void dropFromFront(qsizetype count);
  void showNewest();

  // Whether the end of the text is in view, or is to be once the view is
  // laid out: false once the user scrolled away from it, until the next change.
  bool followsEnd_ = true;
};

}  // namespace rtu
