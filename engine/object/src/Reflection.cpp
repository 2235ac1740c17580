/*
 * Builds the run-time descriptions of native types and their default objects. Registrants only
 * queue a type; ProcessNewlyLoadedUObjects later runs the queue kind by kind and then makes the
 * default objects of the new classes. The intrinsic classes come first, since every other type
 * object needs one of them as its class. Type objects are created through NewTypeObject, and the
 * builders then adjust flags, limits and names on a class or property, returning themselves so
 * that calls can be chained.
 */
#include "UObject/Reflection.h"

#include <vector>

namespace Reflection
{
// Defined beside the initializer stack in the object source; the parameters here must match those
// definitions or linking fails.
void PushInitializer(FObjectInitializer& Initializer);
void PopInitializer();
void SetObjectClass(UObject* Object, UClass* Class);
} // namespace Reflection

namespace
{
template <typename T> T* NewTypeObject(UClass* MetaClass, UObject* Outer, FName Name)
{
    // Without an outer to supply a store, the constructor takes the current one, so this scope is
    // what puts a package in the script store.
    FObjectStore::FScope ScriptScope(FObjectStore::Script());
    FObjectInitializer Initializer(MetaClass, Outer, Name, RF_Public);
    // Pushed although T gets the initializer directly, so that code calling
    // FObjectInitializer::Get during construction finds this one. It must be popped before
    // Initializer goes out of scope, or the stack would keep a dangling pointer.
    Reflection::PushInitializer(Initializer);
    T* Object = new T(Initializer);
    Reflection::PopInitializer();
    return Object;
}

// The classes of the object system itself, made by hand because each is an instance of UClass.
struct FIntrinsics
{
    UPackage* Package = nullptr;
    UClass* Object = nullptr;
    UClass* PackageClass = nullptr;
    UClass* Struct = nullptr;
    UClass* ScriptStruct = nullptr;
    UClass* Function = nullptr;
    UClass* Enum = nullptr;
    UClass* Class = nullptr;
    UClass* ContentClass = nullptr;

    // The class of classes does not exist while the first objects are made, so each starts with a
    // null class and gets its real one at the end. The package comes first as the outer of the
    // rest, and each parent precedes its children because Make stores the pointer as it stands.
    // Calling StaticClass on one of these types from here would re-enter the static in Intrinsics
    // before it is ready.
    FIntrinsics()
    {
        Package = NewTypeObject<UPackage>(nullptr, nullptr, FName("/Script/CoreUObject"));
        Object = Make("Object", nullptr, &Reflection::ConstructNative<UObject>);
        PackageClass = Make("Package", Object, &Reflection::ConstructNative<UPackage>);
        Struct = Make("Struct", Object, &Reflection::ConstructNative<UStruct>);
        ScriptStruct = Make("ScriptStruct", Struct, &Reflection::ConstructNative<UScriptStruct>);
        Function = Make("Function", Struct, &Reflection::ConstructNative<UFunction>);
        Enum = Make("Enum", Object, &Reflection::ConstructNative<UEnum>);
        Class = Make("Class", Struct, &Reflection::ConstructNative<UClass>);
        ContentClass = Make("ContentClass", Class, &Reflection::ConstructNative<UContentClass>);
        Object->ClassConfigName = FName("Engine");
        Reflection::SetObjectClass(Package, PackageClass);
        for (UClass* Made : {Object, PackageClass, Struct, ScriptStruct, Function, Enum, Class, ContentClass})
        {
            Made->ClassConfigName = FName("Engine");
            Reflection::SetObjectClass(Made, Class);
        }
    }

    UClass* Make(const char* Name, UClass* Super, UClass::FConstructor Constructor)
    {
        UClass* Made = NewTypeObject<UClass>(nullptr, Package, FName(Name));
        Made->SuperStruct = Super;
        Made->ClassFlags = CLASS_Native | CLASS_Intrinsic;
        Made->ClassConstructor = Constructor;
        return Made;
    }
};

// Built on first use, so a StaticClass call made during static initialization already works.
FIntrinsics& Intrinsics()
{
    static FIntrinsics Instance;
    return Instance;
}

struct FQueuedType
{
    // Only the pointer is kept, so the text must outlive the queue; a string literal does.
    const char* Package;
    Reflection::ERegistrantKind Kind;
    UObject* (*Register)();
};

// A function-local static, so a registrant in any source file can push to it before main, whatever
// the initialization order.
std::vector<FQueuedType>& Queue()
{
    static std::vector<FQueuedType> Types;
    return Types;
}

// Marks how much of the queue is done: after 5 types are processed and 3 more are queued, the next
// run starts at index 5.
size_t& ProcessedCount()
{
    static size_t Count = 0;
    return Count;
}

template <typename T> UScriptStruct* MakeBaseStructure(const char* Name, void (*Describe)(FStructBuilder&))
{
    return Reflection::MakeNativeStruct<T>(Name, "/Script/CoreUObject", Describe);
}
} // namespace

UClass* UObject::StaticClass()
{
    return Intrinsics().Object;
}
void UObject::RegisterReflection(FClassBuilder&)
{
}
UClass* UPackage::StaticClass()
{
    return Intrinsics().PackageClass;
}
UClass* UStruct::StaticClass()
{
    return Intrinsics().Struct;
}
UClass* UScriptStruct::StaticClass()
{
    return Intrinsics().ScriptStruct;
}
UClass* UFunction::StaticClass()
{
    return Intrinsics().Function;
}
UClass* UEnum::StaticClass()
{
    return Intrinsics().Enum;
}
UClass* UClass::StaticClass()
{
    return Intrinsics().Class;
}
UClass* UContentClass::StaticClass()
{
    return Intrinsics().ContentClass;
}

// Made on the first call and shared after that. CompareScriptStruct checks the properties in the
// order listed here, so a difference in X ends the comparison before Y.
UScriptStruct* TBaseStructure<FVector>::Get()
{
    static UScriptStruct* Struct = MakeBaseStructure<FVector>("Vector",
                                                              [](FStructBuilder& S)
                                                              {
                                                                  S.Property("X", &FVector::X);
                                                                  S.Property("Y", &FVector::Y);
                                                                  S.Property("Z", &FVector::Z);
                                                              });
    return Struct;
}
UScriptStruct* TBaseStructure<FRotator>::Get()
{
    static UScriptStruct* Struct = MakeBaseStructure<FRotator>("Rotator",
                                                               [](FStructBuilder& S)
                                                               {
                                                                   S.Property("Pitch", &FRotator::Pitch);
                                                                   S.Property("Yaw", &FRotator::Yaw);
                                                                   S.Property("Roll", &FRotator::Roll);
                                                               });
    return Struct;
}
UScriptStruct* TBaseStructure<FQuat>::Get()
{
    static UScriptStruct* Struct = MakeBaseStructure<FQuat>("Quat",
                                                            [](FStructBuilder& S)
                                                            {
                                                                S.Property("X", &FQuat::X);
                                                                S.Property("Y", &FQuat::Y);
                                                                S.Property("Z", &FQuat::Z);
                                                                S.Property("W", &FQuat::W);
                                                            });
    return Struct;
}
UScriptStruct* TBaseStructure<FTransform>::Get()
{
    static UScriptStruct* Struct =
        MakeBaseStructure<FTransform>("Transform",
                                      [](FStructBuilder& S)
                                      {
                                          S.Property("Rotation", &FTransform::Rotation);
                                          S.Property("Translation", &FTransform::Translation);
                                          S.Property("Scale3D", &FTransform::Scale3D);
                                      });
    return Struct;
}
UScriptStruct* TBaseStructure<FColor>::Get()
{
    static UScriptStruct* Struct = MakeBaseStructure<FColor>("Color",
                                                             [](FStructBuilder& S)
                                                             {
                                                                 S.Property("R", &FColor::R);
                                                                 S.Property("G", &FColor::G);
                                                                 S.Property("B", &FColor::B);
                                                                 S.Property("A", &FColor::A);
                                                             });
    return Struct;
}
UScriptStruct* TBaseStructure<FLinearColor>::Get()
{
    static UScriptStruct* Struct = MakeBaseStructure<FLinearColor>("LinearColor",
                                                                   [](FStructBuilder& S)
                                                                   {
                                                                       S.Property("R", &FLinearColor::R);
                                                                       S.Property("G", &FLinearColor::G);
                                                                       S.Property("B", &FLinearColor::B);
                                                                       S.Property("A", &FLinearColor::A);
                                                                   });
    return Struct;
}

FPropertyBuilder& FPropertyBuilder::Replicated()
{
    Property->PropertyFlags = Property->PropertyFlags | CPF_Net;
    return *this;
}

// Sets CPF_Net too, so Replicated need not be called as well.
FPropertyBuilder& FPropertyBuilder::ReplicatedUsing(const char* Handler)
{
    Property->PropertyFlags = Property->PropertyFlags | CPF_Net | CPF_RepNotify;
    Property->RepNotifyFunc = FName(Handler);
    return *this;
}

FPropertyBuilder& FPropertyBuilder::ClampMin(double Min)
{
    Property->MinValue = Min;
    Property->bMinExclusive = false;
    return *this;
}

// Shares MinValue with ClampMin, so the last call wins. ClampAbove(0) marks 0 itself as excluded,
// while ClampMin(0) admits it.
FPropertyBuilder& FPropertyBuilder::ClampAbove(double Min)
{
    Property->MinValue = Min;
    Property->bMinExclusive = true;
    return *this;
}

// Replaces the config name that NewNativeClass copied from the parent.
FClassBuilder& FClassBuilder::Config(const char* ConfigName)
{
    Class->ClassFlags |= CLASS_Config;
    Class->ClassConfigName = FName(ConfigName);
    return *this;
}

FClassBuilder& FClassBuilder::Placeable()
{
    Class->ClassFlags &= ~uint32(CLASS_NotPlaceable);
    return *this;
}

FClassBuilder& FClassBuilder::NotPlaceable()
{
    Class->ClassFlags |= CLASS_NotPlaceable;
    return *this;
}

FClassBuilder& FClassBuilder::Transient()
{
    Class->ClassFlags |= CLASS_Transient;
    return *this;
}

FClassBuilder& FClassBuilder::MinimalAPI()
{
    Class->ClassFlags |= CLASS_MinimalAPI;
    return *this;
}

FClassBuilder& FClassBuilder::Abstract()
{
    Class->ClassFlags |= CLASS_Abstract;
    return *this;
}

namespace Reflection
{
// Creates no type yet; ProcessNewlyLoadedUObjects calls Register later, once the intrinsic classes
// exist.
FRegistrant::FRegistrant(const char* Package, ERegistrantKind Kind, UObject* (*Register)())
{
    Queue().push_back({Package, Kind, Register});
}

// Drops a leading A, U, F or S only when a capital follows: AActor gives Actor, but Apple stays
// whole because its second letter is lower case.
FName ReflectedNameOf(std::string_view CppName)
{
    const bool bPrefixed = CppName.size() > 1 && std::string_view("AUFS").find(CppName[0]) != std::string_view::npos &&
                           CppName[1] >= 'A' && CppName[1] <= 'Z';
    return FName(bPrefixed ? CppName.substr(1) : CppName);
}

// Super's flags and config name are copied once, so Super must be fully described before its
// children are made; later changes to it do not reach them.
UClass* NewNativeClass(std::string_view CppName, const char* PackageName, UClass* Super,
                       UClass::FConstructor Constructor)
{
    UPackage* Package = FindOrCreateScriptPackage(PackageName);
    UClass* Class = NewTypeObject<UClass>(UClass::StaticClass(), Package, ReflectedNameOf(CppName));
    Class->SuperStruct = Super;
    Class->ClassFlags = CLASS_Native | (Super ? (Super->ClassFlags & CLASS_Inherit) : CLASS_None);
    Class->ClassConfigName = Super ? Super->ClassConfigName : FName("Engine");
    Class->ClassConstructor = Constructor;
    return Class;
}

// The size is given by the caller, not summed from properties; FStructProperty reads it as its
// value size.
UScriptStruct* NewNativeStruct(std::string_view CppName, const char* PackageName, int32 Size, int32 Alignment)
{
    UPackage* Package = FindOrCreateScriptPackage(PackageName);
    UScriptStruct* Struct =
        NewTypeObject<UScriptStruct>(UScriptStruct::StaticClass(), Package, ReflectedNameOf(CppName));
    Struct->PropertiesSize = Size;
    Struct->MinAlignment = Alignment;
    return Struct;
}

// Numbers the enumerators by position from 0: EColor with the list "Red, Green" gives EColor::Red
// the value 0 and EColor::Green the value 1. The enum keeps its whole C++ name, E included.
UEnum* MakeNativeEnum(const char* CppName, const char* PackageName, const char* EnumeratorList)
{
    UPackage* Package = FindOrCreateScriptPackage(PackageName);
    UEnum* Enum = NewTypeObject<UEnum>(UEnum::StaticClass(), Package, FName(CppName));
    std::string_view Rest(EnumeratorList);
    int64 Value = 0;
    while (!Rest.empty())
    {
        const size_t Comma = Rest.find(',');
        std::string_view Item = Rest.substr(0, Comma);
        while (!Item.empty() && Item.front() == ' ')
        {
            Item.remove_prefix(1);
        }
        while (!Item.empty() && Item.back() == ' ')
        {
            Item.remove_suffix(1);
        }
        Enum->Names.emplace_back(FName(std::string(CppName) + "::" + std::string(Item)), Value++);
        // Rest becomes empty after the last item and ends the loop. A comma at the very end does
        // the same, so it adds no empty name.
        Rest = Comma == std::string_view::npos ? std::string_view() : Rest.substr(Comma + 1);
    }
    return Enum;
}

// Does not enter the function in a class; AddFunction does that.
UFunction* NewFunction(UObject* Outer, FName Name, uint32 Flags)
{
    UFunction* Function = NewTypeObject<UFunction>(UFunction::StaticClass(), Outer, Name);
    Function->FunctionFlags = Flags;
    return Function;
}

// FOnHit becomes FOnHit__DelegateSignature, with the package itself as its outer instead of a
// class.
UFunction* MakeDelegateSignature(const char* PackageName, const char* DelegateName)
{
    UPackage* Package = FindOrCreateScriptPackage(PackageName);
    return NewFunction(Package, FName(std::string(DelegateName) + "__DelegateSignature"),
                       FUNC_Public | FUNC_Delegate | FUNC_MulticastDelegate);
}
} // namespace Reflection

void ProcessNewlyLoadedUObjects()
{
    Intrinsics();
    std::vector<FQueuedType>& Types = Queue();
    const size_t First = ProcessedCount();
    std::vector<UClass*> NewClasses;
    // One pass per kind, classes first, so that every queued class exists by the time structs,
    // enums and delegates register.
    for (Reflection::ERegistrantKind Kind : {Reflection::ERegistrantKind::Class, Reflection::ERegistrantKind::Struct,
                                             Reflection::ERegistrantKind::Enum, Reflection::ERegistrantKind::Delegate})
    {
        for (size_t Index = First; Index < Types.size(); ++Index)
        {
            if (Types[Index].Kind != Kind)
            {
                continue;
            }
            FindOrCreateScriptPackage(Types[Index].Package);
            UObject* Type = Types[Index].Register();
            if (Kind == Reflection::ERegistrantKind::Class)
            {
                NewClasses.push_back(static_cast<UClass*>(Type));
            }
        }
    }
    // Recorded before the default objects are made, so a constructor that led back here would not
    // register these types twice.
    ProcessedCount() = Types.size();
    FObjectStore::FScope ScriptScope(FObjectStore::Script());
    for (UClass* Class : NewClasses)
    {
        // Waits until the queued types are registered, since a constructor may use any of them.
        // GetDefaultObject makes a missing parent default first, so the order of NewClasses does
        // not matter.
        Class->GetDefaultObject(true);
    }
}
