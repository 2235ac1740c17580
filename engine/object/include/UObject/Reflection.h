// Declaring reflection in plain C++: each reflected type describes itself once, in its
// RegisterReflection, through member pointers, and the builders below turn that into properties
// and functions. Static initialisation only queues the types; engine pre-initialisation
// (ProcessNewlyLoadedUObjects) creates them and then the class default objects.
#pragma once

#include "UObject/ScriptDelegates.h"
#include "UObject/UObjectGlobals.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace Reflection
{
// Derives properties and functions from C++ member, method and signature types at compile time. A
// type's RegisterReflection calls a builder; MakeProperty picks the property class from the C++
// type, and an accessor is attached that finds the value inside an object, struct or parameter
// block. Functions share one block layout, the tuple named by TParms: DescribeParameters records
// it and InvokeWithParms unpacks it, so both must be given the same result and argument types.
// Classes are created and described in two steps so that StaticClass can publish the pointer in
// between, while structs do both in MakeNativeStruct.
template <typename T> struct TIsTArray : std::false_type
{
};
// Element lets MakeProperty recurse: TArray<TArray<int32>> yields TArray<int32> first, then int32.
// A const-qualified array type does not match, so callers strip qualifiers beforehand.
template <typename E> struct TIsTArray<TArray<E>> : std::true_type
{
    using Element = E;
};
template <typename T> struct TIsSubclassOf : std::false_type
{
};
// Base is the class bound written in the template argument; it becomes the argument of
// TClassProperty.
template <typename E> struct TIsSubclassOf<TSubclassOf<E>> : std::true_type
{
    using Base = E;
};
template <typename T> struct TIsSoftPtr : std::false_type
{
};
template <typename E> struct TIsSoftPtr<TSoftObjectPtr<E>> : std::true_type
{
    using Base = E;
};
template <typename T>
concept CIsDynamicDelegate = requires
{
    T::SignatureFunction();
};

// T must be a bare value type, without const or reference. The tests run from exact types to
// categories, and whatever matches none is taken for a reflected struct, so a type such as double
// ends up at GetStructFor. Any pointer is treated as an object reference. Since just the chosen
// branch is instantiated, StaticEnum and GetStructFor are required of enums and structs alone.
template <typename T> std::unique_ptr<FProperty> MakeProperty(FName Name, EPropertyFlags Flags)
{
    if constexpr (std::is_same_v<T, bool>)
        return std::make_unique<FBoolProperty>(Name, Flags);
    else if constexpr (std::is_same_v<T, int32>)
        return std::make_unique<FIntProperty>(Name, Flags);
    else if constexpr (std::is_same_v<T, uint32>)
        return std::make_unique<FUInt32Property>(Name, Flags);
    else if constexpr (std::is_same_v<T, uint8>)
        return std::make_unique<FByteProperty>(Name, Flags);
    else if constexpr (std::is_same_v<T, float>)
        return std::make_unique<FFloatProperty>(Name, Flags);
    else if constexpr (std::is_same_v<T, FName>)
        return std::make_unique<FNameProperty>(Name, Flags);
    else if constexpr (std::is_same_v<T, FString>)
        return std::make_unique<FStrProperty>(Name, Flags);
    else if constexpr (std::is_enum_v<T>)
    {
        // An enum declared without an underlying type is normally int-sized and stops here;
        // declare it with ": uint8".
        static_assert(sizeof(T) == 1, "reflected enums are stored in one byte");
        // StaticEnum builds the enum object on demand, so a property may name an enum whose
        // registrant has not run yet.
        return std::make_unique<FEnumProperty>(Name, Flags, typeid(T), StaticEnum<T>());
    }
    else if constexpr (std::is_pointer_v<T>)
        return std::make_unique<TObjectProperty<std::remove_pointer_t<T>>>(Name, Flags);
    else if constexpr (TIsSubclassOf<T>::value)
        return std::make_unique<TClassProperty<typename TIsSubclassOf<T>::Base>>(Name, Flags);
    else if constexpr (TIsSoftPtr<T>::value)
        return std::make_unique<TSoftObjectProperty<typename TIsSoftPtr<T>::Base>>(Name, Flags);
    else if constexpr (TIsTArray<T>::value)
    {
        using E = typename TIsTArray<T>::Element;
        // The element property takes the array's name and flags, but replication and its change
        // handler stay with the array as a whole. With CPF_Edit | CPF_Net (17) on the array, the
        // element gets CPF_Edit (1).
        auto Inner = MakeProperty<E>(Name, EPropertyFlags(Flags & ~uint64(CPF_RepNotify | CPF_Net)));
        // An element's accessor is handed the address of the element itself, not of a container,
        // so it returns its argument and the offset is 0.
        Inner->SetAccess([](void* Value) { return Value; }, 0);
        return std::make_unique<TArrayProperty<E>>(Name, Flags, typeid(T), int32(sizeof(T)), std::move(Inner));
    }
    else if constexpr (CIsDynamicDelegate<T>)
        return std::make_unique<TMulticastDelegateProperty<T>>(Name, Flags);
    else
        return std::make_unique<FStructProperty>(Name, Flags, typeid(T), GetStructFor<T>());
}

// Property flags of a parameter declared as ArgType.
template <typename ArgType> constexpr EPropertyFlags ParameterFlags()
{
    using Bare = std::remove_reference_t<ArgType>;
    // Constness is tested on Bare because a reference type itself is never const. For const
    // FString& the result is 32 | 2 | 32768 = 32802; for FString& it is 32 | 64 | 32768 = 32864;
    // for a plain FString it is 32.
    if constexpr (std::is_reference_v<ArgType> && std::is_const_v<Bare>)
        return CPF_Parm | CPF_ConstParm | CPF_ReferenceParm;
    else if constexpr (std::is_reference_v<ArgType>)
        return CPF_Parm | CPF_OutParm | CPF_ReferenceParm;
    else
        return CPF_Parm;
}

// Fills Function's parameters, result and parameter block from a C++ signature.
template <typename ResultType, typename... ArgTypes>
void DescribeParameters(UFunction* Function, std::initializer_list<const char*> ParamNames)
{
    using ParmsType = typename TParms<ResultType, ArgTypes...>::Type;
    // Names are matched to arguments by position, and the loop below reads them without a bound.
    // The builders default the list to empty, which fits functions without parameters alone.
    checkf(ParamNames.size() == sizeof...(ArgTypes), "every parameter needs its reflected name");
    // Identifies the exact tuple type. CallFunctionByName passes the typeid of the block it
    // packed, so its argument types must decay to the same ones: an int32 argument does not fit a
    // float parameter.
    Function->ParmsType = typeid(ParmsType);
    Function->PropertiesSize = int32(sizeof(ParmsType));
    Function->MinAlignment = int32(alignof(ParmsType));
    // The parentheses value-initialise the tuple, so numbers start at zero and pointers at null.
    // DestroyParms uses delete and therefore fits blocks that came from here, not the one
    // CallFunctionByName keeps on its stack.
    Function->ConstructParms = [] { return static_cast<void*>(new ParmsType()); };
    Function->DestroyParms = [](void* Parms) { delete static_cast<ParmsType*>(Parms); };

    // The standard does not say how std::tuple lays out its elements, so offsets are measured on a
    // real instance. This requires each parameter and result type to be default-constructible.
    const ParmsType Probe{};
    const auto* Base = reinterpret_cast<const char*>(&Probe);
    const char* const* Names = ParamNames.begin();
    // The lambda exists to unpack the indices 0 to N-1. A fold over the comma operator runs left
    // to right, so the properties are added in declaration order, and with no arguments it does
    // nothing.
    [&]<size_t... Index>(std::index_sequence<Index...>)
    {
        (
            [&]
            {
                using Arg = std::tuple_element_t<Index, std::tuple<ArgTypes...>>;
                // The value type is decayed because the block holds its own copy, even of a const
                // FString& parameter. The flags come from the undecayed Arg, as decaying would
                // lose the const and the reference they depend on.
                auto Property = MakeProperty<std::decay_t<Arg>>(FName(Names[Index]), ParameterFlags<Arg>());
                const int32 Offset = int32(reinterpret_cast<const char*>(&std::get<Index>(Probe)) - Base);
                // The accessor takes the start of the block and the offset counts from the same
                // point, so both lead to the same element.
                Property->SetAccess(
                    [](void* Parms) -> void* { return &std::get<Index>(*static_cast<ParmsType*>(Parms)); }, Offset);
                Function->AddProperty(std::move(Property));
            }(),
            ...);
    }
    (std::index_sequence_for<ArgTypes...>{});
    if constexpr (!std::is_void_v<ResultType>)
    {
        // TParms puts the result after the arguments, so its index equals their number: with two
        // arguments it is element 2.
        constexpr size_t ResultIndex = sizeof...(ArgTypes);
        // ResultType is used as written, not decayed as the arguments are, so a reflected function
        // has to return by value.
        auto Property = MakeProperty<ResultType>(FName("ReturnValue"), CPF_Parm | CPF_OutParm | CPF_ReturnParm);
        const int32 Offset = int32(reinterpret_cast<const char*>(&std::get<ResultIndex>(Probe)) - Base);
        Property->SetAccess(
            [](void* Parms) -> void* { return &std::get<ResultIndex>(*static_cast<ParmsType*>(Parms)); }, Offset);
        Function->AddProperty(std::move(Property));
    }
}

// Calls Callable with the arguments held in a parameter block and stores its result there.
template <typename ResultType, typename... ArgTypes, typename CallableType>
void InvokeWithParms(void* Parms, CallableType&& Callable)
{
    using ParmsType = typename TParms<ResultType, ArgTypes...>::Type;
    // This cast is unchecked: Parms must point to a tuple made from exactly these result and
    // argument types, or the elements are read at wrong places.
    auto& Block = *static_cast<ParmsType*>(Parms);
    [&]<size_t... Index>(std::index_sequence<Index...>)
    {
        // Arguments are passed as lvalues of the block, so a method with an int32& parameter
        // writes its output back into the block for the caller to read. A void function's tuple
        // has no result element, hence the separate branch.
        if constexpr (std::is_void_v<ResultType>)
            Callable(std::get<Index>(Block)...);
        else
            std::get<sizeof...(ArgTypes)>(Block) = Callable(std::get<Index>(Block)...);
    }
    (std::index_sequence_for<ArgTypes...>{});
}

// Creates the function object without a signature or a body. The builders then describe its
// parameters and pass it to the class with AddFunction.
UFunction* NewFunction(UObject* Outer, FName Name, uint32 Flags);
} // namespace Reflection

// A short-lived handle for chaining specifiers onto a property just added. The class or struct has
// already taken the property over, so the pointer is borrowed and nothing is freed here.
class FPropertyBuilder
{
public:
    explicit FPropertyBuilder(FProperty* InProperty) : Property(InProperty) {}
    // Replicated with the engine's default conditions.
    FPropertyBuilder& Replicated();
    // Replicated, with a change handler named Handler.
    FPropertyBuilder& ReplicatedUsing(const char* Handler);
    // Content may not set the value (or any component of a vector) below Min; with ClampAbove,
    // not to Min either. The engine's ClampMin metadata, enforced when content is read.
    FPropertyBuilder& ClampMin(double Min);
    FPropertyBuilder& ClampAbove(double Min);
    FProperty* Get() const { return Property; }

private:
    FProperty* Property;
};

// Passes on a function that the class already lists, so that NativeEvent and ServerFunction can
// reuse Function and then adjust the flags through Get.
class FFunctionBuilder
{
public:
    explicit FFunctionBuilder(UFunction* InFunction) : Function(InFunction) {}
    UFunction* Get() const { return Function; }

private:
    UFunction* Function;
};

// DescribeNativeClass makes one on the stack and hands it to the type's RegisterReflection; what
// is declared goes straight into the class, with no final commit step. Specifiers return this
// builder and can be chained, while property and function methods return a handle to the new item.
class FClassBuilder
{
public:
    explicit FClassBuilder(UClass* InClass) : Class(InClass) {}
    UClass* GetClass() const { return Class; }

    // Class specifiers.
    FClassBuilder& Config(const char* ConfigName);
    FClassBuilder& Placeable();
    FClassBuilder& NotPlaceable();
    FClassBuilder& Transient();
    FClassBuilder& MinimalAPI();
    FClassBuilder& Abstract();

    // The property class follows from the member pointer's type T, so the reflected type cannot
    // drift from the field. For an inherited member, C is the base that declares it.
    template <typename C, typename T>
    FPropertyBuilder Property(const char* Name, T C::*Member, EPropertyFlags Flags = CPF_None)
    {
        // The accessor goes from void* to UObject* and then down to C*, so the address it receives
        // must be the object's UObject address. A direct cast to C* would be wrong wherever
        // UObject does not sit at the start of C.
        static_assert(std::is_base_of_v<UObject, C>);
        auto NewProperty = Reflection::MakeProperty<T>(FName(Name), Flags);
        // The offset is taken from the class default object once it exists.
        NewProperty->SetAccess(
            [Member](void* Object) -> void* { return &(static_cast<C*>(static_cast<UObject*>(Object))->*Member); }, 0);
        // Marks the whole class, and through CLASS_Inherit its subclasses too, since they contain
        // the same member.
        if (Flags & CPF_InstancedReference)
        {
            Class->ClassFlags |= CLASS_HasInstancedReference;
        }
        // Ownership moves into the class here and NewProperty is empty afterwards; the builder
        // works on the pointer that AddProperty returns.
        return FPropertyBuilder(Class->AddProperty(std::move(NewProperty)));
    }

    // A native function, called by content or the engine.
    template <typename C, typename R, typename... A>
    FFunctionBuilder Function(const char* Name, R (C::*Method)(A...), std::initializer_list<const char*> Params = {},
                              uint32 Flags = FUNC_None)
    {
        // With no extra flags the function ends up with 16 | 1 from here and 128 from Bind, 145 in
        // all. The lambda adapts the method to the uniform object-and-block form; its cast of Self
        // is unchecked, so the function must run on an object of class C.
        return Bind<R, A...>(Name, Params, Flags | FUNC_Native | FUNC_Final,
                             [Method](UObject* Self, void* Parms)
                             {
                                 Reflection::InvokeWithParms<R, A...>(
                                     Parms,
                                     [&](auto&... Args) -> R { return (static_cast<C*>(Self)->*Method)(Args...); });
                             });
    }
    // A const method has a different pointer type and needs its own overload. FUNC_Const is added
    // from the signature, so callers need not pass it.
    template <typename C, typename R, typename... A>
    FFunctionBuilder Function(const char* Name, R (C::*Method)(A...) const,
                              std::initializer_list<const char*> Params = {}, uint32 Flags = FUNC_None)
    {
        return Bind<R, A...>(
            Name, Params, Flags | FUNC_Native | FUNC_Final | FUNC_Const,
            [Method](UObject* Self, void* Parms)
            {
                Reflection::InvokeWithParms<R, A...>(
                    Parms, [&](auto&... Args) -> R { return (static_cast<const C*>(Self)->*Method)(Args...); });
            });
    }
    // The object argument is ignored, so the body runs without one. The class still serves as the
    // function's outer and lists it.
    template <typename R, typename... A>
    FFunctionBuilder StaticFunction(const char* Name, R (*Method)(A...), std::initializer_list<const char*> Params = {},
                                    uint32 Flags = FUNC_None)
    {
        return Bind<R, A...>(
            Name, Params, Flags | FUNC_Native | FUNC_Final | FUNC_Static,
            [Method](UObject*, void* Parms)
            { Reflection::InvokeWithParms<R, A...>(Parms, [&](auto&... Args) -> R { return Method(Args...); }); });
    }
    // A Blueprint event with a native default (the _Implementation).
    template <typename C, typename R, typename... A>
    FFunctionBuilder NativeEvent(const char* Name, R (C::*Implementation)(A...),
                                 std::initializer_list<const char*> Params = {}, uint32 Flags = FUNC_None)
    {
        // Function marks what it makes as final, which would contradict an event that content may
        // override, so the flags are corrected afterwards: 145 loses 1 and gains 8 | 4096, giving
        // 4248.
        UFunction* Made = Function(Name, Implementation, Params, Flags).Get();
        Made->FunctionFlags = (Made->FunctionFlags & ~FUNC_Final) | FUNC_Event | FUNC_BlueprintEvent;
        return FFunctionBuilder(Made);
    }
    // The same for const implementations; FUNC_Const, set by Function, survives the flag change.
    template <typename C, typename R, typename... A>
    FFunctionBuilder NativeEvent(const char* Name, R (C::*Implementation)(A...) const,
                                 std::initializer_list<const char*> Params = {}, uint32 Flags = FUNC_None)
    {
        UFunction* Made = Function(Name, Implementation, Params, Flags).Get();
        Made->FunctionFlags = (Made->FunctionFlags & ~FUNC_Final) | FUNC_Event | FUNC_BlueprintEvent;
        return FFunctionBuilder(Made);
    }
    // A Blueprint event that only content implements.
    template <typename R = void, typename... A>
    FFunctionBuilder ImplementableEvent(const char* Name, std::initializer_list<const char*> Params = {},
                                        uint32 Flags = FUNC_None)
    {
        // No method pointer is available to deduce the signature from, so callers spell it out, as
        // in ImplementableEvent<void, int32>. Neither FUNC_Native nor NativeFunc is set: without a
        // content implementation there is no body to run.
        UFunction* Made =
            Reflection::NewFunction(Class, FName(Name), Flags | FUNC_Public | FUNC_Event | FUNC_BlueprintEvent);
        // The signature is filled in before AddFunction, as in Bind, so the class receives a
        // function that is already described.
        Reflection::DescribeParameters<R, A...>(Made, Params);
        return FFunctionBuilder(Class->AddFunction(Made));
    }
    // A call that runs on the server; Implementation is its native body there.
    template <typename C, typename R, typename... A>
    FFunctionBuilder ServerFunction(const char* Name, R (C::*Implementation)(A...),
                                    std::initializer_list<const char*> Params = {}, uint32 Flags = FUNC_None)
    {
        // FUNC_Net and FUNC_NetServer make this a server call: 145 without FUNC_Final, plus 2 |
        // 512 | 8, is 666. Its native body is the one Function has bound.
        UFunction* Made = Function(Name, Implementation, Params, Flags).Get();
        Made->FunctionFlags = (Made->FunctionFlags & ~FUNC_Final) | FUNC_Net | FUNC_NetServer | FUNC_Event;
        return FFunctionBuilder(Made);
    }
    // A server call whose arguments from a client must pass Validation before Implementation runs.
    template <typename C, typename... A>
    FFunctionBuilder ServerFunction(const char* Name, void (C::*Implementation)(A...),
                                    bool (C::*Validation)(A...) const, std::initializer_list<const char*> Params = {},
                                    uint32 Flags = FUNC_None)
    {
        // The four arguments select the overload above, which has no validator. Both methods share
        // the pack A, so Validation has to take the same parameter types as Implementation.
        UFunction* Made = ServerFunction(Name, Implementation, Params, Flags).Get();
        // Validation reads the same kind of block as the call itself, so the arguments need no
        // repacking.
        Made->ValidateFunc = [Validation](const UObject* Self, void* Parms)
        {
            // The block belongs to a void function and has no element for a bool. It is therefore
            // unpacked with a void result, and the answer leaves through this captured variable;
            // asking for a bool result would cast the block to a different tuple type.
            bool bValid = false;
            Reflection::InvokeWithParms<void, A...>(Parms, [&](auto&... Args)
                                                    { bValid = (static_cast<const C*>(Self)->*Validation)(Args...); });
            return bValid;
        };
        return FFunctionBuilder(Made);
    }

private:
    // The common path of native functions: create, describe the signature, attach the body, then
    // add to the class. The public flag is added here, so callers do not pass it.
    template <typename R, typename... A>
    FFunctionBuilder Bind(const char* Name, std::initializer_list<const char*> Params, uint32 Flags,
                          UFunction::FNativeFunc Native)
    {
        UFunction* Made = Reflection::NewFunction(Class, FName(Name), Flags | FUNC_Public);
        Reflection::DescribeParameters<R, A...>(Made, Params);
        Made->NativeFunc = std::move(Native);
        return FFunctionBuilder(Class->AddFunction(Made));
    }

    UClass* Class;
};

// A struct has no default object to measure later, so offsets are taken at once from Probe, a
// constructed instance that must outlive the builder.
class FStructBuilder
{
public:
    explicit FStructBuilder(UScriptStruct* InStruct, const void* InProbe) : Struct(InStruct), Probe(InProbe) {}

    // Probe and the accessor's Value are cast from void* straight to S, so S must be the described
    // struct itself or a base located at its start.
    template <typename S, typename T>
    FPropertyBuilder Property(const char* Name, T S::*Member, EPropertyFlags Flags = CPF_None)
    {
        auto NewProperty = Reflection::MakeProperty<T>(FName(Name), Flags);
        const auto* Instance = static_cast<const S*>(Probe);
        // The distance in bytes from the start of the instance: in a struct of a float followed by
        // an int32, the second member gives 4.
        const int32 Offset =
            int32(reinterpret_cast<const char*>(&(Instance->*Member)) - reinterpret_cast<const char*>(Instance));
        NewProperty->SetAccess([Member](void* Value) -> void* { return &(static_cast<S*>(Value)->*Member); }, Offset);
        return FPropertyBuilder(Struct->AddProperty(std::move(NewProperty)));
    }

private:
    UScriptStruct* Struct;
    const void* Probe;
};

namespace Reflection
{
// Lets differently typed reflected objects share one queue; each IMPLEMENT macro passes the kind
// it creates.
enum class ERegistrantKind : uint8
{
    Class,
    Struct,
    Enum,
    Delegate,
};

// Queues one type of a package at static initialisation.
struct FRegistrant
{
    // The object has no fields; constructing it is its whole purpose. Register is a plain function
    // pointer, so the lambdas passed in must not capture, and it returns UObject* so that one
    // signature fits the four kinds.
    FRegistrant(const char* Package, ERegistrantKind Kind, UObject* (*Register)());
};

// The reflected name of a native type: its C++ name without the engine prefix.
FName ReflectedNameOf(std::string_view CppName);
UClass* NewNativeClass(std::string_view CppName, const char* PackageName, UClass* Super,
                       UClass::FConstructor Constructor);
// Takes just the size and alignment; MakeNativeStruct fills in the C++ type and the operations
// afterwards.
UScriptStruct* NewNativeStruct(std::string_view CppName, const char* PackageName, int32 Size, int32 Alignment);
// EnumeratorList is the macro's argument text, for example "A, B, C", numbered 0, 1, 2. The C++
// enum must therefore count from 0 without gaps and in the same order, or names and values
// disagree.
UEnum* MakeNativeEnum(const char* CppName, const char* PackageName, const char* EnumeratorList);
// Returns the signature without parameters; IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE describes them
// from the delegate's template arguments.
UFunction* MakeDelegateSignature(const char* PackageName, const char* DelegateName);

// A class that offers both constructors gets the one taking the initializer. The address of this
// function is what the class stores as its way to make instances, so it must fit FConstructor.
template <typename T> UObject* ConstructNative(const FObjectInitializer& Initializer)
{
    if constexpr (std::is_constructible_v<T, const FObjectInitializer&>)
        return new T(Initializer);
    else
        return new T();
}

template <typename T> UClass* NewNativeClassFor(std::string_view CppName, const char* PackageName)
{
    // Asking for the super class first builds and describes it if needed, so a chain of classes is
    // created from the base down, whatever order their registrants are in.
    return NewNativeClass(CppName, PackageName, T::Super::StaticClass(), &ConstructNative<T>);
}

template <typename T> void DescribeNativeClass(UClass* Class)
{
    FClassBuilder Builder(Class);
    T::RegisterReflection(Builder);
}

// Describe names the struct's properties: its own RegisterReflection, or a describer of its own
// for a type that cannot carry one (the maths and colour types of the core library).
template <typename T>
UScriptStruct* MakeNativeStruct(std::string_view CppName, const char* PackageName, void (*Describe)(FStructBuilder&))
{
    // The definition is filled in before it is returned, so StaticStruct hands out a complete
    // struct.
    UScriptStruct* Struct = NewNativeStruct(CppName, PackageName, int32(sizeof(T)), int32(alignof(T)));
    Struct->CppType = typeid(T);
    // Construct needs raw storage of the recorded size and alignment and does not allocate.
    // Destruct ends the value's life without freeing the storage.
    Struct->Ops.Construct = [](void* Dest) { new (Dest) T(); };
    Struct->Ops.Destruct = [](void* Dest) { static_cast<T*>(Dest)->~T(); };
    // This is assignment, so Dest must already hold a constructed T; copying into raw storage has
    // to call Construct first.
    Struct->Ops.Copy = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
    // Declared before the builder and alive until the function returns, so it is valid while
    // Describe measures the offsets. T must be default-constructible.
    const T Probe{};
    FStructBuilder Builder(Struct, &Probe);
    Describe(Builder);
    return Struct;
}

// For structs that carry their own RegisterReflection, as DECLARE_USTRUCT gives them; other types
// call the three-argument form with a separate describer.
template <typename T> UScriptStruct* MakeNativeStruct(std::string_view CppName, const char* PackageName)
{
    return MakeNativeStruct<T>(CppName, PackageName, &T::RegisterReflection);
}
} // namespace Reflection

// Engine pre-initialisation: creates every queued package, class, struct, enum and delegate
// signature, then the class default objects. Later calls register what was queued since.
void ProcessNewlyLoadedUObjects();

// In a .cpp: the signature function "<Name>__DelegateSignature" of a declared delegate type,
// registered in PackageName with the given parameter names.
#define IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE(TDelegate, DelegateName, PackageName, ...)                                \
    UFunction* TDelegate::SignatureFunction()                                                                          \
    {                                                                                                                  \
        static UFunction* Signature = []                                                                               \
        {                                                                                                              \
            UFunction* Made = ::Reflection::MakeDelegateSignature(PackageName, DelegateName);                          \
            []<typename... P>(UFunction* F, TMulticastDynamicDelegate<P...>*) {                                        \
                ::Reflection::DescribeParameters<void, P...>(F, {__VA_ARGS__});                                        \
            }(Made, static_cast<TDelegate*>(nullptr));                                                                 \
            return Made;                                                                                               \
        }();                                                                                                           \
        return Signature;                                                                                              \
    }                                                                                                                  \
    static const ::Reflection::FRegistrant TDelegate##_Registrant(                                                     \
        PackageName, ::Reflection::ERegistrantKind::Delegate,                                                          \
        [] { return static_cast<UObject*>(TDelegate::SignatureFunction()); })
