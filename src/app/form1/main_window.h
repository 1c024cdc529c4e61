#pragma once

#include "app/shell/app_context.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QFrame;
class QKeyEvent;
class QTabBar;

namespace rtu {

// Form1 "澜枢设置软件 V3.6  网络版": the tab strip TabStrip1 over the ten page
// containers, start-up, page navigation, the unit-ID box, reset and exit.
// Made after the page builders and window designs are registered in `ctx`.
// With ctx.pagesBuiltWhenNeeded() it builds the first page alone at its
// start and each other page when it is first shown, asked for by frame(),
// or looked for among the window's objects (findChild, findChildren).
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The ten page containers in the order their visibility is set.
  static const QStringList& frameNames();
  // The eleven tab captions, blanks included; the last is the exit tab.
  static const QStringList& tabCaptions();

  QTabBar* tabStrip() const;
  // The size the window takes at its start on a screen whose available
  // area is `available`: the size its pages are laid out for, within that
  // area less its frame (see windowFrame: an assumed one until the window
  // system tells it; the window is fitted again once it does).
  QSize startSize(const QSize& available) const;
  // The page container `name`, its page built first if it was not yet.
  QWidget* frame(const QString& name) const;

  // Form1.Form_Load: runs at construction and again from the reset. When
  // the store's folder could not be made or files could not be written, a
  // warning follows the load (ctx.warningReporter).
  void formLoad();
  // The tab strip's click: acts by the caption of tab `index` (from 0).
  void tabSelected(int index);
  // A navigation button: shows `frameName` (the air-conditioner page keeps
  // its visibility) and selects that page's tab, without running the tab
  // strip's handler: no window closes and no tab's other steps run; only the
  // network page gets UnitId in its host ID, as from its tab.
  void navigate(const QString& frameName);
  // The exit tab: closes the link's socket, runs RememberUnitId (both steps)
  // and ends the program with every window.
  void exitProgram();
  // "恢复出厂设置参数": deletes every stored file and runs the start-up again.
  // Files that could not be deleted are read back as at a start, and one
  // warning after the load names them.
  void resetStoredFields();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class PageSearchHook;
  class TabStrip;

  QWidget* container(const QString& name) const;
  void buildPage(QWidget* frame);
  void buildAllPages();
  void wirePage(QWidget* frame);
  void refreshUnitIdList();
  // formLoad, at start-up or (`removals` given) after the reset: what the
  // reset left behind and what the load met are told in one box.
  void load(const StoreRemovals* removals);
  void showOnly(const QString& frameName, bool includeFrame18);
  bool isExitTab(int index) const;
  bool tabStripKey(const QKeyEvent& key);
  void stepPage(int step);
  void endProgram();
  void fitToReportedFrame();

  AppContext& ctx_;
  TabStrip* tabs_ = nullptr;
  QFrame* pageArea_ = nullptr;
  QList<QWidget*> frames_;
  QList<QWidget*> builtFrames_;
  PageSearchHook* searchHook_ = nullptr;
  bool buildingPage_ = false;
  QComboBox* unitIdBox_ = nullptr;
  QPointer<QWidget> hintDot_;  // Label3, the red "。"
  QPointer<QWidget> hint_;     // Label48(0)
  bool selectingFromCode_ = false;
  int pageTab_ = 0;      // the selected page's tab
  int pressedTab_ = -1;  // the tab under a left press on the strip
  bool ending_ = false;
  QSize startFit_;  // the start size, until the window system tells the frame
};

}  // namespace rtu
