#include "app/form1/main_window.h"
#include "app/link/link_setup.h"
#include "app/link/messages.h"
#include "app/shell/app_context.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  rtu::installChineseTranslation(app);
  // Group windows have no owner; the program ends with the main window.
  QApplication::setQuitOnLastWindowClosed(false);

  rtu::AppContext ctx;
  // Page builders (ctx.registerPage) and group-window designs
  // (ctx.groups.setDesign) are registered here, before the main window.

  // The server link and the device operations; before the main window,
  // whose link buttons it connects.
  rtu::InstalledLink link(ctx);

  rtu::MainWindow form1(ctx);
  form1.show();
  return app.exec();
}
