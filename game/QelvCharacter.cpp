/*
 * Turns cursor and key input into work on draggable pieces, and carries sacrifices from the owning
 * player to the server. Pressing Select traces for a piece and stores it in DraggedActor, which
 * Tick then pulls towards the cursor until release. Tick also refreshes the lists of pieces on the
 * merge pad, and MergeTouchingDraggableActors later plans and carries out merges from
 * MergeableDraggableActors. A sacrifice sends its amount and shape code through a validated server
 * call, which changes the resource balance first and then tries the sender's objectives. The
 * sending and checking sides share SacrificeAmountPerCell, so both must keep the same arithmetic.
 */
#include "QelvCharacter.h"

#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "MergeDraggableZone.h"
#include "QelvGameMode.h"
#include "QelvGameState.h"
#include "QelvGameWorld.h"
#include "QelvPlayerController.h"

#include <bit>

IMPLEMENT_UCLASS(AQelvCharacter, "/Script/Tesmar");

namespace
{
const FName NAME_OnMergeSuccessful("OnMergeSuccessful");
const FName NAME_OnSacrifice("OnSacrifice");
const FName NAME_Server_SacrificePiece("Server_SacrificePiece");
// How far along the cursor ray a piece can be picked, in world units.
constexpr float PickDistance = 10000.f;
// What one cell of a sacrificed piece moves its resource's balance.
constexpr float SacrificeAmountPerCell = 0.05f;

// The cells of a piece of 1 to MaxCells cells whose sacrifice sends Amount; 0 for an amount that
// no such piece sends.
int32 CellsOfSacrifice(float Amount, int32 MaxCells)
{
    // Rounding only proposes a cell count: 0.15 / 0.05 proposes 3, and 0.12 / 0.05 = 2.4 proposes
    // 2. The last line decides whether the amount really belongs to that count.
    const float Cells = FMath::RoundToFloat(Amount / SacrificeAmountPerCell);
    // The condition is written as a negated range so that NaN is refused too, since every
    // comparison with NaN is false. Testing before the cast also keeps huge values out of the
    // conversion to int32.
    if (!(Cells >= 1.f && Cells <= static_cast<float>(MaxCells)))
    {
        return 0;
    }
    const int32 Count = static_cast<int32>(Cells);
    // Repeats the exact product that SacrificePiece sends, so an amount from a real piece compares
    // equal without a tolerance. For 0.12 the proposed 2 cells give 0.1, which differs, so the
    // result is 0.
    return SacrificeAmountPerCell * static_cast<float>(Count) == Amount ? Count : 0;
}
} // namespace

void AQelvCharacter::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").Placeable();
    Class.Property("CheatSpawnActor", &AQelvCharacter::CheatSpawnActor, CPF_EditDefaultsOnly);
    Class.Property("DigitalRotationMultiplier", &AQelvCharacter::DigitalRotationMultiplier, CPF_EditDefaultsOnly);
    Class.Property("TouchingDraggableActors", &AQelvCharacter::TouchingDraggableActors, CPF_Transient);
    Class.Property("MergeableDraggableActors", &AQelvCharacter::MergeableDraggableActors, CPF_Transient);
    Class.Property("DraggedActor", &AQelvCharacter::DraggedActor, CPF_Transient | CPF_BlueprintReadOnlyAccess);
    Class.Function("MergeTouchingDraggableActors", &AQelvCharacter::MergeTouchingDraggableActors, {},
                   FUNC_BlueprintCallable);
    Class.ImplementableEvent("OnMergeSuccessful");
    Class.ImplementableEvent("OnSacrifice");
    Class.ServerFunction("Server_SacrificePiece", &AQelvCharacter::Server_SacrificePiece_Implementation,
                         &AQelvCharacter::Server_SacrificePiece_Validate,
                         {"duality", "resourceID", "resourceAmount", "shapeCode"}, FUNC_NetReliable);
}

AQelvCharacter::AQelvCharacter(const FObjectInitializer& ObjectInitializer) : ACharacter(ObjectInitializer)
{
    GetCapsuleComponent()->InitCapsuleSize(42.f, 96.f);
}

void AQelvCharacter::OnMergeSuccessful()
{
    CallFunctionByName(NAME_OnMergeSuccessful);
}

void AQelvCharacter::OnSacrifice()
{
    CallFunctionByName(NAME_OnSacrifice);
}

void AQelvCharacter::Server_SacrificePiece(EPlayerDuality duality, int32 resourceID, float resourceAmount,
                                           uint32 shapeCode)
{
    // The call goes by name so that it passes through the reflected server function, with its
    // validation and routing. Calling the _Implementation directly would skip both.
    CallFunctionByName(NAME_Server_SacrificePiece, duality, resourceID, resourceAmount, shapeCode);
}

void AQelvCharacter::BeginPlay()
{
    ACharacter::BeginPlay();
    APlayerController* PlayerController = Cast<APlayerController>(Controller);
    // Covers a character that already has its controller when play begins; Possessed does the same
    // for a controller that arrives later.
    if (GetQelvWorldSettings() && PlayerController)
    {
        AQelvPlayerController::ViewLevelCamera(PlayerController);
    }
}

void AQelvCharacter::Tick(float DeltaSeconds)
{
    ACharacter::Tick(DeltaSeconds);
    // Only the locally controlled character has a cursor to follow, so the other copies neither
    // drag nor update merge states.
    if (!IsLocallyControlled())
    {
        return;
    }
    if (DraggedActor)
    {
        FVector Target;
        if (GetDragTarget(Target))
        {
            DraggedActor->ApplyDragForce(Target, DeltaSeconds);
        }
    }
    UpdateTouchingDraggableActors();
}

bool AQelvCharacter::GetDragTarget(FVector& OutTarget) const
{
    FVector Origin;
    FVector Direction;
    // A ray parallel to the plane meets it nowhere, or beyond any number the piece can use.
    if (!GetCursorRay(Origin, Direction) || Direction.Z == 0.f)
    {
        return false;
    }
    // DraggedActor is read without a check, so the caller must hold a piece; Tick tests this
    // before calling.
    const float Height = DraggedActor->GetDragPlaneHeight();
    // Finds how far along the ray the plane's height is reached. With Origin.Z 1000, Height 100
    // and Direction.Z -0.5 the factor is -900 / -0.5 = 1800, and the target's Z comes out at 100.
    OutTarget = Origin + Direction * ((Height - Origin.Z) / Direction.Z);
    return FMath::IsFinite(OutTarget.X) && FMath::IsFinite(OutTarget.Y) && FMath::IsFinite(OutTarget.Z);
}

void AQelvCharacter::Possessed(AController* NewController)
{
    ACharacter::Possessed(NewController);
    APlayerController* PlayerController = Cast<APlayerController>(NewController);
    if (GetQelvWorldSettings() && PlayerController)
    {
        AQelvPlayerController::ViewLevelCamera(PlayerController);
    }
}

void AQelvCharacter::BindPlayerInput(UInputComponent* PlayerInputComponent)
{
    if (!PlayerInputComponent)
    {
        return;
    }
    PlayerInputComponent->BindAction("Select", IE_Pressed, this, &AQelvCharacter::OnSelectPressed);
    PlayerInputComponent->BindAction("Select", IE_Released, this, &AQelvCharacter::OnSelectReleased);
    for (const char* CheatAction : {"Cheat_SpawnResource0", "Cheat_SpawnResource1", "Cheat_SpawnResource2",
                                    "Cheat_SpawnResource3", "Cheat_SpawnResource4", "Cheat_SpawnResourceRandom"})
    {
        PlayerInputComponent->BindAction(CheatAction, IE_Pressed, this, &AQelvCharacter::OnCheatAction);
    }
    // Both axes end in ApplyRotation. The digital one is scaled by DigitalRotationMultiplier
    // first, so a full key press of 1 turns with 0.25 by default.
    PlayerInputComponent->BindAxis("Rotate", this, &AQelvCharacter::OnRotateAxis);
    PlayerInputComponent->BindAxis("RotateDigital", this, &AQelvCharacter::OnRotateDigitalAxis);
}

void AQelvCharacter::Server_SacrificePiece_Implementation(EPlayerDuality, int32 resourceID, float resourceAmount,
                                                          uint32 shapeCode)
{
    // The sender's word on its side and on the size of the sacrifice is not trusted: the side is
    // the one this server gave the character's player, and the amount must be a real, non-negative
    // number.
    AQelvPlayerState* Sender = Cast<AQelvPlayerState>(PlayerState);
    // The finite test is needed beside the sign test, because NaN < 0 is false and would otherwise
    // reach the balance.
    if (!Sender || !FMath::IsFinite(resourceAmount) || resourceAmount < 0.f)
    {
        return;
    }
    if (AQelvGameState* GameState = GetQelvGameState())
    {
        GameState->ChangeResourceBalance(Sender->Duality, resourceID, resourceAmount);
    }
    if (AQelvGameMode* GameMode = GetQelvGameMode())
    {
        // This running total is what Server_SacrificePiece_Validate compares with MapPieceCells at
        // the player's next sacrifice, so it must grow with each one that counts.
        Sender->SacrificedCells += CellsOfSacrifice(resourceAmount, GameMode->MapPieceCells);
        GameMode->TryCompleteObjectives(this, shapeCode, resourceID);
    }
}

bool AQelvCharacter::Server_SacrificePiece_Validate(EPlayerDuality, int32, float resourceAmount, uint32 shapeCode) const
{
    const AQelvGameMode* GameMode = GetQelvGameMode();
    const AQelvGameState* GameState = GetQelvGameState();
    const AQelvPlayerState* Sender = Cast<AQelvPlayerState>(PlayerState);
    // Without a game mode the limit is 0, so CellsOfSacrifice returns 0 and the call is refused.
    const int32 MapCells = GameMode ? GameMode->MapPieceCells : 0;
    const int32 Cells = CellsOfSacrifice(resourceAmount, MapCells);
    // Each set bit of the shape code counts as a cell. An amount of 0.15 stands for 3 cells, so a
    // code with 4 set bits is refused.
    if (Cells == 0 || std::popcount(shapeCode) > Cells)
    {
        return false;
    }
    if (GameState && GameState->GameStatus != EGameStatus::Unassigned)
    {
        return false;
    }
    // With a map of 40 cells and 38 already sacrificed, 2 more pass and 3 do not. A call without a
    // sender passes here, but the implementation then returns before changing anything.
    return !Sender || Sender->SacrificedCells + Cells <= MapCells;
}

void AQelvCharacter::OnSelectPressed()
{
    // Lets go of a piece still held from an earlier press, so that it gets its OnDraggableReleased
    // before DraggedActor is overwritten.
    ReleaseDraggedActor();
    FVector Origin;
    FVector Direction;
    if (!GetCursorRay(Origin, Direction))
    {
        return;
    }
    FHitResult Hit;
    GetWorld()->LineTraceSingleByChannel(Hit, Origin, Origin + Direction * PickDistance, ECC_GameTraceChannel1);
    // A miss, or a hit on an actor of another class, leaves DraggedActor null and nothing is held.
    DraggedActor = Cast<ADraggableActor>(Hit.GetActor());
    if (DraggedActor)
    {
        DraggedActor->OnDraggableSelected(Hit.ImpactPoint);
    }
}

void AQelvCharacter::OnSelectReleased()
{
    ReleaseDraggedActor();
}

void AQelvCharacter::OnRotateAxis(float Value)
{
    if (Value != 0.f && DraggedActor)
    {
        DraggedActor->ApplyRotation(Value);
    }
}

void AQelvCharacter::OnRotateDigitalAxis(float Value)
{
    if (Value != 0.f && DraggedActor)
    {
        DraggedActor->ApplyRotation(Value * DigitalRotationMultiplier);
    }
}

// Reports the piece to the server, then destroys it and raises the OnSacrifice event. Without an
// AQelvPlayerState nothing is reported, yet the piece is still destroyed and the event still
// fires.
void AQelvCharacter::SacrificePiece(ADraggableActor* Piece)
{
    if (!Piece)
    {
        return;
    }
    if (const AQelvPlayerState* QelvPlayerState = Cast<AQelvPlayerState>(PlayerState))
    {
        // A piece of 4 cells sends 0.05 * 4 = 0.2. CellsOfSacrifice compares against this very
        // product, so any change here must be made there as well.
        const float Amount = SacrificeAmountPerCell * static_cast<float>(Piece->StaticMeshes.Num());
        Server_SacrificePiece(QelvPlayerState->Duality, Piece->ResourceID, Amount,
                              Piece->ShapeDefinition.ToShapeCode());
    }
    // Must come after the report, which reads the resource, meshes and shape from the piece.
    Piece->Destroy();
    OnSacrifice();
}

bool AQelvCharacter::GetCursorRay(FVector& OutOrigin, FVector& OutDirection) const
{
    const APlayerController* PlayerController = Cast<APlayerController>(Controller);
    return PlayerController && PlayerController->DeprojectMousePositionToWorld(OutOrigin, OutDirection);
}

void AQelvCharacter::ReleaseDraggedActor()
{
    // Makes a release without a held piece a no-op, as when the press hit nothing.
    if (!DraggedActor)
    {
        return;
    }
    DraggedActor->OnDraggableReleased();
    DraggedActor = nullptr;
}

namespace
{
const FName NAME_MergeZone("MergeZone");
// The best distance before any partner is found: 3.4e38, not the largest float.
constexpr float NoPartnerDistance = 3.4e38f;

// Every piece with a component overlapping a "MergeZone" component of a merge zone, each once.
TArray<ADraggableActor*> FindPiecesOnMergePad(const UWorld* World)
{
    TArray<ADraggableActor*> Found;
    for (TActorIterator<AMergeDraggableZone> Zone(World); Zone; ++Zone)
    {
        for (UActorComponent* Component : Zone->GetComponents())
        {
            const UPrimitiveComponent* Pad = Cast<UPrimitiveComponent>(Component);
            if (!Pad || !Pad->ComponentHasTag(NAME_MergeZone))
            {
                continue;
            }
            for (UPrimitiveComponent* Other : Pad->GetOverlappingComponentSet())
            {
                if (ADraggableActor* Piece = Other ? Cast<ADraggableActor>(Other->GetOwner()) : nullptr)
                {
                    // A piece can turn up once for each of its overlapping components and again
                    // for each pad; AddUnique keeps it to one entry.
                    Found.AddUnique(Piece);
                }
            }
        }
    }
    return Found;
}

// Bigger pieces first, then the one released earlier. Entries the engine has already cleared
// go last, so that the comparison never reads through them.
bool MergesBefore(const ADraggableActor* A, const ADraggableActor* B)
{
    if (!A || !B)
    {
        // Two null entries compare as equal, which the sort needs for a consistent order.
        return A && !B;
    }
    if (A->StaticMeshes.Num() != B->StaticMeshes.Num())
    {
        return A->StaticMeshes.Num() > B->StaticMeshes.Num();
    }
    return A->LastReleaseTime < B->LastReleaseTime;
}

// Carries out one planned pair, allowing for pairs before it that have already moved the partner's
// cells into another piece.
void CarryOutMerge(const MergePair& Pair)
{
    ADraggableActor* MeshPiece = Cast<ADraggableActor>(Pair.Mesh->GetOwner());
    UStaticMeshComponent* Mesh = Pair.Mesh;
    if (MeshPiece && MeshPiece->MergedInto)
    {
        // The cell was copied into the piece holding its own by now; the copy stands where it stood.
        ADraggableActor* Holder = MeshPiece->MergedInto;
        // Merges can chain: if A went into B and B then went into C, the walk from A ends at C,
        // which holds the cell now.
        while (Holder->MergedInto)
        {
            Holder = Holder->MergedInto;
        }
        // The planned mesh pointer still names the old cell, so its copy in Holder is looked up by
        // the name tag.
        Mesh = Holder->FindStaticMeshByNameTag(ADraggableActor::GetNameTag(Pair.Mesh));
    }
    // If no such copy is found the snap is skipped, but the merge itself still goes ahead.
    if (Mesh)
    {
        ADraggableActor::SnapToContact(Pair.Box, Mesh);
    }
    ADraggableActor::MergeActors(Cast<ADraggableActor>(Pair.Box->GetOwner()), MeshPiece);
}
} // namespace

// Brings both lists into line with the pieces now on the pad, then gives each piece its merge
// state. Pieces that left are reset to None, newcomers are added, and states are worked out last,
// from the finished list.
void AQelvCharacter::UpdateTouchingDraggableActors()
{
    const TArray<ADraggableActor*> Found = FindPiecesOnMergePad(GetWorld());
    // Null entries go first because the loop below calls SetMergeState on each entry that is no
    // longer on the pad.
    TouchingDraggableActors.Remove(nullptr);
    MergeableDraggableActors.Remove(nullptr);
    // Walks backwards so that RemoveAt shifts only entries already visited.
    for (int32 Index = TouchingDraggableActors.Num() - 1; Index >= 0; --Index)
    {
        ADraggableActor* Piece = TouchingDraggableActors[Index];
        if (!Found.Contains(Piece))
        {
            Piece->SetMergeState(EMergeState::None);
            TouchingDraggableActors.RemoveAt(Index);
        }
    }
    for (ADraggableActor* Piece : Found)
    {
        if (!TouchingDraggableActors.Contains(Piece))
        {
            TouchingDraggableActors.Add(Piece);
            Piece->SetMergeState(MergeStateFor(Piece));
        }
    }
    for (int32 Index = MergeableDraggableActors.Num() - 1; Index >= 0; --Index)
    {
        if (!Found.Contains(MergeableDraggableActors[Index]))
        {
            MergeableDraggableActors.RemoveAt(Index);
        }
    }
    for (ADraggableActor* Piece : Found)
    {
        MergeableDraggableActors.AddUnique(Piece);
    }
    // A second pass over all pieces is needed because MergeStateFor searches
    // MergeableDraggableActors. A newcomer was not in that list when its state was first set
    // above, and pieces already there may have gained or lost a partner.
    for (int32 Index = 0; Index < MergeableDraggableActors.Num(); ++Index)
    {
        ADraggableActor* Piece = MergeableDraggableActors[Index];
        Piece->SetMergeState(MergeStateFor(Piece));
    }
}

// Rates a piece by whether some other piece on the pad has the same resource and a contact with
// it. One such partner is enough, so the search stops at the first. A piece of resource 2 beside
// only a piece of resource 3 stays OnPadButUnmergable, however close they are.
EMergeState AQelvCharacter::MergeStateFor(ADraggableActor* Piece) const
{
    if (!Piece || !MergeableDraggableActors.Contains(Piece))
    {
        return EMergeState::None;
    }
    for (ADraggableActor* Candidate : MergeableDraggableActors)
    {
        if (!Candidate || Candidate == Piece || Candidate->ResourceID != Piece->ResourceID)
        {
            continue;
        }
        UBoxComponent* Box = nullptr;
        UStaticMeshComponent* Mesh = nullptr;
        Piece->FindClosestContact(Candidate, Box, Mesh);
        // A null Box is how FindClosestContact reports that the two pieces have no contact.
        if (Box)
        {
            return EMergeState::OnPadAndMergable;
        }
    }
    return EMergeState::OnPadButUnmergable;
}

void AQelvCharacter::MergeTouchingDraggableActors()
{
    if (MergeableDraggableActors.Num() < 2)
    {
        return;
    }
    // The order decides which merge is carried out first: pieces of 2, 5 and 3 cells are handled
    // as 5, 3, 2.
    MergeableDraggableActors.Sort(MergesBefore);
    // Every pair is planned before any piece changes.
    TArray<MergePair> Pairs;
    for (ADraggableActor* Piece : MergeableDraggableActors)
    {
        MergePair Pair;
        // Two pieces may choose each other, so the plan can hold a pair from each side. By the
        // second pair the first has already been carried out, which is why CarryOutMerge follows
        // MergedInto.
        if (FindBestMergePartner(Piece, Pair))
        {
            Pairs.Add(Pair);
        }
    }
    if (Pairs.IsEmpty())
    {
        return;
    }
    for (const MergePair& Pair : Pairs)
    {
        CarryOutMerge(Pair);
    }
    // MergedInto has meaning only within one round of merges. Left set, it would send a later
    // merge along links from this one. Entries may have turned null during the merges, hence the
    // check.
    for (ADraggableActor* Piece : MergeableDraggableActors)
    {
        if (Piece)
        {
            Piece->MergedInto = nullptr;
        }
    }
    OnMergeSuccessful();
}

// Picks the candidate of the same resource with the nearest contact. OutPair is written only when
// a partner is found, so callers must test the result before using it.
bool AQelvCharacter::FindBestMergePartner(ADraggableActor* Piece, MergePair& OutPair) const
{
    if (!Piece)
    {
        return false;
    }
    float BestDistance = NoPartnerDistance;
    bool bFound = false;
    for (ADraggableActor* Candidate : MergeableDraggableActors)
    {
        if (!Candidate || Candidate == Piece || Candidate->ResourceID != Piece->ResourceID)
        {
            continue;
        }
        UBoxComponent* Box = nullptr;
        UStaticMeshComponent* Mesh = nullptr;
        const float Distance = Piece->FindClosestContact(Candidate, Box, Mesh);
        // The strict comparison lets the earlier candidate win a tie: distances 4, 2, 2 choose the
        // second. After the sort in MergeTouchingDraggableActors, that is the bigger piece or the
        // one released earlier.
        if (Box && Distance < BestDistance)
        {
            BestDistance = Distance;
            OutPair.Box = Box;
            OutPair.Mesh = Mesh;
            bFound = true;
        }
    }
    return bFound;
}
