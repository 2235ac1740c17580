#include "Net/UnrealNetwork.h"

namespace Net
{
FProperty* FindReplicatedProperty(UClass* Class, const char* Name)
{
    FProperty* Property = Class->FindPropertyByName(FName(Name));
    checkf(Property && Property->HasAnyPropertyFlags(CPF_Net),
           *(FString("no replicated property ") + FString(Name) + FString(" on ") + Class->GetName()));
    return Property;
}

void CallRepNotify(UObject* Object, const FProperty* Property, const void* OldValue)
{
    if (Property->RepNotifyFunc.IsNone())
    {
        return;
    }
    UFunction* Handler = Object->FindFunction(Property->RepNotifyFunc);
    if (!Handler)
    {
        return;
    }
    std::shared_ptr<void> Parms = Handler->MakeParms();
    const std::vector<FProperty*> Parameters = Handler->GetParameters();
    if (!Parameters.empty() && Parameters[0]->GetCppType() == Property->GetCppType())
    {
        Parameters[0]->CopyCompleteValue(Parameters[0]->ContainerPtrToValuePtr(Parms.get()), OldValue);
    }
    Object->ProcessEvent(Handler, Parms.get());
}
} // namespace Net
