// Enter and the keypad's Enter on the program's windows, against the fake
// server: on a focused push button they do what a click does; in a text box
// they do what the box does with them, and press no button.
#include "app/shell/group_windows.h"
#include "app/shell/measurement_window.h"
#include "support/patience.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace rtu {
namespace {

class EnterKeyTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    setUnitId(QStringLiteral("13912345678"));
    setPollSleepMs(0);  // a read with no answer ends at once
  }

  // `widget` focused from the keyboard in its active window.
  ::testing::AssertionResult focus(QWidget* widget) {
    QWidget* window = widget->window();
    window->activateWindow();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, test::kPatienceMs))
      return ::testing::AssertionFailure() << "its window is not active";
    widget->setFocus(Qt::TabFocusReason);
    if (!widget->hasFocus()) return ::testing::AssertionFailure() << "no focus";
    return ::testing::AssertionSuccess();
  }

  // The commands `act` sends, once the first has arrived.
  QStringList sentBy(const std::function<void()>& act) {
    clearTraffic();
    act();
    if (!QTest::qWaitFor([this] { return !commands().empty(); }, test::kPatienceMs)) return {};
    return commandsHex();
  }
};

struct EnterKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
const EnterKey kEnterKeys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier},
                               {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};

TEST_F(EnterKeyTest, EnterOnAFocusedButtonSendsWhatAClickSends) {
  struct Case {
    const char* where;
    std::function<QPushButton*()> button;
  };
  const Case cases[] = {
      {"读出设备版本号和日期 on 网络连接",
       [this] {
         form1->navigate(QStringLiteral("Frame1"));
         return widget<QPushButton>(form1->frame(QStringLiteral("Frame1")), QStringLiteral("Command1"));
       }},
      {"the read of 9--16路继电器定时控制",
       [this] { return widget<QPushButton>(ctx->groups.open(GroupFamily::RelayTimers, 2), QStringLiteral("Command2")); }},
      {"重新测量 of the measurement window",
       [this] { return ctx->groups.openMeasurementWindow(200, 200)->remeasureButton(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    QPushButton* button = c.button();
    ASSERT_NE(button, nullptr);
    const QStringList clicked = sentBy([&] { button->click(); });
    ASSERT_FALSE(clicked.isEmpty());
    for (const EnterKey& k : kEnterKeys) {
      SCOPED_TRACE(k.name);
      ASSERT_TRUE(focus(button));
      EXPECT_EQ(sentBy([&] { QTest::keyClick(button, k.key, k.modifiers); }), clicked);
      EXPECT_TRUE(button->isEnabled());
    }
  }
}

// Enter in a line edit or the unit-ID box presses none of the buttons
// around it; in a multi-line box it puts a line break into the text.
TEST_F(EnterKeyTest, EnterInATextBoxPressesNoButtonAndBreaksTheLineOfAMultiLineBox) {
  QWidget* connection = form1->frame(QStringLiteral("Frame1"));
  QWidget* timers = ctx->groups.open(GroupFamily::RelayTimers, 2);
  form1->navigate(QStringLiteral("Frame1"));
  QWidget* lineEdits[] = {widget<QComboBox>(connection, QStringLiteral("Combo1"))->lineEdit(),
                          widget<QLineEdit>(timers, QStringLiteral("Text1(0)"))};
  for (QWidget* edit : lineEdits) {
    SCOPED_TRACE(edit->window()->windowTitle().toStdString());
    ASSERT_NE(edit, nullptr);
    for (const EnterKey& k : kEnterKeys) {
      clearTraffic();
      ASSERT_TRUE(focus(edit));
      QTest::keyClick(edit, k.key, k.modifiers);
      QCoreApplication::processEvents();
      EXPECT_TRUE(commands().empty()) << k.name;
      EXPECT_TRUE(messages.empty()) << k.name;
    }
  }

  form1->navigate(QStringLiteral("Frame17"));
  auto* text = widget<QPlainTextEdit>(form1->frame(QStringLiteral("Frame17")), QStringLiteral("Text21(0)"));
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(focus(text));
  text->clear();
  QTest::keyClick(text, Qt::Key_A);
  QTest::keyClick(text, Qt::Key_Return);
  QTest::keyClick(text, Qt::Key_B);
  QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(text, Qt::Key_C);
  EXPECT_EQ(text->toPlainText(), "a\nb\nc");
  EXPECT_EQ(ctx->main.text(QStringLiteral("Text21(0)")), "a\r\nb\r\nc");
  EXPECT_TRUE(commands().empty());
}

}  // namespace
}  // namespace rtu
