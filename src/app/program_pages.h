#pragma once

namespace rtu {

class AppContext;

// Registers every page of the program on the shared context: the page
// builders, the group-window designs and the reply appliers. Before the
// server link and the main window are made. The main window builds these
// pages when they are first needed (AppContext::pagesBuiltWhenNeeded).
void registerProgramPages(AppContext& ctx);

}  // namespace rtu
