#pragma once

#include "store/field_model.h"
#include "store/field_spec.h"
#include "store/group_windows_table.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

#include <QWidget>

namespace rtu {

class AppContext;
class MeasurementWindow;

// A window design: how one family's windows are made. The issue that builds
// a family registers its design with GroupWindowRegistry::setDesign().
class GroupWindowDesign {
 public:
  explicit GroupWindowDesign(GroupFamily family) : family_(family) {}
  virtual ~GroupWindowDesign() = default;

  GroupFamily family() const { return family_; }

  // Fills a new window's model: loads its stored fields from ctx.store
  // (missing files written with their defaults). Runs once per loading,
  // before the window exists, also for a window loaded hidden by a reply.
  // The registry tells the defaults it could not write, once per loading.
  virtual void loadModel(int group, FieldModel& model, AppContext& ctx) = 0;

  // Creates the top-level window (no parent) with its widgets bound to
  // `model`; its return button calls close() on the window, which the
  // registry turns into closing the group window. The registry sets the
  // objectName ("Form4"), the caption and the place.
  virtual QWidget* createWindow(int group, FieldModel& model, AppContext& ctx) = 0;

  // Every file the window of `group` stores under (as its load and its
  // write spell them).
  virtual QStringList fileNames(int group) const = 0;

  virtual QString caption(int group) const { return groupWindowCaption(family_, group); }
  virtual TwipsOffset offset() const { return groupWindowOffset(family_); }

 private:
  GroupFamily family_;
};

// The 28 group windows and the measurement window Form2: each exists at
// most once. A window is either not loaded, loaded hidden (only its model:
// a reply applier filled it), or loaded with its window (shown, or hidden).
// Esc in a window, where no control of it takes the key, closes it as its
// close box does. The keys that change the main window's page do nothing in
// these windows, which have no pages.
class GroupWindowRegistry : public QObject {
  Q_OBJECT
 public:
  explicit GroupWindowRegistry(AppContext& ctx, QObject* parent = nullptr);
  ~GroupWindowRegistry() override;

  // The main window, from which the windows are placed.
  void setAnchor(QWidget* mainWindow) { anchor_ = mainWindow; }
  QWidget* anchor() const { return anchor_; }

  // Registers a family's design (replacing the plain stand-in window).
  void setDesign(std::shared_ptr<GroupWindowDesign> design);
  GroupWindowDesign& design(GroupFamily family) const;
  // Every file the 28 windows store under.
  QStringList fileNames() const;

  // The model of a group window, loading the window hidden (load first) when
  // it is not loaded. nullptr for a group outside 2 to 8.
  FieldModel* model(GroupFamily family, int group);
  // The model of a loaded window, or nullptr; never loads.
  FieldModel* loadedModel(GroupFamily family, int group) const;
  // For reply appliers: group 1 gives the main window's model, 2 to 8 the
  // group window's (loaded hidden when needed), anything else nullptr.
  GroupModelResolver resolver(GroupFamily family);

  bool isLoaded(GroupFamily family, int group) const { return loadedModel(family, group) != nullptr; }
  // The window of a loaded group, if its window has been made; nullptr otherwise.
  QWidget* window(GroupFamily family, int group) const;
  bool isShown(GroupFamily family, int group) const;

  // The opener: shows the window modeless (making it first when needed, with
  // the values its model holds, and then with its first field focused),
  // moves it to its family's offset, and for the relay commands closes the
  // six other relay-command windows, empties the send-status lines and
  // closes Form2.
  QWidget* open(GroupFamily family, int group);

  // Closes a group window; its edits are gone and the next loading reads the
  // store again. A window whose operation still runs is hidden now and
  // destroyed when that operation returns.
  void close(GroupFamily family, int group);
  // Closes Form4 .. Form10 in order, leaving `exceptGroup` open.
  void closeRelayCommandWindows(int exceptGroup = 0);
  // Closes every group window and Form2 (end of the program).
  void closeAll();

  // Form2: nullptr while it is closed.
  MeasurementWindow* measurementWindow() const;
  // Shows Form2 (made when closed, with its first field focused; brought
  // forward when open) and places it at the given offset from the main
  // window, in twips.
  MeasurementWindow* openMeasurementWindow(double topTwips, double leftTwips);
  void closeMeasurementWindow();

 signals:
  // A group window was made (by an opener); designs and tests can hook here.
  void windowCreated(rtu::GroupFamily family, int group, QWidget* window);
  // Form2 was made (its "重新测量" button is connected here).
  void measurementWindowCreated(rtu::MeasurementWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Instance {
    QPointer<FieldModel> model;
    QPointer<QWidget> window;
  };
  using Key = std::pair<GroupFamily, int>;

  Instance* find(GroupFamily family, int group);
  const Instance* find(GroupFamily family, int group) const;
  Instance& load(GroupFamily family, int group);
  void discard(Instance& instance);

  AppContext& ctx_;
  QPointer<QWidget> anchor_;
  std::map<GroupFamily, std::shared_ptr<GroupWindowDesign>> designs_;
  std::map<Key, Instance> instances_;
  QPointer<MeasurementWindow> measurement_;
};

}  // namespace rtu
