/*
 * Gives objects their identity at construction and routes events to the code that implements them.
 * Name, flags, outer and class come from an initializer; the default constructor takes the one on
 * top of a per-thread stack, which must be pushed before construction and popped after it. Each
 * object then joins a store and leaves it on destruction. Paths and worlds are found by climbing
 * the outer chain, functions by asking the class.
 */
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <vector>

namespace
{
// A stack rather than one slot, because a constructor may create further objects; the innermost
// construction is at the back.
std::vector<FObjectInitializer*>& InitializerStack()
{
    static thread_local std::vector<FObjectInitializer*> Stack;
    return Stack;
}
} // namespace

struct FObjectInternals
{
    static void PushInitializer(FObjectInitializer& Initializer) { InitializerStack().push_back(&Initializer); }
    static void PopInitializer() { InitializerStack().pop_back(); }
    static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
};

namespace Reflection
{
void PushInitializer(FObjectInitializer& Initializer)
{
    FObjectInternals::PushInitializer(Initializer);
}
void PopInitializer()
{
    FObjectInternals::PopInitializer();
}
void SetObjectClass(UObject* Object, UClass* Class)
{
    FObjectInternals::SetClass(Object, Class);
}
} // namespace Reflection

const FObjectInitializer& FObjectInitializer::Get()
{
    checkf(!InitializerStack().empty(), "objects are made through NewObject");
    return *InitializerStack().back();
}

UObject::UObject() : UObject(FObjectInitializer::Get())
{
}

UObject::UObject(const FObjectInitializer& Initializer)
    : NamePrivate(Initializer.GetName()), FlagsPrivate(Initializer.GetFlags()), OuterPrivate(Initializer.GetOuter()),
      ClassPrivate(Initializer.GetClass())
{
    Initializer.Obj = this;
    // An inner object joins its outer's store; only an object without an outer uses the current
    // store.
    FObjectStore& Owner = OuterPrivate ? *OuterPrivate->Store : FObjectStore::Current();
    Owner.Add(this);
}

UObject::~UObject()
{
    if (Store)
    {
        Store->Remove(this);
    }
}

// The cast assumes that the topmost object is a package, so the outer chain has to end in one.
UPackage* UObject::GetOutermost() const
{
    const UObject* Top = this;
    while (Top->OuterPrivate)
    {
        Top = Top->OuterPrivate;
    }
    return const_cast<UPackage*>(static_cast<const UPackage*>(Top));
}

// Each outer supplies the separator that follows it: with '.' from both outers, C inside B inside
// A gives A.B.C.
FString UObject::GetPathName() const
{
    if (!OuterPrivate)
    {
        return GetName();
    }
    return OuterPrivate->GetPathName() + FString(std::string(1, OuterPrivate->GetInnerPathSeparator())) + GetName();
}

FString UObject::GetFullName() const
{
    return (ClassPrivate ? ClassPrivate->GetName() : FString("None")) + FString(" ") + GetPathName();
}

bool UObject::IsA(const UClass* SomeBase) const
{
    return ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

UWorld* UObject::GetWorld() const
{
    return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

UFunction* UObject::FindFunction(FName Name) const
{
    return ClassPrivate ? ClassPrivate->FindFunctionByName(Name) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName Name) const
{
    UFunction* Function = FindFunction(Name);
    checkf(Function, *(FString("no function ") + Name.ToString() + FString(" on ") + GetFullName()));
    return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    if (!Function)
    {
        return;
    }
    if (Function->HasAnyFunctionFlags(FUNC_Net))
    {
        // Remote hands the call off and skips the local run whatever CallRemoteFunction returns,
        // Absorbed drops the call, and Local goes on below.
        switch (GetFunctionCallspace(Function))
        {
        case EFunctionCallspace::Remote:
            CallRemoteFunction(Function, Parms);
            return;
        case EFunctionCallspace::Absorbed:
            return;
        case EFunctionCallspace::Local:
            break;
        }
    }
    // The most derived content class with an implementation under this name wins; the native
    // function runs only when none has one.
    for (UClass* Class = ClassPrivate; Class; Class = Class->GetSuperClass())
    {
        const UContentClass* ContentClass = Cast<UContentClass>(Class);
        if (!ContentClass)
        {
            continue;
        }
        if (const auto* Implementation = ContentClass->FindEventImplementation(Function->GetFName()))
        {
            (*Implementation)(this, Parms);
            return;
        }
    }
    Function->InvokeNative(this, Parms);
}

EFunctionCallspace UObject::GetFunctionCallspace(UFunction*)
{
    return EFunctionCallspace::Local;
}

bool UObject::CallRemoteFunction(UFunction*, void*)
{
    return false;
}

// Function must not be null here, unlike in ProcessEvent, because it is dereferenced for the type
// check.
void UObject::ProcessEventChecked(UFunction* Function, void* Parms, std::type_index ParmsType)
{
    checkf(Function->ParmsType == ParmsType,
           *(FString("arguments do not match the parameters of ") + Function->GetName()));
    ProcessEvent(Function, Parms);
}
