// FAutoPlayer: plays the local character headless through the real input path, for demos and
// end-to-end runs. Before each frame it moves the mouse and presses or releases the key that the
// project maps to "Select", as a player would: it drags pieces that match an objective out of the sacrifice zone's safe
// area into its sacrifice area, and when no piece matches a two-cell objective it pushes two one-cell pieces of that
// resource together on the merge pad and merges them through the Blueprint library. It reads the world only to decide;
// the game changes only through input and the library.
#pragma once

#include "CoreMinimal.h"
#include "DraggableActor.h"
#include "QelvObjective.h"

#include <cstdio>
#include <optional>

class APlayerController;
class AQelvCharacter;
class AQelvPlayerState;
class UBoxComponent;

class FAutoPlayer
{
public:
    FAutoPlayer(APlayerController* InController, std::FILE* InOutput);

    void BeforeTick(float DeltaSeconds);
    int32 GetSacrificeCount() const { return Sacrifices; }
    int32 GetMergeCount() const { return Merges; }

private:
    enum class EStepKind : uint8
    {
        Move,
        Join,
        Sacrifice,
        Merge,
    };

    // Move drags a piece to a point and lets go there; Join does so too but lets go as soon as
    // the pad calls the piece mergeable; Sacrifice drags it until it is gone; Merge waits for
    // the pad to call the pair mergeable and merges.
    struct FStep
    {
        EStepKind Kind = EStepKind::Move;
        TWeakObjectPtr<ADraggableActor> Piece;
        TWeakObjectPtr<ADraggableActor> Partner;
        FVector Destination;
    };

    enum class EGrip : uint8
    {
        Free,
        Aiming,
        Holding,
    };

    void Plan();
    bool PlanSacrifice(const FQelvObjective& Objective);
    bool PlanMerge(const FQelvObjective& Objective);
    void RunStep(FStep& Step, float DeltaSeconds);
    void RunMove(FStep& Step);
    void RunMerge(FStep& Step);
    void FinishStep(const char* Outcome);
    void Abandon(const char* Reason);

    // The first key the project's input settings map to Select; none when no key is.
    static FName FindSelectKey();
    void AimAt(const FVector& WorldLocation);
    void PressSelect();
    void ReleaseSelect();

    AQelvCharacter* GetCharacter() const;
    AQelvPlayerState* GetPlayerState() const;
    TArray<ADraggableActor*> FindPieces(int32 ResourceID) const;
    bool FindZoneBox(FName Tag, FVector& OutCenter, FVector& OutExtent) const;
    bool FindMergePad(FVector& OutCenter) const;
    void Say(const FString& Text) const;

    TWeakObjectPtr<APlayerController> Controller;
    std::FILE* Output;
    FName SelectKey;
    TArray<FStep> Steps;
    EGrip Grip = EGrip::Free;
    float StepTime = 0.f;
    float IdleTime = 0.f;
    int32 Sacrifices = 0;
    int32 Merges = 0;
};
