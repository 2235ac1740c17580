/*
 * Finds replicated properties by name and calls their change handlers through reflection. A
 * handler is looked up on the object's class and checked to return nothing and take at most the
 * property's previous value. That check runs both when a property is looked up and when a change
 * is reported.
 */
#include "Net/UnrealNetwork.h"

namespace
{
// The change handler of Property on Class: none, or a function that takes nothing or the
// previous value of the property.
UFunction* FindRepNotify(const UClass* Class, const FProperty* Property)
{
    if (Property->RepNotifyFunc.IsNone())
    {
        return nullptr;
    }
    UFunction* Handler = Class->FindFunctionByName(Property->RepNotifyFunc);
    const FString Where =
        Property->RepNotifyFunc.ToString() + FString(" of ") + Property->GetName() + FString(" on ") + Class->GetName();
    checkf(Handler, *(FString("no change handler ") + Where));
    const std::vector<FProperty*> Parameters = Handler->GetParameters();
    checkf(!Handler->GetReturnProperty() && Parameters.size() <= 1 &&
               (Parameters.empty() || Parameters[0]->GetCppType() == Property->GetCppType()),
           *(FString("change handler ") + Where + FString(" takes nothing or the previous value")));
    return Handler;
}
} // namespace

namespace Net
{
FProperty* FindReplicatedProperty(UClass* Class, const char* Name)
{
    FProperty* Property = Class->FindPropertyByName(FName(Name));
    checkf(Property && Property->HasAnyPropertyFlags(CPF_Net),
           *(FString("no replicated property ") + FString(Name) + FString(" on ") + Class->GetName()));
    // The result is not needed; the call makes a missing or mismatched handler fail at lookup and
    // not at the first change.
    FindRepNotify(Class, Property);
    return Property;
}

// No values are compared here, so the caller decides that a change happened. OldValue must point
// to a value of the property's type, since it is copied when the handler takes a parameter.
void CallRepNotify(UObject* Object, const FProperty* Property, const void* OldValue)
{
    UFunction* Handler = FindRepNotify(Object->GetClass(), Property);
    if (!Handler)
    {
        return;
    }
    std::shared_ptr<void> Parms = Handler->MakeParms();
    const std::vector<FProperty*> Parameters = Handler->GetParameters();
    if (!Parameters.empty())
    {
        Parameters[0]->CopyCompleteValue(Parameters[0]->ContainerPtrToValuePtr(Parms.get()), OldValue);
    }
    Object->ProcessEvent(Handler, Parms.get());
}
} // namespace Net
