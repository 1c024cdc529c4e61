#pragma once

#include "app/shell/app_context.h"
#include "app/shell/bindings.h"

#include <QString>
#include <vector>

namespace rtu {

// The main window's own pages, for a page container with no registered
// builder: " 网络连接 " ("Frame1": the unit ID, the tool's own ID, the link
// and the version) and "A/D转换（分散板）" ("Frame8": its navigation buttons),
// every control named by its control name. An empty builder for any other
// name: the other pages are registered by their parts of the program.
PageBuilder defaultPageBuilder(const QString& frameName);

// Every option pair of the main window's pages, first option first.
const std::vector<OptionPair>& mainWindowOptionPairs();

}  // namespace rtu
