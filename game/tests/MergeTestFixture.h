// A machine running a game world that has begun play, with the collision profiles that content
// gives a piece's cells and contact boxes and the merge pad, and builders for content classes of
// pieces and merge zones. Pieces are made of 100-unit cubes; a contact box facing outwards from
// a cell sits 75 units from its centre, so that a cell snapped onto it lands on the next cell of
// the grid. The world has no physics: overlaps come from the collision scene alone.
#pragma once

#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "Engine/PhysicsScene.h"
#include "MergeDraggableZone.h"
#include "QelvCharacter.h"

#include <gtest/gtest.h>
#include <memory>

struct FMergeBoxLayout
{
    FVector Location;
    float Yaw = 0.f;
    FVector Extent = FVector(20.f, 40.f, 40.f);
    FVector Scale = FVector::OneVector;

    // The contact box on the side of the cell at CellLocation that faces Yaw (0, 90, 180, -90).
    static FMergeBoxLayout Facing(float InYaw, const FVector& CellLocation = FVector::ZeroVector)
    {
        FMergeBoxLayout Layout;
        Layout.Yaw = InYaw;
        Layout.Location = CellLocation + FRotator(0.f, InYaw, 0.f).RotateVector(FVector(75.f, 0.f, 0.f));
        return Layout;
    }
};

struct FMergeCellLayout
{
    FVector Location;
    TArray<FName> Tags;
};

struct FMergeStateChange
{
    ADraggableActor* Piece;
    EMergeState State;
    bool operator==(const FMergeStateChange& Other) const { return Piece == Other.Piece && State == Other.State; }
};

class FMergeTest : public ::testing::Test
{
protected:
    inline static const FName CellProfile{"PieceCell"};
    inline static const FName SensorProfile{"PieceSensor"};
    inline static const FName PadProfile{"MergePad"};

    void SetUp() override
    {
        FEngineLoop::PreInit();
        Machine = std::make_unique<FMachine>("MergeMachine");
        Scope = std::make_unique<FMachine::FScope>(*Machine);
        AddProfiles(GEngine->ProjectSettings);
        World = CreateQueryWorld(FName("MergeMap"));
        GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(World);
        World->BeginPlay();
        Package = CreatePackage("/Game/MergeContent");
        Red = NewObject<UMaterialInterface>(Package, FName("Red"));
        Blue = NewObject<UMaterialInterface>(Package, FName("Blue"));
        Green = NewObject<UMaterialInterface>(Package, FName("Green"));
        Cube = NewObject<UStaticMesh>(Package, FName("Cube"));
        Cube->Materials = {Red, Blue};
    }

    void TearDown() override
    {
        Scope.reset();
        Machine.reset();
    }

    // Whatever physics the process links, these worlds only query collision.
    static UWorld* CreateQueryWorld(FName Name)
    {
        const FPhysicsScene::FFactory Factory = FPhysicsScene::GetFactory();
        FPhysicsScene::SetFactory({});
        UWorld* Made = UWorld::CreateWorld(EWorldType::Game, Name);
        FPhysicsScene::SetFactory(Factory);
        return Made;
    }

    static void AddProfiles(FProjectSettings& Settings)
    {
        FCollisionProfile Cell;
        Cell.Name = CellProfile;
        Cell.ObjectType = ECC_GameTraceChannel1;
        Cell.Responses[ECC_WorldDynamic] = ECR_Overlap;
        FCollisionProfile Sensor;
        Sensor.Name = SensorProfile;
        Sensor.CollisionEnabled = ECollisionEnabled::QueryOnly;
        Sensor.ObjectType = ECC_WorldDynamic;
        Sensor.DefaultResponse = ECR_Overlap;
        FCollisionProfile Pad;
        Pad.Name = PadProfile;
        Pad.CollisionEnabled = ECollisionEnabled::QueryOnly;
        Pad.DefaultResponse = ECR_Overlap;
        Settings.CollisionProfiles[CellProfile] = Cell;
        Settings.CollisionProfiles[SensorProfile] = Sensor;
        Settings.CollisionProfiles[PadProfile] = Pad;
    }

    // A piece class: the first cell is the root cell, the others and the boxes hang under it.
    // With bSceneRoot the root is a plain scene component, so the piece has no root cell.
    UContentClass* MakePieceClass(const FString& Name, const TArray<FMergeCellLayout>& Cells,
                                  const TArray<FMergeBoxLayout>& Boxes, bool bSceneRoot = false)
    {
        UContentClass* Class = UContentClass::Create(Package, FName(Name), ADraggableActor::StaticClass());
        Class->SetEventImplementation("OnMergeStateChanged",
                                      [this](UObject* Self, void*)
                                      {
                                          auto* Piece = static_cast<ADraggableActor*>(Self);
                                          StateLog.Add({Piece, Piece->MergeState});
                                      });
        Class->SetEventImplementation("OnStaticMeshComponentChanged", [this](UObject* Self, void*)
                                      { CellChanges.Add(static_cast<ADraggableActor*>(Self)); });
        if (bSceneRoot)
        {
            AddTemplate(Class, NewObject<USceneComponent>(Class, FName("Root")), INDEX_NONE);
        }
        for (int32 Index = 0; Index < Cells.Num(); ++Index)
        {
            auto* Cell = NewObject<UStaticMeshComponent>(Class, FName(FString::Printf("Cell%d", Index)));
            Cell->SetStaticMesh(Cube);
            Cell->SetCollisionProfileName(CellProfile);
            Cell->RelativeLocation = Cells[Index].Location;
            Cell->ComponentTags = Cells[Index].Tags;
            AddTemplate(Class, Cell, Index == 0 && !bSceneRoot ? INDEX_NONE : 0);
        }
        for (int32 Index = 0; Index < Boxes.Num(); ++Index)
        {
            auto* Box = NewObject<UBoxComponent>(Class, FName(FString::Printf("Box%d", Index)));
            Box->SetBoxExtent(Boxes[Index].Extent);
            Box->SetCollisionProfileName(SensorProfile);
            Box->RelativeLocation = Boxes[Index].Location;
            Box->RelativeRotation = FRotator(0.f, Boxes[Index].Yaw, 0.f);
            Box->RelativeScale3D = Boxes[Index].Scale;
            AddTemplate(Class, Box, 0);
        }
        return Class;
    }

    // A piece of cells in a row along X from the root cell, with contact boxes on both ends.
    UContentClass* MakeBarClass(const FString& Name, int32 CellCount)
    {
        TArray<FMergeCellLayout> Cells;
        for (int32 Index = 0; Index < CellCount; ++Index)
        {
            Cells.Add({FVector(100.f * static_cast<float>(Index), 0.f, 0.f), {}});
        }
        const FVector Last(100.f * static_cast<float>(CellCount - 1), 0.f, 0.f);
        return MakePieceClass(Name, Cells, {FMergeBoxLayout::Facing(180.f), FMergeBoxLayout::Facing(0.f, Last)});
    }

    ADraggableActor* SpawnPiece(UClass* Class, const FVector& Location, int32 ResourceID = 0,
                                const FRotator& Rotation = FRotator::ZeroRotator)
    {
        FActorSpawnParameters Parameters;
        Parameters.CustomPreSpawnInitalization = [ResourceID](AActor* Actor)
        {
            ApplyCollisionProfiles(Actor);
            static_cast<ADraggableActor*>(Actor)->ResourceID = ResourceID;
        };
        const FTransform Transform(Rotation, Location);
        return Cast<ADraggableActor>(World->SpawnActor(Class, &Transform, Parameters));
    }

    // A merge zone with one box of the given half extent, tagged "MergeZone" unless told not to.
    AMergeDraggableZone* SpawnPad(const FVector& Location, const FVector& Extent, bool bTagged = true)
    {
        UContentClass* Class = UContentClass::Create(Package, FName(FString::Printf("BP_Pad%d_C", PadCount++)),
                                                     AMergeDraggableZone::StaticClass());
        auto* Area = NewObject<UBoxComponent>(Class, FName("Area"));
        Area->SetBoxExtent(Extent);
        Area->SetCollisionProfileName(PadProfile);
        if (bTagged)
        {
            Area->ComponentTags.Add(FName("mergezone"));
        }
        AddTemplate(Class, Area, INDEX_NONE);
        FActorSpawnParameters Parameters;
        Parameters.CustomPreSpawnInitalization = ApplyCollisionProfiles;
        const FTransform Transform(Location);
        return Cast<AMergeDraggableZone>(World->SpawnActor(Class, &Transform, Parameters));
    }

    // A character whose class counts its merge-success events; far from every pad.
    AQelvCharacter* SpawnCharacter()
    {
        if (!CharacterClass)
        {
            CharacterClass =
                UContentClass::Create(Package, FName("BP_MergeCharacter_C"), AQelvCharacter::StaticClass());
            CharacterClass->SetEventImplementation("OnMergeSuccessful",
                                                   [this](UObject*, void*) { ++MergeSuccessCount; });
        }
        const FTransform Transform(FVector(0.f, 0.f, -10000.f));
        return Cast<AQelvCharacter>(World->SpawnActor(CharacterClass, &Transform));
    }

    static void MoveTo(ADraggableActor* Piece, const FVector& Location) { Piece->SetActorLocation(Location); }

    void CollectGarbage() { Machine->GetStore().CollectGarbage(); }

    std::unique_ptr<FMachine> Machine;
    std::unique_ptr<FMachine::FScope> Scope;
    UWorld* World = nullptr;
    UPackage* Package = nullptr;
    UStaticMesh* Cube = nullptr;
    UMaterialInterface* Red = nullptr;
    UMaterialInterface* Blue = nullptr;
    UMaterialInterface* Green = nullptr;
    TArray<FMergeStateChange> StateLog;
    TArray<ADraggableActor*> CellChanges;
    int32 MergeSuccessCount = 0;

private:
    static void AddTemplate(UContentClass* Class, UObject* Template, int32 Parent)
    {
        Class->ComponentTemplates.Add(Template);
        Class->ComponentTemplateParents.Add(Parent);
    }

    // Loaded content carries every response of its collision profile; a template copy carries
    // only the profile's name, so the profile is applied again before the components register.
    static void ApplyCollisionProfiles(AActor* Actor)
    {
        for (UActorComponent* Component : Actor->GetComponents())
        {
            if (auto* Primitive = Cast<UPrimitiveComponent>(Component))
            {
                Primitive->SetCollisionProfileName(Primitive->GetCollisionProfileName());
            }
        }
    }

    UContentClass* CharacterClass = nullptr;
    int32 PadCount = 0;
};
