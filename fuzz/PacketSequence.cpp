/*
 * Converts between one flat byte buffer and a list of packets. Join followed by Split gives back
 * the same packets while each size fits in four bytes.
 */
#include "PacketSequence.h"

#include <algorithm>

namespace
{
constexpr size_t LengthBytes = 4;
}

std::vector<std::vector<uint8>> PacketSequence::Split(const uint8* Data, size_t Size)
{
    std::vector<std::vector<uint8>> Packets;
    size_t Position = 0;
    // Position never passes Size, so this unsigned subtraction cannot wrap.
    while (Size - Position >= LengthBytes)
    {
        size_t Length = 0;
        for (size_t Byte = 0; Byte < LengthBytes; ++Byte)
        {
            // The lowest byte comes first: 2C 01 00 00 gives 44 + 256 = 300.
            Length |= size_t(Data[Position + Byte]) << (8 * Byte);
        }
        Position += LengthBytes;
        Length = std::min(Length, Size - Position);
        // A length of zero still adds an empty packet.
        Packets.emplace_back(Data + Position, Data + Position + Length);
        Position += Length;
    }
    return Packets;
}

std::vector<uint8> PacketSequence::Join(const std::vector<std::vector<uint8>>& Packets)
{
    std::vector<uint8> Joined;
    for (const std::vector<uint8>& Packet : Packets)
    {
        for (size_t Byte = 0; Byte < LengthBytes; ++Byte)
        {
            Joined.push_back(uint8(Packet.size() >> (8 * Byte)));
        }
        Joined.insert(Joined.end(), Packet.begin(), Packet.end());
    }
    return Joined;
}
