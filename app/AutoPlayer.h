// FAutoPlayer: plays the local character headless through the real input path, for demos and
// end-to-end runs. Before each frame it moves the mouse and presses or releases the key that the
// project maps to "Select", as a player would: it drags pieces that match an objective out of the
// sacrifice zone's safe area into its sacrifice area, and when no piece matches a two-cell
// objective it pushes two one-cell pieces of that resource together on the merge pad and merges
// them through the Blueprint library. It drags as a hand would: the nearest fitting piece, round
// the other pieces rather than through them, at a pace it can brake from, letting go only once the
// piece has come to rest. A piece that stops getting closer is led around whatever holds it back;
// when that fails too, the plan is given up and the piece left alone for a while, so that another
// piece or objective gets its turn. Pieces that lie off the table are out of its reach. It reads
// the world only to decide; the game changes only through input and the library.
#pragma once

#include "CoreMinimal.h"
#include "DraggableActor.h"
#include "QelvObjective.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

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
    int32 GetGivenUpCount() const { return GivenUp; }
    // Game time spent on plans that were given up, from each plan to its giving up.
    float GetGivenUpSeconds() const { return GivenUpSeconds; }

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
        FStep(EStepKind InKind, ADraggableActor* InPiece, ADraggableActor* InPartner, const FVector& InDestination,
              TArray<FVector> InWaypoints = {})
            : Kind(InKind), Piece(InPiece), Partner(InPartner), Destination(InDestination),
              Waypoints(std::move(InWaypoints))
        {
        }

        EStepKind Kind = EStepKind::Move;
        TWeakObjectPtr<ADraggableActor> Piece;
        TWeakObjectPtr<ADraggableActor> Partner;
        // For a sacrifice: the middle of the safe area's far edge, which the piece has to clear.
        FVector Destination;
        // Points the piece passes first, the next one first: into the safe area, the way round the
        // other pieces, or around whatever held it back.
        TArray<FVector> Waypoints;
        bool bRouted = false;
        int32 Detours = 0;
        int32 MissedPicks = 0;
        // The closest the piece came to where it heads now, and how long ago it last got closer.
        float BestDistance = std::numeric_limits<float>::max();
        float SinceProgress = 0.f;
    };

    struct FSetAside
    {
        TWeakObjectPtr<ADraggableActor> Piece;
        float Until = 0.f;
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
    void RunMove(FStep& Step, float DeltaSeconds);
    bool HoldPiece(FStep& Step, ADraggableActor* Piece);
    FVector GetHeading(const FStep& Step, const ADraggableActor* Piece) const;
    bool IsStalled(FStep& Step, float Distance, float DeltaSeconds) const;
    FVector ChooseDetour(const ADraggableActor* Piece, const FVector& Heading) const;
    // A point to pass on the way to To that keeps the piece clear of the others, when going
    // straight would push more of them than going round.
    std::optional<FVector> ChooseRoute(const ADraggableActor* Piece, const FVector& To) const;
    void Steer(const ADraggableActor* Piece, const FVector& Heading);
    // A drag that went wrong gets a way point: back into the safe area after an exit that went
    // unnoticed, round the obstacle after a stall; after a few of them the plan is given up.
    void Recover(FStep& Step, const ADraggableActor* Piece, const FVector& Heading, bool bMissedExit);
    void RunMerge(FStep& Step);
    void FinishStep(const char* Outcome);
    // Lets go of the plan and leaves its piece alone for a while.
    void Abandon(const char* Reason);
    bool IsSetAside(const ADraggableActor* Piece) const;

    // The first key the project's input settings map to Select; none when no key is.
    static FName FindSelectKey();
    void AimAt(const FVector& WorldLocation);
    void PressSelect();
    void ReleaseSelect();

    AQelvCharacter* GetCharacter() const;
    AQelvPlayerState* GetPlayerState() const;
    // The pieces of a resource within reach, nearest to Near first.
    TArray<ADraggableActor*> FindPieces(int32 ResourceID, const FVector& Near) const;
    bool FindZoneBox(FName Tag, FVector& OutCenter, FVector& OutExtent) const;
    bool FindTableBox(FVector& OutCenter, FVector& OutExtent) const;
    bool IsOnTable(const ADraggableActor* Piece) const;
    // The nearest point to Point that lies well inside the table's edge.
    FVector KeepOnTable(const FVector& Point) const;
    bool FindMergePad(FVector& OutCenter) const;
    void Say(const FString& Text) const;

    TWeakObjectPtr<APlayerController> Controller;
    std::FILE* Output;
    FName SelectKey;
    TArray<FStep> Steps;
    TArray<FSetAside> SetAside;
    EGrip Grip = EGrip::Free;
    // The player's own game clock, and when the current plan was made.
    float Clock = 0.f;
    float PlanTime = 0.f;
    float StepTime = 0.f;
    float IdleTime = 0.f;
    int32 Sacrifices = 0;
    int32 Merges = 0;
    int32 GivenUp = 0;
    float GivenUpSeconds = 0.f;
};
