// TSubclassOf: a class reference limited to T and its subclasses.
#pragma once

#include "UObject/UnrealType.h"

// Holds a class pointer that is either none or a class accepted by IsChildOfClass for T.
// Construction from a UClass and assignment share one check, and the matching property classes
// expose the same value to reflection as an object reference with a narrower class limit.
class UClass;
bool IsChildOfClass(const UClass* Class, const UClass* Base);

template <typename T> class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(UClass* InClass) { *this = InClass; }
    TSubclassOf& operator=(UClass* InClass)
    {
        // A class outside T's family is stored as none without any error, so callers must test the
        // result after assigning.
        Class = (InClass && IsChildOfClass(InClass, T::StaticClass())) ? InClass : nullptr;
        return *this;
    }
    UClass* Get() const { return Class; }
    UClass* operator*() const { return Class; }
    explicit operator bool() const { return Class != nullptr; }
    bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }

private:
    UClass* Class = nullptr;
};

class FClassProperty : public FObjectProperty
{
public:
    // FObjectProperty gives the value the size of one pointer, which fits because a TSubclassOf
    // has a single pointer as its only field.
    FClassProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, UClass* InMetaClass);
    UClass* MetaClass;
    FString GetCPPType() const override;
};

template <typename T> class TClassProperty final : public FClassProperty
{
public:
    TClassProperty(FName InName, EPropertyFlags InFlags)
        : FClassProperty(InName, InFlags, typeid(TSubclassOf<T>), T::StaticClass())
    {
    }
    UObject* GetObjectPropertyValue(const void* Value) const override;
    bool SetObjectPropertyValue(void* Value, UObject* Object) const override;
    // Writes none into raw memory; DestroyValue is inherited from FObjectProperty and does
    // nothing.
    void InitializeValue(void* Dest) const override { new (Dest) TSubclassOf<T>(); }
};
