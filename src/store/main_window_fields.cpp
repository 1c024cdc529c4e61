/*
 * Builds the table of every field the main window stores, once, page by page in a fixed order, and
 * loads the main window from it at start-up. Each page function appends rows through PageBuilder,
 * which stamps every row with its page's id. mainPageFields filters the whole table by that id and
 * keeps its order, so the row order within a page is the order that page's fields are written in.
 * loadMainWindowStore prepares the folder, fills the two boxes that are outside the table, and
 * then loads every field of the table.
 */
#include "store/main_window_fields.h"

namespace rtu {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Appends the fields of one page.
class PageBuilder {
 public:
  // The page is kept as its pageId number, the form that FieldSpec::page is compared against.
  PageBuilder(FieldTable& table, MainPage page) : table_(table), page_(pageId(page)) {}

  // A control stored under its own name: "Text19(3)" in "Text19(3).cck".
  void add(const QString& control, FieldKind kind, const QString& defaultValue = {}) {
    addAs(control + QStringLiteral(".cck"), control, kind, defaultValue);
  }
  void addAs(const QString& fileName, const QString& control, FieldKind kind, const QString& defaultValue = {}) {
    // The braces give file name, control, kind, default and page, in the order FieldSpec takes
    // them.
    table_.push_back({fileName, control, kind, defaultValue, page_});
  }

 private:
  FieldTable& table_;
  int page_;
};

void networkSettings(FieldTable& t) {
  PageBuilder p(t, MainPage::NetworkSettings);
  for (int i = 3; i <= 7; ++i) p.add(indexed("Text19", i), FieldKind::Text);
  p.add("Text19(8)", FieldKind::Text, QString::fromLatin1(kDefaultServerHost));
  p.add("Text19(9)", FieldKind::Text, "60000");
  p.add("Text19(11)", FieldKind::Text);
  p.add("Text19(12)", FieldKind::Text);
  p.add("Combo2(1)", FieldKind::Combo, u("180秒"));
  // Each Option9(n) starts as "True" and its Option10(n) as "False", here and on every other page.
  p.add("Option9(2)", FieldKind::Option, "True");
  p.add("Option10(2)", FieldKind::Option, "False");
  p.add("Option9(3)", FieldKind::Option, "True");
  p.add("Option10(3)", FieldKind::Option, "False");
  p.add("Text19(10)", FieldKind::Text, "CMNET");
  p.add("Text19(15)", FieldKind::Text);
  p.add("Text19(16)", FieldKind::Text);
  p.add("Combo2(3)", FieldKind::Combo, "9600");
  p.add("Combo2(4)", FieldKind::Combo, u("无校验"));
}

void relayCommands(FieldTable& t) {
  PageBuilder p(t, MainPage::RelayCommands);
  p.addAs("qk.cck", "Text3", FieldKind::Text, u("全部打开"));
  p.addAs("qg.cck", "Text4", FieldKind::Text, u("全部关闭"));
  // n = 1 stores k1.cck for Text5(0) and g1.cck for Text6(0); n = 8 ends at Text19(0) and
  // Text20(0).
  for (int n = 1; n <= 8; ++n) {
    // Relay n's texts: Text(2n + 3)(0) on, Text(2n + 4)(0) off.
    p.addAs(QStringLiteral("k%1.cck").arg(n), indexed(QStringLiteral("Text%1").arg(2 * n + 3), 0), FieldKind::Text,
            u("打开第%1路").arg(n));
    p.addAs(QStringLiteral("g%1.cck").arg(n), indexed(QStringLiteral("Text%1").arg(2 * n + 4), 0), FieldKind::Text,
            u("关闭第%1路").arg(n));
  }
  p.add("Option9(1)", FieldKind::Option, "True");
  p.add("Option10(1)", FieldKind::Option, "False");
  // A check box's default is its bare digit, the form a missing file is created with.
  p.add("Check1(0)", FieldKind::Check, "0");
  for (int i = 5; i <= 12; ++i) p.add(indexed("Combo2", i), FieldKind::Combo, u("无"));
}

void relayTimers(FieldTable& t) {
  PageBuilder p(t, MainPage::RelayTimers);
  for (int box = 5; box <= 18; ++box) p.add(indexed(QStringLiteral("Text%1").arg(box), 1), FieldKind::Text);
  p.add("Text19(2)", FieldKind::Text);
  p.add("Text20(1)", FieldKind::Text);
  p.add("Text20(2)", FieldKind::Text);
  p.add("Text19(1)", FieldKind::Text);
}

void relayOutputs(FieldTable& t) {
  PageBuilder p(t, MainPage::RelayOutputs);
  for (int box = 39; box <= 46; ++box) p.add(QStringLiteral("Text%1").arg(box), FieldKind::Text, "1");
  p.add("Option9(0)", FieldKind::Option, "True");
  p.add("Option10(0)", FieldKind::Option, "False");
  // Odd n starts as "True": Option11 is True, Option12 False, and so on up to Option24, which is
  // False.
  for (int n = 11; n <= 24; ++n)
    p.add(QStringLiteral("Option%1").arg(n), FieldKind::Option, n % 2 ? QStringLiteral("True") : QStringLiteral("False"));
  for (int i = 5; i <= 7; ++i) p.add(indexed("Check1", i), FieldKind::Check, "1");
}

void alarmNumbers(FieldTable& t) {
  PageBuilder p(t, MainPage::AlarmNumbers);
  // Five groups of six boxes, Text49(0) to Text54(4), written group by group.
  for (int g = 0; g <= 4; ++g)
    for (int box = 49; box <= 54; ++box) p.add(indexed(QStringLiteral("Text%1").arg(box), g), FieldKind::Text);
  p.add("Text19(13)", FieldKind::Text);
  p.add("Combo2(0)", FieldKind::Combo, u("中图 320X240"));
  p.add("Text19(14)", FieldKind::Text);
  p.add("Text19(17)", FieldKind::Text);
  p.add("Text19(18)", FieldKind::Text);
}

void alarmContents(FieldTable& t) {
  PageBuilder p(t, MainPage::AlarmContents);
  // This gives Combo4's index for row k: k = 0 uses Combo4(8), and k = 2 uses Combo4(0).
  const int edgeIndex[8] = {8, 9, 0, 1, 2, 3, 4, 5};
  for (int k = 0; k < 8; ++k) {
    p.add(indexed("Combo5", k), FieldKind::Combo, u("24小时全天设防"));
    p.add(indexed("Combo6", k), FieldKind::Combo, u("第1组报警号码"));
    // The default numbers the row in two digits with a leading zero: k = 0 gives "01" and k = 7
    // gives "08".
    p.add(indexed("Text21", k), FieldKind::MultiText,
          QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0')) + u("路报警传感器报警，请查看！"));
    p.add(indexed("Combo4", edgeIndex[k]), FieldKind::Combo, u("下降沿"));
    p.add(indexed("Text21", k + 8), FieldKind::MultiText);
  }
  for (int k = 0; k < 8; ++k) p.add(indexed("Combo13", k), FieldKind::Combo, u("短信 + 彩信 + 电话"));
  p.add("Option9(4)", FieldKind::Option, "True");
  p.add("Option10(4)", FieldKind::Option, "False");
}

void analog(FieldTable& t) {
  PageBuilder p(t, MainPage::Analog);
  // The page write spells its text files with a small first letter
  // ("text22(0).cck"), all but Text29(7); the combos are "combo7", "combo9".
  const auto text = [&p](const QString& control, const QString& defaultValue = {}) {
    // mid(1) drops the first letter, so Text22(0) is stored in "text22(0).cck" and Combo7(0) in
    // "combo7(0).cck".
    p.addAs(QLatin1Char('t') + control.mid(1) + QStringLiteral(".cck"), control, FieldKind::Text, defaultValue);
  };
  const auto combo = [&p](const QString& control) {
    p.addAs(QLatin1Char('c') + control.mid(1) + QStringLiteral(".cck"), control, FieldKind::Combo, u("报警+控制"));
  };
  for (int j = 1; j <= 5; ++j) {
    const int k = j - 1;
    text(indexed("Text22", k), j == 1 ? u("大庆1号油井") : QString());
    text(indexed("Text23", k));
    text(indexed("Text24", k));
    combo(indexed("Combo7", k));
    // Text1 and Text2 take indices 1 to 5 here and j + 5, which is 6 to 13, in the next loop, so
    // no index is used twice.
    text(indexed("Text1", j));
    text(indexed("Text2", j));
  }
  for (int j = 1; j <= 8; ++j) {
    const int k = j - 1;
    text(indexed("Text30", k), "0");
    text(indexed("Text31", k), "5");
    text(indexed("Text32", k), "0");
    text(indexed("Text33", k), "5.000");
    text(indexed("Text34", k), "V");
    text(indexed("Text35", k), j == 1 ? u("三河坝机房") : QString());
    text(indexed("Text36", k));
    text(indexed("Text37", k));
    combo(indexed("Combo9", k));
    text(indexed("Text1", j + 5));
    text(indexed("Text2", j + 5));
  }
  for (int i = 0; i <= 8; ++i) {
    // Text29(7) goes through add, so its file keeps the capital letter as "Text29(7).cck". The
    // others are stored as "text29(i).cck", and i = 6 starts at "2".
    if (i == 7)
      p.add("Text29(7)", FieldKind::Text);
    else
      text(indexed("Text29", i), i == 6 ? QStringLiteral("2") : QString());
  }
}

FieldTable buildTable() {
  FieldTable t;
  // This only sets capacity; a table of any other length still builds whole.
  t.reserve(305);
  networkSettings(t);
  relayCommands(t);
  relayTimers(t);
  relayOutputs(t);
  alarmNumbers(t);
  alarmContents(t);
  analog(t);
  return t;
}

}  // namespace

const FieldTable& mainWindowFields() {
  // The table is built on the first call; the language makes that build run once even across
  // threads, and every later call returns the same table.
  static const FieldTable table = buildTable();
  return table;
}

MainWindowStart loadMainWindowStore(const FieldStore& store, UnitIdHistory& history, FieldModel& model,
                                    const SoftwareId::Source& source) {
  MainWindowStart start;
  // The result is only reported; the steps below run whether or not the folder could be made.
  start.folderReady = store.ensureFolder();
  // Leftover temporary files are removed before any load writes a default.
  store.removeTemporaryFiles();
  start.historyAdded = history.loadHistory();
  start.unitId = history.loadUnitId();
  start.softwareId = SoftwareId::load(store, source, &start.softwareIdKept);
  // Combo1 and Text19(20) are in no row of the table, so loadFields below does not overwrite them.
  model.setText(QStringLiteral("Combo1"), start.unitId);
  model.setText(QStringLiteral("Text19(20)"), start.softwareId);
  store.loadFields(mainWindowFields(), model);
  return start;
}

FieldTable mainPageFields(MainPage page) {
  FieldTable out;
  for (const FieldSpec& f : mainWindowFields())
    if (f.page == pageId(page)) out.push_back(f);
  return out;
}

QStringList mainWindowFileNames() {
  // The unit-ID history, unit ID and software ID files come first because no row of the table
  // names them.
  return QStringList{kUnitIdHistoryFile, kUnitIdFile, SoftwareId::kFileName} + fileNames({&mainWindowFields()});
}

}  // namespace rtu
