#include "AutoPlayer.h"

#include "Components/BoxComponent.h"
#include "Engine/Engine.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "MergeDraggableZone.h"
#include "QelvBlueprintLibrary.h"
#include "QelvCharacter.h"
#include "QelvGameWorld.h"
#include "QelvPlayerState.h"
#include "SacrificeDraggableZone.h"
#include "TesmarLog.h"

#include <algorithm>

namespace
{
const FName SelectAction("Select");
const FName TableProfile("Table");
// Close enough that a released piece lies where it was meant to.
constexpr float ArrivalTolerance = 40.f;
// Slow enough that a released piece stays about where it was let go.
constexpr float RestingSpeed = 60.f;
// A step that takes longer than this has failed, however it goes on (a piece that crawls, a pad
// that does not call a pair mergeable).
constexpr float StepTimeout = 12.f;
// Pause between plans, so that pieces come to rest and the pad updates their merge states.
constexpr float PauseBetweenPlans = 0.5f;
// How far ahead of the dragged piece the cursor moves at most.
constexpr float CursorLead = 150.f;
// The pace of a drag, and the braking it plans with: well within what the drag force achieves
// against the table's friction, so that the piece stops where it is meant to.
constexpr float DragSpeed = 1200.f;
constexpr float BrakingAcceleration = 900.f;
// How far the cursor leads for each unit of speed the piece lacks (or has too much).
constexpr float SteerSeconds = 0.25f;
// A drag that has not brought the piece this much closer for this long is held back.
constexpr float Progress = 25.f;
constexpr float StallSeconds = 1.5f;
// A held-back piece is led this far to the side and back before it heads on, at most this often.
constexpr float DetourSide = 250.f;
constexpr float DetourBack = 100.f;
// Near enough to a way point to head on from it.
constexpr float WaypointTolerance = 80.f;
constexpr int32 MaxDetours = 2;
// Way points keep this far inside the table's edge.
constexpr float TableMargin = 200.f;
// A route's way point lies on a grid of this spacing; it may be this much longer than going
// straight for each cell of another piece that it keeps clear of.
constexpr float RouteGrid = 100.f;
constexpr float CellInTheWayCost = 400.f;
constexpr int32 MaxMissedPicks = 3;
// How long a piece whose plan was given up is left alone.
constexpr float SetAsideSeconds = 10.f;
// Cells lie on a 100-unit grid; the merge copies a cell next to the contact it touches.
constexpr float CellSize = 100.f;
// From a cell's centre to its farthest corner in the table's plane, however it is turned.
constexpr float CellReach = CellSize * 0.7072f;

bool IsLive(const ADraggableActor* Piece)
{
    return IsValid(Piece) && !Piece->IsActorBeingDestroyed() && !Piece->MergedInto;
}

uint32 DominoCode()
{
    FQelvShapeDefinition Domino;
    Domino.SetCell(0, 0, true);
    Domino.SetCell(1, 0, true);
    return Domino.ToShapeCode();
}

FVector Flat(const FVector& V)
{
    return FVector(V.X, V.Y, 0.f);
}

float DistanceXY(const FVector& A, const FVector& B)
{
    return Flat(A - B).Size();
}

FVector GetVelocityXY(const ADraggableActor* Piece)
{
    return Piece->MasterStaticMesh ? Flat(Piece->MasterStaticMesh->GetPhysicsLinearVelocity()) : FVector::ZeroVector;
}

FVector ClampSize(const FVector& V, float MaxSize)
{
    const float Size = V.Size();
    return Size > MaxSize ? V * (MaxSize / Size) : V;
}

// How far the piece reaches beyond its centre along +X (Sign 1) or -X (Sign -1).
float ReachAlongX(const ADraggableActor* Piece, float Sign)
{
    const float CenterX = Piece->GetDraggableCenter().X;
    float Reach = 0.f;
    for (const UStaticMeshComponent* Cell : Piece->StaticMeshes)
    {
        Reach = FMath::Max(Reach, Sign * (Cell->GetComponentLocation().X - CenterX));
    }
    return Reach + CellReach;
}

// How far the piece reaches from its centre, however it is turned.
float ReachOf(const ADraggableActor* Piece)
{
    const FVector Center = Piece->GetDraggableCenter();
    float Reach = 0.f;
    for (const UStaticMeshComponent* Cell : Piece->StaticMeshes)
    {
        Reach = FMath::Max(Reach, DistanceXY(Cell->GetComponentLocation(), Center));
    }
    return Reach + CellReach;
}

TArray<FVector> FindOtherCells(const UWorld* World, const ADraggableActor* Piece)
{
    TArray<FVector> Cells;
    for (TActorIterator<ADraggableActor> It(World); It; ++It)
    {
        if (*It == Piece || !IsLive(*It))
        {
            continue;
        }
        for (const UStaticMeshComponent* Cell : It->StaticMeshes)
        {
            Cells.Add(Cell->GetComponentLocation());
        }
    }
    return Cells;
}

float DistanceToSegmentXY(const FVector& Point, const FVector& A, const FVector& B)
{
    const FVector AB = Flat(B - A);
    const float LengthSquared = AB.SizeSquared();
    const float T =
        LengthSquared > 0.f ? FMath::Clamp(FVector::DotProduct(Flat(Point - A), AB) / LengthSquared, 0.f, 1.f) : 0.f;
    return DistanceXY(Point, A + AB * T);
}

// The cost of a straight drag from A to B: its length, and the cells it would push aside.
float DragCost(const TArray<FVector>& OtherCells, const FVector& A, const FVector& B, float Clearance)
{
    int32 InTheWay = 0;
    for (const FVector& Cell : OtherCells)
    {
        InTheWay += DistanceToSegmentXY(Cell, A, B) < Clearance ? 1 : 0;
    }
    return DistanceXY(A, B) + CellInTheWayCost * static_cast<float>(InTheWay);
}
} // namespace

FAutoPlayer::FAutoPlayer(APlayerController* InController, std::FILE* InOutput)
    : Controller(InController), Output(InOutput), SelectKey(FindSelectKey())
{
    if (SelectKey.IsNone())
    {
        UE_LOG(LogTesmar, Warning, "no key is mapped to the action Select: the automatic player cannot play");
    }
}

FName FAutoPlayer::FindSelectKey()
{
    for (const FInputActionKeyMapping& Mapping : GEngine->ProjectSettings.ActionMappings)
    {
        if (Mapping.ActionName == SelectAction)
        {
            return Mapping.Key;
        }
    }
    return NAME_None;
}

void FAutoPlayer::BeforeTick(float DeltaSeconds)
{
    if (!Controller.Get() || !GetCharacter() || SelectKey.IsNone())
    {
        return;
    }
    Clock += DeltaSeconds;
    if (Steps.Num() == 0)
    {
        IdleTime += DeltaSeconds;
        if (IdleTime >= PauseBetweenPlans)
        {
            IdleTime = 0.f;
            Plan();
        }
        return;
    }
    RunStep(Steps[0], DeltaSeconds);
}

void FAutoPlayer::Plan()
{
    const AQelvPlayerState* PlayerState = GetPlayerState();
    if (!PlayerState)
    {
        return;
    }
    PlanTime = Clock;
    for (int32 Index = SetAside.Num() - 1; Index >= 0; --Index)
    {
        if (SetAside[Index].Until <= Clock)
        {
            SetAside.RemoveAt(Index);
        }
    }
    // The objective that runs out first is the most urgent.
    TArray<FQelvObjective> Objectives = PlayerState->ActiveObjectives;
    std::sort(Objectives.begin(), Objectives.end(),
              [](const FQelvObjective& A, const FQelvObjective& B)
              { return A.AddedTimestamp + A.Duration < B.AddedTimestamp + B.Duration; });
    for (const FQelvObjective& Objective : Objectives)
    {
        if (PlanSacrifice(Objective) || PlanMerge(Objective))
        {
            return;
        }
    }
}

bool FAutoPlayer::PlanSacrifice(const FQelvObjective& Objective)
{
    FVector SafeCenter, SafeExtent;
    if (!FindZoneBox("SafeZone", SafeCenter, SafeExtent))
    {
        return false;
    }
    for (ADraggableActor* Piece : FindPieces(Objective.ResourceID, SafeCenter))
    {
        if (!FQelvShapeDefinition::ShapeCodesMatch(Objective.ShapeCode, Piece->ShapeDefinition.ToShapeCode()))
        {
            continue;
        }
        // Into the safe area first: the sacrifice happens when the piece leaves it again while
        // it still lies in the sacrifice area, so it heads on to just past the safe area's edge.
        Steps.Add(
            FStep(EStepKind::Sacrifice, Piece, nullptr, SafeCenter + FVector(SafeExtent.X, 0.f, 0.f), {SafeCenter}));
        Say(FString::Printf("sacrifices %s (resource %d) for objective %d", *Piece->GetName(), Piece->ResourceID,
                            Objective.ObjectiveId));
        return true;
    }
    return false;
}

bool FAutoPlayer::PlanMerge(const FQelvObjective& Objective)
{
    FVector PadCenter;
    if (!FQelvShapeDefinition::ShapeCodesMatch(Objective.ShapeCode, DominoCode()) || !FindMergePad(PadCenter))
    {
        return false;
    }
    TArray<ADraggableActor*> Singles;
    for (ADraggableActor* Piece : FindPieces(Objective.ResourceID, PadCenter))
    {
        if (Piece->StaticMeshes.Num() == 1)
        {
            Singles.Add(Piece);
        }
    }
    if (Singles.Num() < 2)
    {
        return false;
    }
    Steps.Add(FStep(EStepKind::Move, Singles[0], nullptr, PadCenter));
    Steps.Add(FStep(EStepKind::Join, Singles[1], Singles[0], PadCenter + FVector(CellSize, 0.f, 0.f)));
    Steps.Add(FStep(EStepKind::Merge, Singles[0], Singles[1], PadCenter));
    Say(FString::Printf("merges %s and %s (resource %d) on the merge pad for objective %d", *Singles[0]->GetName(),
                        *Singles[1]->GetName(), Objective.ResourceID, Objective.ObjectiveId));
    return true;
}

void FAutoPlayer::RunStep(FStep& Step, float DeltaSeconds)
{
    StepTime += DeltaSeconds;
    if (StepTime > StepTimeout)
    {
        Abandon("took too long");
        return;
    }
    if (Step.Kind == EStepKind::Merge)
    {
        RunMerge(Step);
        return;
    }
    RunMove(Step, DeltaSeconds);
}

void FAutoPlayer::RunMove(FStep& Step, float DeltaSeconds)
{
    ADraggableActor* Piece = Step.Piece.Get();
    if (!IsLive(Piece))
    {
        // The sacrifice destroys the piece as it leaves the safe area.
        if (Step.Kind == EStepKind::Sacrifice)
        {
            ++Sacrifices;
            ReleaseSelect();
            FinishStep("sacrificed");
            return;
        }
        Abandon("the piece is gone");
        return;
    }
    if (!HoldPiece(Step, Piece))
    {
        return;
    }
    if (!Step.bRouted)
    {
        Step.bRouted = true;
        if (const std::optional<FVector> Via = ChooseRoute(Piece, GetHeading(Step, Piece)))
        {
            Step.Waypoints.Insert(*Via, 0);
        }
    }
    const FVector Center = Piece->GetDraggableCenter();
    if (Step.Waypoints.Num() > 0 && DistanceXY(Center, Step.Waypoints[0]) < WaypointTolerance)
    {
        Step.Waypoints.RemoveAt(0);
        Step.BestDistance = std::numeric_limits<float>::max();
    }
    const FVector Heading = GetHeading(Step, Piece);
    const bool bResting = GetVelocityXY(Piece).Size() < RestingSpeed;
    const bool bArrived = Step.Kind != EStepKind::Sacrifice && Step.Waypoints.Num() == 0 && bResting &&
                          DistanceXY(Center, Step.Destination) < ArrivalTolerance;
    const bool bJoined = Step.Kind == EStepKind::Join && Piece->MergeState == EMergeState::OnPadAndMergable;
    if (bArrived || bJoined)
    {
        ReleaseSelect();
        FinishStep(nullptr);
        return;
    }
    // Past the safe area's edge and still there: its leaving went unnoticed, so it goes back in
    // and out again.
    const bool bMissedExit = Step.Kind == EStepKind::Sacrifice && Step.Waypoints.Num() == 0 && bResting &&
                             DistanceXY(Center, Heading) < ArrivalTolerance;
    if (bMissedExit || IsStalled(Step, DistanceXY(Center, Heading), DeltaSeconds))
    {
        Recover(Step, Piece, Heading, bMissedExit);
        return;
    }
    Steer(Piece, Heading);
}

void FAutoPlayer::Recover(FStep& Step, const ADraggableActor* Piece, const FVector& Heading, bool bMissedExit)
{
    if (Step.Detours == MaxDetours)
    {
        Abandon(bMissedExit ? "the piece left the safe area unsacrificed" : "the piece is stuck");
        return;
    }
    ++Step.Detours;
    Step.Waypoints.Insert(bMissedExit ? Step.Destination - FVector(ReachAlongX(Piece, 1.f) + Progress, 0.f, 0.f)
                                      : ChooseDetour(Piece, Heading),
                          0);
    Step.BestDistance = std::numeric_limits<float>::max();
}

bool FAutoPlayer::HoldPiece(FStep& Step, ADraggableActor* Piece)
{
    if (Grip == EGrip::Free)
    {
        AimAt(Piece->GetDraggableCenter());
        PressSelect();
        Grip = EGrip::Aiming;
        return false;
    }
    if (Grip == EGrip::Holding)
    {
        return true;
    }
    if (GetCharacter()->DraggedActor == Piece)
    {
        Grip = EGrip::Holding;
        return true;
    }
    // Something else was under the cursor; let go and try again, a few times.
    ReleaseSelect();
    if (++Step.MissedPicks == MaxMissedPicks)
    {
        Abandon("the piece cannot be picked");
    }
    return false;
}

FVector FAutoPlayer::GetHeading(const FStep& Step, const ADraggableActor* Piece) const
{
    if (Step.Waypoints.Num() > 0)
    {
        return Step.Waypoints[0];
    }
    if (Step.Kind == EStepKind::Sacrifice)
    {
        // Out of the safe area once its trailing side has cleared the edge.
        return Step.Destination + FVector(ReachAlongX(Piece, -1.f) + Progress, 0.f, 0.f);
    }
    return Step.Destination;
}

bool FAutoPlayer::IsStalled(FStep& Step, float Distance, float DeltaSeconds) const
{
    if (Distance < Step.BestDistance - Progress)
    {
        Step.BestDistance = Distance;
        Step.SinceProgress = 0.f;
        return false;
    }
    Step.SinceProgress += DeltaSeconds;
    // A piece that lies at its destination but still drifts is not held back by anything.
    return Step.SinceProgress > StallSeconds && Distance > ArrivalTolerance;
}

FVector FAutoPlayer::ChooseDetour(const ADraggableActor* Piece, const FVector& Heading) const
{
    const FVector Center = Piece->GetDraggableCenter();
    const FVector Ahead = Flat(Heading - Center).GetSafeNormal();
    const FVector Side(-Ahead.Y, Ahead.X, 0.f);
    const TArray<FVector> OtherCells = FindOtherCells(Controller.Get()->GetWorld(), Piece);
    FVector Best = Center;
    float BestClearance = -1.f;
    for (const float Sign : {1.f, -1.f})
    {
        const FVector Candidate = KeepOnTable(Center - Ahead * DetourBack + Side * (Sign * DetourSide));
        // The farther from the nearest other cell, the freer the way.
        float Clearance = std::numeric_limits<float>::max();
        for (const FVector& Cell : OtherCells)
        {
            Clearance = FMath::Min(Clearance, DistanceXY(Cell, Candidate));
        }
        if (Clearance > BestClearance)
        {
            Best = Candidate;
            BestClearance = Clearance;
        }
    }
    return Best;
}

std::optional<FVector> FAutoPlayer::ChooseRoute(const ADraggableActor* Piece, const FVector& To) const
{
    FVector TableCenter, TableExtent;
    if (!FindTableBox(TableCenter, TableExtent))
    {
        return std::nullopt;
    }
    const TArray<FVector> OtherCells = FindOtherCells(Controller.Get()->GetWorld(), Piece);
    const FVector From = Piece->GetDraggableCenter();
    const float Clearance = ReachOf(Piece) + CellReach;
    float BestCost = DragCost(OtherCells, From, To, Clearance);
    std::optional<FVector> Best;
    const FVector Low = TableCenter - TableExtent + FVector(TableMargin, TableMargin, 0.f);
    const FVector High = TableCenter + TableExtent - FVector(TableMargin, TableMargin, 0.f);
    for (float X = Low.X; X <= High.X; X += RouteGrid)
    {
        for (float Y = Low.Y; Y <= High.Y; Y += RouteGrid)
        {
            const FVector Via(X, Y, From.Z);
            const float Cost = DragCost(OtherCells, From, Via, Clearance) + DragCost(OtherCells, Via, To, Clearance);
            if (Cost < BestCost)
            {
                BestCost = Cost;
                Best = Via;
            }
        }
    }
    return Best;
}

FVector FAutoPlayer::KeepOnTable(const FVector& Point) const
{
    FVector TableCenter, TableExtent;
    if (!FindTableBox(TableCenter, TableExtent))
    {
        return Point;
    }
    return FVector(
        FMath::Clamp(Point.X, TableCenter.X - TableExtent.X + TableMargin, TableCenter.X + TableExtent.X - TableMargin),
        FMath::Clamp(Point.Y, TableCenter.Y - TableExtent.Y + TableMargin, TableCenter.Y + TableExtent.Y - TableMargin),
        Point.Z);
}

void FAutoPlayer::Steer(const ADraggableActor* Piece, const FVector& Heading)
{
    // The cursor leads the piece the way its speed should change: toward the heading at a pace
    // from which it can still brake to a stop there, as a hand would.
    const FVector Center = Piece->GetDraggableCenter();
    const FVector ToHeading = Flat(Heading - Center);
    const float Distance = ToHeading.Size();
    const float Speed = FMath::Min(DragSpeed, FMath::Sqrt(2.f * BrakingAcceleration * Distance));
    const FVector Wanted = Distance > KINDA_SMALL_NUMBER ? ToHeading * (Speed / Distance) : FVector::ZeroVector;
    AimAt(Center + ClampSize((Wanted - GetVelocityXY(Piece)) * SteerSeconds, CursorLead));
}

void FAutoPlayer::RunMerge(FStep& Step)
{
    ADraggableActor* Piece = Step.Piece.Get();
    ADraggableActor* Partner = Step.Partner.Get();
    if (!IsLive(Piece) || !IsLive(Partner))
    {
        Abandon("a piece left the pad");
        return;
    }
    if (Piece->MergeState != EMergeState::OnPadAndMergable && Partner->MergeState != EMergeState::OnPadAndMergable)
    {
        return;
    }
    UQelvBlueprintLibrary::TriggerMerge(Controller.Get());
    if (IsLive(Piece) && IsLive(Partner))
    {
        Abandon("the pad did not merge the pair");
        return;
    }
    ++Merges;
    FinishStep("merged");
}

void FAutoPlayer::FinishStep(const char* Outcome)
{
    if (Outcome)
    {
        Say(Outcome);
    }
    Steps.RemoveAt(0);
    StepTime = 0.f;
}

void FAutoPlayer::Abandon(const char* Reason)
{
    ReleaseSelect();
    Say(FString::Printf("gives up its plan: %s", Reason));
    ++GivenUp;
    GivenUpSeconds += Clock - PlanTime;
    if (Steps.Num() > 0 && Steps[0].Piece.Get())
    {
        SetAside.Add({Steps[0].Piece, Clock + SetAsideSeconds});
    }
    Steps.Empty();
    StepTime = 0.f;
}

void FAutoPlayer::AimAt(const FVector& WorldLocation)
{
    float X = 0.f;
    float Y = 0.f;
    if (Controller.Get()->ProjectWorldLocationToScreen(WorldLocation, X, Y))
    {
        Controller.Get()->SetMouseLocation(X, Y);
    }
}

void FAutoPlayer::PressSelect()
{
    Controller.Get()->InputKey(SelectKey, IE_Pressed);
}

void FAutoPlayer::ReleaseSelect()
{
    if (Grip != EGrip::Free)
    {
        Controller.Get()->InputKey(SelectKey, IE_Released);
    }
    Grip = EGrip::Free;
}

AQelvCharacter* FAutoPlayer::GetCharacter() const
{
    return Cast<AQelvCharacter>(Controller.Get()->GetPawn());
}

AQelvPlayerState* FAutoPlayer::GetPlayerState() const
{
    return Cast<AQelvPlayerState>(Controller.Get()->PlayerState);
}

TArray<ADraggableActor*> FAutoPlayer::FindPieces(int32 ResourceID, const FVector& Near) const
{
    TArray<ADraggableActor*> Pieces;
    for (TActorIterator<ADraggableActor> It(Controller.Get()->GetWorld()); It; ++It)
    {
        if (IsLive(*It) && It->ResourceID == ResourceID && !IsSetAside(*It) && IsOnTable(*It))
        {
            Pieces.Add(*It);
        }
    }
    // The nearest first: the shortest drag, past the fewest other pieces.
    Pieces.Sort([&Near](const ADraggableActor* A, const ADraggableActor* B)
                { return DistanceXY(A->GetDraggableCenter(), Near) < DistanceXY(B->GetDraggableCenter(), Near); });
    return Pieces;
}

bool FAutoPlayer::FindZoneBox(FName Tag, FVector& OutCenter, FVector& OutExtent) const
{
    for (TActorIterator<ASacrificeDraggableZone> It(Controller.Get()->GetWorld()); It; ++It)
    {
        for (UActorComponent* Component : It->GetComponents())
        {
            const UBoxComponent* Box = Cast<UBoxComponent>(Component);
            if (Box && Box->ComponentHasTag(Tag))
            {
                OutCenter = Box->GetComponentLocation();
                OutExtent = Box->GetScaledBoxExtent();
                return true;
            }
        }
    }
    return false;
}

bool FAutoPlayer::IsSetAside(const ADraggableActor* Piece) const
{
    return SetAside.IndexOfByPredicate([Piece](const FSetAside& Entry) { return Entry.Piece.Get() == Piece; }) !=
           INDEX_NONE;
}

bool FAutoPlayer::FindTableBox(FVector& OutCenter, FVector& OutExtent) const
{
    for (TActorIterator<AActor> It(Controller.Get()->GetWorld()); It; ++It)
    {
        for (UActorComponent* Component : It->GetComponents())
        {
            const UBoxComponent* Box = Cast<UBoxComponent>(Component);
            if (Box && Box->GetCollisionProfileName() == TableProfile)
            {
                OutCenter = Box->GetComponentLocation();
                OutExtent = Box->GetScaledBoxExtent();
                return true;
            }
        }
    }
    return false;
}

bool FAutoPlayer::IsOnTable(const ADraggableActor* Piece) const
{
    FVector TableCenter, TableExtent;
    if (!FindTableBox(TableCenter, TableExtent))
    {
        return true;
    }
    const FVector Center = Piece->GetDraggableCenter();
    return FMath::Abs(Center.X - TableCenter.X) <= TableExtent.X &&
           FMath::Abs(Center.Y - TableCenter.Y) <= TableExtent.Y && Center.Z >= TableCenter.Z + TableExtent.Z;
}

bool FAutoPlayer::FindMergePad(FVector& OutCenter) const
{
    for (TActorIterator<AMergeDraggableZone> It(Controller.Get()->GetWorld()); It; ++It)
    {
        for (UActorComponent* Component : It->GetComponents())
        {
            const UBoxComponent* Box = Cast<UBoxComponent>(Component);
            if (Box && Box->ComponentHasTag("MergeZone"))
            {
                OutCenter = Box->GetComponentLocation();
                return true;
            }
        }
    }
    return false;
}

void FAutoPlayer::Say(const FString& Text) const
{
    std::fprintf(Output, "[%7.2f] auto player: %s\n", GetGameTime(), *Text);
}
