/*
 * Builds the program's server link and transaction runner for one AppContext and wires them into
 * it. The constructor publishes both in the context and hands them callbacks that reach back into
 * it. It also closes the link on programEnding and registers connectLinkButtons for each page
 * container. runPageWrite wraps a page write with a save into the store and a closed-window test.
 * The destructor undoes the publishing.
 */
#include "app/link/link_setup.h"

#include "app/shell/app_context.h"
#include "app/shell/window_guard.h"

#include <QAbstractButton>

namespace rtu {

namespace {

// The main window's page containers.
constexpr const char* kPageContainers[] = {"Frame1", "Frame2", "Frame3", "Frame4",  "Frame5",
                                           "Frame6", "Frame7", "Frame8", "Frame17", "Frame18"};

// A container without a button of that name gets no connection; the button is the context object,
// so the connection ends with it.
void onClick(QWidget* frame, const char* name, const std::function<void(QAbstractButton*)>& action) {
  auto* button = frame->findChild<QAbstractButton*>(QString::fromLatin1(name));
  if (!button) return;
  QObject::connect(button, &QAbstractButton::clicked, button, [button, action] { action(button); });
}

}  // namespace

void connectLinkButtons(QWidget* frame, AppContext& ctx) {
  onClick(frame, "Command1", [&ctx](QAbstractButton* b) {
    // ctx.transactions is read at each click, not at connection time, so a click after
    // InstalledLink has gone does nothing.
    if (ctx.transactions) ctx.transactions->runVersionRead(b);
  });
  onClick(frame, "Command40", [&ctx](QAbstractButton*) {
    if (ctx.link) ctx.link->clickConnectButton();
  });
}

bool runPageWrite(AppContext& ctx, QAbstractButton* button, const PageWriteMaker& make) {
  if (!ctx.transactions || !make) return false;
  QWidget* window = button ? button->window() : nullptr;
  WindowOperation guard(window);
  std::function<bool()> windowClosed;
  // Without a button there is no window, and windowClosed stays empty.
  if (window) windowClosed = [&guard] { return guard.windowClosed(); };
  FieldStore& store = ctx.store;
  SaveFields save = [&store](const FieldTable& fields, const FieldModel& values) { store.saveFields(fields, values); };
  return ctx.transactions->run(make(std::move(save), std::move(windowClosed)), button);
}

InstalledLink::InstalledLink(AppContext& ctx, LinkTimings timings)
    : ctx_(ctx),
      link_(std::make_unique<ServerLink>(ctx.main, ctx.dispatcher, &ctx.store, timings)),
      runner_(std::make_unique<TransactionRunner>(*link_, ctx.dispatcher, ctx.main)) {
  ctx.link = link_.get();
  ctx.transactions = runner_.get();
  runner_->setRememberUnitId([&ctx](RememberForm form) { ctx.rememberUnitId(form); });
  link_->setSoftwareIdSaver([&ctx](const QString& id) { ctx.saveSoftwareId(id); });
  runner_->setExiting([&ctx] { return ctx.exiting(); });
  runner_->setMainWindowSource([&ctx]() -> QWidget* { return ctx.mainWindow; });
  // A page write tells the saves that failed; the start-up's warning about
  // the folder goes through the same reporter.
  runner_->setFieldStore(ctx.store);
  TransactionRunner* runner = runner_.get();
  // The destructor puts warningBoxReporter back, since this lambda holds the runner that
  // InstalledLink owns.
  ctx.warningReporter = [runner](const QString& title, const QString& text) { runner->showWarning(title, text); };
  ServerLink* link = link_.get();
  QObject::connect(&ctx, &AppContext::programEnding, link, [link] { link->close(); });
  for (const char* frame : kPageContainers) ctx.registerPageExtension(QString::fromLatin1(frame), connectLinkButtons);
}

InstalledLink::~InstalledLink() {
  ctx_.warningReporter = warningBoxReporter();
  // Only pointers that still name this instance's objects are cleared.
  if (ctx_.link == link_.get()) ctx_.link = nullptr;
  if (ctx_.transactions == runner_.get()) ctx_.transactions = nullptr;
}

}  // namespace rtu
