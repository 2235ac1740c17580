/*
 * Registers an enum, a struct, a class and a delegate signature with the reflection system under
 * /Script/EngineTests. The two RegisterReflection functions bind names to members, and the Greet
 * wrapper then reaches its implementation through such a name instead of calling it directly.
 */
#include "TestTypes.h"

IMPLEMENT_UENUM(ETestMood, "/Script/EngineTests", Calm, Angry);
IMPLEMENT_USTRUCT(FTestLink, "/Script/EngineTests");
IMPLEMENT_UCLASS(UTestThing, "/Script/EngineTests");
IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE(FOnTestThingEvent, "OnTestThingEvent", "/Script/EngineTests", "thing");

void FTestLink::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("Target", &FTestLink::Target);
    Struct.Property("Weight", &FTestLink::Weight, CPF_EditAnywhere);
}

void UTestThing::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").Placeable();
    Class.Property("Count", &UTestThing::Count, CPF_EditAnywhere).ReplicatedUsing("OnRep_Count");
    Class.Property("Speed", &UTestThing::Speed, CPF_EditDefaultsOnly);
    Class.Property("Mood", &UTestThing::Mood);
    Class.Property("Friend", &UTestThing::Friend);
    Class.Property("Crowd", &UTestThing::Crowd);
    Class.Property("OtherCrowd", &UTestThing::OtherCrowd);
    Class.Property("Link", &UTestThing::Link);
    Class.Property("Links", &UTestThing::Links);
    Class.Property("Soft", &UTestThing::Soft);
    Class.Property("OnEvent", &UTestThing::OnEvent, CPF_BlueprintAssignable);
    Class.Function("Add", &UTestThing::Add, {"a", "b"}, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    Class.NativeEvent("Greet", &UTestThing::Greet_Implementation, {"where"});
    // Poke is registered by name alone, with no C++ function bound to it.
    Class.ImplementableEvent("Poke");
    Class.Function("Receive", &UTestThing::Receive, {"thing"});
}

void UTestThing::Greet(const FVector& Where)
{
    // The string has to match the name registered as a NativeEvent above; calling
    // Greet_Implementation directly would skip the dispatch by name.
    CallFunctionByName(FName("Greet"), Where);
}
