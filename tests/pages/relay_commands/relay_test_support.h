#pragma once

#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/relay_command_window.h"
#include "protocol/bytes.h"
#include "store/field_model.h"

#include <QString>
#include <string>

namespace rtu::relay::testing {

// "45 12 9F" -> bytes.
inline Bytes hex(const std::string& text) {
  Bytes out;
  std::string digits;
  for (char ch : text) {
    if (ch == ' ') continue;
    digits += ch;
    if (digits.size() == 2) {
      out.push_back(static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16)));
      digits.clear();
    }
  }
  return out;
}

inline Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

inline Bytes filled(std::size_t count, std::uint8_t value = 0xFF) { return Bytes(count, value); }

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The first-start values of a group's page: the main window's for group 1,
// the window's stored-field defaults for 2..8.
inline void fillDefaults(int group, FieldModel& model) {
  if (group == 1) {
    model.setText(QStringLiteral("Text3"), QStringLiteral("全部打开"));
    model.setText(QStringLiteral("Text4"), QStringLiteral("全部关闭"));
    model.setOption(QStringLiteral("Option9(1)"), true);
    model.setOption(QStringLiteral("Option10(1)"), false);
    model.setCheck(QStringLiteral("Check1(0)"), 0);
    for (int k = 0; k < 8; ++k) {
      const RelayControlNames names = relayControlNames(1, k);
      model.setText(names.onText, defaultOnText(k + 1));
      model.setText(names.interlockGroup, QStringLiteral("无"));
      model.setText(names.offText, defaultOffText(k + 1));
    }
    return;
  }
  for (const FieldSpec& field : relayCommandWindowSpec(group)->fields) model.setText(field.control, field.defaultValue);
}

// A unit's reply carrying what a write frame of ID byte count c holds: the
// reply kind, the group digit and the data up to the end of the last block.
inline Bytes replyFromFrame(const Bytes& frame, int c) {
  const int group = frame[c + 9] - '0';
  Bytes reply(frame.begin(), frame.begin() + 1 + c);  // head and ID bytes
  reply.push_back(0xD3);
  const auto digit = frame.begin() + c + 9;
  reply.insert(reply.end(), digit, digit + 1 + relayCommandReplyBytes(group));
  return reply;
}

}  // namespace rtu::relay::testing
