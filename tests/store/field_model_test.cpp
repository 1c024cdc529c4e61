/*
 * Tests FieldModel, which keeps text, option and check values by control name and emits
 * valueChanged only when a value really changes. Its appendText adds a tail to a value, then drops
 * whole leading lines, or only leading characters, until the value fits a line bound and a
 * character bound. Each append emits valueAppended with a TextAppend. The TextAppend gives the
 * tail, the number of characters dropped, how many of those were CR LF breaks, and whether the
 * tail's LF completed a CR already at the end of the value.
 */
#include "store/field_model.h"

#include <gtest/gtest.h>

#include <functional>

namespace rtu {
namespace {

TEST(FieldModel, KeepsValuesByControlNameAndSignalsChanges) {
  FieldModel m;
  QStringList changed;
  QObject::connect(&m, &FieldModel::valueChanged, [&](const QString& n) { changed << n; });
  m.setText(indexed("Text19", 3), "abc");
  m.setOption("Option9(2)", true);
  m.setCheck("Check1(5)", 1);
  m.setText("Text19(3)", "abc");  // unchanged: no signal
  EXPECT_EQ(m.text("Text19(3)"), "abc");
  EXPECT_TRUE(m.option("Option9(2)"));
  EXPECT_EQ(m.value("Option9(2)"), "True");
  EXPECT_EQ(m.check("Check1(5)"), 1);
  EXPECT_EQ(m.text("missing"), "");
  EXPECT_EQ(changed, (QStringList{"Text19(3)", "Option9(2)", "Check1(5)"}));
}

// The send log and the status lines: text appended, the oldest lines dropped.
TEST(FieldModel, AppendedTextKeepsItsLastLinesAndCharacters) {
  struct Step {
    const char* tail;
    int maxLines;
    qsizetype maxChars;
    const char* value;    // after the step
    qsizetype dropped;
    qsizetype droppedCrLf;
    bool joinsCrLf;
  };
  struct Case {
    const char* what;
    const char* start;
    std::vector<Step> steps;
  };
  // A bound of 0 sets no limit of its kind. For example, '\r\na\r\nb' plus '\r\nc' has four lines
  // under a bound of three, so the empty first line and its CR LF go: 2 dropped, 1 of them a CR
  // LF.
  const std::vector<Case> cases = {
      {"a log of three lines", "", {{"\r\na", 3, 0, "\r\na", 0, 0, false},
                                    {"\r\nb", 3, 0, "\r\na\r\nb", 0, 0, false},
                                    {"\r\nc", 3, 0, "a\r\nb\r\nc", 2, 1, false},
                                    {"\r\nd", 3, 0, "b\r\nc\r\nd", 3, 1, false}}},
      {"lone CR and LF end lines too", "x\ry\nz", {{"!", 2, 0, "y\nz!", 2, 0, false}}},
      {"CR LF across the append is one break", "a\r", {{"\nb", 2, 0, "a\r\nb", 0, 0, true},
                                                       {"\r\nc", 2, 0, "b\r\nc", 3, 1, false}}},
      {"whole lines go for the character bound", "ab\r\ncd", {{"\r\nef", 0, 6, "cd\r\nef", 4, 1, false}}},
      {"one long line keeps its end", "", {{"abcdef", 0, 4, "cdef", 2, 0, false}}},
      {"a surrogate pair is not split", "", {{"a\U0001F600b", 0, 2, "b", 3, 0, false}}},
      {"a status line: characters alone", "", {{"abc", 1000, 4, "abc", 0, 0, false},
                                              {"de", 1000, 4, "bcde", 1, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldModel m;
    // The starting value is set before the signals are connected, so only the appends are
    // recorded.
    m.setText("Log", QString::fromUtf8(c.start));
    std::vector<TextAppend> seen;
    QStringList changed;
    QObject::connect(&m, &FieldModel::valueAppended, [&](const QString&, const TextAppend& a) { seen.push_back(a); });
    QObject::connect(&m, &FieldModel::valueChanged, [&](const QString& n) { changed << n; });
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      m.appendText("Log", QString::fromUtf8(step.tail), step.maxLines, step.maxChars);
      EXPECT_EQ(m.text("Log"), QString::fromUtf8(step.value)) << i;
      // Exactly one valueAppended per call, so seen.back() belongs to this step.
      ASSERT_EQ(seen.size(), i + 1);
      EXPECT_EQ(seen.back().tail, QString::fromUtf8(step.tail)) << i;
      EXPECT_EQ(seen.back().dropped, step.dropped) << i;
      EXPECT_EQ(seen.back().droppedCrLf, step.droppedCrLf) << i;
      EXPECT_EQ(seen.back().joinsCrLf, step.joinsCrLf) << i;
    }
    EXPECT_EQ(changed.size(), static_cast<qsizetype>(c.steps.size())) << "one valueChanged per append";
  }
}

TEST(FieldModel, ALongLogKeepsExactlyItsLastThousandLines) {
  FieldModel m;
  for (int i = 1; i <= 2500; ++i) m.appendText("Log", QStringLiteral("\r\n") + QString::number(i), 1000);
  const QStringList lines = m.text("Log").split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 1000);
  EXPECT_EQ(lines.front(), "1501");
  EXPECT_EQ(lines.back(), "2500");
  // A text set whole is counted again at the next append.
  m.setText("Log", QStringLiteral("a\r\nb\r\nc"));
  m.appendText("Log", QStringLiteral("\r\nd"), 3);
  EXPECT_EQ(m.text("Log"), QStringLiteral("b\r\nc\r\nd"));
}

// A status line (64 Ki characters) and the send log (1000 lines, 1 Mi
// characters) fed far past their bound, with and without line breaks: the
// value keeps the whole lines that fit, or exactly the bound when its last
// line alone is longer.
TEST(FieldModel, TheCutKeepsExactlyTheBoundWithAndWithoutLineBreaks) {
  constexpr qsizetype kStatusLine = 64 * 1024;
  constexpr qsizetype kLog = 1024 * 1024;
  struct Case {
    const char* what;
    int maxLines;
    qsizetype maxChars;
    int count;
    std::function<QString(int)> text;  // the i-th text appended
  };
  // 146 characters plus a number padded to width four make each of these texts 150 characters
  // long.
  const QString long150 = QString(146, u'长');
  const std::vector<Case> cases = {
      {"short texts, no break", 1000, kStatusLine, 20000,
       [](int i) { return QStringLiteral("第%1路开").arg(i % 10); }},
      {"texts of 150, no break", 1000, kStatusLine, 1000,
       [&](int i) { return QStringLiteral("%1").arg(i % 10000, 4) + long150; }},
      {"a break long ago, then none", 1000, kStatusLine, 20000,
       [](int i) { return i == 3 ? QStringLiteral("上一行\r\n") : QStringLiteral("第%1路开").arg(i % 10); }},
      {"a break in every text", 1000, kStatusLine, 1000,
       [&](int i) { return QStringLiteral("\r\n%1").arg(i % 10000, 4) + long150; }},
      {"breaks, then a last line longer than the bound", 1000, kStatusLine, 1200,
       [&](int i) { return (i < 100 ? QStringLiteral("\r\n") : QString()) + long150; }},
      {"the send log, texts of 1500", 1000, kLog, 1000,
       [](int i) { return QStringLiteral("\r\n%1").arg(i, 4) + QString(1496, u'长'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldModel m;
    QString all;
    for (int i = 0; i < c.count; ++i) {
      const QString text = c.text(i);
      all += text;
      m.appendText("Line", text, c.maxLines, c.maxChars);
    }
    ASSERT_GT(all.size(), c.maxChars);
    // The first line start at or after the bound's start; the bound's
    // start itself when no line starts there (these texts break with CR LF).
    const qsizetype boundStart = all.size() - c.maxChars;
    const qsizetype lf = all.indexOf(u'\n', boundStart - 1);
    const QString expected = all.mid(lf < 0 ? boundStart : lf + 1);
    EXPECT_EQ(m.text("Line").size(), expected.size());
    // On failure EXPECT_TRUE prints only the expression, not two texts of up to a million
    // characters.
    EXPECT_TRUE(m.text("Line") == expected);
  }
}

}  // namespace
}  // namespace rtu
