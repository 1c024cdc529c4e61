#pragma once

// What a send-status line shows, read from its layout, not from its model:
//
//   EXPECT_TRUE(showsEveryCharacter(line));
//   EXPECT_TRUE(showsCharacter(line, line->document()->characterCount() - 2));

#include "app/kit/status_line_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace rtu::test {

// The box of the character at document position `at` in `line`'s
// viewport: from where the text cursor stands before it to where it stands
// after it on its line.
inline QRect characterBox(const StatusLineView* line, int at) {
  QTextCursor cursor(line->document());
  cursor.setPosition(at);
  const QRect before = line->cursorRect(cursor);
  const QTextBlock block = line->document()->findBlock(at);
  const QTextLine textLine = block.layout()->lineForTextPosition(at - block.position());
  const qreal right = textLine.cursorToX(at - block.position() + 1);
  const qreal left = textLine.cursorToX(at - block.position());
  return QRect(before.left(), before.top(), qCeil(right - left), before.height());
}

// The character at `at` stands whole inside the viewport.
inline ::testing::AssertionResult showsCharacter(const StatusLineView* line, int at) {
  const QRect box = characterBox(line, at);
  if (line->viewport()->rect().contains(box)) return ::testing::AssertionSuccess();
  const QRect view = line->viewport()->rect();
  return ::testing::AssertionFailure() << "character " << at << " (" << QString(line->document()->characterAt(at)).toStdString()
                                       << ") at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
                                       << " outside the view's " << view.width() << "x" << view.height();
}

// Every character of the text but blanks stands whole inside the viewport, the first
// at the left edge of the text's room; nothing is scrolled out.
inline ::testing::AssertionResult showsEveryCharacter(StatusLineView* line) {
  QApplication::processEvents();
  const QTextDocument* doc = line->document();
  if (line->verticalScrollBar()->maximum() != 0)
    return ::testing::AssertionFailure() << "lines scrolled out: the scroll bar goes to " << line->verticalScrollBar()->maximum();
  const int count = doc->characterCount() - 1;  // without the document's last paragraph end
  for (int at = 0; at < count; ++at) {
    const QTextBlock block = doc->findBlock(at);
    if (at - block.position() == block.length() - 1) continue;  // a block's end, no character
    if (doc->characterAt(at).isSpace()) continue;  // a blank may hang past a line's end, as nothing
    if (::testing::AssertionResult shown = showsCharacter(line, at); !shown) return shown;
  }
  if (count > 0 && characterBox(line, 0).left() > qCeil(doc->documentMargin()))
    return ::testing::AssertionFailure() << "the text starts " << characterBox(line, 0).left() << " pixels in";
  return ::testing::AssertionSuccess();
}

}  // namespace rtu::test
