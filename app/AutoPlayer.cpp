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
// Close enough that a released piece lies where it was meant to.
constexpr float ArrivalTolerance = 40.f;
// A step that takes longer than this is stuck (a piece caught on another, a missed pick).
constexpr float StepTimeout = 12.f;
// Pause between plans, so that pieces come to rest and the pad updates their merge states.
constexpr float PauseBetweenPlans = 0.5f;
// How far ahead of the dragged piece the cursor moves.
constexpr float CursorLead = 150.f;
// Cells lie on a 100-unit grid; the merge copies a cell next to the contact it touches.
constexpr float CellSize = 100.f;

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

float DistanceXY(const FVector& A, const FVector& B)
{
    return FVector(A.X - B.X, A.Y - B.Y, 0.f).Size();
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
    FVector SafeCenter, SafeExtent, SacrificeCenter, SacrificeExtent;
    if (!FindZoneBox("SafeZone", SafeCenter, SafeExtent) ||
        !FindZoneBox("SacrificeZone", SacrificeCenter, SacrificeExtent))
    {
        return false;
    }
    for (ADraggableActor* Piece : FindPieces(Objective.ResourceID))
    {
        if (!FQelvShapeDefinition::ShapeCodesMatch(Objective.ShapeCode, Piece->ShapeDefinition.ToShapeCode()))
        {
            continue;
        }
        // Into the safe area first: the sacrifice happens when the piece leaves it again while
        // it still lies in the sacrifice area, so the second stop is halfway between their edges.
        const float RingX = SafeCenter.X + (SafeExtent.X + SacrificeExtent.X) * 0.5f;
        Steps.Add({EStepKind::Move, Piece, nullptr, SafeCenter});
        Steps.Add({EStepKind::Sacrifice, Piece, nullptr, FVector(RingX, SafeCenter.Y, SafeCenter.Z)});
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
    for (ADraggableActor* Piece : FindPieces(Objective.ResourceID))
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
    Steps.Add({EStepKind::Move, Singles[0], nullptr, PadCenter});
    Steps.Add({EStepKind::Join, Singles[1], Singles[0], PadCenter + FVector(CellSize, 0.f, 0.f)});
    Steps.Add({EStepKind::Merge, Singles[0], Singles[1], PadCenter});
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
    RunMove(Step);
}

void FAutoPlayer::RunMove(FStep& Step)
{
    ADraggableActor* Piece = Step.Piece.Get();
    if (!IsLive(Piece))
    {
        // On its way into the safe area a fast piece may already cross into the sacrifice area.
        const FStep& Last = Steps.Last();
        if (Last.Kind == EStepKind::Sacrifice && Last.Piece == Step.Piece)
        {
            ++Sacrifices;
            ReleaseSelect();
            Say("sacrificed");
            Steps.SetNum(0);
            StepTime = 0.f;
            return;
        }
        Abandon("the piece is gone");
        return;
    }
    AQelvCharacter* Character = GetCharacter();
    if (Grip == EGrip::Free)
    {
        AimAt(Piece->GetDraggableCenter());
        PressSelect();
        Grip = EGrip::Aiming;
        return;
    }
    if (Grip == EGrip::Aiming)
    {
        if (Character->DraggedActor != Piece)
        {
            // Something else was under the cursor; let go and try again.
            ReleaseSelect();
            return;
        }
        Grip = EGrip::Holding;
    }
    const FVector Center = Piece->GetDraggableCenter();
    const bool bArrived = Step.Kind != EStepKind::Sacrifice && DistanceXY(Center, Step.Destination) < ArrivalTolerance;
    const bool bJoined = Step.Kind == EStepKind::Join && Piece->MergeState == EMergeState::OnPadAndMergable;
    if (bArrived || bJoined)
    {
        ReleaseSelect();
        FinishStep(nullptr);
        return;
    }
    // The cursor leads the piece by a short way, as a hand would, so that the pull stays gentle
    // and the piece does not overshoot.
    const FVector ToDestination(Step.Destination.X - Center.X, Step.Destination.Y - Center.Y, 0.f);
    const float Distance = ToDestination.Size();
    const FVector Lead = Distance > CursorLead ? ToDestination * (CursorLead / Distance) : ToDestination;
    AimAt(Center + Lead);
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
    Steps.SetNum(0);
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

TArray<ADraggableActor*> FAutoPlayer::FindPieces(int32 ResourceID) const
{
    TArray<ADraggableActor*> Pieces;
    for (TActorIterator<ADraggableActor> It(Controller.Get()->GetWorld()); It; ++It)
    {
        if (IsLive(*It) && It->ResourceID == ResourceID)
        {
            Pieces.Add(*It);
        }
    }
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
