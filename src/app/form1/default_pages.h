#pragma once

#include "app/shell/app_context.h"
#include "app/shell/bindings.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace rtu {

// The plain page the main window shows in a page container ("Frame1" ..
// "Frame8", "Frame17", "Frame18") for which no builder is registered: its
// stored fields with their captions, the shared unstored controls, its read
// and write buttons (connected by the issue that builds them), its
// navigation buttons and its group-window openers, all named by their
// control names. An empty builder for any other name.
PageBuilder defaultPageBuilder(const QString& frameName);

// Every option pair of the main window's pages, first option first.
const std::vector<OptionPair>& mainWindowOptionPairs();

// The list of a combo box of the main window by its control name
// ("Combo2(1)" gives the heartbeat periods); empty when it has none.
QStringList mainWindowComboItems(const QString& control);

}  // namespace rtu
