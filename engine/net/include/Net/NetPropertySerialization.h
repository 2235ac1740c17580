// Generic serialisation of reflected values for replication and server calls, over the property
// types: bool, the integer types, float, enum, name, string, structs (vector, rotator, colour and
// script structs; members flagged CPF_RepSkip neither travel nor are overwritten), arrays, and
// references to replicated actors, which travel as the net ids of one connection.
//
// Reading writes in place: an array is resized and read element by element, so an element that
// stays keeps what the reader held in its skipped members and a new one starts from the struct's
// default. A failed read may leave the value half-written, so read into a copy (FNetValue).
#pragma once

#include "Net/NetStream.h"
#include "UObject/UnrealType.h"

#include <memory>

// The net ids of one connection: 0 is none.
class INetObjectMap
{
public:
    virtual ~INetObjectMap() = default;
    // The id of Object on this connection; 0 for none or an object the connection does not know.
    virtual uint32 GetNetId(const UObject* Object) const = 0;
    // False when NetId names nothing this connection knows.
    virtual bool FindObjectByNetId(uint32 NetId, UObject*& OutObject) const = 0;
};

namespace NetSerialization
{
constexpr uint32 MaxStringBytes = 64 * 1024;
constexpr uint32 MaxNameBytes = 1024;
constexpr uint32 MaxArrayNum = 16 * 1024;

// Whether values of Property can travel; others are not replicated or sent.
bool CanSerialize(const FProperty* Property);
void WriteValue(FNetWriter& Writer, const FProperty* Property, const void* Value, const INetObjectMap& Map);
// False (and the reader failed) on a value the property cannot hold.
bool ReadValue(FNetReader& Reader, const FProperty* Property, void* Value, const INetObjectMap& Map);
} // namespace NetSerialization

// A value of one property held on its own: a copy to read into, or a previous value kept for a
// change handler.
class FNetValue
{
public:
    FNetValue(const FProperty* InProperty, const void* Source);
    ~FNetValue();
    FNetValue(const FNetValue&) = delete;
    FNetValue& operator=(const FNetValue&) = delete;
    FNetValue(FNetValue&& Other) noexcept;

    void* Get() { return Data; }
    const void* Get() const { return Data; }

private:
    const FProperty* Property;
    void* Data;
};
