// The fuzz input of a packet decoder: packets in arrival order, each a 4-byte little-endian length
// and that many bytes. A length past the end takes what is left and fewer than four bytes left
// end the sequence, so that every input is one.
#pragma once

#include "CoreTypes.h"

#include <cstddef>
#include <vector>

namespace PacketSequence
{
std::vector<std::vector<uint8>> Split(const uint8* Data, size_t Size);
std::vector<uint8> Join(const std::vector<std::vector<uint8>>& Packets);
} // namespace PacketSequence
