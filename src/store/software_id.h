#pragma once

#include "store/field_store.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace rtu {

// SoftwareId: the tool's own 13-digit network ID, kept in "Text19(20).cck".
class SoftwareId {
 public:
  static inline const QString kFileName = QStringLiteral("Text19(20).cck");
  static constexpr std::uint64_t kSmallest = 1000000000000ULL;
  static constexpr std::uint64_t kLargest = 8999999523162ULL;

  // A source of k, uniform in 0 .. 2^24 - 1: the fraction r = k / 2^24.
  using Source = std::function<std::uint32_t()>;

  // The ID for k: the whole part of r * 8e12 + 1e12, computed exactly.
  static QString fromDraw(std::uint32_t k);
  // A source seeded anew from a high-resolution clock.
  static Source clockSeededSource();
  // One drawing from `source` (the clock-seeded source when empty).
  static QString draw(const Source& source = {});

  // Start-up: when the file is missing, draws an ID and writes it as the
  // file's one line; then returns the file's first line ("" when its content
  // gives none; an existing file is never replaced here). A drawn ID that
  // cannot be written is returned as it is. A file that the system would
  // not look up, open or read (or that may be there in a folder that cannot
  // be listed) gives a new ID for this run, not written: `kept` (when
  // given) is then set false.
  static QString load(const FieldStore& store, const Source& source = {}, bool* kept = nullptr);
  // The connect button: writes `id` as the file's one line.
  static bool save(const FieldStore& store, const QString& id);
};

}  // namespace rtu
