// The widgets of the page kit, as a user meets them.
#include "app/kit/page_kit.h"
#include "store/field_model.h"
#include "support/user_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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

  box->setFocus();
  QTest::keyClick(box->lineEdit(), Qt::Key_Down);
  EXPECT_EQ(box->currentText(), "180");
  QTest::keyClick(box->lineEdit(), Qt::Key_Up);
  EXPECT_EQ(p.model.text("Combo2(1)"), "30");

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
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p.page));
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

}  // namespace
}  // namespace rtu
