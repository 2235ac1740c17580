// Flags of objects, classes, functions and properties, and the macros that declare a reflected
// type next to its C++ declaration. Reflection is written by hand in each type's
// RegisterReflection: no generator reads these headers.
#pragma once

#include "CoreMinimal.h"

// Holds the flag bits that objects, classes, functions and properties carry, and the macros that
// tie a C++ type to its reflected object. Each flag set is an unscoped enum with its own
// operator|, so a combination keeps the enum's type yet still converts to an integer for masking.
// The IMPLEMENT macros pair an accessor, which builds the reflected object on its first call and
// keeps it in a static pointer, with a static registrant that queues the same accessor under a
// package. Whichever comes first, a direct call or the queue, builds the object; later calls
// return that one.
enum EObjectFlags : uint32
{
    RF_NoFlags = 0,
    RF_Public = 1u << 0,
    RF_ClassDefaultObject = 1u << 2,
    RF_ArchetypeObject = 1u << 3,
    RF_DefaultSubObject = 1u << 4,
};
// The built-in | on two enumerators gives a plain integer, which does not convert back to the enum
// by itself. Masking with & or ~ does yield an integer, so such a result needs a cast wherever the
// enum type is wanted.
constexpr EObjectFlags operator|(EObjectFlags A, EObjectFlags B)
{
    // Both sides become uint32 first because | applied to the enums themselves would select this
    // same operator and recurse without end.
    return EObjectFlags(uint32(A) | uint32(B));
}

// Inside the enum's own braces | is the built-in integer operator, since the overload below needs
// the finished type. CLASS_Inherit is a mask rather than a flag of its own: 2 | 4 | 16 | 64 = 86,
// so test it with & and not for equality.
enum EClassFlags : uint32
{
    CLASS_None = 0,
    CLASS_Abstract = 1u << 0,
    CLASS_Config = 1u << 1,
    CLASS_Transient = 1u << 2,
    CLASS_Native = 1u << 3,
    CLASS_NotPlaceable = 1u << 4,
    CLASS_MinimalAPI = 1u << 5,
    // FClassBuilder::Property sets this when a property carries CPF_InstancedReference. Being part
    // of CLASS_Inherit, it also reaches subclasses that add no such property themselves.
    CLASS_HasInstancedReference = 1u << 6,
    CLASS_CompiledFromBlueprint = 1u << 7,
    CLASS_Intrinsic = 1u << 8,
    // Flags a class takes from its super class unless its own specifiers say otherwise.
    CLASS_Inherit = CLASS_Config | CLASS_Transient | CLASS_NotPlaceable | CLASS_HasInstancedReference,
};
constexpr EClassFlags operator|(EClassFlags A, EClassFlags B)
{
    return EClassFlags(uint32(A) | uint32(B));
}

// The builders in Reflection.h take these as uint32 and add bits according to the method used, so
// a caller passes just the extras. Bit 10 is unassigned.
enum EFunctionFlags : uint32
{
    FUNC_None = 0,
    FUNC_Final = 1u << 0,
    FUNC_Net = 1u << 1,
    // ServerFunction does not add this bit; a call that needs it passes it in the Flags argument.
    FUNC_NetReliable = 1u << 2,
    FUNC_Event = 1u << 3,
    FUNC_Native = 1u << 4,
    FUNC_Static = 1u << 5,
    FUNC_MulticastDelegate = 1u << 6,
    FUNC_Public = 1u << 7,
    FUNC_Delegate = 1u << 8,
    FUNC_NetServer = 1u << 9,
    FUNC_BlueprintCallable = 1u << 11,
    // Set together with FUNC_Event for events that content may implement. Server functions carry
    // FUNC_Event without this bit, so FUNC_Event alone does not tell the two apart.
    FUNC_BlueprintEvent = 1u << 12,
    FUNC_BlueprintPure = 1u << 13,
    FUNC_Const = 1u << 14,
};
constexpr EFunctionFlags operator|(EFunctionFlags A, EFunctionFlags B)
{
    return EFunctionFlags(uint32(A) | uint32(B));
}

// These are 64 bits wide, unlike the other sets. A mask must be widened before it is inverted, as
// in ~uint64(CPF_Net): an inverted 32-bit value would be zero-extended and clear every bit from 32
// up.
enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 1ull << 0,
    CPF_ConstParm = 1ull << 1,
    CPF_BlueprintVisible = 1ull << 2,
    CPF_BlueprintReadOnly = 1ull << 3,
    CPF_Net = 1ull << 4,
    CPF_Parm = 1ull << 5,
    CPF_OutParm = 1ull << 6,
    // A result also carries CPF_Parm and CPF_OutParm, so code that walks a function's inputs has
    // to test this bit to leave the result out.
    CPF_ReturnParm = 1ull << 7,
    CPF_DisableEditOnInstance = 1ull << 8,
    CPF_Transient = 1ull << 9,
    CPF_RepSkip = 1ull << 11,
    CPF_RepNotify = 1ull << 12,
    CPF_InstancedReference = 1ull << 13,
    CPF_BlueprintAssignable = 1ull << 14,
    // Set for const and non-const references alike; CPF_ConstParm or CPF_OutParm beside it says
    // which one was declared.
    CPF_ReferenceParm = 1ull << 15,
    CPF_EditConst = 1ull << 16,

    // The usual specifier combinations, named as in class declarations.
    CPF_EditAnywhere = CPF_Edit,
    // 1 | 256 = 257. It contains CPF_Edit, so a test for CPF_Edit matches both edit specifiers and
    // CPF_DisableEditOnInstance is what separates them.
    CPF_EditDefaultsOnly = CPF_Edit | CPF_DisableEditOnInstance,
    CPF_BlueprintReadWrite = CPF_BlueprintVisible,
    // 4 | 8 = 12. CPF_BlueprintVisible is set here and in CPF_BlueprintReadWrite, so write access
    // means visible and without the read-only bit.
    CPF_BlueprintReadOnlyAccess = CPF_BlueprintVisible | CPF_BlueprintReadOnly,
};
constexpr EPropertyFlags operator|(EPropertyFlags A, EPropertyFlags B)
{
    return EPropertyFlags(uint64(A) | uint64(B));
}

// Pointers and references to these are enough for the declarations here. A .cpp that expands an
// IMPLEMENT macro needs the full definitions, since the cast to UObject* must know the
// inheritance.
class UClass;
class UScriptStruct;
class UEnum;
class FClassBuilder;
class FStructBuilder;
class FObjectInitializer;

// Inside a class: its reflection entry points and the Super/ThisClass names.
#define DECLARE_UCLASS(TClass, TSuperClass)                                                                            \
public:                                                                                                                \
    using Super = TSuperClass;                                                                                         \
    using ThisClass = TClass;                                                                                          \
    static UClass* StaticClass();                                                                                      \
    static void RegisterReflection(FClassBuilder& Class);                                                              \
                                                                                                                       \
private:

// In the class's .cpp: the class object and its queued registration in the named package.
#define IMPLEMENT_UCLASS(TClass, PackageName)                                                                          \
    UClass* TClass::StaticClass()                                                                                      \
    {                                                                                                                  \
        /* Published before its reflection is described, so that properties may name the class. */                     \
        static UClass* Class = nullptr;                                                                                \
        if (!Class)                                                                                                    \
        {                                                                                                              \
            Class = ::Reflection::NewNativeClassFor<TClass>(#TClass, PackageName);                                     \
            ::Reflection::DescribeNativeClass<TClass>(Class);                                                          \
        }                                                                                                              \
        return Class;                                                                                                  \
    }                                                                                                                  \
    static const ::Reflection::FRegistrant TClass##_Registrant(                                                        \
        PackageName, ::Reflection::ERegistrantKind::Class,                                                             \
        [] { return static_cast<UObject*>(TClass::StaticClass()); })

// Inside a struct: its reflection entry points.
#define DECLARE_USTRUCT(TStruct)                                                                                       \
    static UScriptStruct* StaticStruct();                                                                              \
    static void RegisterReflection(FStructBuilder& Struct)

// The static is set by its initialiser, so StaticStruct must not be reached again while
// MakeNativeStruct is still describing the struct: re-entering the initialisation of a local
// static is undefined. IMPLEMENT_UCLASS avoids that by assigning its pointer before describing.
// TStruct is pasted into the registrant's name, so it must be a plain identifier without a scope.
#define IMPLEMENT_USTRUCT(TStruct, PackageName)                                                                        \
    UScriptStruct* TStruct::StaticStruct()                                                                             \
    {                                                                                                                  \
        static UScriptStruct* Struct = ::Reflection::MakeNativeStruct<TStruct>(#TStruct, PackageName);                 \
        return Struct;                                                                                                 \
    }                                                                                                                  \
    static const ::Reflection::FRegistrant TStruct##_Registrant(                                                       \
        PackageName, ::Reflection::ERegistrantKind::Struct,                                                            \
        [] { return static_cast<UObject*>(TStruct::StaticStruct()); })

// After an enum's declaration: its reflected enum object.
template <typename TEnum> UEnum* StaticEnum();
// Belongs in the header beside the enum, because the specialisation has to be declared before
// MakeProperty first uses StaticEnum for that type. The primary template has no body, so an enum
// lacking IMPLEMENT_UENUM compiles but fails to link once it is reflected.
#define DECLARE_UENUM(TEnum) template <> UEnum* StaticEnum<TEnum>();

// In a .cpp: the enum object with its enumerators, numbered from 0 in the order given.
#define IMPLEMENT_UENUM(TEnum, PackageName, ...)                                                                       \
    template <> UEnum* StaticEnum<TEnum>()                                                                             \
    {                                                                                                                  \
        static UEnum* Enum = ::Reflection::MakeNativeEnum(#TEnum, PackageName, #__VA_ARGS__);                          \
        return Enum;                                                                                                   \
    }                                                                                                                  \
    static const ::Reflection::FRegistrant TEnum##_Registrant(                                                         \
        PackageName, ::Reflection::ERegistrantKind::Enum, [] { return static_cast<UObject*>(StaticEnum<TEnum>()); })
