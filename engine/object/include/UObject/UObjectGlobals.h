// Creating, finding and collecting objects. Every object belongs to the object store of one
// machine (the store that is current while it is made, or its outer's); type objects and class
// defaults of native classes belong to the process-wide script store that every machine sees.
#pragma once

#include "UObject/Class.h"
#include "UObject/ObjectPathIndex.h"

#include <string_view>
#include <unordered_map>
#include <vector>

class FObjectInitializer
{
public:
    FObjectInitializer(UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags)
        : Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags)
    {
    }
    // The initializer of the object under construction.
    static const FObjectInitializer& Get();

    UClass* GetClass() const { return Class; }
    UObject* GetOuter() const { return Outer; }
    FName GetName() const { return Name; }
    EObjectFlags GetFlags() const { return Flags; }

    // A subobject of the object under construction, named Name, of class T.
    template <typename T> T* CreateDefaultSubobject(FName SubobjectName) const;

private:
    friend class UObject;
    UClass* Class;
    UObject* Outer;
    FName Name;
    EObjectFlags Flags;
    mutable UObject* Obj = nullptr;
};

class FObjectStore
{
public:
    FObjectStore();
    FObjectStore(const FObjectStore&) = delete;
    FObjectStore& operator=(const FObjectStore&) = delete;
    // Deletes every object that is left.
    ~FObjectStore();

    // The store of the machine being run; the script store when none is.
    static FObjectStore& Current();
    static FObjectStore& Script();
    // Makes a store current for as long as the scope lives.
    class FScope
    {
    public:
        explicit FScope(FObjectStore& Store);
        ~FScope();
        FScope(const FScope&) = delete;
        FScope& operator=(const FScope&) = delete;

    private:
        FObjectStore* Previous;
    };

    // The object whose path is Path, ignoring letter case: of several spelled alike, the one made last.
    UObject* FindByPath(const FString& Path) const;
    int32 Num() const { return static_cast<int32>(Objects.size() - NumHoles); }
    // Visits the objects in the order they were made; those the visits make are not visited.
    template <typename Visitor> void ForEachObject(Visitor&& Visit) const
    {
        for (UObject* Object : std::vector<UObject*>(Objects))
        {
            if (Object)
            {
                Visit(Object);
            }
        }
    }
    // Deletes every destroyed object and everything inside it, after setting every reflected
    // reference to them, held by the objects that stay, to none.
    void CollectGarbage();
    FName MakeUniqueObjectName(const UClass* Class);

    static UObject* FindAliveById(uint64 Id);

private:
    friend class UObject;
    void Add(UObject* Object);
    void Remove(UObject* Object);
    // Drops the object's entry, names and id, leaving a hole in Objects.
    void Forget(UObject* Object);
    void RemoveHoles();
    UObject* FindInside(const UObject* Outer, std::string_view Path) const;

    // In the order the objects were made; a removed object leaves a hole (none) until there are
    // as many holes as objects, so that removing costs the same whatever the store's size.
    std::vector<UObject*> Objects;
    size_t NumHoles = 0;
    FObjectPathIndex ByPath;
    std::unordered_map<FName, int32> NameCounters;
    // UObject::GetNumDeaths() when the last collection ended.
    uint64 DeathsAtLastCollection = ~uint64(0);
};

// Makes an object of Class (a subclass of T) in Outer, with a unique name when none is given.
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);

template <typename T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = nullptr, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    UClass* UseClass = Class ? Class : T::StaticClass();
    checkf(UseClass->IsChildOf(T::StaticClass()), "NewObject with a class of another type");
    return static_cast<T*>(StaticConstructObject(UseClass, Outer, Name, Flags));
}
template <typename T> T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
    return NewObject<T>(Outer, nullptr, Name, Flags);
}

template <typename T> T* FObjectInitializer::CreateDefaultSubobject(FName SubobjectName) const
{
    return NewObject<T>(Obj, SubobjectName, RF_DefaultSubObject);
}

// Finds a loaded object by its full path ("/Script/Tesmar.QelvCharacter"), or by name inside
// Outer, on the current machine and among the script types.
UObject* StaticFindObject(UClass* Class, UObject* Outer, const FString& Name);
template <typename T> T* FindObject(UObject* Outer, const FString& Name)
{
    return Cast<T>(StaticFindObject(T::StaticClass(), Outer, Name));
}

UPackage* CreatePackage(const FString& PackageName);
UPackage* FindOrCreateScriptPackage(const FString& PackageName);
void CollectGarbage();

// Every type object registered in a package, in registration order.
TArray<UObject*> GetObjectsWithOuter(const UObject* Outer);
