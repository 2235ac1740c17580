/*
 * Exposes the map's match settings to the editor through reflection and adds no run-time behaviour
 * of its own, as BeginPlay only forwards to the base class.
 */
#include "QelvWorldSettings.h"

IMPLEMENT_UCLASS(AQelvWorldSettings, "/Script/Tesmar");

void AQelvWorldSettings::RegisterReflection(FClassBuilder& Class)
{
    // The engine creates the world settings actor with each level, so it is not placed by hand.
    Class.Config("game").NotPlaceable().MinimalAPI();
    Class.Property("LevelCamera", &AQelvWorldSettings::LevelCamera, CPF_EditAnywhere);
    Class.Property("WorldZ", &AQelvWorldSettings::WorldZ, CPF_EditAnywhere);
    Class.Property("NumberOfInitialMission", &AQelvWorldSettings::NumberOfInitialMission, CPF_EditAnywhere);
    Class.Property("InitialBonusTime", &AQelvWorldSettings::InitialBonusTime, CPF_EditAnywhere);
    Class.Property("MissionsInterval", &AQelvWorldSettings::MissionsInterval, CPF_EditAnywhere);
    Class.Property("ObjectiveDefinitions", &AQelvWorldSettings::ObjectiveDefinitions, CPF_EditAnywhere);
}

AQelvWorldSettings::AQelvWorldSettings(const FObjectInitializer& ObjectInitializer) : AWorldSettings(ObjectInitializer)
{
}

void AQelvWorldSettings::BeginPlay()
{
    AWorldSettings::BeginPlay();
}
