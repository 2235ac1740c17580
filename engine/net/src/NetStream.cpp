/*
 * Turns message fields into little-endian bytes and back, the same on the wire whatever the
 * machine's byte order. The writer appends to Bytes and asserts its own bounds; the reader moves
 * Position through a message that may hold anything. Its failure is sticky: after the first, each
 * number read yields zero, so a caller can read a whole message and test IsOk once at the end.
 */
#include "Net/NetStream.h"

#include <bit>
#include <cstring>

void FNetWriter::WriteLittleEndian(uint32 Value, int32 Size)
{
    for (int32 Byte = 0; Byte < Size; ++Byte)
    {
        // Lowest byte first: 0x01020304 with Size 4 is stored as 04 03 02 01.
        Bytes.push_back(static_cast<uint8>(Value >> (8 * Byte)));
    }
}

void FNetWriter::SerializeInt32(int32& Value)
{
    WriteLittleEndian(static_cast<uint32>(Value), 4);
}

void FNetWriter::SerializeFloat(float& Value)
{
    WriteLittleEndian(std::bit_cast<uint32>(Value), 4);
}

void FNetWriter::SerializeString(FString& Value, uint32 Bound)
{
    const std::string& Text = Value.ToStdString();
    checkf(Text.size() <= Bound, "string longer than the protocol allows");
    WriteLittleEndian(static_cast<uint32>(Text.size()), 4);
    Bytes.insert(Bytes.end(), Text.begin(), Text.end());
}

void FNetWriter::SerializeCount(uint32& Count, uint32 Bound)
{
    checkf(Count <= Bound, "count larger than the protocol allows");
    WriteLittleEndian(Count, 4);
}

void FNetReader::Fail(const char* Why)
{
    if (!bFailed)
    {
        bFailed = true;
        Failure = Why;
    }
}

bool FNetReader::Take(size_t Count, const uint8*& OutData)
{
    // Position never passes the end, so this subtraction cannot wrap, whereas Position + Count
    // could for a huge Count.
    if (bFailed || Bytes.size() - Position < Count)
    {
        Fail("truncated message");
        return false;
    }
    OutData = Bytes.data() + Position;
    Position += Count;
    return true;
}

uint32 FNetReader::ReadLittleEndian(int32 Size)
{
    const uint8* Data = nullptr;
    if (!Take(static_cast<size_t>(Size), Data))
    {
        return 0;
    }
    uint32 Value = 0;
    for (int32 Byte = 0; Byte < Size; ++Byte)
    {
        Value |= static_cast<uint32>(Data[Byte]) << (8 * Byte);
    }
    return Value;
}

void FNetReader::SerializeUInt8(uint8& Value)
{
    Value = static_cast<uint8>(ReadLittleEndian(1));
}

void FNetReader::SerializeUInt16(uint16& Value)
{
    Value = static_cast<uint16>(ReadLittleEndian(2));
}

void FNetReader::SerializeUInt32(uint32& Value)
{
    Value = ReadLittleEndian(4);
}

void FNetReader::SerializeInt32(int32& Value)
{
    Value = static_cast<int32>(ReadLittleEndian(4));
}

void FNetReader::SerializeFloat(float& Value)
{
    Value = std::bit_cast<float>(ReadLittleEndian(4));
}

void FNetReader::SerializeString(FString& Value, uint32 Bound)
{
    uint32 Length = 0;
    SerializeCount(Length, Bound);
    const uint8* Data = nullptr;
    // Value keeps its old content when the length or the bytes are bad.
    if (!IsOk() || !Take(Length, Data))
    {
        return;
    }
    Value = FString(std::string(reinterpret_cast<const char*>(Data), Length));
}

void FNetReader::SerializeCount(uint32& Count, uint32 Bound)
{
    Count = ReadLittleEndian(4);
    if (IsOk() && Count > Bound)
    {
        Fail("length or count over its bound");
        // A caller that loops up to Count then does nothing.
        Count = 0;
    }
}
