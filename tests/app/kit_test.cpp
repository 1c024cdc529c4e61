// The widgets of the page kit, as a user meets them.
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "store/field_model.h"
#include "support/patience.h"
#include "support/shown_whole.h"
#include "support/user_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace rtu {
namespace {

// ------------------------------------------------------------ combo boxes

// A shown page holding one box made by the kit.
struct ComboPage {
  QWidget page;
  FieldModel model;
  QComboBox* box;
  explicit ComboPage(const QStringList& entries) : box(makeComboBox(&page, "Combo2(1)", entries, &model)) {
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(box);
    layout->addWidget(new QLineEdit(&page));  // where Tab goes
    page.show();
  }
};

TEST(PageComboBox, TypedTextStaysAsTypedAndTheKeysAndTheListChooseEntries) {
  ComboPage p({"30", "180", "300", "Abc"});
  QComboBox* box = p.box;
  for (const char* typed : {"1", "18", "ab", "ABC", "180 "}) {
    ASSERT_TRUE(test::typeInto(box, typed));
    EXPECT_EQ(box->currentText(), typed) << "nothing completes the text or changes its case";
    EXPECT_EQ(p.model.text("Combo2(1)"), typed);
  }
  EXPECT_EQ(box->count(), 4) << "nothing typed joins the list";

  // "180 " was "180" on its way: the box stands on that entry.
  box->setFocus();
  QTest::keyClick(box->lineEdit(), Qt::Key_Down);
  EXPECT_EQ(box->currentText(), "300");
  QTest::keyClick(box->lineEdit(), Qt::Key_Up);
  EXPECT_EQ(p.model.text("Combo2(1)"), "180");

  QTest::keyClick(box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(list->isVisible()) << "Alt+Down opens the list";
  const QRect third = list->visualRect(list->model()->index(2, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(box->currentText(), "300");
  EXPECT_EQ(p.model.text("Combo2(1)"), "300");
}

// A box makes its list when first used: a click on the arrow of a box never
// used shows every entry, and the text it holds stays.
TEST(PageComboBox, AClickOnTheArrowOfABoxNeverUsedListsEveryEntryAndKeepsItsText) {
  ComboPage p({"30", "180", "300"});
  p.model.setText("Combo2(1)", "45");
  p.page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p.page, test::kPatienceMs));
  QTest::mouseClick(p.box, Qt::LeftButton, {}, QPoint(p.box->width() - 4, p.box->height() / 2));
  QAbstractItemView* list = p.box->view();
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(list->model()->index(2, 0).data().toString(), "300");
  EXPECT_EQ(p.box->currentText(), "45");
  EXPECT_EQ(p.model.text("Combo2(1)"), "45");
  p.box->hidePopup();
}

// Boxes with the same entries each keep their own choice.
TEST(PageComboBox, BoxesWithTheSameEntriesChooseEachForItself) {
  ComboPage p({"30", "180", "300"});
  QComboBox* other = makeComboBox(&p.page, "Combo2(2)", {"30", "180", "300"}, &p.model);
  p.page.layout()->addWidget(other);
  ASSERT_TRUE(test::typeInto(p.box, "3"));
  other->setFocus();
  QTest::keyClick(other->lineEdit(), Qt::Key_Down);
  EXPECT_EQ(p.model.text("Combo2(2)"), "180");
  EXPECT_EQ(p.box->currentText(), "3");
  EXPECT_EQ(p.model.text("Combo2(1)"), "3");
  EXPECT_EQ(p.box->count(), 3);
}

// The kit measures a box's entries itself; it must come out as QComboBox's
// own measure of an editable box with the same entries that follows them.
TEST(PageComboBox, IsAsLargeAsAQtComboBoxWithTheSameEntries) {
  struct Case {
    QStringList entries;
    int minimumCharacters;
  };
  const Case cases[] = {{{}, 0},
                        {{"30", "180"}, 0},
                        {{"关闭第八路继电器J8", "24小时全天设防", "关闭第一路继电器J1"}, 0},
                        {{"1", "2"}, 4},
                        {{"第1组报警号码", "第5组报警号码"}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.join('|').toStdString());
    QWidget page;
    QComboBox* box = makeComboBox(&page, "Combo1", c.entries, nullptr);
    box->setMinimumContentsLength(c.minimumCharacters);
    QComboBox qt(&page);
    qt.setEditable(true);
    qt.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    qt.addItems(c.entries);
    qt.setMinimumContentsLength(c.minimumCharacters);
    EXPECT_EQ(box->sizeHint(), qt.sizeHint());
    EXPECT_EQ(box->minimumSizeHint(), qt.minimumSizeHint());
    box->addItem("一个比其他条目都长得多的条目");
    qt.addItem("一个比其他条目都长得多的条目");
    EXPECT_EQ(box->sizeHint(), qt.sizeHint()) << "a new entry is measured";
  }
}

TEST(PageComboBox, AHistoryBoxTakesItsWidthFromTheLayoutAndItsListWhole) {
  QWidget page;
  FieldModel model;
  model.setText("Combo1", "139123");
  QComboBox* box = makeHistoryComboBox(&page, "Combo1", &model);
  const QSize empty = box->sizeHint();
  QStringList ids;
  for (int i = 0; i < 1000; ++i) ids << QString("13912345678%1").arg(i, 6, 10, QChar('0'));
  setHistoryEntries(box, ids);
  EXPECT_EQ(box->sizeHint(), empty) << "not as wide as its entries";
  ASSERT_EQ(box->count(), 1000);
  EXPECT_EQ(box->itemText(999), ids.last());
  setHistoryEntries(box, {"", "5"});
  EXPECT_EQ(box->count(), 2);
  box->setCurrentIndex(1);
  EXPECT_EQ(model.text("Combo1"), "5");
}

// Up and Down go on from the entry the box shows, however its text came: the
// store or a reply (its model) before or after the list was made, or typing.
TEST(PageComboBox, UpAndDownGoOnFromTheEntryTheTextShows) {
  const QStringList baud{"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400"};
  enum class Set { ModelBeforeTheList, ModelAfterTheList, Typed };
  struct Case {
    Set set;
    const char* text;
    Qt::Key key;
    const char* then;
  };
  const Case cases[] = {
      {Set::ModelBeforeTheList, "19200", Qt::Key_Down, "28800"},
      {Set::ModelBeforeTheList, "19200", Qt::Key_Up, "14400"},
      {Set::ModelAfterTheList, "2400", Qt::Key_Down, "4800"},
      {Set::ModelAfterTheList, "38400", Qt::Key_Up, "28800"},
      {Set::Typed, "9600", Qt::Key_Down, "14400"},
      {Set::Typed, "600", Qt::Key_Up, "300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.set) << " " << c.text);
    ComboPage p(baud);
    if (c.set == Set::ModelAfterTheList) test::listOf(p.box);
    if (c.set == Set::Typed) {
      ASSERT_TRUE(test::typeInto(p.box, c.text));
    } else {
      p.model.setText("Combo2(1)", c.text);
    }
    p.page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.page, test::kPatienceMs));
    p.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.box, c.key);
    EXPECT_EQ(p.box->currentText(), c.then);
    EXPECT_EQ(p.model.text("Combo2(1)"), c.then);
  }
}

// A text that is no entry, typed or set, leaves the box where it stood;
// setting it never moves the cursor of a text being typed.
TEST(PageComboBox, ATextThatIsNoEntryKeepsTheEntryTheBoxStoodOn) {
  ComboPage p({"30", "180", "300"});
  p.model.setText("Combo2(1)", "180");
  test::listOf(p.box);
  p.model.setText("Combo2(1)", "181");
  p.page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p.page, test::kPatienceMs));
  p.box->setFocus(Qt::TabFocusReason);
  QTest::keyClick(p.box, Qt::Key_Down);
  EXPECT_EQ(p.box->currentText(), "300");

  // "30" typed into "300" at its start: the entry "30" is shown, the
  // cursor stays where the typing is.
  p.model.setText("Combo2(1)", "00");
  p.box->lineEdit()->setCursorPosition(0);
  QTest::keyClick(p.box, Qt::Key_3);
  EXPECT_EQ(p.box->currentText(), "300");
  EXPECT_EQ(p.box->lineEdit()->cursorPosition(), 1);
}

// The list opens on the entry the text shows, and on none where the text is
// no entry: Enter or Esc in the list then leave the text and its value as
// they were; Down and Enter still choose an entry.
TEST(PageComboBox, TheListOpensOnTheEntryTheTextShowsAndOnNoneElse) {
  enum class Set { ModelBeforeTheList, ModelAfterTheList, Typed };
  struct Case {
    Set set;
    const char* text;
    const char* opensOn;  // null: no entry
    const char* downThenEnter;
  };
  const Case cases[] = {
      {Set::ModelBeforeTheList, "300", "300", "300"},
      {Set::ModelBeforeTheList, "45", nullptr, "30"},
      {Set::ModelAfterTheList, "180", "180", "300"},
      {Set::ModelAfterTheList, "181", nullptr, "30"},
      {Set::Typed, "30", "30", "180"},
      {Set::Typed, "3", nullptr, "30"},
  };
  for (const Case& c : cases) {
    for (Qt::Key close : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Down}) {
      SCOPED_TRACE(testing::Message() << int(c.set) << " " << c.text << " closed by " << close);
      ComboPage p({"30", "180", "300"});
      if (c.set == Set::ModelAfterTheList) test::listOf(p.box);
      if (c.set == Set::Typed) {
        ASSERT_TRUE(test::typeInto(p.box, c.text));
      } else {
        p.model.setText("Combo2(1)", c.text);
      }
      p.box->setFocus(Qt::TabFocusReason);
      QTest::keyClick(p.box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
      QAbstractItemView* list = p.box->view();
      ASSERT_TRUE(list->isVisible());
      const QModelIndex on = list->currentIndex();
      if (c.opensOn) {
        EXPECT_EQ(on.data().toString(), c.opensOn);
        EXPECT_EQ(list->selectionModel()->selectedIndexes(), QModelIndexList{on});
      } else {
        EXPECT_FALSE(on.isValid()) << on.data().toString().toStdString();
        EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
      }
      QString chosen = c.text;
      if (close == Qt::Key_Down) {
        QTest::keyClick(list, Qt::Key_Down);
        close = Qt::Key_Return;
        chosen = c.downThenEnter;
      }
      QTest::keyClick(list, close);
      EXPECT_FALSE(list->isVisible()) << "the list closes";
      EXPECT_EQ(p.box->currentText(), chosen);
      EXPECT_EQ(p.model.text("Combo2(1)"), chosen);
    }
  }
}

// A window with a box as its first control, which takes the focus when the
// window opens, and a box under it.
struct OpenedWindow {
  QWidget window;
  FieldModel model;
  QComboBox* first;
  QPlainTextEdit* text;
  QScrollArea* scroll;
  OpenedWindow() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    first = makeComboBox(content, "Combo1(0)", {"J6", "J7", "J8"}, &model);
    text = makeMultiLine(content, "Text1(0)", &model);
    text->setFixedHeight(text->fontMetrics().lineSpacing() * 2 + 12);
    column->addWidget(first);
    column->addWidget(text);
    column->addSpacing(600);
    column->addWidget(new QLineEdit(content));
    auto* layout = new QVBoxLayout(&window);
    scroll = makeContentScroll(&window, content, Sideways::Scrolls);
    layout->addWidget(scroll);
    window.resize(300, 200);
    model.setText("Combo1(0)", "J6");
    model.setText("Text1(0)", "one\r\ntwo\r\nthree\r\nfour\r\nfive");
  }
};

// The focus a window gives its first box on opening is not the user's: the
// wheel over the box scrolls what it sits in, until the user clicks it or
// presses a key in it.
TEST(PageComboBox, TheWheelChangesABoxOnlyOnceTheUserGaveItTheFocus) {
  for (const char* how : {"a click", "a key"}) {
    SCOPED_TRACE(how);
    OpenedWindow w;
    w.window.show();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window, test::kPatienceMs));
    ASSERT_TRUE(w.first->hasFocus()) << "the window gives its first control the focus";
    test::turnWheel(w.first, -1);
    EXPECT_EQ(w.model.text("Combo1(0)"), "J6");
    EXPECT_GT(w.scroll->verticalScrollBar()->value(), 0) << "the window scrolls instead";
    w.scroll->verticalScrollBar()->setValue(0);

    if (std::string(how) == "a click") {
      QTest::mouseClick(w.first->lineEdit(), Qt::LeftButton);
    } else {
      QTest::keyClick(w.first, Qt::Key_End);
    }
    test::turnWheel(w.first, -1);
    EXPECT_EQ(w.model.text("Combo1(0)"), "J7");

    // Away and back by Tab: the user's again.
    QTest::keyClick(w.first, Qt::Key_Tab);
    test::turnWheel(w.first, -1);
    EXPECT_EQ(w.model.text("Combo1(0)"), "J7");
    QTest::keyClick(w.text, Qt::Key_Backtab);
    ASSERT_TRUE(w.first->hasFocus());
    test::turnWheel(w.first, -1);
    EXPECT_EQ(w.model.text("Combo1(0)"), "J8");
  }
}

// The wheel over a multi-line box without the focus scrolls what the box
// sits in, not the box's text; with the focus, its text.
TEST(PageTextBox, TheWheelScrollsItsTextOnlyWhileItHasTheFocus) {
  OpenedWindow w;
  w.window.show();
  QApplication::processEvents();
  QScrollBar* lines = w.text->verticalScrollBar();
  ASSERT_GT(lines->maximum(), 0) << "the box holds more lines than it shows";
  ASSERT_FALSE(w.text->hasFocus());
  test::turnWheel(w.text, -3);
  EXPECT_EQ(lines->value(), 0) << "the box's text stays";
  EXPECT_FALSE(w.text->hasFocus()) << "the wheel gives no focus";
  EXPECT_GT(w.scroll->verticalScrollBar()->value(), 0) << "the window scrolls";

  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window, test::kPatienceMs));
  w.scroll->verticalScrollBar()->setValue(0);
  w.text->setFocus(Qt::MouseFocusReason);
  test::turnWheel(w.text, -1);
  EXPECT_GT(lines->value(), 0);
}

// ------------------------------------------------------------- value boxes

// A row of two boxes for values of the same forms, one that stretches and
// one that fits its values, beside a plain line edit; in the font of the
// row.
struct ValueRow {
  QWidget row;
  FieldModel model;
  QLineEdit* stretches;
  QLineEdit* fits;
  ValueRow(const QStringList& forms, const QFont& font)
      : stretches(makeValueBox(&row, "Text29(7)", &model, forms)),
        fits(makeValueBox(&row, "Text29(6)", &model, forms, ValueBox::Width::Fits)) {
    auto* layout = new QHBoxLayout(&row);
    layout->addWidget(stretches);
    layout->addWidget(fits);
    layout->addWidget(new QLineEdit(&row));
    row.setFont(font);
    row.show();
  }
};

// Squeezed as narrow as the row allows, each box shows every value of its
// forms whole, whatever its digits, in a small, the usual and a large font
// set after it was made; given room to spare, the box that fits its values
// takes none of it.
TEST(ValueBox, ShowsEveryValueOfItsFormsWholeHoweverNarrowItsRowIsMade) {
  const struct {
    QStringList forms;
    QStringList values;
  } cases[] = {
      {{"999999", "+99999", "-99999"}, {"-12.75", "4.250", "100.62", "888888", "+88888", "-0.001", "+12.5"}},
      {{"65535"}, {"65535", "00000", "88888"}},
      {{"255"}, {"255", "888", "192"}},
      {kPhoneNumberForms, {"*+861391234567890", "0001234567890123", "+8613912345678", "QQ:13912345678"}},
  };
  for (const double points : {7.0, QApplication::font().pointSizeF(), 20.0}) {
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    for (const auto& [forms, values] : cases) {
      SCOPED_TRACE(testing::Message() << forms.join(", ").toStdString() << " at " << points << " pt");
      ValueRow r(forms, font);
      r.row.resize(1, r.row.height());
      QApplication::processEvents();
      const int fitting = r.fits->width();
      for (QLineEdit* box : {r.stretches, r.fits})
        for (const QString& value : values)
          EXPECT_TRUE(test::showsWhole(box, value))
              << box->objectName().toStdString() << " cuts " << value.toStdString();
      r.row.resize(2000, r.row.height());
      QApplication::processEvents();
      EXPECT_EQ(r.fits->width(), fitting) << "the box that fits its values takes more room";
      EXPECT_GT(r.stretches->width(), fitting) << "the box that stretches takes no room";
    }
  }
}

// A box measured once keeps showing its values whole when its font grows
// after it was laid out (a user's font, a screen of another scale).
TEST(ValueBox, MeasuredAgainWhenItsFontChanges) {
  ValueRow r({"999999", "+99999", "-99999"}, QApplication::font());
  r.row.resize(1, r.row.height());
  QApplication::processEvents();
  QFont larger = QApplication::font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  r.row.setFont(larger);
  r.row.resize(1, r.row.height());
  QApplication::processEvents();
  for (QLineEdit* box : {r.stretches, r.fits})
    for (const QString value : {"-12.75", "888888"})
      EXPECT_TRUE(test::showsWhole(box, value)) << box->objectName().toStdString() << " cuts " << value.toStdString();
}

// --------------------------------------------------------- content scroll

// A window made as small as it allows, its content larger than that: each
// push button of the content, one with a long caption and one higher than
// its caption, shows whole once scrolled to.
TEST(ContentScroll, AsSmallAsTheWindowAllowsItShowsAnyButtonOfTheContentWhole) {
  QWidget window;
  auto* content = new QWidget;
  auto* grid = new QGridLayout(content);
  auto* wide = new QPushButton(QString(30, QChar(u'按')), content);
  auto* high = new QPushButton(QStringLiteral("OK"), content);
  high->setFixedSize(90, 120);
  grid->addWidget(new QLineEdit(content), 0, 0);
  grid->addWidget(wide, 1, 1);
  grid->addWidget(high, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QPushButton(QStringLiteral("Close"), &window));
  layOutAboveButtons(&window, content, buttons);
  window.resize(1, 1);
  window.show();
  QApplication::processEvents();
  auto* scroll = window.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  for (QPushButton* button : {wide, high}) {
    scroll->ensureWidgetVisible(button, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << button->text().toStdString();
  }
}

}  // namespace
}  // namespace rtu
