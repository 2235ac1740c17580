// A game world on a machine of its own: world settings of the game's class, a game mode that
// makes game states and game player states, a level camera 2000 units above the origin looking
// straight down (screen right is +Y, screen up is +X), a physics scene that records what game
// code asks of bodies, and helpers that build pieces and zones from components and log in a
// local player whose mouse and keys the test drives.
#pragma once

#include "Components/BoxComponent.h"
#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "Engine/PhysicsScene.h"
#include "QelvCharacter.h"
#include "QelvGameMode.h"
#include "QelvGameState.h"
#include "QelvPlayerController.h"
#include "QelvPlayerState.h"
#include "QelvWorldSettings.h"
#include "SacrificeDraggableZone.h"

#include <gtest/gtest.h>
#include <memory>

// Keeps every force and angular impulse, in order; simulates nothing.
class FRecordingPhysicsScene : public FPhysicsScene
{
public:
    struct FPush
    {
        const UPrimitiveComponent* Component = nullptr;
        FVector Vector;
        bool bFlag = false;
    };
    TArray<FPush> Forces;
    TArray<FPush> AngularImpulses;

    void OnComponentRegistered(UPrimitiveComponent*) override {}
    void OnComponentUnregistered(UPrimitiveComponent*) override {}
    void OnComponentChanged(UPrimitiveComponent*) override {}
    void OnComponentMoved(UPrimitiveComponent*, ETeleportType) override {}
    void AddForce(UPrimitiveComponent* Component, const FVector& Force, bool bAccelChange) override
    {
        Forces.Add({Component, Force, bAccelChange});
    }
    void AddAngularImpulse(UPrimitiveComponent* Component, const FVector& Impulse, bool bVelChange) override
    {
        AngularImpulses.Add({Component, Impulse, bVelChange});
    }
    FVector GetLinearVelocity(const UPrimitiveComponent*) const override { return FVector::ZeroVector; }
    FVector GetAngularVelocity(const UPrimitiveComponent*) const override { return FVector::ZeroVector; }
    float GetMass(const UPrimitiveComponent* Component) const override;
    void Step(float) override {}
};

inline float FRecordingPhysicsScene::GetMass(const UPrimitiveComponent* Component) const
{
    return Component->GetMassOverride();
}

inline const FName SelectKey("LeftMouseButton");
inline const FName RotateKey("MouseWheelAxis");
inline const FName RotateLeftKey("Q");
inline const FName RotateRightKey("E");
inline constexpr float CameraHeight = 2000.f;
inline constexpr float FrameTime = 1.f / 60.f;

class GameWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FEngineLoop::PreInit();
        Machine = std::make_unique<FMachine>("Test");
        Scope = std::make_unique<FMachine::FScope>(*Machine);
        FProjectSettings& Settings = GEngine->ProjectSettings;
        Settings.ActionMappings.Add({FName("Select"), SelectKey});
        Settings.AxisMappings.Add({FName("Rotate"), RotateKey, 1.f});
        Settings.AxisMappings.Add({FName("RotateDigital"), RotateLeftKey, -1.f});
        Settings.AxisMappings.Add({FName("RotateDigital"), RotateRightKey, 1.f});
        World = UWorld::CreateWorld(EWorldType::Game, FName("TestMap"), AQelvWorldSettings::StaticClass());
        GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(World);
        auto Scene = std::make_unique<FRecordingPhysicsScene>();
        Physics = Scene.get();
        World->SetPhysicsScene(std::move(Scene));
        CellMesh = NewObject<UStaticMesh>(World, FName("CellMesh"));
        FActorSpawnParameters ModeParameters;
        ModeParameters.CustomPreSpawnInitalization = [](AActor* Actor)
        {
            AQelvGameMode* Mode = static_cast<AQelvGameMode*>(Actor);
            Mode->GameStateClass = AQelvGameState::StaticClass();
            Mode->PlayerStateClass = AQelvPlayerState::StaticClass();
        };
        World->SpawnActor<AQelvGameMode>(AQelvGameMode::StaticClass(), FTransform(), ModeParameters);
        Camera = World->SpawnActor<ACameraActor>(
            ACameraActor::StaticClass(), FTransform(FRotator(-90.f, 0.f, 0.f), FVector(0.f, 0.f, CameraHeight)));
        GetWorldSettings()->LevelCamera = TSoftObjectPtr<ACameraActor>(FSoftObjectPath(Camera->GetPathName()));
    }

    void TearDown() override
    {
        Physics = nullptr;
        Scope.reset();
        Machine.reset();
    }

    AQelvWorldSettings* GetWorldSettings() const { return Cast<AQelvWorldSettings>(World->GetWorldSettings()); }
    AQelvGameState* GetGameState() const { return Cast<AQelvGameState>(World->GameState); }

    // A piece of one cell per offset (the first is the root cell, at Location; the others hang
    // under it at their relative offsets), of Class or the native piece class.
    ADraggableActor* SpawnPiece(const FVector& Location, const TArray<FVector>& CellOffsets, UClass* Class = nullptr)
    {
        FActorSpawnParameters Parameters;
        Parameters.CustomPreSpawnInitalization = [this, Location, CellOffsets](AActor* Actor)
        {
            UStaticMeshComponent* Root = nullptr;
            for (int32 Index = 0; Index < CellOffsets.Num(); ++Index)
            {
                UStaticMeshComponent* Cell =
                    NewObject<UStaticMeshComponent>(Actor, FName(FString::Printf("Cell%d", Index)));
                Cell->SetStaticMesh(CellMesh);
                if (Root)
                {
                    Cell->SetupAttachment(Root);
                    Cell->SetRelativeLocation(CellOffsets[Index]);
                    continue;
                }
                Root = Cell;
                Actor->SetRootComponent(Root);
                Root->SetRelativeLocation(Location);
            }
        };
        return World->SpawnActor<ADraggableActor>(Class ? Class : ADraggableActor::StaticClass(), FTransform(),
                                                  Parameters);
    }

    struct FZoneBox
    {
        FVector Location;
        FVector HalfExtent;
        TArray<FName> Tags;
    };
    // A sacrifice zone made of boxes placed in the world; the first box is its root.
    ASacrificeDraggableZone* SpawnSacrificeZone(const TArray<FZoneBox>& Boxes)
    {
        FActorSpawnParameters Parameters;
        Parameters.CustomPreSpawnInitalization = [Boxes](AActor* Actor)
        {
            UBoxComponent* Root = nullptr;
            for (const FZoneBox& Made : Boxes)
            {
                UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
                Box->SetBoxExtent(Made.HalfExtent);
                Box->ComponentTags = Made.Tags;
                // As zones are made in content: sensors that overlap everything and block nothing.
                Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
                Box->SetCollisionResponseToAllChannels(ECR_Overlap);
                if (!Root)
                {
                    Root = Box;
                    Actor->SetRootComponent(Box);
                    Box->SetRelativeLocation(Made.Location);
                    continue;
                }
                Box->SetupAttachment(Root);
                Box->SetRelativeLocation(Made.Location - Boxes[0].Location);
            }
        };
        return World->SpawnActor<ASacrificeDraggableZone>(ASacrificeDraggableZone::StaticClass(), FTransform(),
                                                          Parameters);
    }

    // Logs in a local player: its game player controller (spawned first, so that it ticks before
    // its pawn) possesses a new character of CharacterClass (else the game's) at CharacterLocation.
    void LogInLocalPlayer(const FVector& CharacterLocation = FVector(5000.f, 5000.f, 0.f),
                          UClass* CharacterClass = nullptr)
    {
        FActorSpawnParameters Parameters;
        Parameters.CustomPreSpawnInitalization = [](AActor* Actor)
        { static_cast<APlayerController*>(Actor)->bIsLocalPlayerController = true; };
        Controller =
            World->SpawnActor<AQelvPlayerController>(AQelvPlayerController::StaticClass(), FTransform(), Parameters);
        Character = World->SpawnActor<AQelvCharacter>(CharacterClass ? CharacterClass : AQelvCharacter::StaticClass(),
                                                      FTransform(CharacterLocation));
        Controller->Possess(Character);
    }

    // Places the cursor over a world point (through the level camera).
    void AimAt(const FVector& WorldPoint)
    {
        float ScreenX = 0.f;
        float ScreenY = 0.f;
        ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(WorldPoint, ScreenX, ScreenY));
        ASSERT_TRUE(Controller->SetMouseLocation(ScreenX, ScreenY));
    }
    void Press(FName Key = SelectKey) { Controller->InputKey(Key, IE_Pressed); }
    void Release(FName Key = SelectKey) { Controller->InputKey(Key, IE_Released); }
    void Tick(int32 Frames = 1)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            GEngine->Tick(FrameTime);
        }
    }

    std::unique_ptr<FMachine> Machine;
    std::unique_ptr<FMachine::FScope> Scope;
    UWorld* World = nullptr;
    FRecordingPhysicsScene* Physics = nullptr;
    UStaticMesh* CellMesh = nullptr;
    ACameraActor* Camera = nullptr;
    AQelvPlayerController* Controller = nullptr;
    AQelvCharacter* Character = nullptr;
};
