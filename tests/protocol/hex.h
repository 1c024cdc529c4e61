/*
 * Test helpers that turn space-separated hexadecimal text into bytes and back, and build byte
 * sequences by joining or repeating bytes.
 */
#pragma once

#include "protocol/bytes.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace rtu::test {

// "07 12 3F" -> {0x07, 0x12, 0x3F}
inline Bytes hex(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) out.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  return out;
}

// {0x07, 0x12} -> "07 12"
inline std::string hexText(const Bytes& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    // Two hex digits and the terminating NUL fit in four characters.
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", b);
    if (!out.empty()) out += ' ';
    out += pair;
  }
  return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes repeat(std::uint8_t b, int count) { return Bytes(static_cast<std::size_t>(count), b); }

}  // namespace rtu::test
