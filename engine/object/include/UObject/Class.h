// Type objects: structs, script structs, functions, enums and classes, and packages. Native types
// live in the compiled-in packages "/Script/..." and are shared by every machine; content classes
// are made at run time from a native parent and belong to the machine that loaded them.
#pragma once

#include "UObject/SoftObjectPtr.h"
#include "UObject/SubclassOf.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class UPackage : public UObject
{
public:
    static UClass* StaticClass();
    using UObject::UObject;
};

// A type with properties, laid out in containers of its own kind.
class UStruct : public UObject
{
public:
    static UClass* StaticClass();
    using UObject::UObject;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    bool IsChildOf(const UStruct* Base) const;
    // Own properties in declaration order, not those of the super struct.
    const std::vector<std::unique_ptr<FProperty>>& GetOwnProperties() const { return Properties; }
    // Every property, the super struct's first; the list lasts until a property is added to any
    // type.
    const std::vector<FProperty*>& GetAllProperties() const;
    FProperty* FindPropertyByName(FName Name) const;
    FProperty* AddProperty(std::unique_ptr<FProperty> Property);
    // Clears or replaces every object reference held by a container of this type.
    void VisitReferences(void* Container, const FReferenceVisitor& Visit) const;

    UStruct* SuperStruct = nullptr;
    int32 PropertiesSize = 0;
    int32 MinAlignment = 1;

private:
    std::vector<std::unique_ptr<FProperty>> Properties;
    // Made on demand: spawning copies every property of each component template.
    mutable std::vector<FProperty*> AllProperties;
    mutable uint64 AllPropertiesMadeAt = ~uint64(0);
};

// The native operations a script struct registers with its type.
struct FStructOps
{
    void (*Construct)(void* Dest) = nullptr;
    void (*Destruct)(void* Dest) = nullptr;
    void (*Copy)(void* Dest, const void* Src) = nullptr;
};

class UScriptStruct : public UStruct
{
public:
    static UClass* StaticClass();
    using UStruct::UStruct;
    FStructOps Ops;
    std::type_index CppType = typeid(void);
    // Equal when every property is identical.
    bool CompareScriptStruct(const void* A, const void* B) const;
};

class UFunction : public UStruct
{
public:
    static UClass* StaticClass();
    using UStruct::UStruct;
    using FNativeFunc = std::function<void(UObject* Context, void* Parms)>;
    using FNativeValidate = std::function<bool(const UObject* Context, void* Parms)>;

    bool HasAnyFunctionFlags(uint32 Flags) const { return (FunctionFlags & Flags) != 0; }
    bool HasAllFunctionFlags(uint32 Flags) const { return (FunctionFlags & Flags) == Flags; }
    // The native body; false when the function has none.
    bool InvokeNative(UObject* Context, void* Parms) const;
    // A server call's check of what a client sent; true for a function without one.
    bool Validate(const UObject* Context, void* Parms) const;
    FProperty* GetReturnProperty() const;
    // Parameters in order, the result excluded.
    std::vector<FProperty*> GetParameters() const;
    // A parameter block with every parameter default-constructed, released with the handle.
    std::shared_ptr<void> MakeParms() const;

    uint32 FunctionFlags = FUNC_None;
    FNativeFunc NativeFunc;
    FNativeValidate ValidateFunc;
    std::type_index ParmsType = typeid(void);
    void* (*ConstructParms)() = nullptr;
    void (*DestroyParms)(void*) = nullptr;
};

class UEnum : public UObject
{
public:
    static UClass* StaticClass();
    using UObject::UObject;

    int32 NumEnums() const { return static_cast<int32>(Names.size()); }
    // "EPlayerDuality::Angel".
    FName GetNameByValue(int64 Value) const;
    FString GetNameStringByIndex(int32 Index) const;
    // The enumerator without its type prefix: "Angel".
    FString GetShortNameByValue(int64 Value) const;
    int64 GetValueByIndex(int32 Index) const { return Names[static_cast<size_t>(Index)].second; }
    // Accepts the full or the short name; INDEX_NONE when neither matches.
    int64 GetValueByNameString(const FString& Name) const;

    std::vector<std::pair<FName, int64>> Names;
};

class UClass : public UStruct
{
public:
    static UClass* StaticClass();
    using UStruct::UStruct;
    using FConstructor = UObject* (*)(const FObjectInitializer&);

    UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
    bool IsChildOf(const UClass* Base) const { return UStruct::IsChildOf(Base); }
    template <typename T> bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
    bool HasAnyClassFlags(uint32 Flags) const { return (ClassFlags & Flags) != 0; }
    bool HasAllClassFlags(uint32 Flags) const { return (ClassFlags & Flags) == Flags; }
    bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
    // The nearest native class: itself, or the native parent of a content class.
    UClass* GetNativeClass() const;

    // Functions of this class and its supers, the most derived first.
    UFunction* FindFunctionByName(FName Name) const;
    UFunction* AddFunction(UFunction* Function);
    const std::map<FName, UFunction*>& GetOwnFunctions() const { return Functions; }

    // The class default object, made on first request.
    UObject* GetDefaultObject(bool bCreateIfNeeded = true);
    template <typename T> T* GetDefaultObject() { return static_cast<T*>(GetDefaultObject(true)); }

    uint32 ClassFlags = CLASS_None;
    FName ClassConfigName;
    FConstructor ClassConstructor = nullptr;

private:
    std::map<FName, UFunction*> Functions;
    UObject* ClassDefaultObject = nullptr;
};

// A class made at run time from content: a native parent, overridden defaults (held by its
// class default object) and, for tests, event implementations given as C++ callables. The
// world layer keeps the components that content gives it in ComponentTemplates.
class UContentClass : public UClass
{
public:
    static UClass* StaticClass();
    using UClass::UClass;
    using FEventImplementation = std::function<void(UObject* Self, void* Parms)>;

    // Makes a content class named Name in Package, derived from Parent.
    static UContentClass* Create(UPackage* Package, FName Name, UClass* Parent);

    // Marks Property as set by content: every new instance copies it from the default object.
    void AddDefaultOverride(FProperty* Property);
    const std::vector<FProperty*>& GetDefaultOverrides() const { return DefaultOverrides; }

    void SetEventImplementation(FName FunctionName, FEventImplementation Implementation);
    const FEventImplementation* FindEventImplementation(FName FunctionName) const;

    TArray<UObject*> ComponentTemplates;
    // For each template, the index of the template it is attached to, or INDEX_NONE.
    TArray<int32> ComponentTemplateParents;

private:
    std::vector<FProperty*> DefaultOverrides;
    std::map<FName, FEventImplementation> EventImplementations;
};

// Script structs of the engine's own value types.
template <typename T> struct TBaseStructure;
#define TESMAR_BASE_STRUCTURE(T)                                                                                       \
    template <> struct TBaseStructure<T>                                                                               \
    {                                                                                                                  \
        static UScriptStruct* Get();                                                                                   \
    };
TESMAR_BASE_STRUCTURE(FVector)
TESMAR_BASE_STRUCTURE(FRotator)
TESMAR_BASE_STRUCTURE(FQuat)
TESMAR_BASE_STRUCTURE(FTransform)
TESMAR_BASE_STRUCTURE(FColor)
TESMAR_BASE_STRUCTURE(FLinearColor)
#undef TESMAR_BASE_STRUCTURE

template <typename T>
concept CHasStaticStruct = requires
{
    T::StaticStruct();
};

template <typename T> UScriptStruct* GetStructFor()
{
    if constexpr (CHasStaticStruct<T>)
    {
        return T::StaticStruct();
    }
    else
    {
        return TBaseStructure<T>::Get();
    }
}

template <typename T> UObject* TClassProperty<T>::GetObjectPropertyValue(const void* Value) const
{
    return static_cast<const TSubclassOf<T>*>(Value)->Get();
}

template <typename T> bool TClassProperty<T>::SetObjectPropertyValue(void* Value, UObject* Object) const
{
    UClass* Class = Cast<UClass>(Object);
    if (Object && (!Class || !Class->IsChildOf(MetaClass)))
    {
        return false;
    }
    *static_cast<TSubclassOf<T>*>(Value) = Class;
    return true;
}
