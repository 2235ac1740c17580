// UPlayerInput: the keys of one local player, turned into the project's actions and axes.
// Key events wait in order until the player controller's tick processes them against its input
// stack: the project's action mappings turn a press of a key that was up into "pressed" and a
// release of a key that was down into "released" for every action mapped to it, dispatched from
// the top of the stack down; then every axis binding is called once with its axis value: the
// sum, over the axis's mappings, of the mapping's scale times 1 for a held key or times the
// analog value given for this frame. An axis without a held or moved key is 0. A binding that
// consumes its input hides that action or axis from the components below it (an axis below
// then reads 0).
#pragma once

#include "Components/InputComponent.h"

class UPlayerInput : public UObject
{
    DECLARE_UCLASS(UPlayerInput, UObject)

public:
    using UObject::UObject;

    void InputKey(FName Key, EInputEvent Event);
    // An analog key's movement (a mouse wheel step, a mouse delta) for the next processing only.
    void InputAxis(FName Key, float Value);
    // The current value of an axis from the project's axis mappings.
    float GetAxisValue(FName AxisName) const;

    // InputStack is ordered bottom first; the last component has the first say.
    void ProcessInputStack(const TArray<UInputComponent*>& InputStack);

private:
    struct FQueuedKeyEvent
    {
        FName Key;
        EInputEvent Event;
    };
    struct FAnalogValue
    {
        FName Key;
        float Value;
    };

    void DispatchAction(const TArray<UInputComponent*>& InputStack, FName ActionName, EInputEvent Event) const;
    void DispatchAxes(const TArray<UInputComponent*>& InputStack) const;
    float GetKeyValue(FName Key) const;

    TArray<FQueuedKeyEvent> QueuedEvents;
    TArray<FAnalogValue> AnalogValues;
    TSet<FName> PressedKeys;
};
