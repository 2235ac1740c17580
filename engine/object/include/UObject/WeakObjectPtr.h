// TWeakObjectPtr: a reference that does not keep its object alive and answers none once the
// object is destroyed (pending kill) or collected.
#pragma once

#include "UObject/Object.h"
#include "UObject/UObjectArray.h"

class FWeakObjectPtr
{
public:
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* Object) { *this = Object; }
    FWeakObjectPtr& operator=(const UObject* Object)
    {
        ObjectId = Object ? Object->GetUniqueID() : 0;
        return *this;
    }
    UObject* Get() const
    {
        UObject* Object = FUObjectArray::Find(ObjectId);
        return Object && !Object->IsPendingKill() ? Object : nullptr;
    }
    bool IsValid() const { return Get() != nullptr; }
    // True when it once named an object that is now gone.
    bool IsStale() const { return ObjectId != 0 && Get() == nullptr; }
    void Reset() { *this = nullptr; }
    bool operator==(const FWeakObjectPtr& Other) const { return ObjectId == Other.ObjectId; }

private:
    uint64 ObjectId = 0;
};

template <typename T> class TWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(const T* Object) : Weak(Object) {}
    T* Get() const { return static_cast<T*>(Weak.Get()); }
    T* operator->() const { return Get(); }
    bool IsValid() const { return Weak.IsValid(); }
    bool IsStale() const { return Weak.IsStale(); }
    void Reset() { Weak.Reset(); }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TWeakObjectPtr& Other) const { return Weak == Other.Weak; }

private:
    FWeakObjectPtr Weak;
};
