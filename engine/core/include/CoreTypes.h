// Fixed-size integer types and the character type of the engine's text APIs. Text is UTF-8 `char`
// throughout; TEXT() exists so that call sites read as engine code does.
#pragma once

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using TCHAR = char;

#define TEXT(x) x
#define INDEX_NONE (-1)

enum class ESearchCase : uint8
{
    CaseSensitive,
    IgnoreCase,
};

enum EForceInit
{
    ForceInit,
    ForceInitToZero,
};

enum ENoInit
{
    NoInit,
};
