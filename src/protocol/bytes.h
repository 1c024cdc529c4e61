#pragma once

#include <cstdint>
#include <vector>

namespace rtu {

using Bytes = std::vector<std::uint8_t>;

}  // namespace rtu
