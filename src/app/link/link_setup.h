#pragma once

#include "app/link/server_link.h"
#include "app/link/transaction_runner.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

namespace rtu {

class AppContext;

// The program's link and transaction runner, made for one AppContext and
// published in ctx.link and ctx.transactions. Make it after the context and
// before the main window (it registers the page extensions that connect the
// main window's link buttons), and let it go before the context:
//
//   rtu::AppContext ctx;
//   rtu::InstalledLink link(ctx);
//   rtu::MainWindow form1(ctx);
//
// It connects, on the main window's pages, "连接网络"/"断开网络" (Command40)
// and "读出设备版本号和日期" (Command1), found by their object names. Each
// page connects its own "读出本页设置" button, e.g.
//   ctx.transactions->runPageRead('5', button);          // main window's read
//   ctx.transactions->run(pageReadOperation(...), button);  // any other
// It closes the socket when the program ends (ctx.programEnding), runs
// RememberUnitId through the context, gives up a waiting operation when
// ctx.exiting() turns true, has page writes tell the saves of ctx.store that
// failed, and sends ctx's warnings through the runner's reporter.
class InstalledLink {
 public:
  explicit InstalledLink(AppContext& ctx, LinkTimings timings = {});
  ~InstalledLink();
  InstalledLink(const InstalledLink&) = delete;
  InstalledLink& operator=(const InstalledLink&) = delete;

  ServerLink& link() { return *link_; }
  TransactionRunner& transactions() { return *runner_; }

 private:
  AppContext& ctx_;
  std::unique_ptr<ServerLink> link_;
  std::unique_ptr<TransactionRunner> runner_;
};

// A page write started by `button`, run through ctx.transactions: `make`
// describes it, given the saving of its fields into ctx.store and a test of
// whether the button's window was closed while the write waited (that window
// and the models it owns are kept until the write has ended). False when no
// runner exists or another operation still waits (the runner then says so).
using PageWriteMaker = std::function<OperationSpec(SaveFields save, std::function<bool()> windowClosed)>;
bool runPageWrite(AppContext& ctx, QAbstractButton* button, const PageWriteMaker& make);

// Connects the link buttons found in `frame` (a page container of the main
// window, named "Frame1" ..) to ctx.link and ctx.transactions, as above;
// InstalledLink registers it for every page.
void connectLinkButtons(QWidget* frame, AppContext& ctx);

}  // namespace rtu
