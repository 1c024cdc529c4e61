#pragma once

// RelayOutputWindow: the one window design of Form18 .. Form24, made for a
// ChannelGroup 2..8 and driven by that group's RelayOutputWindowSpec. The
// group-window registry makes and closes it (RelayOutputWindowDesign); its
// values live in the registry's model of the window.

#include "app/shell/group_windows.h"
#include "pages/outputs/output_pages.h"

#include <QWidget>

class QPushButton;

namespace rtu {
class AppContext;
}

namespace rtu::outputs {

// Two columns of four relay frames (relays F..F+3 on the left, F+4..F+7 on
// the right), each with its label on its left, and under them Command1
// "返       回" (closes the window, as its close box does; nothing is saved),
// Command2 "读出本页设置" and Command3 "写入本页设置".
class RelayOutputWindow : public QWidget {
  Q_OBJECT
 public:
  RelayOutputWindow(int group, FieldModel& model, AppContext& ctx);

  const RelayOutputWindowSpec& windowSpec() const { return spec_; }

 private:
  const RelayOutputWindowSpec& spec_;
  FieldModel& model_;
  AppContext& ctx_;
};

// The registry's design of the output family: loads a window's 24 stored
// fields (missing files written with their defaults; of an option pair
// stored as "True" twice the delay option stands) and makes its window.
class RelayOutputWindowDesign : public GroupWindowDesign {
 public:
  RelayOutputWindowDesign() : GroupWindowDesign(GroupFamily::RelayOutputs) {}

  void loadModel(int group, FieldModel& model, AppContext& ctx) override;
  QStringList fileNames(int group) const override;
  QWidget* createWindow(int group, FieldModel& model, AppContext& ctx) override;
};

}  // namespace rtu::outputs
