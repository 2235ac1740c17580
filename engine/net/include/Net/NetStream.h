// FNetWriter and FNetReader: the byte streams of the net protocol. Integers are little-endian,
// floats travel as their bits, strings as a length and bytes. Every length and count is read
// against an explicit bound; a reader that runs past its data or past a bound fails, and stays
// failed, so a message is either read whole or refused.
//
// Both offer the same Serialize calls, so that one function per message type both writes and
// reads it (see NetMessages.h).
#pragma once

#include "CoreMinimal.h"

#include <vector>

class FNetWriter
{
public:
    static constexpr bool bIsLoading = false;

    void SerializeUInt8(uint8& Value) { Bytes.push_back(Value); }
    void SerializeUInt16(uint16& Value) { WriteLittleEndian(Value, 2); }
    void SerializeUInt32(uint32& Value) { WriteLittleEndian(Value, 4); }
    void SerializeInt32(int32& Value);
    void SerializeFloat(float& Value);
    // Bound is checked by the reader; a writer given more is a fault of its caller.
    void SerializeString(FString& Value, uint32 Bound);
    void SerializeCount(uint32& Count, uint32 Bound);
    bool IsOk() const { return true; }

    void WriteBytes(const std::vector<uint8>& More) { Bytes.insert(Bytes.end(), More.begin(), More.end()); }
    const std::vector<uint8>& GetBytes() const { return Bytes; }
    std::vector<uint8>&& TakeBytes() { return std::move(Bytes); }

private:
    void WriteLittleEndian(uint32 Value, int32 Size);
    std::vector<uint8> Bytes;
};

class FNetReader
{
public:
    static constexpr bool bIsLoading = true;

    explicit FNetReader(const std::vector<uint8>& InBytes) : Bytes(InBytes) {}

    void SerializeUInt8(uint8& Value);
    void SerializeUInt16(uint16& Value);
    void SerializeUInt32(uint32& Value);
    void SerializeInt32(int32& Value);
    void SerializeFloat(float& Value);
    void SerializeString(FString& Value, uint32 Bound);
    void SerializeCount(uint32& Count, uint32 Bound);

    // Marks the stream failed, with the reason.
    void Fail(const char* Why);
    bool IsOk() const { return !bFailed; }
    bool IsAtEnd() const { return Position == Bytes.size(); }
    const char* GetFailure() const { return Failure; }

private:
    bool Take(size_t Count, const uint8*& OutData);
    uint32 ReadLittleEndian(int32 Size);

    const std::vector<uint8>& Bytes;
    size_t Position = 0;
    bool bFailed = false;
    const char* Failure = "";
};
