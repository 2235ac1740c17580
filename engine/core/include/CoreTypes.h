// Fixed-size integer types and the engine's small shared enums. Text is UTF-8 `char` throughout.
#pragma once

#include <cstddef>
#include <cstdint>

using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;

#define INDEX_NONE (-1)

enum class ESearchCase : uint8
{
    CaseSensitive,
    IgnoreCase,
};
