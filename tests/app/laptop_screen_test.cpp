// The main window on laptop screens: at the size it takes on a 1366×768
// screen every page's buttons show without scrolling, and at the size it
// takes on a 1280×800 screen no caption of any page is cut.
#include "app/form1/main_window.h"
#include "app/program_pages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rtu {
namespace {

class LaptopScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("RTU_SET_ROOT", QFile::encodeName(dir.path()));
    ctx = std::make_unique<AppContext>();
    ctx->quit = [] {};
    registerProgramPages(*ctx);
    form = std::make_unique<MainWindow>(*ctx);
  }
  void TearDown() override {
    form.reset();
    ctx.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("RTU_SET_ROOT");
  }

  // The window shown at the size it takes on a screen with `available`.
  QSize showOn(const QSize& available) {
    const QSize size = form->startSize(available);
    form->resize(size);
    form->show();
    QApplication::processEvents();
    return size;
  }

  QScrollArea* pageScroll() const { return form->findChild<QScrollArea*>(QStringLiteral("PageScroll")); }

  // Each of the ten pages selected by its tab and laid out, then `check`.
  void forEveryPage(const std::function<void(QWidget* page)>& check) {
    for (int tab = 0; tab < 10; ++tab) {
      form->tabStrip()->setCurrentIndex(tab);
      QApplication::processEvents();
      QWidget* shown = nullptr;
      for (const QString& name : MainWindow::frameNames())
        if (form->frame(name)->isVisible()) shown = form->frame(name);
      ASSERT_NE(shown, nullptr) << "tab " << tab;
      SCOPED_TRACE(shown->objectName().toStdString());
      check(shown);
    }
  }

  QTemporaryDir dir;
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<MainWindow> form;
};

// A control's name for a failure message: its object name, else its text.
std::string nameOf(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName().toStdString();
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text().toStdString();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().toStdString();
  return w->metaObject()->className();
}

TEST_F(LaptopScreenTest, On1366x768TheWindowFitsAndEveryPagesButtonsShowWithoutScrolling) {
  const QSize screen(1366, 768);
  const QSize size = showOn(screen);
  // Room for a title bar and border.
  EXPECT_LE(size.width() + 8, screen.width());
  EXPECT_LE(size.height() + 40, screen.height());
  forEveryPage([this](QWidget* page) {
    EXPECT_EQ(pageScroll()->verticalScrollBar()->maximum(), 0) << "the page scrolls";
    EXPECT_EQ(pageScroll()->horizontalScrollBar()->maximum(), 0) << "the page scrolls";
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      if (!button->isVisibleTo(page)) continue;
      EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << nameOf(button) << " is not wholly in view";
    }
  });
}

TEST_F(LaptopScreenTest, On1280x800NoCaptionIsCut) {
  showOn(QSize(1280, 800));
  forEveryPage([this](QWidget* page) {
    EXPECT_EQ(pageScroll()->horizontalScrollBar()->maximum(), 0) << "the page scrolls sideways";
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(page)) continue;
      const auto* label = qobject_cast<const QLabel*>(w);
      if (!label && !qobject_cast<const QAbstractButton*>(w)) continue;
      if (label && label->wordWrap()) {
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << nameOf(w) << " lacks lines";
      } else {
        EXPECT_GE(w->width(), w->sizeHint().width()) << nameOf(w) << " is cut";
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << nameOf(w) << " is cut";
      }
    }
  });
}

}  // namespace
}  // namespace rtu
