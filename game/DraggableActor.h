// A piece: a physically simulated actor made of cells (static-mesh components on a 100-unit grid
// under the root cell) and contact boxes. The local player's character picks it, pulls it by a
// force, turns it by impulses, merges it with touching pieces of its resource and sacrifices it.
// Pieces are not replicated: each machine simulates its own copies.
#pragma once

#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Curves/CurveFloat.h"
#include "GameFramework/Actor.h"
#include "QelvShapeDefinition.h"

enum class EMergeState : uint8
{
    None,
    OnPadButUnmergable,
    OnPadAndMergable,
    JustMerged,
};
DECLARE_UENUM(EMergeState)

class ADraggableActor : public AActor
{
    DECLARE_UCLASS(ADraggableActor, AActor)

public:
    explicit ADraggableActor(const FObjectInitializer& ObjectInitializer);

    float DragForceBaseMultiplier = 100.f;
    float MassExpOnStaticMeshNum = 1.f;
    float DragSprintMultiplier = 100.f;
    float RotateMultiplier = 100.f;
    float RotateExpOnStaticMeshNum = 1.f;
    bool RotateAsVelChange = false;
    FRuntimeFloatCurve DragForce;
    float Mass = 177.83f;
    float DragLineThickness = 2.f;
    FVector GrabOffset;
    FColor Color = FColor(255, 255, 0, 255);
    FColor DrawLineColor = FColor(0, 0, 0, 255);
    int32 ResourceID = -1;
    bool bDraging = false;
    EMergeState MergeState = EMergeState::None;
    FQelvShapeDefinition ShapeDefinition;
    float LastReleaseTime = 0.f;
    UStaticMeshComponent* MasterStaticMesh = nullptr;
    TArray<UStaticMeshComponent*> StaticMeshes;
    TArray<UBoxComponent*> BoxComponents;
    FVector LocalCenter;
    ADraggableActor* MergedInto = nullptr;

    void BeginPlay() override;

    FVector GetDraggableCenter() const;

    // Blueprint events; the native events keep the grab point, dragging flag and release time.
    void OnDraggableSelected(const FVector& dragPoint);
    void OnDraggableReleased();
    void OnDragged(float distance);
    void OnMergeStateChanged();
    void OnStaticMeshComponentChanged();

    virtual void OnDragged_Implementation(float distance);
    virtual void OnDraggableReleased_Implementation();
    virtual void OnDraggableSelected_Implementation(const FVector& dragPoint);
    // Pulls the piece towards Target, measured horizontally from the grab point.
    virtual void ApplyDragForce(const FVector& Target, float DeltaSeconds);
    virtual float GetDragPlaneHeight();
    virtual void ApplyRotation(float Value);

    void RefreshComponents();
    void UpdateMass();
    void UpdateShapeDefinition();
    void SetMergeState(EMergeState NewState);

    // Cell origin tags: the first tag beginning with "Name:" (in any letter case).
    static FString GetNameTag(const UStaticMeshComponent* Cell);
    static FString GetOrCreateNameTag(UStaticMeshComponent* Cell);
    UStaticMeshComponent* FindStaticMeshByNameTag(const FString& Tag) const;

    // The closest contact of one of this piece's boxes with a cell owned by Other: its squared
    // distance, or 3.4e38 with both outputs none.
    float FindClosestContact(ADraggableActor* Other, UBoxComponent*& OutBox, UStaticMeshComponent*& OutMesh) const;
    // Turns and moves the piece that carries Mesh so that Mesh lies flat, 25 units in front of Box.
    static void SnapToContact(UBoxComponent* Box, UStaticMeshComponent* Mesh);
    // Copies every cell and box of From (through MergedInto chains) into Into and destroys From.
    static void MergeActors(ADraggableActor* Into, ADraggableActor* From);
};
