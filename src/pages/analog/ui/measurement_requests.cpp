/*
 * Connects the four main-window measurement buttons and each measurement window's remeasure signal
 * to runs of measureOperation. The page buttons are attached as page extensions keyed by frame and
 * found by object name after their page is built. A click opens and places the window before the
 * command is sent. A remeasure only rewrites the window's report line.
 */
#include "pages/analog/ui/measurement_requests.h"

#include "app/link/transaction_runner.h"
#include "app/shell/app_context.h"
#include "app/shell/measurement_window.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>

namespace rtu::analog {

namespace {

const QString kReportBox = QStringLiteral("Text1");

}  // namespace

bool runMeasureRequest(AppContext& ctx, const MeasureButton& buttonSpec, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  auto showWindow = [&ctx, buttonSpec] {
    if (buttonSpec.closesRelayCommandWindows) ctx.groups.closeRelayCommandWindows();
    MeasurementWindow* form2 = ctx.groups.openMeasurementWindow(kMeasureWindowTopTwips, buttonSpec.leftTwips);
    form2->model().setText(kReportBox, kMeasureSentLine);
  };
  return ctx.transactions->run(measureOperation(showWindow), button);
}

bool runRemeasure(AppContext& ctx, MeasurementWindow* form2) {
  if (!ctx.transactions || !form2) return false;
  // Guards against the window being destroyed before the callback runs; in that case the line is
  // skipped.
  QPointer<MeasurementWindow> window(form2);
  auto line = [window] {
    if (window) window->model().setText(kReportBox, kMeasureSentLine);
  };
  return ctx.transactions->run(measureOperation(line), form2->remeasureButton());
}

void connectMeasureRequests(AppContext& ctx) {
  for (const MeasureButton& buttonSpec : measureButtons()) {
    ctx.registerPageExtension(buttonSpec.frame, [buttonSpec](QWidget* frame, AppContext& c) {
      auto* button = frame->findChild<QAbstractButton*>(buttonSpec.button);
      // A page without that button name gets no connection.
      if (!button) return;
      QObject::connect(button, &QAbstractButton::clicked, button,
                       [&c, buttonSpec, button] { runMeasureRequest(c, buttonSpec, button); });
    });
  }
  // Catches every window made later; each connection uses form2 as its context, so it ends with
  // that window.
  QObject::connect(&ctx.groups, &GroupWindowRegistry::measurementWindowCreated, &ctx, [&ctx](MeasurementWindow* form2) {
    QObject::connect(form2, &MeasurementWindow::remeasureRequested, form2, [&ctx, form2] { runRemeasure(ctx, form2); });
  });
}

}  // namespace rtu::analog
