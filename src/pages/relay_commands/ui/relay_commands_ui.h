#pragma once

// The relay commands in the program. main() calls registerRelayCommandPages
// once, before the main window is made:
//   - the page builder of Form1's page " 遥控设置 " (Frame2);
//   - the RelayCommandWindow design of Form4 .. Form10 in the registry;
//   - the 0xD3 reply hook on the dispatcher (group 1 into ctx.main, groups
//     2..8 into their window, loaded hidden when it is closed);
//   - the unit texts (the dispatcher's onUnitText), appended to Form1's
//     Label1(79), to the Label3 of every open relay-command window (Form4 ..
//     Form10), to Form1's Label1(80), and after CR LF to SendLog Text21(18);
//     each of them keeps only its last kUnitTextLines lines (a status line
//     also at most kStatusLineChars characters, the log kSendLogChars), so
//     that a text costs the same however many came before.
// The operations run through ctx.transactions, looked up at each click.

#include "app/shell/app_context.h"

namespace rtu::relay {

inline constexpr int kUnitTextLines = 1000;
inline constexpr qsizetype kStatusLineChars = 64 * 1024;
inline constexpr qsizetype kSendLogChars = 1024 * 1024;
inline const QString kSendLog = QStringLiteral("Text21(18)");

void registerRelayCommandPages(AppContext& ctx);

}  // namespace rtu::relay
