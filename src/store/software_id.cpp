#include "store/software_id.h"

#include <chrono>
#include <memory>
#include <random>

namespace rtu {

QString SoftwareId::fromDraw(std::uint32_t k) {
  k &= 0xFFFFFFu;
  // r * 8e12 = k * 8e12 / 2^24 = k * 1953125000 / 4096, exact in 64 bits.
  const std::uint64_t value = kSmallest + (std::uint64_t{k} * 1953125000ULL) / 4096ULL;
  return QString::number(value);
}

SoftwareId::Source SoftwareId::clockSeededSource() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32)};
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return static_cast<std::uint32_t>((*engine)() >> 8); };
}

QString SoftwareId::draw(const Source& source) {
  return fromDraw(source ? source() : clockSeededSource()());
}

QString SoftwareId::load(const FieldStore& store, const Source& source, bool* kept) {
  if (kept) *kept = true;
  switch (store.presence(kFileName)) {
    case FieldStore::Presence::Present: {
      bool failed = false;
      const std::optional<QString> line = store.readFirstLine(kFileName, &failed);
      if (!failed) return line.value_or(QString());
      break;
    }
    case FieldStore::Presence::Absent: {
      // Not read back; a folder that takes no file: this run still logs in
      // under the new ID.
      const QString id = draw(source);
      store.writeLine(kFileName, id);
      return id;
    }
    case FieldStore::Presence::Unknown:
    case FieldStore::Presence::Unreachable:
      break;
  }
  // The file may be there (under another spelling in a folder that cannot
  // be listed), or is there but cannot be read: this run logs in under a
  // new ID, and the file is left as it is.
  if (kept) *kept = false;
  return draw(source);
}

bool SoftwareId::save(const FieldStore& store, const QString& id) { return store.writeLine(kFileName, id); }

}  // namespace rtu
