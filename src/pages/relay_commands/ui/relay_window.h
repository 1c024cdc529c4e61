#pragma once

// RelayCommandWindow: the one window design of Form4 .. Form10, made for a
// ChannelGroup 2..8 and driven by that group's RelayCommandWindowSpec. It is
// made and closed by the group-window registry (RelayCommandWindowDesign);
// its values live in the registry's model of the window.

#include "app/shell/app_context.h"
#include "app/shell/group_windows.h"
#include "pages/relay_commands/relay_command_window.h"

#include <QWidget>

namespace rtu::relay {

class RelayCommandWindow : public QWidget {
  Q_OBJECT
 public:
  RelayCommandWindow(int group, FieldModel& model, AppContext& ctx);

  int group() const { return spec_.group; }
  const RelayCommandWindowSpec& windowSpec() const { return spec_; }
  FieldModel& model() const { return model_; }

  // Command1 "返       回": closes the window, then empties Form1's
  // Label1(79) and the Label3 of every other relay-command window that is
  // open; Label1(80) keeps its text. (The close box only closes.)
  void returnClicked();

 private:
  const RelayCommandWindowSpec& spec_;
  FieldModel& model_;
  AppContext& ctx_;
};

// The registry's design of the relay-command family: loads a window's 24
// stored fields (missing files written with their defaults) and makes its
// RelayCommandWindow.
class RelayCommandWindowDesign : public GroupWindowDesign {
 public:
  RelayCommandWindowDesign() : GroupWindowDesign(GroupFamily::RelayCommands) {}

  void loadModel(int group, FieldModel& model, AppContext& ctx) override;
  QStringList fileNames(int group) const override;
  QWidget* createWindow(int group, FieldModel& model, AppContext& ctx) override;
};

}  // namespace rtu::relay
