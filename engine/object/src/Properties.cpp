/*
 * Lets property kinds handle values behind untyped pointers: comparing them, walking the object
 * references inside them and spelling their C++ type. Struct properties hand the work to their
 * struct and arrays repeat it per element, so nested values are reached by recursion down to
 * object properties. Soft pointers keep a path beside a cached object and fall back to the path
 * when the cache yields nothing.
 */
#include "UObject/Class.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/UObjectGlobals.h"

FString FEnumProperty::GetCPPType() const
{
    return Enum->GetName();
}

// InStruct is read for the value size, so it must not be null and its PropertiesSize must already
// be set.
FStructProperty::FStructProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, UScriptStruct* InStruct)
    : FProperty(InName, InFlags, InType, InStruct->PropertiesSize), Struct(InStruct)
{
}

FString FStructProperty::GetCPPType() const
{
    // Puts back the F that reflected struct names leave out: Vector gives FVector.
    return FString("F") + Struct->GetName();
}

void FStructProperty::InitializeValue(void* Dest) const
{
    Struct->Ops.Construct(Dest);
}

void FStructProperty::DestroyValue(void* Dest) const
{
    Struct->Ops.Destruct(Dest);
}

void FStructProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
    Struct->Ops.Copy(Dest, Src);
}

bool FStructProperty::Identical(const void* A, const void* B) const
{
    return Struct->CompareScriptStruct(A, B);
}

void FStructProperty::VisitReferences(void* Value, const FReferenceVisitor& Visit) const
{
    Struct->VisitReferences(Value, Visit);
}

bool FArrayProperty::Identical(const void* A, const void* B) const
{
    const int32 Count = Num(A);
    // Equal counts make every index below valid in both arrays.
    if (Count != Num(B))
    {
        return false;
    }
    for (int32 Index = 0; Index < Count; ++Index)
    {
        if (!Inner()->Identical(GetElement(A, Index), GetElement(B, Index)))
        {
            return false;
        }
    }
    return true;
}

void FArrayProperty::VisitReferences(void* Value, const FReferenceVisitor& Visit) const
{
    const int32 Count = Num(Value);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Inner()->VisitReferences(GetElement(Value, Index), Visit);
    }
}

FString FObjectProperty::GetCPPType() const
{
    return PropertyClass->GetName() + FString("*");
}

void FObjectProperty::VisitReferences(void* Value, const FReferenceVisitor& Visit) const
{
    UObject* Current = GetObjectPropertyValue(Value);
    if (!Current)
    {
        return;
    }
    UObject* Replacement = Visit(Current);
    // The visitor decides what the slot holds: returning the same object leaves it alone,
    // returning null clears it.
    if (Replacement != Current)
    {
        SetObjectPropertyValue(Value, Replacement);
    }
}

FClassProperty::FClassProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, UClass* InMetaClass)
    : FObjectProperty(InName, InFlags, InType, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

FString FClassProperty::GetCPPType() const
{
    return FString("TSubclassOf<") + MetaClass->GetName() + FString(">");
}

FString FSoftObjectProperty::GetCPPType() const
{
    return FString("TSoftObjectPtr<") + PropertyClass->GetName() + FString(">");
}

FString FMulticastDelegateProperty::GetCPPType() const
{
    return SignatureFunction->GetName();
}

UObject* FSoftObjectPath::ResolveObject() const
{
    return IsNull() ? nullptr : StaticFindObject(nullptr, nullptr, Path);
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const UObject* Object)
{
    SoftPath = FSoftObjectPath(Object ? Object->GetPathName() : FString());
    Cache = Object;
    return *this;
}

UObject* FSoftObjectPtr::Get() const
{
    if (UObject* Cached = Cache.Get())
    {
        return Cached;
    }
    UObject* Found = SoftPath.ResolveObject();
    // A failed lookup stores null, so the next call searches again and can find an object created
    // since.
    Cache = Found;
    return Found;
}
