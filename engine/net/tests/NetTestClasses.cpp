/*
 * Gives the test types their reflection data: which properties and functions can be reached by
 * name, which properties replicate and which function runs when one changes. The names are plain
 * strings, so they have to agree with each other and with the members declared in the fixture
 * header.
 */
#include "NetTestFixture.h"

IMPLEMENT_UENUM(ENetTestMood, "/Script/EngineNetTests", Calm, Angry);
IMPLEMENT_USTRUCT(FNetTestItem, "/Script/EngineNetTests");
IMPLEMENT_UCLASS(ANetTestActor, "/Script/EngineNetTests");
IMPLEMENT_UCLASS(ANetTestPawn, "/Script/EngineNetTests");
IMPLEMENT_UCLASS(ANetTestGameMode, "/Script/EngineNetTests");

void FNetTestItem::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("Id", &FNetTestItem::Id);
    Struct.Property("Where", &FNetTestItem::Where);
    Struct.Property("LocalStamp", &FNetTestItem::LocalStamp, CPF_RepSkip);
}

void ANetTestActor::RegisterReflection(FClassBuilder& Class)
{
    // The name given here has to match a function registered below, since the two are tied only by
    // the string.
    Class.Property("Score", &ANetTestActor::Score).ReplicatedUsing("OnRep_Score");
    Class.Property("Mask", &ANetTestActor::Mask).Replicated();
    Class.Property("Level", &ANetTestActor::Level).Replicated();
    Class.Property("bLit", &ANetTestActor::bLit).Replicated();
    Class.Property("Heat", &ANetTestActor::Heat).Replicated();
    Class.Property("Label", &ANetTestActor::Label).Replicated();
    Class.Property("Text", &ANetTestActor::Text).Replicated();
    Class.Property("Mood", &ANetTestActor::Mood).ReplicatedUsing("OnRep_Mood");
    Class.Property("Facing", &ANetTestActor::Facing).Replicated();
    Class.Property("Tint", &ANetTestActor::Tint).Replicated();
    Class.Property("Items", &ANetTestActor::Items).ReplicatedUsing("OnRep_Items");
    Class.Property("Partner", &ANetTestActor::Partner).Replicated();
    // Registered without a replication mark and absent from GetLifetimeReplicatedProps, so a test
    // can check that a client's copy keeps 0.
    Class.Property("Secret", &ANetTestActor::Secret);
    Class.Function("OnRep_Score", &ANetTestActor::OnRep_Score, {"OldScore"});
    Class.Function("OnRep_Items", &ANetTestActor::OnRep_Items, {"OldItems"});
    Class.Function("OnRep_Mood", &ANetTestActor::OnRep_Mood);
}

void ANetTestPawn::RegisterReflection(FClassBuilder& Class)
{
    // Binds the _Implementation body to the plain name, which is the name Server_Shout passes to
    // CallFunctionByName. Parameter names follow the order of the arguments.
    Class.ServerFunction("Server_Shout", &ANetTestPawn::Server_Shout_Implementation, {"Loudness", "Words"},
                         FUNC_NetReliable);
}

void ANetTestGameMode::RegisterReflection(FClassBuilder&)
{
}
