// Reflected properties. A property names one typed value inside a container (an object, a struct
// or a function's parameter block) and knows how to construct, copy, compare and destroy it, and
// which object references it holds, so that garbage collection, replication and content loading
// can work on any type without knowing it.
#pragma once

#include "UObject/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

// Describes typed values behind void pointers, so that code holding only an FProperty can work on
// them. A caller first turns a container into a value address through the accessor, then passes
// that address to the virtual operations, which cast it back to the real type. A value's life runs
// in order: InitializeValue on raw memory, then copies and comparisons, then DestroyValue.
// Scalars, enums, structs, arrays and object references each supply these operations, and arrays
// describe their elements with a further property.
class UStruct;

// Called for each object reference a value holds; answers the reference to store in its place.
using FReferenceVisitor = std::function<UObject*(UObject*)>;

class FProperty
{
public:
    using FAccessor = std::function<void*(void*)>;

    FProperty(FName InName, EPropertyFlags InFlags, std::type_index InCppType, int32 InElementSize)
        : PropertyFlags(InFlags), Name(InName), CppType(InCppType), ElementSize(InElementSize)
    {
    }
    // Not copyable: a property is one description used by address, and subclasses may own others,
    // as FArrayProperty owns its inner one.
    FProperty(const FProperty&) = delete;
    FProperty& operator=(const FProperty&) = delete;
    virtual ~FProperty() = default;

    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    // With flags 0b0110 and a mask of 0b0011 this is true, for one shared bit is enough, while
    // HasAllPropertyFlags is false. For a mask of 0 this is false and HasAllPropertyFlags is true.
    bool HasAnyPropertyFlags(uint64 Flags) const { return (uint64(PropertyFlags) & Flags) != 0; }
    bool HasAllPropertyFlags(uint64 Flags) const { return (uint64(PropertyFlags) & Flags) == Flags; }
    std::type_index GetCppType() const { return CppType; }
    int32 GetElementSize() const { return ElementSize; }
    int32 GetOffset() const { return Offset; }

    // The address comes from the accessor, not from Offset. SetAccess must have run with a usable
    // accessor first, since calling an empty std::function throws.
    void* ContainerPtrToValuePtr(void* Container) const { return Accessor(Container); }
    const void* ContainerPtrToValuePtr(const void* Container) const { return Accessor(const_cast<void*>(Container)); }
    template <typename T> T* ContainerPtrToValuePtr(void* Container) const
    {
        // The match is exact: asking for a base class or a merely convertible type fails the
        // check, because the cast below would reinterpret the memory.
        checkf(CppType == typeid(T), "property read as another type");
        return static_cast<T*>(Accessor(Container));
    }

    // Type name as in C++ declarations ("int32", "TArray<FQelvObjective>", "AActor*").
    virtual FString GetCPPType() const = 0;
    // Constructs in place, so Dest must be raw memory, large and aligned enough for the type; a
    // live value there would be overwritten without being destroyed.
    virtual void InitializeValue(void* Dest) const = 0;
    // Ends the value's life but does not free its memory, which stays with the caller.
    virtual void DestroyValue(void* Dest) const = 0;
    // Assigns rather than constructs: Dest must have been initialized, and both addresses must
    // hold this property's type.
    virtual void CopyCompleteValue(void* Dest, const void* Src) const = 0;
    virtual bool Identical(const void* A, const void* B) const = 0;
    // Does nothing by default, so a property type that holds object references must override it or
    // they go unseen by visitors.
    virtual void VisitReferences(void* /*Value*/, const FReferenceVisitor& /*Visit*/) const {}

    EPropertyFlags PropertyFlags;
    FName RepNotifyFunc;
    // The least value content may give a number (or each number of a vector), when set; with
    // bMinExclusive the value must lie above it.
    std::optional<double> MinValue;
    // Has a meaning only together with MinValue: with a minimum of 0, a value of 0 is allowed
    // while this is false and not while it is true.
    bool bMinExclusive = false;

    // Set once by the owner that knows how to reach the value in a container.
    void SetAccess(FAccessor InAccessor, int32 InOffset)
    {
        Accessor = std::move(InAccessor);
        Offset = InOffset;
    }
    // Changes the recorded number only; the accessor still reaches the same address as before.
    void SetOffset(int32 InOffset) { Offset = InOffset; }

private:
    FName Name;
    std::type_index CppType;
    int32 ElementSize = 0;
    int32 Offset = 0;
    FAccessor Accessor;
};

// A property whose value type has ordinary value semantics.
template <typename T> class TValueProperty : public FProperty
{
public:
    TValueProperty(FName InName, EPropertyFlags InFlags) : FProperty(InName, InFlags, typeid(T), sizeof(T)) {}
    // The parentheses value-initialize, so a number starts at 0 and a bool at false instead of
    // whatever the memory held.
    void InitializeValue(void* Dest) const override { new (Dest) T(); }
    void DestroyValue(void* Dest) const override { static_cast<T*>(Dest)->~T(); }
    void CopyCompleteValue(void* Dest, const void* Src) const override
    {
        *static_cast<T*>(Dest) = *static_cast<const T*>(Src);
    }
    bool Identical(const void* A, const void* B) const override
    {
        // Uses the type's own equality, so for floats 0.0 and -0.0 are identical, while a NaN
        // differs even from itself.
        return *static_cast<const T*>(A) == *static_cast<const T*>(B);
    }
    // Casts without a check, unlike the typed ContainerPtrToValuePtr; Value must be the address of
    // a T.
    T& GetValue(void* Value) const { return *static_cast<T*>(Value); }
};

// Inherits the constructor of TValueProperty, so each class made here takes just a name and flags,
// and its type and size follow from TValue. CppName is the text that GetCPPType answers.
#define TESMAR_SCALAR_PROPERTY(TClass, TValue, CppName)                                                                \
    class TClass final : public TValueProperty<TValue>                                                                 \
    {                                                                                                                  \
    public:                                                                                                            \
        using TValueProperty<TValue>::TValueProperty;                                                                  \
        FString GetCPPType() const override { return CppName; }                                                        \
    };
TESMAR_SCALAR_PROPERTY(FBoolProperty, bool, "bool")
TESMAR_SCALAR_PROPERTY(FIntProperty, int32, "int32")
TESMAR_SCALAR_PROPERTY(FUInt32Property, uint32, "uint32")
TESMAR_SCALAR_PROPERTY(FByteProperty, uint8, "uint8")
TESMAR_SCALAR_PROPERTY(FFloatProperty, float, "float")
TESMAR_SCALAR_PROPERTY(FNameProperty, FName, "FName")
TESMAR_SCALAR_PROPERTY(FStrProperty, FString, "FString")
#undef TESMAR_SCALAR_PROPERTY

// An enum stored in one byte.
class FEnumProperty : public FProperty
{
public:
    // The size is fixed at 1 and every access goes through uint8, so only enums with a one-byte
    // underlying type may be described.
    FEnumProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, UEnum* InEnum)
        : FProperty(InName, InFlags, InType, 1), Enum(InEnum)
    {
    }
    UEnum* GetEnum() const { return Enum; }
    // Reads the byte as unsigned: an enumerator stored as -1 in a signed byte comes back as 255.
    int64 GetValue(const void* Value) const { return *static_cast<const uint8*>(Value); }
    // Keeps the low eight bits only, so 300 is stored as 44; callers must pass a value that fits
    // in a byte.
    void SetValue(void* Value, int64 NewValue) const { *static_cast<uint8*>(Value) = static_cast<uint8>(NewValue); }
    FString GetCPPType() const override;
    // Starts at 0 whether or not the enum has an enumerator with that value.
    void InitializeValue(void* Dest) const override { *static_cast<uint8*>(Dest) = 0; }
    void DestroyValue(void*) const override {}
    void CopyCompleteValue(void* Dest, const void* Src) const override { SetValue(Dest, GetValue(Src)); }
    bool Identical(const void* A, const void* B) const override { return GetValue(A) == GetValue(B); }

private:
    UEnum* Enum;
};

// A struct value; copying, comparing and destroying go through the struct's native operations.
class FStructProperty final : public FProperty
{
public:
    FStructProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, UScriptStruct* InStruct);
    // The described type is known only at run time here, so there is no template parameter to cast
    // to as in TValueProperty.
    UScriptStruct* Struct;
    FString GetCPPType() const override;
    void InitializeValue(void* Dest) const override;
    void DestroyValue(void* Dest) const override;
    void CopyCompleteValue(void* Dest, const void* Src) const override;
    bool Identical(const void* A, const void* B) const override;
    void VisitReferences(void* Value, const FReferenceVisitor& Visit) const override;
};

// A TArray of values described by Inner.
class FArrayProperty : public FProperty
{
public:
    // Takes ownership of InInner, which must not be null: GetCPPType calls it without a test.
    FArrayProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, int32 InSize,
                   std::unique_ptr<FProperty> InInner)
        : FProperty(InName, InFlags, InType, InSize), InnerProperty(std::move(InInner))
    {
    }
    // The pointer stays owned by this property and dies with it.
    FProperty* Inner() const { return InnerProperty.get(); }
    virtual int32 Num(const void* Array) const = 0;
    // Growing may move the elements, so addresses from GetElement must be fetched again after a
    // resize.
    virtual void Resize(void* Array, int32 NewNum) const = 0;
    virtual void* GetElement(void* Array, int32 Index) const = 0;
    // TArrayProperty's override hides this overload, so const reads go through a pointer or
    // reference to FArrayProperty.
    const void* GetElement(const void* Array, int32 Index) const { return GetElement(const_cast<void*>(Array), Index); }
    // Nests by recursion: an inner int32 gives "TArray<int32>", and an array of those gives
    // "TArray<TArray<int32>>".
    FString GetCPPType() const override { return FString("TArray<") + Inner()->GetCPPType() + FString(">"); }
    bool Identical(const void* A, const void* B) const override;
    void VisitReferences(void* Value, const FReferenceVisitor& Visit) const override;

private:
    std::unique_ptr<FProperty> InnerProperty;
};

// Supplies the operations that need the real element type. The type and size given to the
// inherited constructor must be those of TArray<ElementType>, as nothing here checks them.
template <typename ElementType> class TArrayProperty final : public FArrayProperty
{
    using ArrayType = TArray<ElementType>;

public:
    using FArrayProperty::FArrayProperty;
    int32 Num(const void* Array) const override { return static_cast<const ArrayType*>(Array)->Num(); }
    void Resize(void* Array, int32 NewNum) const override { static_cast<ArrayType*>(Array)->SetNum(NewNum); }
    // Points into the array's own storage, so writing through it changes the array; Index must be
    // within 0 to Num - 1.
    void* GetElement(void* Array, int32 Index) const override { return &(*static_cast<ArrayType*>(Array))[Index]; }
    void InitializeValue(void* Dest) const override { new (Dest) ArrayType(); }
    void DestroyValue(void* Dest) const override { static_cast<ArrayType*>(Dest)->~ArrayType(); }
    void CopyCompleteValue(void* Dest, const void* Src) const override
    {
        *static_cast<ArrayType*>(Dest) = *static_cast<const ArrayType*>(Src);
    }
};

// A hard reference to an object of PropertyClass or a subclass.
class FObjectProperty : public FProperty
{
public:
    // Every object pointer takes the same room, so the size needs no parameter.
    FObjectProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, UClass* InClass)
        : FProperty(InName, InFlags, InType, sizeof(void*)), PropertyClass(InClass)
    {
    }
    UClass* PropertyClass;
    virtual UObject* GetObjectPropertyValue(const void* Value) const = 0;
    // Stores Object when it is of PropertyClass (or none); answers whether it was stored.
    virtual bool SetObjectPropertyValue(void* Value, UObject* Object) const = 0;
    FString GetCPPType() const override;
    // The value is a plain pointer that does not own its object, so there is nothing to release.
    void DestroyValue(void*) const override {}
    bool Identical(const void* A, const void* B) const override
    {
        // Compares which object is referenced, not contents: two separate objects with equal
        // fields are not identical.
        return GetObjectPropertyValue(A) == GetObjectPropertyValue(B);
    }
    void CopyCompleteValue(void* Dest, const void* Src) const override
    {
        // The copy passes the same class check as any other store. The answer is dropped, so if
        // the object is refused, Dest silently keeps its old value.
        SetObjectPropertyValue(Dest, GetObjectPropertyValue(Src));
    }
    void VisitReferences(void* Value, const FReferenceVisitor& Visit) const override;
};

template <typename T> class TObjectProperty final : public FObjectProperty
{
public:
    TObjectProperty(FName InName, EPropertyFlags InFlags)
        : FObjectProperty(InName, InFlags, typeid(T*), T::StaticClass())
    {
    }
    // Reads the memory as the T* it really holds and lets the compiler convert that to UObject*,
    // which is why T must be a complete type here.
    UObject* GetObjectPropertyValue(const void* Value) const override { return *static_cast<T* const*>(Value); }
    bool SetObjectPropertyValue(void* Value, UObject* Object) const override
    {
        // Guards the static_cast below, which verifies nothing itself; it suffices because the
        // constructor sets PropertyClass to T's class. None skips the test and is stored, which is
        // how a reference gets cleared.
        if (Object && !Object->IsA(PropertyClass))
        {
            // The old reference is left in place, so a caller that needs the value cleared after a
            // refusal must store none itself.
            return false;
        }
        *static_cast<T**>(Value) = static_cast<T*>(Object);
        return true;
    }
    // Raw memory must get a null here before the first read or copy, since a stray pointer would
    // be taken for an object.
    void InitializeValue(void* Dest) const override { *static_cast<T**>(Dest) = nullptr; }
};
