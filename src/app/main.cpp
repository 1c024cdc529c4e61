#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle(QString::fromUtf8("澜枢设置软件 V3.6  网络版"));
  w.show();
  return app.exec();
}
