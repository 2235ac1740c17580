// Dynamic delegates: bindings of an object and a function name, called through reflection, so
// that content binds them by name. A multicast delegate calls every live binding in order.
#pragma once

#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

#include <memory>
#include <string_view>

class FScriptDelegate
{
public:
    void BindUFunction(UObject* Object, FName FunctionName);
    void ProcessDelegate(void* Parms) const;
    bool operator==(const FScriptDelegate& Other) const
    {
        return Target == Other.Target && FunctionName == Other.FunctionName;
    }

private:
    FWeakObjectPtr Target;
    FName FunctionName;
};

class FMulticastScriptDelegate
{
public:
    FMulticastScriptDelegate() = default;
    FMulticastScriptDelegate(const FMulticastScriptDelegate& Other);
    FMulticastScriptDelegate(FMulticastScriptDelegate&&) noexcept = default;
    FMulticastScriptDelegate& operator=(const FMulticastScriptDelegate& Other);
    FMulticastScriptDelegate& operator=(FMulticastScriptDelegate&&) noexcept = default;

    void Add(const FScriptDelegate& Delegate);
    bool IsBound() const { return InvocationList && !InvocationList->IsEmpty(); }
    // Calls every binding whose object still lives, in the order they were added; bindings made
    // or removed by a handler take effect from the next broadcast.
    void ProcessMulticastDelegate(void* Parms) const;
    bool operator==(const FMulticastScriptDelegate& Other) const;

private:
    // Most delegates (every component's overlap events) are never bound: until the first binding
    // the list takes one pointer's room and no allocation.
    std::unique_ptr<TArray<FScriptDelegate>> InvocationList;
};

namespace Reflection
{
// "&ASacrificeDraggableZone::OnOverlapEnd" -> "OnOverlapEnd".
FName FunctionNameFromMemberText(std::string_view Text);
void CheckDelegateTarget(UObject* Object, FName FunctionName, std::type_index ParmsType);
} // namespace Reflection

template <typename... ParamTypes> class TMulticastDynamicDelegate : public FMulticastScriptDelegate
{
public:
    using ParmsType = std::tuple<std::decay_t<ParamTypes>...>;

    void Broadcast(ParamTypes... Params) const
    {
        // Most delegates are never bound: their broadcast builds no parameter block.
        if (!IsBound())
        {
            return;
        }
        ParmsType Parms(Params...);
        ProcessMulticastDelegate(&Parms);
    }
    // Binding through AddDynamic checks that the function takes this delegate's parameters.
    void Internal_AddDynamic(UObject* Object, FName FunctionName)
    {
        Reflection::CheckDelegateTarget(Object, FunctionName, typeid(ParmsType));
        FScriptDelegate Delegate;
        Delegate.BindUFunction(Object, FunctionName);
        Add(Delegate);
    }
};

#define AddDynamic(UserObject, FuncName)                                                                               \
    Internal_AddDynamic(UserObject, ::Reflection::FunctionNameFromMemberText(#FuncName))

// Declares a multicast delegate type whose signature function is registered with
// IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SIGNATURE(TDelegate, ...)                                                   \
    class TDelegate : public TMulticastDynamicDelegate<__VA_ARGS__>                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        static UFunction* SignatureFunction();                                                                         \
    };

class FMulticastDelegateProperty : public FProperty
{
public:
    FMulticastDelegateProperty(FName InName, EPropertyFlags InFlags, std::type_index InType, int32 InSize,
                               UFunction* InSignature)
        : FProperty(InName, InFlags, InType, InSize), SignatureFunction(InSignature)
    {
    }
    UFunction* SignatureFunction;
    virtual FMulticastScriptDelegate& GetDelegate(void* Value) const = 0;
    FString GetCPPType() const override;
    bool Identical(const void* A, const void* B) const override
    {
        return GetDelegate(const_cast<void*>(A)) == GetDelegate(const_cast<void*>(B));
    }
    void CopyCompleteValue(void* Dest, const void* Src) const override
    {
        GetDelegate(Dest) = GetDelegate(const_cast<void*>(Src));
    }
};

template <typename TDelegate> class TMulticastDelegateProperty final : public FMulticastDelegateProperty
{
public:
    TMulticastDelegateProperty(FName InName, EPropertyFlags InFlags)
        : FMulticastDelegateProperty(InName, InFlags, typeid(TDelegate), sizeof(TDelegate),
                                     TDelegate::SignatureFunction())
    {
    }
    FMulticastScriptDelegate& GetDelegate(void* Value) const override { return *static_cast<TDelegate*>(Value); }
    void InitializeValue(void* Dest) const override { new (Dest) TDelegate(); }
    void DestroyValue(void* Dest) const override { static_cast<TDelegate*>(Dest)->~TDelegate(); }
};
