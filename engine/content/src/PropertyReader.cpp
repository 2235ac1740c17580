/*
 * Converts JSON into the memory of reflected properties and reports each refusal with its place in
 * the file. SetProperties and SetFields walk an object's keys, find the property, test its edit
 * flags and its minimum, and pass the value to ReadValue, which picks a branch by the property's
 * type. Arrays call ReadValue again for each element, and plain structs go through ReadStruct back
 * to SetFields, so nested fields obey the same rules as top-level ones. Values are written as they
 * are read: after an error, the properties handled before it keep their new values.
 */
#include "PropertyReader.h"

#include "Content/ContentLoader.h"
#include "UObject/CoreUObject.h"

#include <limits>

namespace
{
// Whether Json is a whole number in the range; 2.0 is not, since JSON holds it as a float. The
// unsigned test comes first because the library also counts unsigned numbers as integers, and
// reading a huge one as int64 would wrap it to a negative. That branch does not look at Min, so
// callers must pass a Min of zero or less and a Max that is not negative.
bool IsWholeNumberIn(const FJson& Json, int64 Min, int64 Max)
{
    if (Json.is_number_unsigned())
    {
        return Json.get<uint64>() <= static_cast<uint64>(Max);
    }
    if (Json.is_number_integer())
    {
        const int64 Value = Json.get<int64>();
        return Value >= Min && Value <= Max;
    }
    return false;
}

// Kept apart from the range test so that 2.5 can be reported as the wrong kind of value and 300
// for a byte as out of range.
bool IsWholeNumber(const FJson& Json)
{
    return Json.is_number_integer() || Json.is_number_unsigned();
}

// Both counts are inclusive, so 3 and 4 accept a colour with or without alpha. Passing this test
// is what allows Number to convert elements without checking their type.
bool AreNumbers(const FJson& Json, size_t MinCount, size_t MaxCount)
{
    if (!Json.is_array() || Json.size() < MinCount || Json.size() > MaxCount)
    {
        return false;
    }
    for (const FJson& Element : Json)
    {
        if (!Element.is_number())
        {
            return false;
        }
    }
    return true;
}

// The default stands in for components left off the end: for [1, 0, 0], index 3 is past the size
// of 3 and alpha becomes the default.
float Number(const FJson& Json, size_t Index, float Default)
{
    return Index < Json.size() ? Json[Index].get<float>() : Default;
}
} // namespace

// Starts from the object's own class, not from the type of the pointer, so properties declared in
// derived classes can be found.
FContentStatus FPropertyReader::SetProperties(UObject* Object, const FJson& Values, const FJsonPlace& Place,
                                              std::vector<FProperty*>* OutProperties)
{
    return SetFields(Object->GetClass(), Object, Values, Place, OutProperties);
}

// Container is the start of an object or of a struct, and Type must describe that same memory,
// because the value's address is worked out from the two.
FContentStatus FPropertyReader::SetFields(const UStruct* Type, void* Container, const FJson& Values,
                                          const FJsonPlace& Place, std::vector<FProperty*>* OutProperties)
{
    if (!Values.is_object())
    {
        return File.Error(Place, FString("expected an object of property values, found ") + DescribeJsonKind(Values));
    }
    for (const auto& Item : Values.items())
    {
        const FJsonPlace ValuePlace = Place / Item.key();
        FProperty* Property = Type->FindPropertyByName(FName(Item.key()));
        if (!Property)
        {
            return File.Error(ValuePlace,
                              FString::Printf("%s has no property %s", *Type->GetName(), Item.key().c_str()));
        }
        // Both flags count: a property has to be marked for editing and must not be read-only in
        // the editor.
        if (!Property->HasAnyPropertyFlags(CPF_Edit) || Property->HasAnyPropertyFlags(CPF_EditConst))
        {
            return File.Error(ValuePlace,
                              FString::Printf("%s.%s is not editable", *Type->GetName(), Item.key().c_str()));
        }
        // Applies to Instance scope alone; the same key is accepted when the reader was made for
        // Defaults.
        if (Scope == EPropertyScope::Instance && Property->HasAnyPropertyFlags(CPF_DisableEditOnInstance))
        {
            return File.Error(ValuePlace, FString::Printf("%s.%s can be set on class defaults only", *Type->GetName(),
                                                          Item.key().c_str()));
        }
        // The minimum is tested before anything is written, so a value that is too low leaves the
        // property as it was.
        if (FContentStatus Status = ExpectMinimum(Property, Item.value(), ValuePlace); !Status)
        {
            return Status;
        }
        if (FContentStatus Status =
                ReadValue(Property, Property->ContainerPtrToValuePtr(Container), Item.value(), ValuePlace);
            !Status)
        {
            return Status;
        }
        // Recorded after the write has succeeded, so the list never names a property whose value
        // was refused.
        if (OutProperties)
        {
            OutProperties->push_back(Property);
        }
    }
    return {};
}

FContentError FPropertyReader::Mismatch(const FProperty* Property, const char* Expected, const FJson& Json,
                                        const FJsonPlace& Place) const
{
    return File.Error(Place, FString::Printf("%s (%s) expects %s, found %s", *Property->GetName(),
                                             *Property->GetCPPType(), Expected, DescribeJsonKind(Json)));
}

// Min is signed and Max unsigned so that one message can show the limits of signed and unsigned
// types. A byte given 300 reads as 300 is out of range (0 to 255).
FContentError FPropertyReader::OutOfRange(const FProperty* Property, const FJson& Json, int64 Min, uint64 Max,
                                          const FJsonPlace& Place) const
{
    return File.Error(Place, FString::Printf("%s (%s): %s is out of range (%lld to %llu)", *Property->GetName(),
                                             *Property->GetCPPType(), Json.dump().c_str(), static_cast<long long>(Min),
                                             static_cast<unsigned long long>(Max)));
}

// Tests a single number, or each number of an array, against the property's minimum. With a
// minimum of 0, [5, -1] is refused at index 1. A value of exactly 0 passes, unless the minimum is
// exclusive.
FContentStatus FPropertyReader::ExpectMinimum(const FProperty* Property, const FJson& Json,
                                              const FJsonPlace& Place) const
{
    if (!Property->MinValue)
    {
        return {};
    }
    const double Min = *Property->MinValue;
    const bool bArray = Json.is_array();
    // A value that is no array takes one pass as itself; an empty array takes none and is
    // accepted.
    for (size_t Index = 0; Index < (bArray ? Json.size() : 1); ++Index)
    {
        const FJson& Number = bArray ? Json[Index] : Json;
        // Anything that is not a number is skipped here, because ReadValue reports wrong types
        // with a better message.
        if (!Number.is_number())
        {
            continue;
        }
        const double Value = Number.get<double>();
        if (Value < Min || (Property->bMinExclusive && Value == Min))
        {
            return File.Error(bArray ? Place / Index : Place,
                              FString::Printf("%s (%s): %g is out of range (%s %g)", *Property->GetName(),
                                              *Property->GetCPPType(), Value,
                                              Property->bMinExclusive ? "above" : "at least", Min));
        }
    }
    return {};
}

// Checks without writing, so callers convert the value after success. Max is cast to int64 for the
// comparison and must fit in it; the largest one passed here, that of uint32, does.
FContentStatus FPropertyReader::ReadWholeNumber(const FProperty* Property, const FJson& Json, const char* Expected,
                                                int64 Min, uint64 Max, const FJsonPlace& Place) const
{
    if (!IsWholeNumber(Json))
    {
        return Mismatch(Property, Expected, Json, Place);
    }
    if (!IsWholeNumberIn(Json, Min, static_cast<int64>(Max)))
    {
        return OutOfRange(Property, Json, Min, Max, Place);
    }
    return {};
}

// Each branch checks the JSON completely before it writes its own value. A new property type needs
// a branch ahead of the final call, which treats what is left as a reference.
FContentStatus FPropertyReader::ReadValue(const FProperty* Property, void* Value, const FJson& Json,
                                          const FJsonPlace& Place)
{
    if (const auto* Bool = dynamic_cast<const FBoolProperty*>(Property))
    {
        if (!Json.is_boolean())
        {
            return Mismatch(Property, "true or false", Json, Place);
        }
        Bool->GetValue(Value) = Json.get<bool>();
        return {};
    }
    if (const auto* Int = dynamic_cast<const FIntProperty*>(Property))
    {
        // The range check makes the later get lossless: 2147483648 is one above the int32 maximum
        // and is refused instead of wrapping to a negative number.
        if (FContentStatus Status =
                ReadWholeNumber(Property, Json, "a 32-bit integer", std::numeric_limits<int32>::min(),
                                std::numeric_limits<int32>::max(), Place);
            !Status)
        {
            return Status;
        }
        Int->GetValue(Value) = Json.get<int32>();
        return {};
    }
    if (const auto* UInt = dynamic_cast<const FUInt32Property*>(Property))
    {
        // A negative number is a whole number, so -1 is reported as out of range and not as a
        // mismatch.
        if (FContentStatus Status = ReadWholeNumber(Property, Json, "an unsigned 32-bit integer", 0,
                                                    std::numeric_limits<uint32>::max(), Place);
            !Status)
        {
            return Status;
        }
        UInt->GetValue(Value) = Json.get<uint32>();
        return {};
    }
    if (const auto* Byte = dynamic_cast<const FByteProperty*>(Property))
    {
        if (FContentStatus Status = ReadWholeNumber(Property, Json, "an integer from 0 to 255", 0, 255, Place); !Status)
        {
            return Status;
        }
        Byte->GetValue(Value) = Json.get<uint8>();
        return {};
    }
    if (const auto* Float = dynamic_cast<const FFloatProperty*>(Property))
    {
        // Whole numbers are accepted for floats too, so 3 and 3.0 both work.
        if (!Json.is_number())
        {
            return Mismatch(Property, "a number", Json, Place);
        }
        if (FContentStatus Status = File.ExpectFloats(Json, Place); !Status)
        {
            return Status;
        }
        Float->GetValue(Value) = Json.get<float>();
        return {};
    }
    if (const auto* Name = dynamic_cast<const FNameProperty*>(Property))
    {
        if (!Json.is_string())
        {
            return Mismatch(Property, "a name", Json, Place);
        }
        Name->GetValue(Value) = FName(Json.get<std::string>());
        return {};
    }
    if (const auto* String = dynamic_cast<const FStrProperty*>(Property))
    {
        if (!Json.is_string())
        {
            return Mismatch(Property, "a string", Json, Place);
        }
        String->GetValue(Value) = FString(Json.get<std::string>());
        return {};
    }
    if (const auto* Enum = dynamic_cast<const FEnumProperty*>(Property))
    {
        if (!Json.is_string())
        {
            return Mismatch(Property, "an enumerator name", Json, Place);
        }
        // The lookup is by enumerator name; a number in the JSON has already been refused above.
        const int64 EnumValue = Enum->GetEnum()->GetValueByNameString(FString(Json.get<std::string>()));
        if (EnumValue == INDEX_NONE)
        {
            return File.Error(Place, FString::Printf("%s has no enumerator %s", *Enum->GetEnum()->GetName(),
                                                     Json.get<std::string>().c_str()));
        }
        Enum->SetValue(Value, EnumValue);
        return {};
    }
    if (const auto* Array = dynamic_cast<const FArrayProperty*>(Property))
    {
        if (!Json.is_array())
        {
            return Mismatch(Property, "an array", Json, Place);
        }
        // The array is sized before its elements are read, because resizing can move them and
        // would leave earlier element addresses dangling. An empty JSON array empties the
        // property.
        Array->Resize(Value, static_cast<int32>(Json.size()));
        for (size_t Index = 0; Index < Json.size(); ++Index)
        {
            // The element goes through ReadValue with the inner property, which is how arrays of
            // structs or references work without code of their own.
            if (FContentStatus Status = ReadValue(Array->Inner(), Array->GetElement(Value, static_cast<int32>(Index)),
                                                  Json[Index], Place / Index);
                !Status)
            {
                return Status;
            }
        }
        return {};
    }
    if (dynamic_cast<const FStructProperty*>(Property))
    {
        return ReadStruct(Property, Value, Json, Place);
    }
    return ReadReference(Property, Value, Json, Place);
}

FContentStatus FPropertyReader::ReadStruct(const FProperty* Property, void* Value, const FJson& Json,
                                           const FJsonPlace& Place)
{
    // The static_cast relies on ReadValue having found an FStructProperty before calling.
    const UScriptStruct* Struct = static_cast<const FStructProperty*>(Property)->Struct;
    // Done once for all struct kinds, ahead of the conversions to float below.
    if (FContentStatus Status = File.ExpectFloats(Json, Place); !Status)
    {
        return Status;
    }
    // The engine's value types are written as arrays of their components.
    if (Struct == TBaseStructure<FVector>::Get())
    {
        if (!AreNumbers(Json, 3, 3))
        {
            return Mismatch(Property, "[X, Y, Z]", Json, Place);
        }
        *static_cast<FVector*>(Value) = FVector(Number(Json, 0, 0.f), Number(Json, 1, 0.f), Number(Json, 2, 0.f));
        return {};
    }
    if (Struct == TBaseStructure<FRotator>::Get())
    {
        if (!AreNumbers(Json, 3, 3))
        {
            return Mismatch(Property, "[Pitch, Yaw, Roll]", Json, Place);
        }
        *static_cast<FRotator*>(Value) = FRotator(Number(Json, 0, 0.f), Number(Json, 1, 0.f), Number(Json, 2, 0.f));
        return {};
    }
    if (Struct == TBaseStructure<FLinearColor>::Get())
    {
        // Alpha may be left out and is then 1, so [1, 0, 0] gives opaque red.
        if (!AreNumbers(Json, 3, 4))
        {
            return Mismatch(Property, "[R, G, B] or [R, G, B, A]", Json, Place);
        }
        *static_cast<FLinearColor*>(Value) =
            FLinearColor(Number(Json, 0, 0.f), Number(Json, 1, 0.f), Number(Json, 2, 0.f), Number(Json, 3, 1.f));
        return {};
    }
    if (Struct == TBaseStructure<FColor>::Get())
    {
        // Colour bytes must be whole numbers from 0 to 255, so [255, 128, 0] is accepted and gets
        // alpha 255, while [0.5, 0, 0] is refused. The loop ends at the first element that fails.
        bool bBytes = Json.is_array() && (Json.size() == 3 || Json.size() == 4);
        for (size_t Index = 0; bBytes && Index < Json.size(); ++Index)
        {
            bBytes = IsWholeNumberIn(Json[Index], 0, 255);
        }
        if (!bBytes)
        {
            return Mismatch(Property, "[R, G, B] or [R, G, B, A] from 0 to 255", Json, Place);
        }
        *static_cast<FColor*>(Value) = FColor(Json[0].get<uint8>(), Json[1].get<uint8>(), Json[2].get<uint8>(),
                                              Json.size() == 4 ? Json[3].get<uint8>() : uint8(255));
        return {};
    }
    if (!Json.is_object())
    {
        return Mismatch(Property, "an object of fields", Json, Place);
    }
    // Null is passed for the list, so callers of SetProperties receive the struct property itself
    // and not its fields.
    return SetFields(Struct, Value, Json, Place, nullptr);
}

// Handles soft, class and object references. Null and an empty string both give an empty path,
// which clears a class or object reference without asking the loader.
FContentStatus FPropertyReader::ReadReference(const FProperty* Property, void* Value, const FJson& Json,
                                              const FJsonPlace& Place)
{
    if (!Json.is_string() && !Json.is_null())
    {
        return Mismatch(Property, "a path or null", Json, Place);
    }
    const FString Path = Json.is_null() ? FString() : FString(Json.get<std::string>());
    if (const auto* Soft = dynamic_cast<const FSoftObjectProperty*>(Property))
    {
        // A soft reference is only a path: whatever it names is found once it is loaded.
        Soft->GetSoftPtr(Value).SetPath(FSoftObjectPath(Path));
        return {};
    }
    // Tested before FObjectProperty: where a class property is also an object property, as in
    // Unreal, the later branch would otherwise take it and look for an object at a class name.
    if (const auto* ClassProperty = dynamic_cast<const FClassProperty*>(Property))
    {
        UClass* Class = nullptr;
        if (!Path.IsEmpty())
        {
            const TContentResult<UClass*> Found = Loader.FindOrLoadClass(Path);
            if (!Found)
            {
                // The loader's error is passed on with the place of the reference that asked for
                // the class.
                return File.Locate(Found.GetError(), Place);
            }
            Class = Found.GetValue();
        }
        // The setter refuses a class that does not fit the property's MetaClass, and its result is
        // the only test of that here.
        if (!ClassProperty->SetObjectPropertyValue(Value, Class))
        {
            return File.Error(
                Place, FString::Printf("%s is not a subclass of %s", *Path, *ClassProperty->MetaClass->GetName()));
        }
        return {};
    }
    if (const auto* Object = dynamic_cast<const FObjectProperty*>(Property))
    {
        UObject* Referenced = nullptr;
        if (!Path.IsEmpty())
        {
            // The expected class goes to the loader along with the path, so the type is part of
            // the request.
            const TContentResult<UObject*> Found = Loader.FindOrLoadObject(Path, Object->PropertyClass);
            if (!Found)
            {
                return File.Locate(Found.GetError(), Place);
            }
            Referenced = Found.GetValue();
        }
        Object->SetObjectPropertyValue(Value, Referenced);
        return {};
    }
    // Reached by property types with no branch of their own, when the JSON is a string or null.
    return File.Error(
        Place, FString::Printf("%s (%s) cannot be set from content", *Property->GetName(), *Property->GetCPPType()));
}
