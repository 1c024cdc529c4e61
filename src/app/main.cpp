#include "app/form1/main_window.h"
#include "app/shell/app_context.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Group windows have no owner; the program ends with the main window.
  QApplication::setQuitOnLastWindowClosed(false);

  rtu::AppContext ctx;
  // Page builders (ctx.registerPage) and group-window designs
  // (ctx.groups.setDesign) are registered here, before the main window.

  rtu::MainWindow form1(ctx);
  form1.show();
  return app.exec();
}
