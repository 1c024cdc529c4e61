#pragma once

// RelayTimerWindow: the one window design of Form11 .. Form17, made for a
// ChannelGroup 2..8 and driven by that group's RelayTimerWindowSpec. It is
// made and closed by the group-window registry (RelayTimerWindowDesign); its
// values live in the registry's model of the window.

#include "app/shell/app_context.h"
#include "app/shell/group_windows.h"
#include "pages/timers/timer_pages.h"

#include <QWidget>

class QLabel;

namespace rtu::timers {

class RelayTimerWindow : public QWidget {
  Q_OBJECT
 public:
  RelayTimerWindow(int group, FieldModel& model, AppContext& ctx);

  int group() const { return spec_.group; }
  FieldModel& model() const { return model_; }

 private:
  const RelayTimerWindowSpec& spec_;
  FieldModel& model_;
  AppContext& ctx_;
};

// The registry's design of the timed-control family: loads a window's 16
// stored fields (missing files written holding an empty line) and makes its
// RelayTimerWindow. Its return button and its close box both close it.
class RelayTimerWindowDesign : public GroupWindowDesign {
 public:
  RelayTimerWindowDesign() : GroupWindowDesign(GroupFamily::RelayTimers) {}

  void loadModel(int group, FieldModel& model, AppContext& ctx) override;
  QStringList fileNames(int group) const override;
  QWidget* createWindow(int group, FieldModel& model, AppContext& ctx) override;
};

// The red note on the time format (Label4(2) of the page and the windows).
QLabel* makeTimeNote(QWidget* parent, const QString& name, const QString& text);

}  // namespace rtu::timers
