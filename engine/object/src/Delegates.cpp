/*
 * Calls reflected functions by name on bound objects, singly or as a list, and supplies the checks
 * for a binding. A single delegate looks its function up again on each call and goes through
 * ProcessEvent. The multicast form allocates its list on the first Add, so a null list means that
 * nothing is bound.
 */
#include "UObject/ScriptDelegates.h"
#include "UObject/UObjectGlobals.h"

void FScriptDelegate::BindUFunction(UObject* Object, FName InFunctionName)
{
    Target = Object;
    FunctionName = InFunctionName;
}

void FScriptDelegate::ProcessDelegate(void* Parms) const
{
    UObject* Object = Target.Get();
    if (!Object)
    {
        return;
    }
    // FindFunction may return null here; ProcessEvent ignores a null function, so the call then
    // does nothing.
    Object->ProcessEvent(Object->FindFunction(FunctionName), Parms);
}

FMulticastScriptDelegate::FMulticastScriptDelegate(const FMulticastScriptDelegate& Other)
    : InvocationList(Other.InvocationList ? std::make_unique<TArray<FScriptDelegate>>(*Other.InvocationList) : nullptr)
{
}

FMulticastScriptDelegate& FMulticastScriptDelegate::operator=(const FMulticastScriptDelegate& Other)
{
    if (this != &Other)
    {
        InvocationList =
            Other.InvocationList ? std::make_unique<TArray<FScriptDelegate>>(*Other.InvocationList) : nullptr;
    }
    return *this;
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& Delegate)
{
    if (!InvocationList)
    {
        InvocationList = std::make_unique<TArray<FScriptDelegate>>();
    }
    InvocationList->Add(Delegate);
}

// A list that was never allocated equals an allocated empty one.
bool FMulticastScriptDelegate::operator==(const FMulticastScriptDelegate& Other) const
{
    const int32 Num = InvocationList ? InvocationList->Num() : 0;
    const int32 OtherNum = Other.InvocationList ? Other.InvocationList->Num() : 0;
    return Num == OtherNum && (Num == 0 || *InvocationList == *Other.InvocationList);
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parms) const
{
    if (!InvocationList)
    {
        return;
    }
    // Iterates over a copy because a called function may add to this delegate and reallocate the
    // list; additions made meanwhile wait for the next broadcast.
    const TArray<FScriptDelegate> Snapshot = *InvocationList;
    for (const FScriptDelegate& Delegate : Snapshot)
    {
        Delegate.ProcessDelegate(Parms);
    }
}

namespace Reflection
{
// Turns &AActor::OnHit into OnHit. Without a "::" the loop still strips leading spaces and
// ampersands, so &OnHit gives OnHit.
FName FunctionNameFromMemberText(std::string_view Text)
{
    const size_t Colons = Text.rfind("::");
    std::string_view Name = Colons == std::string_view::npos ? Text : Text.substr(Colons + 2);
    while (!Name.empty() && (Name.front() == ' ' || Name.front() == '&'))
    {
        Name.remove_prefix(1);
    }
    return FName(Name);
}

void CheckDelegateTarget(UObject* Object, FName FunctionName, std::type_index ParmsType)
{
    checkf(Object, "a dynamic delegate binds an object");
    const UFunction* Function = Object->FindFunction(FunctionName);
    checkf(Function, *(FString("no reflected function ") + FunctionName.ToString() + FString(" to bind")));
    // Parms travels as a bare void pointer, so a type mismatch has to be caught here, by comparing
    // the recorded types.
    checkf(Function->ParmsType == ParmsType,
           *(FString("function ") + FunctionName.ToString() + FString(" does not take the delegate's parameters")));
}
} // namespace Reflection
