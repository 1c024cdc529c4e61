/*
 * Builds the widgets of one relay row and the serial-output check boxes, each bound to a
 * FieldModel through the page kit. addRelayOutputRow places a right-aligned label beside a frame
 * holding the option pair, seconds box and "秒后关闭". makeWrappedCheckBox puts the caption in a
 * separate word-wrapping label, and CaptionClick turns a click on that label into a click on the
 * box.
 */
#include "pages/outputs/ui/output_widgets.h"

#include "app/kit/page_kit.h"
#include "pages/outputs/output_pages.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace rtu::outputs {
namespace {

// Turns a click on a caption into a click on its check box.
class CaptionClick : public QObject {
 public:
  // The filter is a child of the caption, so the caption's deletion also deletes the filter.
  CaptionClick(QLabel* caption, QCheckBox* box) : QObject(caption), box_(box) { caption->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a mouse release clicks the box, once per press. Returning true consumes the release. On
    // a disabled box the event passes on unchanged.
    if (event->type() == QEvent::MouseButtonRelease && box_->isEnabled()) {
      box_->click();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QCheckBox* box_;
};

// The frame of one relay; its seconds box is named by the relay's label,
// the heading of its row ("第1路继电器输出状态：秒后关闭").
QGroupBox* makeRelayOutputFrame(QWidget* parent, FieldModel& model, const RelayOutputControls& controls,
                                const QString& relayLabel, const QString& frameName, const QString& secondsLabel) {
  auto* frame = new QGroupBox(parent);
  frame->setObjectName(frameName);
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);

  QRadioButton* switchState = nullptr;
  QRadioButton* delay = nullptr;
  // makeOptionPair fills both radio-button pointers through their references. Both are needed by
  // the grid below.
  makeOptionPair(switchState, delay, frame, controls.switchState, kSwitchStateCaption, controls.delayOption,
                 kDelayCaption, &model);
  // A unit reports up to 65535 seconds.
  QLineEdit* seconds =
      makeValueBox(frame, controls.delayBox, &model, {QStringLiteral("65535")}, ValueBox::Width::Fits);
  nameByHeading(seconds, relayLabel, kSecondsCaption);

  // The switch-state option spans row 0. Row 1 holds the delay option, its box and "秒后关闭". Column
  // 3 stretches, so extra width goes to the right.
  grid->addWidget(switchState, 0, 0, 1, 3);
  grid->addWidget(delay, 1, 0);
  grid->addWidget(seconds, 1, 1);
  grid->addWidget(makeCaption(frame, kSecondsCaption, seconds, secondsLabel), 1, 2);
  grid->setColumnStretch(3, 1);
  return frame;
}

}  // namespace

void addRelayOutputRow(QGridLayout* grid, int row, int column, QWidget* parent, FieldModel& model,
                       const RelayOutputControls& controls, const QString& labelName, const QString& labelText,
                       const QString& frameName, const QString& secondsLabel) {
  QGroupBox* frame = makeRelayOutputFrame(parent, model, controls, labelText, frameName, secondsLabel);
  QLabel* label = makeCaption(parent, labelText, nullptr, labelName);
  // Level with the second line: as far above the frame's bottom as that line.
  const QMargins margins = frame->layout()->contentsMargins();
  // The bottom offset is taken from the frame's own layout: with the frame's bottom margin of 4 it
  // is 12, and it follows any change to that margin.
  label->setContentsMargins(0, 0, 0, margins.bottom() + 8);
  grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignBottom);
  // The label sits in `column` and the frame in `column + 1`, so each row takes two grid columns.
  grid->addWidget(frame, row, column + 1, Qt::AlignLeft);
}

QWidget* makeWrappedCheckBox(QWidget* parent, const QString& name, const QString& caption, FieldModel& model) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  // The box has no text of its own, so the caption can wrap in its label. The accessible name
  // still carries the caption for the box.
  QCheckBox* box = makeCheckBox(row, name, QString(), &model);
  box->setAccessibleName(caption);
  QLabel* text = makeCaption(row, caption, box);
  text->setWordWrap(true);
  new CaptionClick(text, box);
  // AlignTop keeps the box level with the first line of wrapped text.
  layout->addWidget(box, 0, Qt::AlignTop);
  layout->addWidget(text, 1);
  return row;
}

}  // namespace rtu::outputs
