/*
 * Turns reflected property values into bytes and back by walking the property description
 * recursively. The stream carries values without names or type tags, so Write and Read must visit
 * the same members in the same order with the same encodings. Objects travel as net ids that
 * INetObjectMap translates. Read marks the reader as failed on a bad value and stops descending.
 * CanSerialize tells in advance which properties can take part, and FNetValue holds a single value
 * in its own storage.
 */
#include "Net/NetPropertySerialization.h"

#include "UObject/Class.h"
#include "UObject/SubclassOf.h"

#include <new>

namespace
{
// Struct nesting that a peer may ask the reader to follow.
constexpr int32 MaxDepth = 16;

template <typename TProperty> const TProperty* As(const FProperty* Property)
{
    return dynamic_cast<const TProperty*>(Property);
}

// A property without an enum description accepts whatever byte arrives.
bool IsValidEnumValue(const UEnum* Enum, int64 Value)
{
    if (!Enum)
    {
        return true;
    }
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
    {
        if (Enum->GetValueByIndex(Index) == Value)
        {
            return true;
        }
    }
    return false;
}

// Structs and arrays each add a level. The top property is at depth 0, so depth 16 still passes
// and 17 is refused. The limit also ends the recursion for a struct that holds an array of itself.
bool CanSerializeAt(const FProperty* Property, int32 Depth)
{
    if (Depth > MaxDepth)
    {
        return false;
    }
    if (As<FBoolProperty>(Property) || As<FIntProperty>(Property) || As<FUInt32Property>(Property) ||
        As<FByteProperty>(Property) || As<FFloatProperty>(Property) || As<FNameProperty>(Property) ||
        As<FStrProperty>(Property) || As<FEnumProperty>(Property))
    {
        return true;
    }
    if (const auto* Struct = As<FStructProperty>(Property))
    {
        for (const FProperty* Member : Struct->Struct->GetAllProperties())
        {
            // Skipped members cannot spoil a struct, since Write and Read leave them out too.
            if (!Member->HasAnyPropertyFlags(CPF_RepSkip) && !CanSerializeAt(Member, Depth + 1))
            {
                return false;
            }
        }
        return true;
    }
    if (const auto* Array = As<FArrayProperty>(Property))
    {
        return CanSerializeAt(Array->Inner(), Depth + 1);
    }
    // Class references name types, not actors: they have no net id.
    return As<FObjectProperty>(Property) && !As<FClassProperty>(Property);
}

// A type with no branch writes nothing here but fails in Read, so filter with CanSerialize first.
// The const_casts are there because GetValue takes a mutable pointer; Read stores through its
// result.
void Write(FNetWriter& Writer, const FProperty* Property, const void* Value, const INetObjectMap& Map)
{
    if (const auto* Bool = As<FBoolProperty>(Property))
    {
        uint8 Byte = Bool->GetValue(const_cast<void*>(Value)) ? 1 : 0;
        Writer.SerializeUInt8(Byte);
    }
    else if (const auto* Int = As<FIntProperty>(Property))
    {
        Writer.SerializeInt32(Int->GetValue(const_cast<void*>(Value)));
    }
    else if (const auto* UInt = As<FUInt32Property>(Property))
    {
        Writer.SerializeUInt32(UInt->GetValue(const_cast<void*>(Value)));
    }
    else if (const auto* Byte = As<FByteProperty>(Property))
    {
        Writer.SerializeUInt8(Byte->GetValue(const_cast<void*>(Value)));
    }
    else if (const auto* Float = As<FFloatProperty>(Property))
    {
        Writer.SerializeFloat(Float->GetValue(const_cast<void*>(Value)));
    }
    else if (const auto* Name = As<FNameProperty>(Property))
    {
        FString Text = Name->GetValue(const_cast<void*>(Value)).ToString();
        Writer.SerializeString(Text, NetSerialization::MaxNameBytes);
    }
    else if (const auto* Str = As<FStrProperty>(Property))
    {
        Writer.SerializeString(Str->GetValue(const_cast<void*>(Value)), NetSerialization::MaxStringBytes);
    }
    else if (const auto* Enum = As<FEnumProperty>(Property))
    {
        // Travels as one byte, which Read compares with the enum's values.
        uint8 EnumByte = static_cast<uint8>(Enum->GetValue(Value));
        Writer.SerializeUInt8(EnumByte);
    }
    else if (const auto* Struct = As<FStructProperty>(Property))
    {
        for (const FProperty* Member : Struct->Struct->GetAllProperties())
        {
            if (!Member->HasAnyPropertyFlags(CPF_RepSkip))
            {
                Write(Writer, Member, Member->ContainerPtrToValuePtr(Value), Map);
            }
        }
    }
    else if (const auto* Array = As<FArrayProperty>(Property))
    {
        // The count goes first so that Read can size the array before its elements.
        uint32 Num = static_cast<uint32>(Array->Num(Value));
        Writer.SerializeCount(Num, NetSerialization::MaxArrayNum);
        for (int32 Index = 0; Index < static_cast<int32>(Num); ++Index)
        {
            Write(Writer, Array->Inner(), Array->GetElement(Value, Index), Map);
        }
    }
    else if (const auto* Object = As<FObjectProperty>(Property))
    {
        uint32 NetId = Map.GetNetId(Object->GetObjectPropertyValue(Value));
        Writer.SerializeUInt32(NetId);
    }
}

// Returns false once the reader has failed, and Value may be partly written by then: if the second
// member of a struct is bad, the first is already stored. Callers must not rely on Value after a
// false result.
bool Read(FNetReader& Reader, const FProperty* Property, void* Value, const INetObjectMap& Map)
{
    if (const auto* Bool = As<FBoolProperty>(Property))
    {
        uint8 Byte = 0;
        Reader.SerializeUInt8(Byte);
        // A byte of 2 would otherwise pass as false and hide a mismatch between the two ends.
        if (Byte > 1)
        {
            Reader.Fail("a bool that is neither 0 nor 1");
        }
        Bool->GetValue(Value) = Byte == 1;
    }
    else if (const auto* Int = As<FIntProperty>(Property))
    {
        Reader.SerializeInt32(Int->GetValue(Value));
    }
    else if (const auto* UInt = As<FUInt32Property>(Property))
    {
        Reader.SerializeUInt32(UInt->GetValue(Value));
    }
    else if (const auto* Byte = As<FByteProperty>(Property))
    {
        Reader.SerializeUInt8(Byte->GetValue(Value));
    }
    else if (const auto* Float = As<FFloatProperty>(Property))
    {
        Reader.SerializeFloat(Float->GetValue(Value));
    }
    else if (const auto* Name = As<FNameProperty>(Property))
    {
        FString Text;
        Reader.SerializeString(Text, NetSerialization::MaxNameBytes);
        // Text from a failed read must not become a name.
        Name->GetValue(Value) = Reader.IsOk() ? FName(Text) : FName();
    }
    else if (const auto* Str = As<FStrProperty>(Property))
    {
        Reader.SerializeString(Str->GetValue(Value), NetSerialization::MaxStringBytes);
    }
    else if (const auto* Enum = As<FEnumProperty>(Property))
    {
        uint8 EnumByte = 0;
        Reader.SerializeUInt8(EnumByte);
        // For an enum with the values 0, 1 and 2, a byte of 7 fails the reader.
        if (!IsValidEnumValue(Enum->GetEnum(), EnumByte))
        {
            Reader.Fail("an enum value that the enum does not have");
        }
        Enum->SetValue(Value, EnumByte);
    }
    else if (const auto* Struct = As<FStructProperty>(Property))
    {
        for (const FProperty* Member : Struct->Struct->GetAllProperties())
        {
            if (!Member->HasAnyPropertyFlags(CPF_RepSkip) && Reader.IsOk())
            {
                Read(Reader, Member, Member->ContainerPtrToValuePtr(Value), Map);
            }
        }
    }
    else if (const auto* Array = As<FArrayProperty>(Property))
    {
        uint32 Num = 0;
        Reader.SerializeCount(Num, NetSerialization::MaxArrayNum);
        // Checked before Resize, so a refused count does not size the array.
        if (!Reader.IsOk())
        {
            return false;
        }
        Array->Resize(Value, static_cast<int32>(Num));
        for (int32 Index = 0; Index < static_cast<int32>(Num) && Reader.IsOk(); ++Index)
        {
            Read(Reader, Array->Inner(), Array->GetElement(Value, Index), Map);
        }
    }
    else if (const auto* Object = As<FObjectProperty>(Property))
    {
        uint32 NetId = 0;
        Reader.SerializeUInt32(NetId);
        UObject* Found = nullptr;
        // Id 0 means a null reference and skips the lookup; another id must be known, so a missing
        // object is an error, not a null.
        if (Reader.IsOk() && NetId != 0 && !Map.FindObjectByNetId(NetId, Found))
        {
            Reader.Fail("an unknown net id");
        }
        // The id may name a real object of an unrelated class, which the setter refuses.
        if (Reader.IsOk() && !Object->SetObjectPropertyValue(Value, Found))
        {
            Reader.Fail("a reference to an object of the wrong class");
        }
    }
    else
    {
        Reader.Fail("a property type that does not travel");
    }
    return Reader.IsOk();
}
} // namespace

namespace NetSerialization
{
bool CanSerialize(const FProperty* Property)
{
    return CanSerializeAt(Property, 0);
}

void WriteValue(FNetWriter& Writer, const FProperty* Property, const void* Value, const INetObjectMap& Map)
{
    Write(Writer, Property, Value, Map);
}

bool ReadValue(FNetReader& Reader, const FProperty* Property, void* Value, const INetObjectMap& Map)
{
    // A reader that failed earlier leaves Value untouched.
    return Reader.IsOk() && Read(Reader, Property, Value, Map);
}
} // namespace NetSerialization

// Property is kept as a plain pointer and must outlive this value, since the destructor needs it.
FNetValue::FNetValue(const FProperty* InProperty, const void* Source)
    : Property(InProperty), Data(::operator new(static_cast<size_t>(InProperty->GetElementSize()),
                                                std::align_val_t(alignof(std::max_align_t))))
{
    // The memory is raw, so a value has to be constructed in it before another is copied over it;
    // with a null Source the initial value stays.
    Property->InitializeValue(Data);
    if (Source)
    {
        Property->CopyCompleteValue(Data, Source);
    }
}

FNetValue::FNetValue(FNetValue&& Other) noexcept : Property(Other.Property), Data(Other.Data)
{
    // Null marks Other as empty, so the value is destroyed and freed once.
    Other.Data = nullptr;
}

FNetValue::~FNetValue()
{
    if (Data)
    {
        // The value may own memory itself, such as a string's text, so it is destroyed before its
        // storage goes. The delete must name the same alignment as the allocation.
        Property->DestroyValue(Data);
        ::operator delete(Data, std::align_val_t(alignof(std::max_align_t)));
    }
}
