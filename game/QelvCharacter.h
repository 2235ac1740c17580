// The game's player pawn. It turns one player's mouse and keys into operations on pieces: "Select"
// picks and holds the piece under the cursor, each tick of the locally controlled character pulls
// the held piece across the horizontal plane at its height and updates the merge pad, and two
// axes turn the held piece. It also merges touching pieces on request and sacrifices pieces.
#pragma once

#include "DraggableActor.h"
#include "GameFramework/Character.h"
#include "QelvPlayerState.h"

class UInputComponent;

// One planned merge: a contact box of one piece and the partner's cell that it touches.
struct MergePair
{
    UBoxComponent* Box = nullptr;
    UStaticMeshComponent* Mesh = nullptr;
};

class AQelvCharacter : public ACharacter
{
    DECLARE_UCLASS(AQelvCharacter, ACharacter)

public:
    explicit AQelvCharacter(const FObjectInitializer& ObjectInitializer);

    TSubclassOf<ADraggableActor> CheatSpawnActor;
    float DigitalRotationMultiplier = 0.25f;
    TArray<ADraggableActor*> TouchingDraggableActors;
    TArray<ADraggableActor*> MergeableDraggableActors;
    ADraggableActor* DraggedActor = nullptr;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void Possessed(AController* NewController) override;
    void BindPlayerInput(UInputComponent* PlayerInputComponent) override;

    void MergeTouchingDraggableActors();
    void OnMergeSuccessful();
    void OnSacrifice();
    // The reliable server call that reports a sacrifice.
    void Server_SacrificePiece(EPlayerDuality duality, int32 resourceID, float resourceAmount, uint32 shapeCode);
    virtual void Server_SacrificePiece_Implementation(EPlayerDuality duality, int32 resourceID, float resourceAmount,
                                                      uint32 shapeCode);
    // A client's word on a sacrifice is checked before it counts: the amount must be what a piece
    // of the map sends, the shape must fit in its cells, the match must be undecided, and the
    // player cannot sacrifice more cells than the map holds.
    bool Server_SacrificePiece_Validate(EPlayerDuality duality, int32 resourceID, float resourceAmount,
                                        uint32 shapeCode) const;

    void OnSelectPressed();
    void OnSelectReleased();
    void OnRotateAxis(float Value);
    void OnRotateDigitalAxis(float Value);
    void UpdateTouchingDraggableActors();
    EMergeState MergeStateFor(ADraggableActor* Piece) const;
    void SacrificePiece(ADraggableActor* Piece);
    bool FindBestMergePartner(ADraggableActor* Piece, MergePair& OutPair) const;

private:
    void OnCheatAction() {}
    // The ray under the mouse cursor; false without a player controller or a ray.
    bool GetCursorRay(FVector& OutOrigin, FVector& OutDirection) const;
    void ReleaseDraggedActor();
    // Where the cursor ray meets the horizontal plane at the held piece's height; false without
    // a ray or a finite meeting point.
    bool GetDragTarget(FVector& OutTarget) const;
};
