// Soft object references: the path of an object, resolved only among objects already loaded on
// the current machine. Nothing is ever loaded on demand.
#pragma once

#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"

// Holds a reference to an object as path text and turns it into a pointer only when asked.
// FSoftObjectPtr pairs the path with a weak cache that Get fills, so the path alone is the
// reference's identity and the cache can be dropped at any time. TSoftObjectPtr adds a typed view
// over that untyped pair. The property classes reach the same pair through GetSoftPtr, which lets
// reflected code compare and copy soft references without knowing T.
struct FSoftObjectPath
{
    FString Path;

    FSoftObjectPath() = default;
    explicit FSoftObjectPath(FString InPath) : Path(std::move(InPath)) {}
    // Tells only whether a path is set: a path that names no loaded object is not null, yet
    // ResolveObject finds none for it.
    bool IsNull() const { return Path.IsEmpty(); }
    // The loaded object this path names, or none.
    UObject* ResolveObject() const;
    bool operator==(const FSoftObjectPath& Other) const { return Path == Other.Path; }
};

class FSoftObjectPtr
{
public:
    FSoftObjectPtr() = default;
    explicit FSoftObjectPtr(FSoftObjectPath InPath) : SoftPath(std::move(InPath)) {}
    FSoftObjectPtr& operator=(const UObject* Object);

    // The cached object while it lives, else the loaded object that the path names (cached).
    UObject* Get() const;
    const FSoftObjectPath& ToSoftObjectPath() const { return SoftPath; }
    void SetPath(FSoftObjectPath InPath)
    {
        // The cache must go with the old path, or Get would keep answering the old object for as
        // long as it lives.
        SoftPath = std::move(InPath);
        Cache.Reset();
    }
    bool IsNull() const { return SoftPath.IsNull(); }
    // Compares paths and ignores the caches, so a resolved pointer equals an unresolved one with
    // the same path.
    bool operator==(const FSoftObjectPtr& Other) const { return SoftPath == Other.SoftPath; }

private:
    FSoftObjectPath SoftPath;
    // Mutable because Get is const but stores what it resolves; being weak, it does not stand for
    // ownership of the object.
    mutable FWeakObjectPtr Cache;
};

template <typename T> class TSoftObjectPtr
{
public:
    TSoftObjectPtr() = default;
    explicit TSoftObjectPtr(FSoftObjectPath Path) : Soft(std::move(Path)) {}
    // Answers none also when the path names a loaded object that is not a T, so a null result does
    // not imply IsNull.
    T* Get() const { return Cast<T>(Soft.Get()); }
    FSoftObjectPtr& GetUntyped() { return Soft; }
    const FSoftObjectPtr& GetUntyped() const { return Soft; }
    const FSoftObjectPath& ToSoftObjectPath() const { return Soft.ToSoftObjectPath(); }
    bool IsNull() const { return Soft.IsNull(); }
    bool operator==(const TSoftObjectPtr& Other) const { return Soft == Other.Soft; }

private:
    FSoftObjectPtr Soft;
};

// VisitReferences keeps the base's empty body, so a soft reference is not reported as an object
// reference to visitors.
class FSoftObjectProperty : public FProperty
{
public:
    FSoftObjectProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, int32 InSize, UClass* InClass)
        : FProperty(InName, InFlags, InType, InSize), PropertyClass(InClass)
    {
    }
    UClass* PropertyClass;
    virtual FSoftObjectPtr& GetSoftPtr(void* Value) const = 0;
    // The override in TSoftObjectProperty hides this overload, so const reads go through
    // FSoftObjectProperty.
    const FSoftObjectPtr& GetSoftPtr(const void* Value) const { return GetSoftPtr(const_cast<void*>(Value)); }
    FString GetCPPType() const override;
    bool Identical(const void* A, const void* B) const override { return GetSoftPtr(A) == GetSoftPtr(B); }
    // Assigns path and cache together, so Dest must already hold a constructed value.
    void CopyCompleteValue(void* Dest, const void* Src) const override { GetSoftPtr(Dest) = GetSoftPtr(Src); }
};

template <typename T> class TSoftObjectProperty final : public FSoftObjectProperty
{
    using PtrType = TSoftObjectPtr<T>;

public:
    TSoftObjectProperty(FName InName, EPropertyFlags InFlags)
        : FSoftObjectProperty(InName, InFlags, typeid(PtrType), sizeof(PtrType), T::StaticClass())
    {
    }
    FSoftObjectPtr& GetSoftPtr(void* Value) const override { return static_cast<PtrType*>(Value)->GetUntyped(); }
    void InitializeValue(void* Dest) const override { new (Dest) PtrType(); }
    void DestroyValue(void* Dest) const override { static_cast<PtrType*>(Dest)->~PtrType(); }
};
