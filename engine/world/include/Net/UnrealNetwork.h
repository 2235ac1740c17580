// Replicated-property registration. A class lists its replicated properties in
// GetLifetimeReplicatedProps; a change handler (RepNotify) may take the previous value.
#pragma once

#include "UObject/CoreUObject.h"

enum ELifetimeCondition : uint8
{
    COND_None,
    COND_InitialOnly,
    COND_OwnerOnly,
    COND_SkipOwner,
};

enum ELifetimeRepNotifyCondition : uint8
{
    REPNOTIFY_OnChanged,
    REPNOTIFY_Always,
};

struct FLifetimeProperty
{
    FProperty* Property = nullptr;
    ELifetimeCondition Condition = COND_None;
    ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;
    bool bIsPushBased = false;
};

namespace Net
{
// The replicated property Name of Class; stops on a property that is missing or not replicated,
// or whose change handler is missing or takes anything but the previous value.
FProperty* FindReplicatedProperty(UClass* Class, const char* Name);
// Runs Object's change handler for Property, handing it OldValue when the handler takes one. The
// server calls its handlers itself after a change, a client after it applied an update: both
// with the value as that machine held it before.
void CallRepNotify(UObject* Object, const FProperty* Property, const void* OldValue);
} // namespace Net

#define DOREPLIFETIME(ClassName, PropertyName)                                                                         \
    OutLifetimeProps.Add(FLifetimeProperty{::Net::FindReplicatedProperty(ClassName::StaticClass(), #PropertyName)})
