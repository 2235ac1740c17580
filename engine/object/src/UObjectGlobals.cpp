/*
 * Keeps objects in stores, makes them, finds them by path and destroys them in two stages. A store
 * holds its objects in the order they were made, beside an index by outer and name, and FScope
 * chooses the current store. Marking an object leaves it in its store; a collection later clears
 * references to it, takes it out together with what lies inside it, and deletes them. The order
 * also settles lookups: of several objects a path can mean, the one made last wins.
 */
#include "UObject/UObjectGlobals.h"

#include "UObject/UObjectArray.h"

#include <absl/container/flat_hash_set.h>

namespace Reflection
{
void PushInitializer(FObjectInitializer& Initializer);
void PopInitializer();
} // namespace Reflection

namespace
{
// One pointer for the whole process, not one per thread; null means no FScope is active, and
// Current then falls back to Script.
FObjectStore*& CurrentStore()
{
    static FObjectStore* Store = nullptr;
    return Store;
}

// Shared by the stores, and counts marks as well as removals, so an object marked and then
// collected counts twice. Collections look only for a change.
uint64& NumDeaths()
{
    static uint64 Deaths = 0;
    return Deaths;
}

// Content defaults apply from the most basic content class to the most derived one. Content
// classes derive from native ones, never the other way round: from the first native class up,
// there are none.
void ApplyContentDefaults(UObject* Object, UClass* Class)
{
    if (!Class || Class->IsNative())
    {
        return;
    }
    ApplyContentDefaults(Object, Class->GetSuperClass());
    UContentClass* ContentClass = Cast<UContentClass>(Class);
    UObject* Defaults = ContentClass ? ContentClass->GetDefaultObject(false) : nullptr;
    if (!Defaults || Defaults == Object)
    {
        return;
    }
    for (FProperty* Property : ContentClass->GetDefaultOverrides())
    {
        Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(static_cast<void*>(Object)),
                                    Property->ContainerPtrToValuePtr(static_cast<const void*>(Defaults)));
    }
}

// The name that Text spells, ignoring case; none when no name is spelled so. A name's spelling
// is the one GetName gives: "Cell_-1" finds Cell, but spells it otherwise.
FName NameSpelled(std::string_view Text)
{
    const FName Name(Text, FNAME_Find);
    return !Name.IsNone() && TextCase::EqualsIgnoreCase(Name.ToString().ToStdString(), Text) ? Name : FName();
}

// Object itself counts, not just its outers. A null Object gives false, so CollectGarbage can pass
// the holes in Objects.
bool IsInsideGarbage(const UObject* Object)
{
    for (const UObject* Outer = Object; Outer; Outer = Outer->GetOuter())
    {
        if (Outer->IsPendingKill())
        {
            return true;
        }
    }
    return false;
}
} // namespace

FObjectStore::FObjectStore() = default;

FObjectStore::~FObjectStore()
{
    // Needs the delete to take the object out of Objects, which Remove does, trimming null entries
    // at the end so that the last one is an object.
    while (!Objects.empty())
    {
        delete Objects.back();
    }
}

FObjectStore& FObjectStore::Script()
{
    static FObjectStore* Store = new FObjectStore();
    return *Store;
}

FObjectStore& FObjectStore::Current()
{
    return CurrentStore() ? *CurrentStore() : Script();
}

FObjectStore::FScope::FScope(FObjectStore& Store) : Previous(CurrentStore())
{
    CurrentStore() = &Store;
}

FObjectStore::FScope::~FScope()
{
    CurrentStore() = Previous;
}

// StoreIndex is the object's position in Objects, so a higher one means an object added later;
// FindInside compares by it.
void FObjectStore::Add(UObject* Object)
{
    Object->Store = this;
    Object->UniqueId = FUObjectArray::Allocate(Object);
    Object->StoreIndex = static_cast<int32>(Objects.size());
    Objects.push_back(Object);
    ByPath.Add(Object);
}

// Leaves a null hole instead of shifting the entries behind it, and compacts once holes are more
// than half: 6 holes among 10 entries give 12 > 10, 5 do not.
void FObjectStore::Remove(UObject* Object)
{
    Forget(Object);
    while (!Objects.empty() && !Objects.back())
    {
        Objects.pop_back();
        --NumHoles;
    }
    if (NumHoles * 2 > Objects.size())
    {
        RemoveHoles();
    }
}

void FObjectStore::Forget(UObject* Object)
{
    Objects[Object->StoreIndex] = nullptr;
    ++NumHoles;
    Object->StoreIndex = INDEX_NONE;
    ByPath.Remove(Object);
    FUObjectArray::Free(Object->UniqueId);
    ++NumDeaths();
    Object->Store = nullptr;
}

// The erase keeps the order but moves later objects down, so positions are written anew: with 3
// entries and a hole at 1, the object at 2 gets 1.
void FObjectStore::RemoveHoles()
{
    std::erase(Objects, nullptr);
    NumHoles = 0;
    for (size_t Index = 0; Index < Objects.size(); ++Index)
    {
        Objects[Index]->StoreIndex = static_cast<int32>(Index);
    }
}

UObject* FObjectStore::FindByPath(const FString& Path) const
{
    return FindInside(nullptr, Path.ToStdString());
}

// A name may hold the separators itself, so every separator in Path, and its end, may end the
// name of the object inside Outer that it begins with.
UObject* FObjectStore::FindInside(const UObject* Outer, std::string_view Path) const
{
    UObject* Newest = nullptr;
    const auto Consider = [&Newest](UObject* Found)
    {
        if (Found && (!Newest || Found->StoreIndex > Newest->StoreIndex))
        {
            Newest = Found;
        }
    };
    // For "A.B" the first round takes A and looks for B inside it, and the last takes A.B as one
    // name.
    for (size_t End = Path.find_first_of(".:");; End = Path.find_first_of(".:", End + 1))
    {
        const FName Name = NameSpelled(Path.substr(0, End));
        if (End == std::string_view::npos)
        {
            // Find gives just the object that holds the name now, whereas outers on the way are
            // visited together with those they replaced, so what is inside the replaced ones stays
            // reachable.
            Consider(Name.IsNone() ? nullptr : ByPath.Find(Outer, Name));
            return Newest;
        }
        if (!Name.IsNone())
        {
            ByPath.ForEachNamed(Outer, Name,
                                [&](const UObject* Inner)
                                {
                                    // An object decides which separator follows its name, so a
                                    // path with the other one finds nothing through it.
                                    if (Path[End] == Inner->GetInnerPathSeparator())
                                    {
                                        Consider(FindInside(Inner, Path.substr(End + 1)));
                                    }
                                });
        }
    }
}

void UObject::MarkPendingKill()
{
    if (!bPendingKill)
    {
        bPendingKill = true;
        ++NumDeaths();
    }
}

uint64 UObject::GetNumDeaths()
{
    return NumDeaths();
}

UObject* FObjectStore::FindAliveById(uint64 Id)
{
    return FUObjectArray::Find(Id);
}

FName FObjectStore::MakeUniqueObjectName(const UClass* Class)
{
    // Equal names are equal whatever their case, as the paths that the names make are.
    const FName Base = Class->GetFName();
    return FName(Base, ++NameCounters[Base]);
}

void FObjectStore::CollectGarbage()
{
    // A collection leaves no destroyed object behind, so without a death since there is none.
    if (NumDeaths() == DeathsAtLastCollection)
    {
        return;
    }
    absl::flat_hash_set<const UObject*> Garbage;
    for (UObject* Object : Objects)
    {
        if (IsInsideGarbage(Object))
        {
            Garbage.insert(Object);
        }
    }
    // The deaths counted may have been in another store or plain deletes, so remember the count
    // and skip the next scan.
    if (Garbage.empty())
    {
        DeathsAtLastCollection = NumDeaths();
        return;
    }
    const FReferenceVisitor ClearGarbage = [&Garbage](UObject* Reference)
    { return Garbage.contains(Reference) ? nullptr : Reference; };
    std::vector<UObject*> Doomed;
    for (UObject* Object : Objects)
    {
        if (!Object)
        {
            continue;
        }
        if (Garbage.contains(Object))
        {
            Doomed.push_back(Object);
        }
        else if (Object->GetClass())
        {
            Object->GetClass()->VisitReferences(Object, ClearGarbage);
        }
    }
    // Each doomed object leaves the store and the path index before the first destructor runs.
    // Forget raises the death count, so the count is read after this loop.
    for (UObject* Object : Doomed)
    {
        Forget(Object);
    }
    // In one pass, so that a collection costs the store's size once.
    RemoveHoles();
    // Before the deletes: an object that a destructor destroys is garbage for the next collection.
    DeathsAtLastCollection = NumDeaths();
    for (UObject* Object : Doomed)
    {
        delete Object;
    }
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    checkf(Class && Class->ClassConstructor, "no class to construct");
    checkf(!Class->HasAnyClassFlags(CLASS_Abstract) || (Flags & RF_ClassDefaultObject),
           *(FString("abstract class ") + Class->GetName()));
    FObjectStore& Store = Outer ? *Outer->GetStore() : FObjectStore::Current();
    const FName UseName = Name.IsNone() ? Store.MakeUniqueObjectName(Class) : Name;
    FObjectInitializer Initializer(Class, Outer, UseName, Flags);
    Reflection::PushInitializer(Initializer);
    UObject* Object = Class->ClassConstructor(Initializer);
    Reflection::PopInitializer();

    // After the constructor, whose values the overrides replace, and before PostInitProperties,
    // which is to see the final ones.
    ApplyContentDefaults(Object, Class);
    Object->PostInitProperties();
    return Object;
}

// Builds a full path, as "/Game/Test" with "Twin" gives "/Game/Test.Twin", and tries the current
// store before the script one.
UObject* StaticFindObject(UClass* Class, UObject* Outer, const FString& Name)
{
    const FString Path =
        Outer ? Outer->GetPathName() + FString(std::string(1, Outer->GetInnerPathSeparator())) + Name : Name;
    UObject* Found = FObjectStore::Current().FindByPath(Path);
    if (!Found && &FObjectStore::Current() != &FObjectStore::Script())
    {
        Found = FObjectStore::Script().FindByPath(Path);
    }
    // FindByPath also gives objects marked but not yet collected, so they are dropped here; the
    // script store is not asked then.
    if (!Found || Found->IsPendingKill() || (Class && !Found->IsA(Class)))
    {
        return nullptr;
    }
    return Found;
}

UPackage* CreatePackage(const FString& PackageName)
{
    if (UPackage* Existing = FindObject<UPackage>(nullptr, PackageName))
    {
        return Existing;
    }
    return NewObject<UPackage>(nullptr, FName(PackageName), RF_Public);
}

UPackage* FindOrCreateScriptPackage(const FString& PackageName)
{
    FObjectStore::FScope ScriptScope(FObjectStore::Script());
    return CreatePackage(PackageName);
}

void CollectGarbage()
{
    FObjectStore::Current().CollectGarbage();
}

TArray<UObject*> GetObjectsWithOuter(const UObject* Outer)
{
    TArray<UObject*> Result;
    Outer->GetStore()->ForEachObject(
        [&](UObject* Object)
        {
            if (Object->GetOuter() == Outer)
            {
                Result.Add(Object);
            }
        });
    return Result;
}
