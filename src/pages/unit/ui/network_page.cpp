// " 上网设置 " (Frame4): the unit's own network ID and group number, the
// server it logs in to (which is also where this tool logs in), its mobile
// data link, who may control it and its serial port.

#include "app/link/transaction_runner.h"
#include "app/kit/page_kit.h"
#include "pages/unit/network_settings.h"
#include "pages/unit/ui/page_parts.h"
#include "pages/unit/ui/unit_ui.h"
#include "pages/unit/unit_operations.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rtu::unit {
namespace {

namespace n = network;
namespace caption = network_captions;

// Builds the network settings page as five blocks stacked in pageLayout's content. The first holds
// the unit's ID and group number, and the second is a boxed choice of server by address or by host
// name. Then come the port, heartbeat, protocol and mobile data link, a boxed choice of who may
// control the unit, and the serial port settings. optionFrame builds each radio pair in its own
// group box, and octetBoxes builds the four address boxes. Every input except the protocol combo
// is bound to ctx.main. The read button fetches the page by kNetworkPageCode, and the write button
// runs networkSettingsWriteOperation through writeMainPage.
const char kGroupRule[] = "（群号必须由99开头）";
const char kGroupNote[] =
    "具有相同群号的多台RTU设备，你只要向这个群号发送一条遥控继电器指令，就能同时遥控群里的所有RTU的继电器开关，"
    "实现群控的目的。RTU设备群号必须由99开头的10-12位阿拉伯数字组成，如：9947386534。";
const char kReceiverNote[] = "此栏输入ID号码前必须加“000”";
const char kSerialNote[] = "本设置软件的串口版和模拟量转换板，只有在这两栏为“9600”和“无校验”时才能正常工作。";

QString u8(const char* text) { return QString::fromUtf8(text); }

// An option pair in a box of its own, named by its control name.
struct OptionFrame {
  // The group box is returned without a layout; the caller adds one and places the two radio
  // buttons in it in whatever order the block needs.
  QGroupBox* box;
  QRadioButton* first;
  QRadioButton* second;
};

OptionFrame optionFrame(QWidget* parent, const QString& name, FieldModel& m, const QString& first,
                        const QString& firstCaption, const QString& second, const QString& secondCaption) {
  // The radio pointers start null and are handed to makeOptionPair, which builds the pair inside
  // the box and binds it to the model under the two given control names.
  OptionFrame f{new QGroupBox(parent), nullptr, nullptr};
  f.box->setObjectName(name);
  makeOptionPair(f.first, f.second, f.box, first, firstCaption, second, secondCaption, &m);
  return f;
}

// The four octet boxes of the server's address, "." between them.
QHBoxLayout* octetBoxes(QWidget* parent, FieldModel& m) {
  // Control names of the three dots: kDots[i - 1] is placed before octet i, so Label1(67) sits
  // between octets 0 and 1 and Label1(68) between octets 2 and 3.
  static const char* const kDots[] = {"Label1(67)", "Label1(66)", "Label1(68)"};
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  // Exactly four octets are built, with a dot before each octet except the first.
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      QLabel* dot = makeCaption(parent, QStringLiteral("."), nullptr, QLatin1String(kDots[i - 1]));
      QFont font = dot->font();
      // The dots are enlarged by six points and made bold so they stand out between the boxes.
      font.setPointSize(font.pointSize() + 6);
      font.setBold(true);
      dot->setFont(font);
      row->addWidget(dot);
    }
    // Each octet box takes its control name from n::kOctets[i] and its accessible name from
    // octetName(i). The form "255" and Width::Fits are passed to makeValueBox.
    QLineEdit* octet = makeValueBox(parent, n::kOctets[i], &m, {QStringLiteral("255")}, ValueBox::Width::Fits);
    octet->setAccessibleName(octetName(i));
    row->addWidget(octet);
  }
  // The trailing stretch keeps the four boxes packed to the left.
  row->addStretch(1);
  return row;
}

}  // namespace

void buildNetworkSettingsPage(QWidget* frame, AppContext& ctx) {
  FieldModel& m = ctx.main;
  QVBoxLayout* content = pageLayout(frame);

  // The unit's own ID and group number.
  auto* ids = new QGridLayout;
  ids->setHorizontalSpacing(8);
  QLineEdit* hostId = makeValueBox(frame, n::kHostId, &m, kPhoneNumberForms);
  addCaptioned(ids, 0, 0, makeCaption(frame, caption::kHostId, hostId, QStringLiteral("Label1(0)")), hostId);
  QLineEdit* groupNumber = makeValueBox(frame, n::kGroupNumber, &m, kPhoneNumberForms);
  addCaptioned(ids, 1, 0, makeCaption(frame, caption::kGroupNumber, groupNumber, QStringLiteral("Label1(64)")),
               groupNumber);
  // The group number rule goes under the group number's caption, in column 0 of row 2, right- and
  // top-aligned.
  ids->addWidget(makeCaption(frame, u8(kGroupRule), nullptr, QStringLiteral("Label1(62)")), 2, 0,
                 Qt::AlignRight | Qt::AlignTop);
  // The red group note spans rows 1 and 2 in column 2, beside the group number and its rule.
  ids->addWidget(makeNote(frame, QStringLiteral("Label4(11)"), u8(kGroupNote), true), 1, 2, 2, 1, Qt::AlignTop);
  // Column 1 keeps the ID boxes at least 220 pixels wide, and column 2, the note's column, takes
  // the extra width.
  ids->setColumnMinimumWidth(1, 220);
  ids->setColumnStretch(2, 1);
  content->addLayout(ids);

  // The server: by address or by host name.
  const OptionFrame mode = optionFrame(frame, QStringLiteral("Frame9(2)"), m, n::kByHostName, caption::kByHostName,
                                       n::kByAddress, caption::kByAddress);
  // The rows are the reverse of optionFrame's argument order: the second option (by address) is on
  // row 0 beside the octets, and the first (by host name) is on row 1 beside the host name box.
  auto* modeGrid = new QGridLayout(mode.box);
  modeGrid->addWidget(mode.second, 0, 0);
  modeGrid->addLayout(octetBoxes(mode.box, m), 0, 1);
  modeGrid->addWidget(mode.first, 1, 0);
  // The host name box is named by its option, as the page's check names it.
  QLineEdit* hostName = makeLineEdit(mode.box, n::kHostName, &m);
  hostName->setAccessibleName(caption::kByHostName);
  modeGrid->addWidget(hostName, 1, 1);
  modeGrid->setColumnStretch(1, 1);
  content->addWidget(mode.box);

  // The port, the keep-alive period, the protocol and the mobile data link.
  auto* link = new QGridLayout;
  link->setHorizontalSpacing(8);
  // Places an input with a new caption named captionName into the link grid at the given row and
  // pair.
  const auto line = [&](int row, int pair, QLineEdit* input, const QString& text, const char* captionName) {
    addCaptioned(link, row, pair, makeCaption(frame, text, input, QLatin1String(captionName)), input);
  };
  // The port box gets "65535" as its form.
  line(0, 0, makeValueBox(frame, n::kPort, &m, {QStringLiteral("65535")}), caption::kPort, "Label1(59)");
  QComboBox* heartbeat = makeComboBox(frame, n::kHeartbeat, heartbeatCode().entries(), &m);
  addCaptioned(link, 0, 1, makeCaption(frame, caption::kHeartbeat, heartbeat, QStringLiteral("Label1(60)")), heartbeat);
  // Shown only: never read, written, stored or sent.
  QComboBox* protocol = makeComboBox(frame, n::kProtocol, {QStringLiteral("TCP协议")}, nullptr);
  // With no model bound, the edit text set here is all the combo ever shows, and disabling it
  // keeps the user from changing it.
  protocol->setEditText(QStringLiteral("TCP协议"));
  protocol->setEnabled(false);
  addCaptioned(link, 1, 0, makeCaption(frame, caption::kProtocol, protocol, QStringLiteral("Label1(61)")), protocol);
  line(1, 1, makeLineEdit(frame, n::kAccessPoint, &m), caption::kAccessPoint, "Label1(65)");
  line(2, 0, makeLineEdit(frame, n::kGsmUser, &m), caption::kGsmUser, "Label1(155)");
  line(2, 1, makeLineEdit(frame, n::kGsmPassword, &m), caption::kGsmPassword, "Label1(156)");
  link->setColumnStretch(1, 1);
  link->setColumnStretch(3, 1);
  content->addLayout(link);

  // Who may control the unit.
  const OptionFrame permission = optionFrame(frame, QStringLiteral("Frame9(3)"), m, n::kEveryoneControls,
                                             caption::kEveryoneControls, n::kListedControl, caption::kListedControl);
  // Unlike the server box, this pair is stacked in argument order, the first option above the
  // second.
  auto* permissionLayout = new QVBoxLayout(permission.box);
  permissionLayout->addWidget(permission.first);
  permissionLayout->addWidget(permission.second);
  content->addWidget(permission.box);

  // The serial port's transparent data.
  auto* serial = new QGridLayout;
  serial->setHorizontalSpacing(8);
  QLineEdit* receiver = makeValueBox(frame, n::kDefaultReceiver, &m, kPhoneNumberForms);
  addCaptioned(serial, 0, 0, makeCaption(frame, caption::kDefaultReceiver, receiver, QStringLiteral("Label1(63)")),
               receiver);
  // The red receiver note sits on the receiver's row in columns 2 and 3.
  serial->addWidget(makeNote(frame, QStringLiteral("Label4(14)"), u8(kReceiverNote), true), 0, 2, 1, 2);
  QComboBox* baud = makeComboBox(frame, n::kBaud, baudCode().entries(), &m);
  addCaptioned(serial, 1, 0, makeCaption(frame, caption::kBaud, baud, QStringLiteral("Label1(163)")), baud);
  QComboBox* parity = makeComboBox(frame, n::kParity, parityCode().entries(), &m);
  addCaptioned(serial, 1, 1, makeCaption(frame, caption::kParity, parity, QStringLiteral("Label1(162)")), parity);
  // The serial note spans all four columns under the baud and parity pair.
  serial->addWidget(makeNote(frame, QStringLiteral("Label4(15)"), u8(kSerialNote), true), 2, 0, 1, 4);
  serial->setColumnStretch(1, 1);
  serial->setColumnStretch(3, 1);
  content->addLayout(serial);
  content->addStretch(1);

  // Added after all content so the row lands under it in the frame's layout.
  addButtonRow(frame, {{"Command37", "读出本页设置"}, {"Command10", "立即写入本页设置"}},
               {{"Command14", "<<上一页"}, {"Command15", "下一页>>"}});
  onClick(frame, ctx, "Command37", [&ctx](QAbstractButton* b) { ctx.transactions->runPageRead(kNetworkPageCode, b); });
  // MainPage::NetworkSettings picks the stored fields that writeMainPage saves once the write
  // operation ends.
  onClick(frame, ctx, "Command10", [&ctx](QAbstractButton* b) {
    writeMainPage(ctx, b, MainPage::NetworkSettings, networkSettingsWriteOperation);
  });
}

}  // namespace rtu::unit
