/*
 * Turns raw key and axis events into calls to bound handlers. InputKey and InputAxis only collect;
 * ProcessInputStack then updates the pressed keys, sends out the actions mapped to each change and
 * finally sends the axis values. Names are translated through the mappings in GEngine's project
 * settings, so without an engine no action fires and each axis reads 0.
 */
#include "GameFramework/PlayerInput.h"

#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"

IMPLEMENT_UCLASS(UPlayerInput, "/Script/Engine");

void UPlayerInput::RegisterReflection(FClassBuilder& Class)
{
    Class.Transient();
}

void UPlayerInput::InputKey(FName Key, EInputEvent Event)
{
    QueuedEvents.Add({Key, Event});
}

void UPlayerInput::InputAxis(FName Key, float Value)
{
    for (FAnalogValue& Analog : AnalogValues)
    {
        if (Analog.Key == Key)
        {
            // Movements of one key between two passes add up, so deltas of 3 and 2 are handled as
            // a single 5.
            Analog.Value += Value;
            return;
        }
    }
    AnalogValues.Add({Key, Value});
}

float UPlayerInput::GetKeyValue(FName Key) const
{
    // A held key counts as 1, which lets buttons drive an axis in the same way as analog input.
    float Value = PressedKeys.Contains(Key) ? 1.f : 0.f;
    for (const FAnalogValue& Analog : AnalogValues)
    {
        if (Analog.Key == Key)
        {
            Value += Analog.Value;
        }
    }
    return Value;
}

float UPlayerInput::GetAxisValue(FName AxisName) const
{
    if (!GEngine)
    {
        return 0.f;
    }
    float Value = 0.f;
    for (const FInputAxisKeyMapping& Mapping : GEngine->ProjectSettings.AxisMappings)
    {
        if (Mapping.AxisName == AxisName)
        {
            // Mappings of one axis are summed: with one key at scale 1 and another at -1, holding
            // both gives 0.
            Value += Mapping.Scale * GetKeyValue(Mapping.Key);
        }
    }
    return Value;
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputStack)
{
    // Handlers may give new keys; those wait for the next processing.
    const TArray<FQueuedKeyEvent> Events = std::move(QueuedEvents);
    QueuedEvents.Empty();
    for (const FQueuedKeyEvent& Queued : Events)
    {
        // Add and Remove report whether the set changed. A second press of a held key, or a
        // release of one that is not held, therefore triggers no action. The set is updated before
        // the handlers run, so they see the new state.
        const bool bChanged = Queued.Event == IE_Pressed ? PressedKeys.Add(Queued.Key) : PressedKeys.Remove(Queued.Key);
        if (!bChanged || !GEngine)
        {
            continue;
        }
        // The mappings are copied: a handler may load settings that change them.
        const TArray<FInputActionKeyMapping> Mappings = GEngine->ProjectSettings.ActionMappings;
        for (const FInputActionKeyMapping& Mapping : Mappings)
        {
            if (Mapping.Key == Queued.Key)
            {
                DispatchAction(InputStack, Mapping.ActionName, Queued.Event);
            }
        }
    }
    DispatchAxes(InputStack);
    // Cleared only after the axes are sent, because GetKeyValue reads these values. Analog input
    // thus counts for one pass, while pressed keys last until released.
    AnalogValues.Empty();
}

void UPlayerInput::DispatchAction(const TArray<UInputComponent*>& InputStack, FName ActionName, EInputEvent Event) const
{
    for (int32 Index = InputStack.Num() - 1; Index >= 0; --Index)
    {
        const UInputComponent* Component = InputStack[Index];
        // Checked at each step because a handler that ran earlier in this pass may have destroyed
        // a component further down.
        if (!IsValid(Component))
        {
            continue;
        }
        bool bConsumed = false;
        // A copy, since a handler may add bindings to the component it runs from.
        const TArray<FInputActionBinding> Bindings = Component->GetActionBindings();
        for (const FInputActionBinding& Binding : Bindings)
        {
            if (Binding.ActionName == ActionName && Binding.KeyEvent == Event)
            {
                Binding.Handler();
                // Consuming does not stop the loop: the other matching bindings of this component
                // still run, and only components lower in the stack are cut off.
                bConsumed = bConsumed || Binding.bConsumeInput;
            }
        }
        if (bConsumed)
        {
            return;
        }
    }
}

void UPlayerInput::DispatchAxes(const TArray<UInputComponent*>& InputStack) const
{
    TSet<FName> ConsumedAxes;
    for (int32 Index = InputStack.Num() - 1; Index >= 0; --Index)
    {
        const UInputComponent* Component = InputStack[Index];
        if (!IsValid(Component))
        {
            continue;
        }
        // Collected separately until this component is done, so two of its bindings to the same
        // axis both get the real value even if the first consumes it.
        TArray<FName> ConsumedHere;
        const TArray<FInputAxisBinding> Bindings = Component->GetAxisBindings();
        for (const FInputAxisBinding& Binding : Bindings)
        {
            // A consumed axis still calls the handlers lower down, but with 0, so code that stores
            // the value does not keep an old one.
            Binding.Handler(ConsumedAxes.Contains(Binding.AxisName) ? 0.f : GetAxisValue(Binding.AxisName));
            if (Binding.bConsumeInput)
            {
                ConsumedHere.Add(Binding.AxisName);
            }
        }
        for (const FName& AxisName : ConsumedHere)
        {
            ConsumedAxes.Add(AxisName);
        }
    }
}
