// The names a page write's warning gives the fields whose values their files
// cannot keep: each field as the user reads it in its window, by the heading
// of its row or column where its label alone does not tell it apart, and no
// two fields of one window alike. The program as main() puts it together,
// against the fake server.
#include "app/shell/field_captions.h"
#include "app/shell/measurement_window.h"
#include "app/shell/store_warnings.h"
#include "store/main_window_fields.h"
#include "support/program_fixture.h"

#include <QComboBox>
#include <QHash>
#include <QSet>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>

namespace rtu {
namespace {

class FieldNamesTest : public test::ProgramFixture {
 protected:
  // The inputs of `window` that take what is typed and hold a text value of
  // `saved` (the fields the window's writes save): line edits (not a combo
  // box's own), multi-line boxes and editable combo boxes.
  static QList<QWidget*> textInputs(QWidget* window, const QSet<QString>& saved) {
    QList<QWidget*> inputs;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->window() != window || !saved.contains(w->objectName())) continue;
      bool typed = false;
      if (auto* line = qobject_cast<QLineEdit*>(w)) typed = !line->isReadOnly() && !qobject_cast<QComboBox*>(w->parent());
      if (auto* text = qobject_cast<QPlainTextEdit*>(w)) typed = !text->isReadOnly();
      if (auto* text = qobject_cast<QTextEdit*>(w)) typed = !text->isReadOnly();
      if (auto* combo = qobject_cast<QComboBox*>(w)) typed = combo->isEditable();
      if (typed) inputs << w;
    }
    return inputs;
  }

  // Every such input of `window` has a name, and no two alike.
  static void expectNamedApart(QWidget* window, const QSet<QString>& saved) {
    SCOPED_TRACE(window->objectName().toStdString());
    const QList<QWidget*> inputs = textInputs(window, saved);
    QHash<QString, QString> owners;  // name -> control
    for (const QWidget* input : inputs) {
      const QString control = input->objectName();
      const QString name = fieldCaption(window, control);
      EXPECT_FALSE(name.isEmpty()) << control.toStdString();
      if (name.isEmpty()) continue;
      const auto other = owners.constFind(name);
      EXPECT_TRUE(other == owners.constEnd() || *other == control)
          << control.toStdString() << " and " << other->toStdString() << " are both \"" << name.toStdString() << '"';
      owners.insert(name, control);
    }
  }

  // The warning after a write of `window` with `value` in the field of
  // `control`: the page is written while not connected, and saves its fields.
  QString warningNaming(QWidget* window, FieldModel& model, const QString& control, const QString& value,
                        const QString& writeButton) {
    const QString before = model.text(control);
    model.setText(control, value);
    markDisconnected();
    clearTraffic();
    button(window, writeButton)->click();
    model.setText(control, before);
    for (const test::CapturedMessage& m : messages)
      if (m.title == QString::fromUtf8(kStoreWarningTitle)) return m.text;
    return QStringLiteral("<no warning>");
  }
};

// A table of fields that their labels alone do not name as their windows
// show them, each written with a value its file cannot keep (a CR in a
// one-line box): the warning names it as its window shows it, with its file,
// and no two alike.
TEST_F(FieldNamesTest, AWritesWarningNamesEachFieldAsItsWindowShowsIt) {
  struct Case {
    const char* what;
    std::optional<GroupFamily> family;  // the group window's; none: the main window
    int group;
    const char* control;
    const char* writeButton;
    const char* file;
    const char* name;
    bool multiLine = false;  // a CR it keeps: a character GB18030 lacks in its place
  };
  const Case cases[] = {
      {"an alarm number", std::nullopt, 1, "Text51(1)", "Command8", "Text51(1).cck",
       "第2组报警号码的第3个号码"},
      {"the server's domain name", std::nullopt, 1, "Text19(8)", "Command10", "Text19(8).cck",
       "以中心服务器的域名登陆"},
      {"a later A/D alarm number", std::nullopt, 1, "Text29(3)", "Command16", "text29(3).cck",
       "上下限超限报警号码的第4个号码"},
      {"an A/D upper limit of L1", std::nullopt, 1, "Text1(1)", "Command16", "text1(1).cck",
       "L1上限控制"},
      {"an A/D upper limit of U8", std::nullopt, 1, "Text1(13)", "Command16", "text1(13).cck",
       "U8上限控制"},
      {"the first seconds box of an output window", GroupFamily::RelayOutputs, 3, "Text1(0)", "Command3",
       "Form19_Text1(0).cck", "第17路继电器输出状态：秒后关闭"},
      {"its sixth", GroupFamily::RelayOutputs, 3, "Text1(5)", "Command3", "Form19_Text1(5).cck",
       "第22路继电器输出状态：秒后关闭"},
      {"an alarm window's appliances, under a label of two lines", GroupFamily::AlarmContents, 2, "Text2(0)",
       "Command3", "Form25_Text2(0).cck", "09路报警传感器：报警时，需要控制的电器", true},
  };
  QSet<QString> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    names << QString::fromUtf8(c.name);
    QWidget* window = c.family ? ctx->groups.open(*c.family, c.group) : form1.get();
    ASSERT_NE(window, nullptr);
    FieldModel& model = c.family ? *ctx->groups.model(*c.family, c.group) : ctx->main;
    const QString value = c.multiLine ? QString::fromUtf8("前") + QChar(0xE78D) + QString::fromUtf8("后")
                                      : QString::fromUtf8("前\r后");
    const QString text = warningNaming(window, model, c.control, value, c.writeButton);
    EXPECT_TRUE(text.contains(QString::fromUtf8("“%1”（%2）的值不能原样存进设置文件，原来的文件没有改写：值中有%3").arg(
        QString::fromUtf8(c.name), QString::fromUtf8(c.file),
        c.multiLine ? QString::fromUtf8("本机编码（GB18030）中没有的字符") : QString::fromUtf8("回车符。"))))
        << text.toStdString();
  }
  EXPECT_EQ(names.size(), std::size(cases)) << "no two alike";
}

// Every window the program has, the main window with all its pages built:
// each input of a text value that the store saves has a name of its own.
// The main window's page writes save the fields of its table; a group
// window's model holds the fields it loads and saves; the measurement
// window saves none, and so would need none.
TEST_F(FieldNamesTest, EveryTextInputOfEveryWindowHasANameOfItsOwn) {
  for (const QString& frame : MainWindow::frameNames()) ASSERT_NE(form1->frame(frame), nullptr);
  QSet<QString> mainFields;
  for (const FieldSpec& field : mainWindowFields())
    if (field.kind != FieldKind::Option && field.kind != FieldKind::Check) mainFields << field.control;
  QSet<QString> seen;
  for (const QWidget* input : textInputs(form1.get(), mainFields)) seen << input->objectName();
  EXPECT_EQ(seen, mainFields) << "the sweep sees every text field of the pages";
  expectNamedApart(form1.get(), mainFields);

  MeasurementWindow* form2 = ctx->groups.openMeasurementWindow(1000, 3735);
  ASSERT_NE(form2, nullptr);
  const QStringList measured = form2->model().names();
  expectNamedApart(form2, QSet<QString>(measured.begin(), measured.end()));
  form2->close();

  for (GroupFamily family : kGroupFamilies) {
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
      QWidget* window = ctx->groups.open(family, g);
      ASSERT_NE(window, nullptr);
      const QStringList fields = ctx->groups.model(family, g)->names();
      const QSet<QString> saved(fields.begin(), fields.end());
      EXPECT_FALSE(textInputs(window, saved).isEmpty()) << window->objectName().toStdString();
      expectNamedApart(window, saved);
      ctx->groups.close(family, g);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

}  // namespace
}  // namespace rtu
