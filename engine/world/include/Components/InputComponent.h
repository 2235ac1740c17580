// UInputComponent: the bindings of one pawn's input: actions (pressed, released) and axes
// (called every frame with the axis value), by the project's input names.
#pragma once

#include "Components/ActorComponent.h"

#include <functional>

enum EInputEvent : uint8
{
    IE_Pressed,
    IE_Released,
};

struct FInputActionBinding
{
    FName ActionName;
    EInputEvent KeyEvent = IE_Pressed;
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
    // Called without arguments; KeyEvent tells which of the two events the binding is for.
    std::function<void()> Handler;
};

struct FInputAxisBinding
{
    FName AxisName;
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
    std::function<void(float)> Handler;
};

class UInputComponent : public UActorComponent
{
    DECLARE_UCLASS(UInputComponent, UActorComponent)

public:
    using UActorComponent::UActorComponent;

    // UserClass is deduced from both Object and Func, so the two must name the same class; for a
    // method inherited from a base, give the template argument explicitly.
    template <typename UserClass>
    FInputActionBinding& BindAction(FName ActionName, EInputEvent KeyEvent, UserClass* Object,
                                    void (UserClass::*Func)())
    {
        FInputActionBinding Binding;
        Binding.ActionName = ActionName;
        Binding.KeyEvent = KeyEvent;
        // Captures the bare pointer, which does not keep Object alive: it must outlive every call
        // of the handler.
        Binding.Handler = [Object, Func] { (Object->*Func)(); };
        ActionBindings.Add(std::move(Binding));
        // The reference lets the caller adjust the flags of the stored binding. Use it at once,
        // since a later bind can grow the array and move its elements.
        return ActionBindings.Last();
    }
    template <typename UserClass>
    FInputAxisBinding& BindAxis(FName AxisName, UserClass* Object, void (UserClass::*Func)(float))
    {
        FInputAxisBinding Binding;
        Binding.AxisName = AxisName;
        Binding.Handler = [Object, Func](float Value) { (Object->*Func)(Value); };
        // Appended without a search for the name, so binding an axis twice keeps both handlers, in
        // binding order.
        AxisBindings.Add(std::move(Binding));
        return AxisBindings.Last();
    }

    const TArray<FInputActionBinding>& GetActionBindings() const { return ActionBindings; }
    const TArray<FInputAxisBinding>& GetAxisBindings() const { return AxisBindings; }

private:
    TArray<FInputActionBinding> ActionBindings;
    TArray<FInputAxisBinding> AxisBindings;
};
