#pragma once

#include "pages/alarm/alarm_pages.h"
#include "pages/alarm/alarm_record.h"
#include "protocol/bytes.h"
#include "protocol/dispatch.h"
#include "protocol/hex.h"
#include "transaction/test_printers.h"
#include "store/field_model.h"
#include "store/field_spec.h"

#include <QString>
#include <string>

namespace rtu::alarm::test {

using rtu::test::hex;

inline Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

inline void loadDefaults(const FieldTable& table, FieldModel& model) {
  for (const FieldSpec& field : table) model.setValue(field.control, field.defaultValue);
}

// What the main window's alarm page shows on a first start: the defaults of
// its 50 fields in the main window's table.
inline void loadMainPageDefaults(FieldModel& model) { loadDefaults(alarmMainPageFields(), model); }

// The unit's reply to a read: FrameHead, `idBytes`, 0xD8, the GroupDigit and
// `body` (the records, and the InputUseCode on group 1).
inline ReplyState makeReply(char digit, const Bytes& body, const Bytes& idBytes = {0x12, 0x3F}) {
  ReplyState reply;
  reply.status = 0xD8;
  reply.buffer.push_back(static_cast<std::uint8_t>(0x70 + idBytes.size()));
  reply.buffer.insert(reply.buffer.end(), idBytes.begin(), idBytes.end());
  reply.buffer.push_back(0xD8);
  reply.bodyStart = static_cast<int>(reply.buffer.size());
  reply.buffer.push_back(static_cast<std::uint8_t>(digit));
  reply.buffer.insert(reply.buffer.end(), body.begin(), body.end());
  return reply;
}

// The records (and InputUseCode) of a write frame, as a reply carries them:
// frame position 9 + x is reply body byte x.
inline Bytes recordsOfFrame(const Bytes& frame, int idBytes, bool withInputUse) {
  return slice(frame, static_cast<std::size_t>(idBytes + 10),
               static_cast<std::size_t>(kInputsPerGroup * kRecordSize + (withInputUse ? 1 : 0)));
}

// Eight blank records: every byte 0xFF.
inline Bytes blankRecords(bool withInputUse) {
  return Bytes(static_cast<std::size_t>(kInputsPerGroup * kRecordSize + (withInputUse ? 1 : 0)), 0xFF);
}

}  // namespace rtu::alarm::test
