#include "app/form1/main_window.h"
#include "app/link/link_setup.h"
#include "app/link/messages.h"
#include "app/shell/app_context.h"
#include "app/program_pages.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Qt's own event loop rather than GLib's: GLib's wakes the loop with a
  // system call for every event posted, and every new widget posts one, so
  // building a page of a few hundred widgets spent a tenth of its time
  // there; Qt's wakes it once per pass. Nothing in the program runs on
  // GLib's loop (no GTK dialog, no GLib source). Set before the
  // application makes its loop.
  qputenv("QT_NO_GLIB", "1");
  QApplication app(argc, argv);
  rtu::installChineseTranslation(app);
  // Group windows have no owner; the program ends with the main window.
  QApplication::setQuitOnLastWindowClosed(false);

  rtu::AppContext ctx;
  // Page builders, group-window designs and reply appliers, before the
  // main window is built.
  rtu::registerProgramPages(ctx);

  // The server link and the device operations; before the main window,
  // whose link buttons it connects.
  rtu::InstalledLink link(ctx);

  rtu::MainWindow form1(ctx);
  form1.show();
  return app.exec();
}
