// Writes JSON values into reflected properties, by property name and with the property's own type:
// booleans, integers, floats, names, strings, enums by enumerator name, vectors, rotators and
// colours as arrays, other structs as objects of their fields, arrays, class references by class
// name, object references and soft references by path. Only editable properties are written, and
// on instances only those that are not limited to class defaults.
#pragma once

#include "ContentFile.h"

#include <vector>

class FContentLoader;
class FProperty;
class UObject;
class UStruct;

enum class EPropertyScope : uint8
{
    // Class defaults, component templates and assets.
    Defaults,
    // Placed actors, their components and a map's world settings.
    Instance,
};

class FPropertyReader
{
public:
    FPropertyReader(FContentLoader& InLoader, const FContentFile& InFile, EPropertyScope InScope)
        : Loader(InLoader), File(InFile), Scope(InScope)
    {
    }

    // Sets each property named in Values (an object) on Object; OutProperties receives the
    // properties that were set, in order.
    FContentStatus SetProperties(UObject* Object, const FJson& Values, const FJsonPlace& Place,
                                 std::vector<FProperty*>* OutProperties = nullptr);
    // Reads one value of Property's type into Value.
    FContentStatus ReadValue(const FProperty* Property, void* Value, const FJson& Json, const FJsonPlace& Place);

private:
    FContentStatus SetFields(const UStruct* Type, void* Container, const FJson& Values, const FJsonPlace& Place,
                             std::vector<FProperty*>* OutProperties);
    FContentStatus ReadStruct(const FProperty* Property, void* Value, const FJson& Json, const FJsonPlace& Place);
    FContentStatus ReadReference(const FProperty* Property, void* Value, const FJson& Json, const FJsonPlace& Place);
    // Json as a whole number in Min..Max: a mismatch when it is no whole number at all.
    FContentStatus ReadWholeNumber(const FProperty* Property, const FJson& Json, const char* Expected, int64 Min,
                                   uint64 Max, const FJsonPlace& Place) const;
    // Refused when a number of Json lies below the property's least value.
    FContentStatus ExpectMinimum(const FProperty* Property, const FJson& Json, const FJsonPlace& Place) const;
    FContentError OutOfRange(const FProperty* Property, const FJson& Json, int64 Min, uint64 Max,
                             const FJsonPlace& Place) const;
    FContentError Mismatch(const FProperty* Property, const char* Expected, const FJson& Json,
                           const FJsonPlace& Place) const;

    FContentLoader& Loader;
    const FContentFile& File;
    EPropertyScope Scope;
};
