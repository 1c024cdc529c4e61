#pragma once

#include "app/shell/group_windows.h"

#include <QWidget>
#include <cstdint>

class QAbstractButton;

namespace rtu {
class AppContext;
class FieldModel;
}  // namespace rtu

namespace rtu::alarm {

// AlarmContentWindow: Form25 .. Form31, the alarm contents of inputs 9 to 64,
// one window per ChannelGroup 2 to 8. Its controls are bound to the window's
// own FieldModel (loaded from the store before the window is made); its
// buttons: Command1 "返       回" closes it, Command2 reads, Command3 writes,
// Command4 .. Command19 pair and delete the wireless sensors of its inputs.
class AlarmContentWindow : public QWidget {
  Q_OBJECT
 public:
  AlarmContentWindow(int group, FieldModel& model, AppContext& ctx);

  int group() const { return group_; }
  // The code the last pairing button put in (0 before the first); a
  // pairing refused while another operation waits puts in none.
  std::uint8_t pairingCode() const { return pairingCode_; }

 private:
  void pairingClicked(std::uint8_t code, QAbstractButton* button);

  int group_;
  FieldModel& model_;
  AppContext& ctx_;
  std::uint8_t pairingCode_ = 0;
};

// The alarm-contents family of the group-window registry: loads a window's
// 40 stored fields (missing files written with their defaults), makes the
// window, and places it 100 twips below and 1000 right of the main window.
class AlarmContentDesign : public GroupWindowDesign {
 public:
  AlarmContentDesign() : GroupWindowDesign(GroupFamily::AlarmContents) {}

  void loadModel(int group, FieldModel& model, AppContext& ctx) override;
  QStringList fileNames(int group) const override;
  QWidget* createWindow(int group, FieldModel& model, AppContext& ctx) override;
};

}  // namespace rtu::alarm
