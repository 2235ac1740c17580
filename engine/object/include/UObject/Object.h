// UObject: the base of every engine object. An object has a name, an outer (the object it lives
// in, up to its package), a class and flags; the object store of the machine that created it owns
// it, and only garbage collection deletes it. Blueprint events and calls go through ProcessEvent.
#pragma once

#include "UObject/ObjectMacros.h"

#include <tuple>
#include <typeindex>

class UWorld;
class UFunction;
class UPackage;
class FObjectStore;

enum class EFunctionCallspace : uint8
{
    Local,
    Remote,
    Absorbed,
};

class UObject
{
public:
    using ThisClass = UObject;
    static UClass* StaticClass();
    static void RegisterReflection(FClassBuilder& Class);

    UObject();
    explicit UObject(const FObjectInitializer& ObjectInitializer);
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;
    virtual ~UObject();

    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    UObject* GetOuter() const { return OuterPrivate; }
    UClass* GetClass() const { return ClassPrivate; }
    UPackage* GetOutermost() const;
    // "/Game/Maps/Main.Main:PersistentLevel.Camera": the package, then ':' after the first object
    // below it, then '.' between deeper objects.
    FString GetPathName() const;
    // What follows this object's path in the paths of the objects inside it.
    char GetInnerPathSeparator() const { return OuterPrivate && !OuterPrivate->OuterPrivate ? ':' : '.'; }
    FString GetFullName() const;
    EObjectFlags GetFlags() const { return FlagsPrivate; }
    bool HasAnyFlags(EObjectFlags Flags) const { return (uint32(FlagsPrivate) & uint32(Flags)) != 0; }
    // Unique among the objects that live at the same time, and kept after the object is gone.
    uint64 GetUniqueID() const { return UniqueId; }
    FObjectStore* GetStore() const { return Store; }

    bool IsA(const UClass* SomeBase) const;
    template <typename T> bool IsA() const { return IsA(T::StaticClass()); }
    template <typename T> T* GetTypedOuter() const
    {
        for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
        {
            if (Outer->IsA<T>())
            {
                return static_cast<T*>(Outer);
            }
        }
        return nullptr;
    }

    // The world this object lives in, found through its outers; none outside any world.
    virtual UWorld* GetWorld() const;

    // Destroyed objects stay readable until the next garbage collection clears every reflected
    // reference to them and deletes them.
    bool IsPendingKill() const { return bPendingKill; }
    void MarkPendingKill();
    // Objects destroyed or deleted so far: a holder of weak references that saw the same count
    // when it last looked knows that they all still resolve as they did.
    static uint64 GetNumDeaths();

    UFunction* FindFunction(FName Name) const;
    UFunction* FindFunctionChecked(FName Name) const;
    // Runs a reflected function with its parameter block: a content implementation where the
    // object's class has one, else the native body, else nothing. Net functions first ask
    // GetFunctionCallspace whether to run here or to be sent.
    virtual void ProcessEvent(UFunction* Function, void* Parms);
    virtual EFunctionCallspace GetFunctionCallspace(UFunction* Function);
    virtual bool CallRemoteFunction(UFunction* Function, void* Parms);

    // Raises the function named Name with these arguments, packed as its parameter block; the
    // block's types must be the function's own. Answers the function's result, if any.
    template <typename ResultType = void, typename... ArgTypes>
    ResultType CallFunctionByName(FName Name, const ArgTypes&... Args);

    // Called once construction and the class defaults of content classes are applied.
    virtual void PostInitProperties() {}

private:
    friend class FObjectStore;
    friend class FObjectInitializer;
    friend struct FObjectInternals;
    void ProcessEventChecked(UFunction* Function, void* Parms, std::type_index ParmsType);

    FName NamePrivate;
    EObjectFlags FlagsPrivate = RF_NoFlags;
    UObject* OuterPrivate = nullptr;
    UClass* ClassPrivate = nullptr;
    FObjectStore* Store = nullptr;
    uint64 UniqueId = 0;
    // Where the store lists it.
    int32 StoreIndex = INDEX_NONE;
    bool bPendingKill = false;
};

namespace Reflection
{
// The parameter block of a function with these parameters (and result, when not void).
template <typename ResultType, typename... ArgTypes> struct TParms
{
    using Type = std::conditional_t<std::is_void_v<ResultType>, std::tuple<std::decay_t<ArgTypes>...>,
                                    std::tuple<std::decay_t<ArgTypes>..., ResultType>>;
};
} // namespace Reflection

template <typename ResultType, typename... ArgTypes>
ResultType UObject::CallFunctionByName(FName Name, const ArgTypes&... Args)
{
    using ParmsType = typename Reflection::TParms<ResultType, ArgTypes...>::Type;
    if constexpr (std::is_void_v<ResultType>)
    {
        ParmsType Parms(Args...);
        ProcessEventChecked(FindFunctionChecked(Name), &Parms, typeid(ParmsType));
    }
    else
    {
        ParmsType Parms(Args..., ResultType{});
        ProcessEventChecked(FindFunctionChecked(Name), &Parms, typeid(ParmsType));
        return std::get<sizeof...(ArgTypes)>(Parms);
    }
}

// The engine's Cast: the object itself when it is of class T or a subclass, else none.
template <typename T> T* Cast(UObject* Object)
{
    return Object && Object->IsA<T>() ? static_cast<T*>(Object) : nullptr;
}
template <typename T> const T* Cast(const UObject* Object)
{
    return Object && Object->IsA<T>() ? static_cast<const T*>(Object) : nullptr;
}

// A live object: present and not destroyed.
inline bool IsValid(const UObject* Object)
{
    return Object && !Object->IsPendingKill();
}
