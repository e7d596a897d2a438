#pragma once

// What every harness shares: readers log each fault they meet, which is the point here but
// not worth printing a million times, so the log goes nowhere (the formatting still runs).

#include "engine/services/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline void quietLog() {
    velk::setLogSink([](velk::LogLevel, std::string_view) {});
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
