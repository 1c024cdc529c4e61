// "报警号码设置" (Frame7): the thirty alarm numbers in five groups and the
// unit's other alarm settings.

#include "app/link/transaction_runner.h"
#include "app/kit/page_kit.h"
#include "pages/unit/alarm_numbers.h"
#include "pages/unit/ui/page_parts.h"
#include "pages/unit/ui/unit_ui.h"
#include "pages/unit/unit_operations.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace rtu::unit {
namespace {

namespace a = alarm_numbers;
namespace caption = alarm_numbers_captions;

// Builds the alarm numbers page: notes around a ruled table of every group's numbers, then a grid
// with the email, picture size, over-the-air password, arming report number and coordinates. Every
// input is bound by its control name to ctx.main. The read button's page read and the alarm
// numbers reply hook registered in unit_ui.cpp fill that model, and the write button builds its
// frame from it. Writing goes through writeMainPage, which saves the page's stored fields after
// the operation. The navigation buttons are only placed here; this file connects none of them. The
// ID rule note is shown twice, above the table and under the arming report number.
const char kIdRule[] = "\n★ 手机APP或电脑监控中心软件的网络身份ID号，输入时前面必须加“000”。";
const char kFirstGroupNote[] = "\n★ 一般报警号码设在第一组,其它组用来写入遥控允许号码。";
const char kMmsNote[] = "\n★ 报警彩信只发给第一个号码和第六个号码。";
const char kFixedLineNote[] =
    "\n★ 如果是输入固定电话号码，可以在号码前加“*”，加“*”的号码就会     跳过短信和彩信的发送，只允许拨号报警。";
const char kPasswordNote[] =
    "用户只要记住这4个字的密码，就能以手机发短信的方式改写RTU的报警设置参数。密码可以改成任何汉字，但必须是4个汉字，"
    "多于4个或少于4个都将无效。免电脑空中改写设置的方法，请看使用说明光盘。";
const char kCoordinatesNote[] =
    "（所有防区发出报警信息时，需要在安卓手机上显示出报警点的百度地图，在此输入本机所在位置的经纬度。"
    "本机位置的经纬度，可用产品光盘中“经纬度拾取工具”文件夹里的工具查得。）";

QString u8(const char* text) { return QString::fromUtf8(text); }

// The five columns of six numbers, each under its group's heading, ruled.
QFrame* numberTable(QWidget* parent, FieldModel& m) {
  auto* table = new QFrame(parent);
  table->setFrameShape(QFrame::Box);
  table->setFrameShadow(QFrame::Sunken);
  auto* grid = new QGridLayout(table);
  grid->setContentsMargins(8, 6, 8, 8);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(5);
  // Group g takes grid column g, which leaves column 0 for the row numbers added below. Its
  // heading sits in row 0 and its numbers in rows 1 to kNumbersPerGroup, so group 2's third number
  // lands at row 3, column 2. Heading control names are indexed from g - 1, so group 1 gets index
  // 0.
  for (int g = 1; g <= kAlarmNumberGroups; ++g) {
    QLabel* heading = makeCaption(table, caption::groupHeading(g), nullptr, indexed(QStringLiteral("Label43"), g - 1));
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    grid->addWidget(heading, 0, g, Qt::AlignHCenter);
    for (int number = 1; number <= kNumbersPerGroup; ++number) {
      // Named by its column's heading and its row, as the page's check names it.
      QLineEdit* box = makeValueBox(table, alarmNumberControl(g, number), &m, kPhoneNumberForms);
      box->setAccessibleName(alarmNumberName(g, number));
      grid->addWidget(box, number, g);
    }
    // Every group column gets the same stretch so the groups share the width evenly, while column
    // 0 with the row numbers keeps its natural width.
    grid->setColumnStretch(g, 1);
  }
  // The row numbers go once in column 0, right-aligned against the first group's boxes, not once
  // per group.
  for (int number = 1; number <= kNumbersPerGroup; ++number)
    grid->addWidget(makeCaption(table, QString::number(number)), number, 0, Qt::AlignRight);
  return table;
}

}  // namespace

void buildAlarmNumbersPage(QWidget* frame, AppContext& ctx) {
  FieldModel& m = ctx.main;
  QVBoxLayout* content = pageLayout(frame);

  content->addWidget(makeNote(frame, QStringLiteral("Label100(1)"), u8(kIdRule)));
  content->addWidget(numberTable(frame, m));
  content->addWidget(makeNote(frame, QStringLiteral("Label100(2)"), u8(kFirstGroupNote)));
  content->addWidget(makeNote(frame, QStringLiteral("Label100(4)"), u8(kMmsNote)));
  content->addWidget(makeNote(frame, QStringLiteral("Label100(3)"), u8(kFixedLineNote)));

  auto* g = new QGridLayout;
  g->setHorizontalSpacing(8);
  QLineEdit* email = makeLineEdit(frame, a::kEmail, &m);
  addCaptioned(g, 0, 0, makeCaption(frame, caption::kEmail, email, QStringLiteral("Label1(70)")), email);
  // The picture size choices come from pictureSizeCode's entries, and the combo is bound to the
  // model like the text boxes.
  QComboBox* size = makeComboBox(frame, a::kPictureSize, pictureSizeCode().entries(), &m);
  addCaptioned(g, 0, 1, makeCaption(frame, caption::kPictureSize, size, QStringLiteral("Label1(71)")), size);
  QLineEdit* password = makeLineEdit(frame, a::kPassword, &m);
  addCaptioned(g, 1, 0, makeCaption(frame, caption::kPassword, password, QStringLiteral("Label1(69)")), password);
  // The password note takes columns 2 and 3, the slots addCaptioned would give pair 1, so it sits
  // beside the password on the same row.
  g->addWidget(makeNote(frame, QStringLiteral("Label100(0)"), u8(kPasswordNote)), 1, 2, 1, 2, Qt::AlignTop);

  QLineEdit* arming = makeValueBox(frame, a::kArmingReport, &m, kPhoneNumberForms);
  QLabel* armingCaption = makeCaption(frame, caption::kArmingReport, arming, QStringLiteral("Label1(126)"));
  armingCaption->setWordWrap(true);
  // The arming caption wraps and spans all four columns on its own row; its input goes on the next
  // row in column 1, pair 0's input column, rather than through addCaptioned.
  g->addWidget(armingCaption, 2, 0, 1, 4);
  g->addWidget(arming, 3, 1);
  g->addWidget(makeNote(frame, QStringLiteral("Label4(3)"), u8(kIdRule)), 4, 1, 1, 3);

  // A coordinate has the sixteen characters of its slot at the most.
  const QStringList coordinate = {QStringLiteral("-999.99999999999")};
  QLineEdit* longitude = makeValueBox(frame, a::kLongitude, &m, coordinate);
  addCaptioned(g, 5, 0, makeCaption(frame, caption::kLongitude, longitude, QStringLiteral("Label1(157)")), longitude);
  QLineEdit* latitude = makeValueBox(frame, a::kLatitude, &m, coordinate);
  addCaptioned(g, 5, 1, makeCaption(frame, caption::kLatitude, latitude, QStringLiteral("Label1(158)")), latitude);
  g->addWidget(makeNote(frame, QStringLiteral("Label4(13)"), u8(kCoordinatesNote)), 6, 0, 1, 4);
  // Only the input columns of pairs 0 and 1 stretch, so captions keep their natural width and the
  // boxes take the extra space.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  content->addLayout(g);
  // The stretch keeps the content at the top when the page is taller than it needs, so the button
  // row added next stays at the bottom.
  content->addStretch(1);

  // addButtonRow appends to the frame's own layout, which pageLayout created above, so it must run
  // after pageLayout. This page's read and write buttons go on the left and the page navigation on
  // the right.
  addButtonRow(frame, {{"Command36", "读出本页设置"}, {"Command8", "写入本页设置"}},
               {{"Command23", "<<上一页"}, {"Command24", "下一页>>"}});
  // The read asks by kAlarmNumbersPageCode; the reply's values reach the boxes through the model.
  onClick(frame, ctx, "Command36",
          [&ctx](QAbstractButton* b) { ctx.transactions->runPageRead(kAlarmNumbersPageCode, b); });
  // MainPage::AlarmNumbers picks which stored fields writeMainPage saves once the write operation
  // ends.
  onClick(frame, ctx, "Command8",
          [&ctx](QAbstractButton* b) { writeMainPage(ctx, b, MainPage::AlarmNumbers, alarmNumbersWriteOperation); });
}

}  // namespace rtu::unit
