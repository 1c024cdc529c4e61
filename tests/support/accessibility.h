#pragma once

// What assistive tools are told, for the window tests: the platform's
// accessibility switched on, as a screen reader switches it on, and each
// event recorded.
//
//   ASSERT_TRUE(test::AccessibleEvents::start());
//   ... key events ...
//   test::AccessibleEvents::lastFocus()   // {widget, child} of the last focus event
//   test::AccessibleEvents::stop();

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <utility>
#include <vector>

namespace rtu::test {

class AccessibleEvents {
 public:
  // False when the platform has no accessibility to switch on.
  static bool start() {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform) return false;
    focuses().clear();
    QAccessible::installUpdateHandler(&record);
    platform->setActive(true);
    return QAccessible::isActive();
  }
  static void stop() {
    if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
      platform->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
  }
  // The object and child of every focus event since start().
  static std::vector<std::pair<QObject*, int>>& focuses() {
    static std::vector<std::pair<QObject*, int>> events;
    return events;
  }

 private:
  static void record(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) focuses().emplace_back(event->object(), event->child());
  }
};

}  // namespace rtu::test
