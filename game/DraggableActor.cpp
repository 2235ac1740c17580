/*
 * Keeps a piece's cells, boxes, mass, grid shape and centre in step with its components, and turns
 * drags, turns and merges into physics calls on the root cell, MasterStaticMesh. BeginPlay picks
 * the root first, since the centre is stored in its space and most motion methods do nothing
 * without it. RefreshComponents then gathers the cells, and UpdateMass shares out the mass by
 * their number. A merge copies one piece's components under the other's root, links the absorbed
 * piece to its absorber through MergedInto, destroys it, and runs the same refresh and mass steps
 * again.
 */
#include "DraggableActor.h"

#include "Components/LineBatchComponent.h"
#include "Engine/World.h"
#include "QelvGameWorld.h"

IMPLEMENT_UENUM(EMergeState, "/Script/Tesmar", None, OnPadButUnmergable, OnPadAndMergable, JustMerged);
IMPLEMENT_UCLASS(ADraggableActor, "/Script/Tesmar");

namespace
{
const FName NAME_OnDraggableReleased("OnDraggableReleased");
const FName NAME_OnDraggableSelected("OnDraggableSelected");
const FName NAME_OnDragged("OnDragged");
const FName NAME_OnMergeStateChanged("OnMergeStateChanged");
const FName NAME_OnStaticMeshComponentChanged("OnStaticMeshComponentChanged");
} // namespace

// The strings for the five events must match the NAME_ constants above, because the event methods
// find their functions by these names. The first three have a native _Implementation; the last two
// have no native body and do something only where a Blueprint implements them.
void ADraggableActor::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").Placeable();
    Class.Property("DragForceBaseMultiplier", &ADraggableActor::DragForceBaseMultiplier, CPF_EditDefaultsOnly);
    Class.Property("MassExpOnStaticMeshNum", &ADraggableActor::MassExpOnStaticMeshNum, CPF_EditDefaultsOnly);
    Class.Property("DragSprintMultiplier", &ADraggableActor::DragSprintMultiplier, CPF_EditDefaultsOnly);
    Class.Property("RotateMultiplier", &ADraggableActor::RotateMultiplier, CPF_EditDefaultsOnly);
    Class.Property("RotateExpOnStaticMeshNum", &ADraggableActor::RotateExpOnStaticMeshNum, CPF_EditDefaultsOnly);
    Class.Property("RotateAsVelChange", &ADraggableActor::RotateAsVelChange, CPF_EditDefaultsOnly);
    Class.Property("DragForce", &ADraggableActor::DragForce, CPF_EditDefaultsOnly);
    Class.Property("Mass", &ADraggableActor::Mass, CPF_EditDefaultsOnly | CPF_BlueprintReadOnlyAccess);
    Class.Property("DragLineThickness", &ADraggableActor::DragLineThickness,
                   CPF_EditDefaultsOnly | CPF_BlueprintReadOnlyAccess);
    Class.Property("Color", &ADraggableActor::Color, CPF_BlueprintReadWrite);
    Class.Property("DrawLineColor", &ADraggableActor::DrawLineColor, CPF_BlueprintReadWrite);
    Class.Property("ResourceID", &ADraggableActor::ResourceID, CPF_EditAnywhere | CPF_BlueprintReadWrite);
    Class.Property("bDraging", &ADraggableActor::bDraging, CPF_BlueprintReadOnlyAccess);
    Class.Property("MergeState", &ADraggableActor::MergeState, CPF_BlueprintReadOnlyAccess);
    Class.Property("ShapeDefinition", &ADraggableActor::ShapeDefinition, CPF_BlueprintReadOnlyAccess);
    Class.Property("MasterStaticMesh", &ADraggableActor::MasterStaticMesh,
                   CPF_Transient | CPF_BlueprintReadOnlyAccess | CPF_InstancedReference);
    Class.Property("StaticMeshes", &ADraggableActor::StaticMeshes,
                   CPF_Transient | CPF_BlueprintReadOnlyAccess | CPF_InstancedReference);
    Class.Property("BoxComponents", &ADraggableActor::BoxComponents,
                   CPF_Transient | CPF_BlueprintReadOnlyAccess | CPF_InstancedReference);
    Class.Property("MergedInto", &ADraggableActor::MergedInto, CPF_Transient);
    Class.Function("GetDraggableCenter", &ADraggableActor::GetDraggableCenter, {},
                   FUNC_BlueprintCallable | FUNC_BlueprintPure);
    Class.NativeEvent("OnDraggableSelected", &ADraggableActor::OnDraggableSelected_Implementation, {"dragPoint"});
    Class.NativeEvent("OnDraggableReleased", &ADraggableActor::OnDraggableReleased_Implementation);
    Class.NativeEvent("OnDragged", &ADraggableActor::OnDragged_Implementation, {"distance"});
    Class.ImplementableEvent("OnMergeStateChanged");
    Class.ImplementableEvent("OnStaticMeshComponentChanged");
}

ADraggableActor::ADraggableActor(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
}

// This and the four methods below call through the reflected name instead of running an
// _Implementation directly, so that a Blueprint override registered under that name gets the call.
void ADraggableActor::OnDraggableSelected(const FVector& dragPoint)
{
    CallFunctionByName(NAME_OnDraggableSelected, dragPoint);
}

void ADraggableActor::OnDraggableReleased()
{
    CallFunctionByName(NAME_OnDraggableReleased);
}

void ADraggableActor::OnDragged(float distance)
{
    CallFunctionByName(NAME_OnDragged, distance);
}

void ADraggableActor::OnMergeStateChanged()
{
    CallFunctionByName(NAME_OnMergeStateChanged);
}

void ADraggableActor::OnStaticMeshComponentChanged()
{
    CallFunctionByName(NAME_OnStaticMeshComponentChanged);
}

void ADraggableActor::BeginPlay()
{
    AActor::BeginPlay();
    for (UActorComponent* Component : GetComponents())
    {
        UStaticMeshComponent* Cell = Cast<UStaticMeshComponent>(Component);
        // The root is the first static mesh component with no attach parent. It has to be set
        // before RefreshComponents, which skips the centre when there is no root.
        if (Cell && !Cell->GetAttachParent())
        {
            MasterStaticMesh = Cell;
            break;
        }
    }
    RefreshComponents();
    UpdateMass();
    // The loop runs over a copy, so overlap handlers that change BoxComponents cannot disturb it.
    for (UBoxComponent* Box : TArray<UBoxComponent*>(BoxComponents))
    {
        if (IsValid(Box))
        {
            // Going through NoCollision makes the next call a real change even for a box that was
            // QueryOnly already.
            Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
            Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
        }
    }
    LastReleaseTime = 0.f;
}

void ADraggableActor::OnDraggableSelected_Implementation(const FVector& dragPoint)
{
    if (!MasterStaticMesh)
    {
        return;
    }
    // The grab point is kept in the root's space, so it follows the piece as it moves and turns.
    // ApplyDragForce turns it back into a world position on each call.
    GrabOffset = MasterStaticMesh->GetComponentTransform().InverseTransformPosition(dragPoint);
}

void ADraggableActor::OnDraggableReleased_Implementation()
{
    bDraging = false;
    LastReleaseTime = GetGameTime();
}

void ADraggableActor::OnDragged_Implementation(float)
{
    bDraging = true;
}

// The pull is purely horizontal: height differences enter neither the distance nor the direction.
// Its strength is the DragForce curve at that distance times the base multiplier, less a term that
// counts only at shorter range.
void ADraggableActor::ApplyDragForce(const FVector& Target, float DeltaSeconds)
{
    if (!MasterStaticMesh)
    {
        return;
    }
    const FTransform& Root = MasterStaticMesh->GetComponentTransform();
    const FVector Grab = Root.TransformPosition(GrabOffset);
    const float DeltaX = Target.X - Grab.X;
    const float DeltaY = Target.Y - Grab.Y;
    const float Distance = FMath::Sqrt(DeltaX * DeltaX + DeltaY * DeltaY);
    // Below this distance the direction is zero, which avoids a division by zero when the target
    // lies on the grab point.
    const FVector Direction =
        Distance > 1e-8f ? FVector(DeltaX * (1.f / Distance), DeltaY * (1.f / Distance), 0.f) : FVector::ZeroVector;
    const float CurveValue = DragForce.GetRichCurveConst()->Eval(Distance, 0.f);
    // Sprint is 1 up to 500 units, falls evenly and reaches 0 at 1000: a distance of 750 gives
    // -250 * -0.002 = 0.5. With the default DragSprintMultiplier of 100, that takes 750 * 100 *
    // 0.5 = 37500 off the pull. If the curve's part is smaller than this, the magnitude turns
    // negative and the force points away from the target.
    float Sprint = (Distance - 1000.f) * -0.002f;
    Sprint = Sprint > 1.f ? 1.f : (Sprint > 0.f ? Sprint : 0.f);
    const float Magnitude = CurveValue * DragForceBaseMultiplier - Distance * DragSprintMultiplier * Sprint;
    MasterStaticMesh->AddForce(Direction * Magnitude * DeltaSeconds, NAME_None, false);
    // The native handler sets bDraging, so the flag is renewed by each pull until a release clears
    // it.
    OnDragged(Distance);
    UWorld* World = GetWorld();
    if (World && World->LineBatcher)
    {
        // The line starts above or below the grab point, at the root's own height, which is also
        // the height GetDragPlaneHeight reports.
        const FVector LineStart(Grab.X, Grab.Y, Root.GetLocation().Z);
        World->LineBatcher->DrawLine(LineStart, Target, FLinearColor(DrawLineColor), 0, DragLineThickness, 0.f);
    }
}

float ADraggableActor::GetDragPlaneHeight()
{
    return MasterStaticMesh ? MasterStaticMesh->GetComponentLocation().Z : 0.f;
}

void ADraggableActor::ApplyRotation(float Value)
{
    if (!MasterStaticMesh)
    {
        return;
    }
    const float CellCount = static_cast<float>(StaticMeshes.Num());
    // The impulse grows with the size of the piece: four cells with the default multiplier 100 and
    // exponent 1 give 400 times Value. The same amount goes to all three axes. With
    // RotateAsVelChange set, the physics takes it as a change of angular velocity, whatever the
    // mass.
    const float Impulse = Value * RotateMultiplier * FMath::Pow(CellCount, RotateExpOnStaticMeshNum);
    MasterStaticMesh->AddAngularImpulseInRadians(FVector(Impulse, Impulse, Impulse), NAME_None, RotateAsVelChange);
}

FVector ADraggableActor::GetDraggableCenter() const
{
    // LocalCenter is in the root's space, so the centre follows the piece without being recomputed
    // each frame.
    return MasterStaticMesh ? MasterStaticMesh->GetComponentTransform().TransformPosition(LocalCenter)
                            : FVector::ZeroVector;
}

// Adds newly found cells and boxes to the lists and removes none. Everything after the count check
// runs only when the number of cells grew; a new box alone triggers no event and no new shape or
// centre.
void ADraggableActor::RefreshComponents()
{
    const int32 PreviousCount = StaticMeshes.Num();
    FVector LocationSum = FVector::ZeroVector;
    int32 LocationCount = 0;
    const TArray<UActorComponent*>& Components = GetComponents().Array();
    StaticMeshes.Reserve(Components.Num());
    BoxComponents.Reserve(Components.Num());
    for (UActorComponent* Component : Components)
    {
        if (UStaticMeshComponent* Cell = Cast<UStaticMeshComponent>(Component))
        {
            StaticMeshes.AddUnique(Cell);
            // Tagging cells here gives each one a name for its origin, which CopyCell hands on
            // when the piece is absorbed.
            GetOrCreateNameTag(Cell);
            LocationSum += Cell->GetComponentLocation();
            ++LocationCount;
        }
        else if (UBoxComponent* Box = Cast<UBoxComponent>(Component))
        {
            BoxComponents.AddUnique(Box);
        }
    }
    if (StaticMeshes.Num() == PreviousCount)
    {
        return;
    }
    // Handlers of this event see the new cell list but still the old ShapeDefinition and
    // LocalCenter, which are updated just below.
    OnStaticMeshComponentChanged();
    UpdateShapeDefinition();
    if (MasterStaticMesh && LocationCount > 0)
    {
        const FVector Mean = LocationSum * (1.f / static_cast<float>(LocationCount));
        // The centre is the plain average of the cell positions, with no weighting by mass.
        LocalCenter = MasterStaticMesh->GetComponentTransform().InverseTransformPosition(Mean);
    }
}

void ADraggableActor::UpdateMass()
{
    const int32 CellCount = StaticMeshes.Num();
    if (CellCount < 1)
    {
        return;
    }
    // Each cell gets Mass / count^exponent. With the defaults, four cells get 177.83 / 4, about
    // 44.46 kg each, so an exponent of 1 keeps the total at Mass for any size. An exponent of 0
    // would give every cell the full Mass. The check above keeps a count of zero out of the
    // negative power.
    const float CellMass = FMath::Pow(static_cast<float>(CellCount), -MassExpOnStaticMeshNum) * Mass;
    for (UStaticMeshComponent* Cell : StaticMeshes)
    {
        if (IsValid(Cell))
        {
            Cell->SetMassOverrideInKg(NAME_None, CellMass, true);
        }
    }
}

// Rebuilds the shape from cell positions relative to the root, shifted so that the lowest column
// and row become 0. Cells at X -1, 0 and 1 are stored at 0, 1 and 2.
void ADraggableActor::UpdateShapeDefinition()
{
    struct FGridCell
    {
        int32 X;
        int32 Y;
    };
    TArray<FGridCell> Cells;
    int32 MinX = 1000;
    int32 MinY = 1000;
    for (const UStaticMeshComponent* Cell : StaticMeshes)
    {
        if (!IsValid(Cell))
        {
            continue;
        }
        // An unattached cell is the origin of the grid. Its relative location is its place in the
        // world, so it must not be turned into a grid index.
        FGridCell Grid{0, 0};
        if (Cell->GetAttachParent())
        {
            // Adding a half before the floor rounds to the nearest 100-unit step, also below zero:
            // 149 gives 1, 151 gives 2 and -100 gives floor(-0.5) = -1.
            Grid.X = FMath::FloorToInt(Cell->RelativeLocation.X * 0.01f + 0.5f);
            Grid.Y = FMath::FloorToInt(Cell->RelativeLocation.Y * 0.01f + 0.5f);
        }
        MinX = FMath::Min(MinX, Grid.X);
        MinY = FMath::Min(MinY, Grid.Y);
        Cells.Add(Grid);
    }
    // Starting from a fresh definition keeps cells of the previous shape from lingering.
    ShapeDefinition = FQelvShapeDefinition();
    for (const FGridCell& Grid : Cells)
    {
        ShapeDefinition.SetCell(Grid.X - MinX, Grid.Y - MinY, true);
    }
}

void ADraggableActor::SetMergeState(EMergeState NewState)
{
    if (NewState == MergeState)
    {
        return;
    }
    // The state is stored before the event, so handlers read the new value. Setting the current
    // state again raises no event.
    MergeState = NewState;
    OnMergeStateChanged();
}

FString ADraggableActor::GetNameTag(const UStaticMeshComponent* Cell)
{
    if (!Cell)
    {
        return FString();
    }
    for (const FName& Tag : Cell->ComponentTags)
    {
        const FString Text = Tag.ToString();
        if (Text.StartsWith("Name:", ESearchCase::IgnoreCase))
        {
            // The returned text includes the "Name:" prefix, so it can be passed to
            // FindStaticMeshByNameTag as it is.
            return Text;
        }
    }
    return FString();
}

FString ADraggableActor::GetOrCreateNameTag(UStaticMeshComponent* Cell)
{
    FString Existing = GetNameTag(Cell);
    // A tag that exists is kept, so a cell copied through several merges still carries the name of
    // its first owner. A cell without an owner gets no tag, and the result is empty.
    if (!Existing.IsEmpty() || !Cell || !Cell->GetOwner())
    {
        return Existing;
    }
    // A cell Cube2 owned by Piece7 is tagged "Name:Piece7.Cube2".
    const FString Tag = FString::Printf("Name:%s.%s", *Cell->GetOwner()->GetName(), *Cell->GetName());
    Cell->ComponentTags.Add(FName(Tag));
    return Tag;
}

UStaticMeshComponent* ADraggableActor::FindStaticMeshByNameTag(const FString& Tag) const
{
    for (UStaticMeshComponent* Cell : StaticMeshes)
    {
        if (IsValid(Cell) && GetNameTag(Cell).Equals(Tag, ESearchCase::IgnoreCase))
        {
            return Cell;
        }
    }
    return nullptr;
}

namespace
{
// A contact's distance when there is none: 3.4e38, not the largest float.
constexpr float NoContactDistance = 3.4e38f;
// A merged cell stands 25 units in front of the contact box it was snapped to.
constexpr float SnapDistance = 25.f;

// Finds the piece that now holds Piece's cells: if A went into B and B into C, A leads to C. Piece
// must not be null. The walk ends because MergeActors links only two different chain ends, which
// cannot form a loop.
ADraggableActor* EndOfMergeChain(ADraggableActor* Piece)
{
    while (Piece->MergedInto)
    {
        Piece = Piece->MergedInto;
    }
    return Piece;
}

// A copy stands where its source stands, then joins the world.
void PlaceCopy(USceneComponent* Copy, USceneComponent* Source)
{
    // The copy is already attached to the root, so setting the world transform works out the
    // offset from the root that UpdateShapeDefinition reads later.
    Copy->SetWorldTransform(Source->GetComponentTransform(), false, nullptr, ETeleportType::None);
    Copy->RegisterComponentWithWorld(Copy->GetWorld());
    Copy->InitializeComponent();
}

// Copies belong to the absorbing piece and move with its root cell; they never simulate.
template <typename T> T* MakeCopyComponent(ADraggableActor* Into)
{
    T* Copy = NewObject<T>(Into);
    Copy->OnComponentCreated();
    Copy->SetupAttachment(Into->MasterStaticMesh);
    Copy->SetMobility(EComponentMobility::Movable);
    return Copy;
}

void CopyCell(ADraggableActor* Into, UStaticMeshComponent* Source)
{
    UStaticMeshComponent* Copy = MakeCopyComponent<UStaticMeshComponent>(Into);
    Copy->SetCollisionProfileName(Source->GetCollisionProfileName());
    // This comes after the profile, which carries a collision setting of its own that would
    // otherwise replace it.
    Copy->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    Copy->SetStaticMesh(Source->GetStaticMesh());
    Copy->SetMaterial(0, Source->GetMaterial(0));
    PlaceCopy(Copy, Source);
    // The source's tag must be on the copy before Into refreshes its components; otherwise the
    // refresh would name the copy after Into and its origin would be lost.
    Copy->ComponentTags.Add(FName(ADraggableActor::GetOrCreateNameTag(Source)));
}

// A box copy senses only the cells of pieces (the first custom channel), whatever its source did.
void CopyBox(ADraggableActor* Into, UBoxComponent* Source)
{
    UBoxComponent* Copy = MakeCopyComponent<UBoxComponent>(Into);
    Copy->SetBoxExtent(Source->GetUnscaledBoxExtent() * Source->GetComponentScale());
    Copy->SetCollisionObjectType(Source->GetCollisionObjectType());
    Copy->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    // Clearing all channels has to come first, since it would also wipe the one overlap response
    // set next.
    Copy->SetCollisionResponseToAllChannels(ECR_Ignore);
    Copy->SetCollisionResponseToChannel(ECC_GameTraceChannel1, ECR_Overlap);
    PlaceCopy(Copy, Source);
}
} // namespace

float ADraggableActor::FindClosestContact(ADraggableActor* Other, UBoxComponent*& OutBox,
                                          UStaticMeshComponent*& OutMesh) const
{
    // Both outputs are cleared before any return, so a caller can test them for null instead of
    // comparing the distance.
    OutBox = nullptr;
    OutMesh = nullptr;
    float BestDistance = NoContactDistance;
    if (!Other)
    {
        return BestDistance;
    }
    TArray<UPrimitiveComponent*> Overlaps;
    for (UBoxComponent* Box : BoxComponents)
    {
        if (!IsValid(Box))
        {
            continue;
        }
        Box->GetOverlappingComponents(Overlaps);
        for (UPrimitiveComponent* Overlap : Overlaps)
        {
            UStaticMeshComponent* Cell = Cast<UStaticMeshComponent>(Overlap);
            if (!Cell || Cell->GetOwner() != Other)
            {
                continue;
            }
            const float Distance = FVector::DistSquared(Box->GetComponentLocation(), Cell->GetComponentLocation());
            // Squared distances order the same way as real ones: contacts 25 and 30 units apart
            // compare as 625 and 900. On a tie the contact found first stays.
            if (Distance < BestDistance)
            {
                BestDistance = Distance;
                OutBox = Box;
                OutMesh = Cell;
            }
        }
    }
    return BestDistance;
}

void ADraggableActor::SnapToContact(UBoxComponent* Box, UStaticMeshComponent* Mesh)
{
    if (!Box || !Mesh)
    {
        return;
    }
    const FVector Target = Box->GetComponentLocation() + Box->GetForwardVector() * SnapDistance;
    const float MeshYaw = Mesh->GetComponentRotation().Yaw;
    // Fmod keeps the sign of its first argument, so the difference lies between -360 and 360 and
    // the branches below bring it within half a turn of zero.
    float Delta = FMath::Fmod(Box->GetComponentRotation().Yaw - MeshYaw, 360.f);
    if (Delta <= -180.f)
    {
        Delta += 360.f;
    }
    else if (Delta >= 180.f)
    {
        Delta -= 360.f;
    }
    // The turn to the nearest yaw a whole number of quarter turns away from the box's.
    float Turn = FMath::Fmod(Delta, 90.f);
    // Turn ends up at 45 degrees or less either way. For a box at yaw 10 and a mesh at 75, Delta
    // is -65, which becomes +25; the mesh goes to yaw 100, a quarter turn from the box.
    if (Turn > 45.f)
    {
        Turn -= 90.f;
    }
    else if (Turn < -45.f)
    {
        Turn += 90.f;
    }
    // Pitch and roll are set to zero, which lays the piece flat.
    const FQuat Rotation = FRotator(0.f, MeshYaw + Turn, 0.f).Quaternion();
    USceneComponent* Moved = Mesh;
    FVector Location = Target;
    if (USceneComponent* Parent = Mesh->GetAttachParent())
    {
        // An attached cell is moved by moving its parent, so the whole piece goes along. If the
        // parent is not a primitive component, nothing moves.
        Moved = Cast<UPrimitiveComponent>(Parent);
        if (!Moved)
        {
            return;
        }
        // The parent is placed so that the cell lands on Target. For a cell at (100, 0, 0) and a
        // yaw of 90, the rotated offset is (0, 100, 0), so the parent goes 100 units short of
        // Target in Y. This relies on the cell having no rotation of its own relative to the
        // parent.
        Location = Target - Rotation.RotateVector(Mesh->RelativeLocation);
    }
    Moved->SetWorldTransform(FTransform(Rotation, Location, Mesh->GetComponentScale()), false, nullptr,
                             ETeleportType::None);
}

void ADraggableActor::MergeActors(ADraggableActor* Into, ADraggableActor* From)
{
    if (!Into || !From)
    {
        return;
    }
    // Either piece may have been absorbed earlier, so both are replaced by the ends of their
    // chains. If the ends are the same, the two are already one piece and there is nothing to do.
    Into = EndOfMergeChain(Into);
    From = EndOfMergeChain(From);
    if (Into == From)
    {
        return;
    }
    if (Into->MasterStaticMesh)
    {
        for (UActorComponent* Component : From->GetComponents().Array())
        {
            if (UStaticMeshComponent* Cell = Cast<UStaticMeshComponent>(Component))
            {
                CopyCell(Into, Cell);
            }
            else if (UBoxComponent* Box = Cast<UBoxComponent>(Component))
            {
                CopyBox(Into, Box);
            }
        }
    }
    // The link is set before Destroy, so code that runs during the destruction can already follow
    // From to Into.
    From->MergedInto = Into;
    From->Destroy();
    // The refresh must come before the mass, which is divided by the refreshed cell count. Joining
    // two pieces of two cells takes each of Into's cells from about 88.9 to 44.5 kg with the
    // defaults. Only Into's Mass counts; From's is not added.
    Into->RefreshComponents();
    Into->UpdateMass();
}
