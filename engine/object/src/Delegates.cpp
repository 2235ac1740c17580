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
    Object->ProcessEvent(Object->FindFunction(FunctionName), Parms);
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parms) const
{
    const TArray<FScriptDelegate> Snapshot = InvocationList;
    for (const FScriptDelegate& Delegate : Snapshot)
    {
        Delegate.ProcessDelegate(Parms);
    }
}

namespace Reflection
{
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
    checkf(Function->ParmsType == ParmsType,
           *(FString("function ") + FunctionName.ToString() + FString(" does not take the delegate's parameters")));
}
} // namespace Reflection
