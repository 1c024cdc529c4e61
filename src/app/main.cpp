#include "app/form1/main_window.h"
#include "app/link/link_setup.h"
#include "app/link/messages.h"
#include "app/shell/app_context.h"
#include "pages/alarm/ui/alarm_ui.h"
#include "pages/outputs/ui/outputs_ui.h"
#include "pages/relay_commands/ui/relay_commands_ui.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  rtu::installChineseTranslation(app);
  // Group windows have no owner; the program ends with the main window.
  QApplication::setQuitOnLastWindowClosed(false);

  rtu::AppContext ctx;
  // Page builders, group-window designs and reply appliers, before the
  // main window is built.
  rtu::alarm::registerAlarmPages(ctx);
  rtu::relay::registerRelayCommandPages(ctx);
  rtu::outputs::registerRelayOutputPages(ctx);

  // The server link and the device operations; before the main window,
  // whose link buttons it connects.
  rtu::InstalledLink link(ctx);

  rtu::MainWindow form1(ctx);
  form1.show();
  return app.exec();
}
