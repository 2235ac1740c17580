/*
 * Checks how components join, move through and leave a world, and what they keep on the way. The
 * tests spawn sensor boxes through the fixture, change one thing, and read the result back from
 * the component, its neighbour, the collision scene or the recording physics. Overlaps are
 * expected to be settled as soon as a setter or move returns, so no test ticks the engine for
 * them. The last test needs no world: it checks the container that holds one response per
 * collision channel.
 */
#include "ComponentTestFixture.h"
#include "Components/StaticMeshComponent.h"

#include <functional>
#include <utility>

TEST_F(ComponentTest, ARunTimeComponentJoinsTheWorldOnlyWhenRegistered)
{
    UBoxComponent* Root = SpawnSensor(FVector(0.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f));
    UBoxComponent* Neighbour = SpawnSensor(FVector(300.f, 0.f, 0.f));
    AActor* Owner = Root->GetOwner();
    auto* Mesh = NewObject<UStaticMesh>(Package, FName("Cube"));

    auto* Cell = NewObject<UStaticMeshComponent>(Owner);
    auto* Other = NewObject<UStaticMeshComponent>(Owner);
    // Both were made without a name under the same owner, so the names they were given must
    // differ.
    EXPECT_NE(Cell->GetFName(), Other->GetFName());
    EXPECT_EQ(Cell->GetOwner(), Owner);
    EXPECT_TRUE(Owner->GetComponents().Contains(Cell));
    // Creation, registration and initialization are separate steps for a component made at run
    // time. NewObject performs none of them, and each has its own flag, checked before and after
    // its call.
    EXPECT_FALSE(Cell->HasBeenCreated());
    Cell->OnComponentCreated();
    EXPECT_TRUE(Cell->HasBeenCreated());

    Cell->SetupAttachment(Root);
    Cell->SetMobility(EComponentMobility::Movable);
    Cell->SetCollisionProfileName(SensorProfile);
    Cell->SetStaticMesh(Mesh);
    const FTransform Place(FRotator(0.f, 45.f, 0.f), FVector(300.f, 0.f, 0.f), FVector(2.f));
    // Set while unregistered: the transform and the attachment take effect at once, but neither
    // the collision scene nor physics may hear of the component yet.
    Cell->SetWorldTransform(Place);
    EXPECT_EQ(Cell->GetAttachParent(), Root);
    EXPECT_TRUE(Root->GetAttachChildren().Contains(Cell));
    EXPECT_FALSE(Cell->IsRegistered());
    EXPECT_FALSE(World->GetCollisionScene().GetComponents().Contains(Cell));
    EXPECT_FALSE(Physics->Registered.Contains(Cell));
    // Cell already stands on Neighbour's spot, so an empty set shows that an unregistered
    // component takes no part in overlaps.
    EXPECT_TRUE(Neighbour->GetOverlappingComponentSet().IsEmpty());
    // Placed in the parent's space: the root is turned a quarter to the left.
    ExpectNear(Cell->RelativeLocation, FVector(0.f, -300.f, 0.f));

    Cell->RegisterComponentWithWorld(World);
    EXPECT_TRUE(Cell->IsRegistered());
    EXPECT_TRUE(World->GetCollisionScene().GetComponents().Contains(Cell));
    EXPECT_EQ(Physics->Registered.Last(), Cell);
    // Registration must not disturb the placement made before it, although that is stored relative
    // to the turned root.
    EXPECT_TRUE(Cell->GetComponentTransform().Equals(Place, 1e-3f));
    ExpectOverlapping(Cell, Neighbour, true);
    EXPECT_FALSE(Cell->HasBeenInitialized());
    Cell->InitializeComponent();
    EXPECT_TRUE(Cell->HasBeenInitialized());

    // Later moves of the parent carry it along.
    Root->SetWorldTransform(FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 1000.f, 0.f)));
    // The relative (0, -300, 0) turned by the root's 90 degrees is (300, 0, 0); adding the root's
    // new (0, 1000, 0) gives this place, 1000 units from Neighbour.
    ExpectNear(Cell->GetComponentLocation(), FVector(300.f, 1000.f, 0.f));
    ExpectOverlapping(Cell, Neighbour, false);
}

TEST_F(ComponentTest, CollisionSettingsSettleOverlapsOnBothSidesAtOnce)
{
    UBoxComponent* Sensor = SpawnSensor(FVector::ZeroVector);
    UBoxComponent* Other = SpawnSensor(FVector(40.f, 0.f, 0.f));
    ExpectOverlapping(Sensor, Other, true);

    // Sensor still answers Other with overlap, but Other's profile ignores pawns. An ignore on one
    // side is enough to end the overlap for both.
    Sensor->SetCollisionObjectType(ECC_Pawn);
    EXPECT_EQ(Sensor->GetCollisionObjectType(), ECC_Pawn);
    ExpectOverlapping(Sensor, Other, false);
    // The profile does not name this channel, so Other answers it with the profile's default
    // response, overlap.
    Sensor->SetCollisionObjectType(ECC_GameTraceChannel1);
    ExpectOverlapping(Sensor, Other, true);

    Sensor->SetCollisionResponseToAllChannels(ECR_Ignore);
    ExpectOverlapping(Sensor, Other, false);
    // Only the response to Other's own object type counts for this pair, so reopening that single
    // channel restores the overlap while the rest stay ignored.
    Sensor->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Overlap);
    EXPECT_EQ(Sensor->GetCollisionResponseToChannel(ECC_WorldDynamic), ECR_Overlap);
    EXPECT_EQ(Sensor->GetCollisionResponseToChannel(ECC_WorldStatic), ECR_Ignore);
    ExpectOverlapping(Sensor, Other, true);

    // Blocking each other is no overlap.
    Sensor->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Block);
    Other->SetCollisionResponseToAllChannels(ECR_Block);
    ExpectOverlapping(Sensor, Other, false);

    // The profile brings back everything it names; an unknown profile changes only the name.
    Sensor->SetCollisionProfileName(SensorProfile);
    // Both boxes need the profile again: Sensor had a changed type and changed responses, and
    // Other was blocking on every channel.
    Other->SetCollisionProfileName(SensorProfile);
    EXPECT_EQ(Sensor->GetCollisionObjectType(), ECC_WorldDynamic);
    EXPECT_EQ(Sensor->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);
    ExpectOverlapping(Sensor, Other, true);
    Sensor->SetCollisionProfileName(FName("NoSuchProfile"));
    EXPECT_EQ(Sensor->GetCollisionProfileName(), FName("NoSuchProfile"));
    // The settings of the last known profile stay in force, and so does the overlap that rests on
    // them.
    EXPECT_EQ(Sensor->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    ExpectOverlapping(Sensor, Other, true);

    // Overlaps belong to queries, so a component left with physics collision alone loses them,
    // whatever its responses say.
    Sensor->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);
    ExpectOverlapping(Sensor, Other, false);
}

TEST_F(ComponentTest, BoxExtentChangesSettleOverlaps)
{
    UBoxComponent* Sensor = SpawnSensor(FVector::ZeroVector);
    UBoxComponent* Other = SpawnSensor(FVector(200.f, 0.f, 0.f));
    // The default extents bridge the 40 units used in other tests, but not these 200.
    ExpectOverlapping(Sensor, Other, false);

    // Sensor now reaches to x = 180, and Other, centred at 200 with its default extent, covers the
    // remaining 20. At 100 the gap is too wide again.
    Sensor->SetBoxExtent(FVector(180.f, 10.f, 10.f));
    EXPECT_EQ(Sensor->GetUnscaledBoxExtent(), FVector(180.f, 10.f, 10.f));
    ExpectOverlapping(Sensor, Other, true);
    Sensor->SetBoxExtent(FVector(100.f, 10.f, 10.f));
    ExpectOverlapping(Sensor, Other, false);

    // The world scale multiplies the extent.
    Sensor->SetWorldTransform(FTransform(FRotator::ZeroRotator, FVector::ZeroVector, FVector(2.f, 1.f, 1.f)));
    // The extent of 100 set above, times the X scale of 2, reaches Other's centre at x = 200. Y
    // and Z have scale 1 and stay at 10.
    EXPECT_EQ(Sensor->GetScaledBoxExtent(), FVector(200.f, 10.f, 10.f));
    ExpectOverlapping(Sensor, Other, true);
}

TEST_F(ComponentTest, MaterialsOverrideTheMeshsOwnPerElement)
{
    auto* First = NewObject<UMaterialInterface>(Package, FName("First"));
    auto* Second = NewObject<UMaterialInterface>(Package, FName("Second"));
    auto* Override = NewObject<UMaterialInterface>(Package, FName("Override"));
    auto* Mesh = NewObject<UStaticMesh>(Package, FName("Cube"));
    Mesh->Materials = {First, Second};
    auto* Cell = NewObject<UStaticMeshComponent>(SpawnSensor(FVector::ZeroVector)->GetOwner());
    // With neither a mesh nor an override there is nothing to return, and asking is still allowed.
    EXPECT_EQ(Cell->GetMaterial(0), nullptr);

    EXPECT_TRUE(Cell->SetStaticMesh(Mesh));
    EXPECT_EQ(Cell->GetStaticMesh(), Mesh);
    EXPECT_EQ(Cell->GetMaterial(0), First);
    Cell->SetMaterial(0, Override);
    EXPECT_EQ(Cell->GetMaterial(0), Override);
    // An override covers its own element only; element 1 still comes from the mesh, and index 2
    // lies past the mesh's two materials.
    EXPECT_EQ(Cell->GetMaterial(1), Second);
    EXPECT_EQ(Cell->GetMaterial(2), nullptr);
    // An empty override falls back to the mesh's material again.
    Cell->SetMaterial(0, nullptr);
    EXPECT_EQ(Cell->GetMaterial(0), First);
    // A negative index is ignored on writing and reads back as null.
    Cell->SetMaterial(-1, Override);
    EXPECT_EQ(Cell->GetMaterial(-1), nullptr);
}

TEST_F(ComponentTest, ADestroyedActorIsReadableUntilTheCollectionAfterTheFrame)
{
    UBoxComponent* Doomed = SpawnSensor(FVector::ZeroVector);
    UBoxComponent* Other = SpawnSensor(FVector(40.f, 0.f, 0.f));
    Doomed->ComponentTags.Add(FName("Name:Doomed.Box"));
    AActor* Actor = Doomed->GetOwner();
    // The ids are taken while the objects live, because after the collection the pointers can no
    // longer be followed; the store is asked by id instead.
    const uint64 ActorId = Actor->GetUniqueID();
    const uint64 BoxId = Doomed->GetUniqueID();
    ExpectOverlapping(Doomed, Other, true);

    EXPECT_TRUE(World->DestroyActor(Actor));
    // A second request for the same actor is refused, so callers can tell who actually destroyed
    // it.
    EXPECT_FALSE(World->DestroyActor(Actor));
    EXPECT_TRUE(Actor->IsActorBeingDestroyed());
    EXPECT_FALSE(World->GetActors().Contains(Actor));
    EXPECT_FALSE(Doomed->IsRegistered());
    EXPECT_FALSE(World->GetCollisionScene().GetComponents().Contains(Doomed));
    EXPECT_TRUE(Physics->Unregistered.Contains(Doomed));
    // Other must drop the destroyed box during DestroyActor itself, not at the later collection.
    EXPECT_FALSE(Other->IsOverlappingComponent(Doomed));
    // Its last placement and tags are still there for the rest of the frame.
    ExpectNear(Doomed->GetComponentLocation(), FVector::ZeroVector);
    // Names compare without regard to case, so the lower-case spelling equals the tag added above.
    EXPECT_EQ(Doomed->ComponentTags, TArray<FName>({FName("name:doomed.box")}));
    EXPECT_EQ(FObjectStore::FindAliveById(ActorId), Actor);

    // A frame of zero length is enough: the collection follows the frame, not the passing of time.
    // The actor and its box go together.
    GEngine->Tick(0.f);
    EXPECT_EQ(FObjectStore::FindAliveById(ActorId), nullptr);
    EXPECT_EQ(FObjectStore::FindAliveById(BoxId), nullptr);
}

TEST_F(ComponentTest, WorldRotationReadsBackAsPitchYawAndRoll)
{
    UBoxComponent* Parent = SpawnSensor(FVector::ZeroVector, FRotator(0.f, 100.f, 0.f));
    auto* Child = NewObject<UBoxComponent>(Parent->GetOwner());
    Child->SetupAttachment(Parent);
    Child->RelativeRotation = FRotator(30.f, 100.f, 0.f);
    Child->RegisterComponent();

    // The yaws add up to 200, which reads back as -160. The parent only turns about the vertical
    // axis, so the child's pitch of 30 is unchanged.
    EXPECT_TRUE(Child->GetComponentRotation().Equals(FRotator(30.f, -160.f, 0.f), 1e-3f))
        << *Child->GetComponentRotation().ToString();
    ExpectNear(Child->GetForwardVector(), FRotator(30.f, -160.f, 0.f).Vector());
    // The cases lie on both sides of the 180 degree seam and mix signs of pitch, yaw and roll.
    // Pitch stays within 90 degrees either way, where a rotation has one normal reading.
    for (const FRotator& Rotation : {FRotator(0.f, 170.f, 0.f), FRotator(0.f, -170.f, 0.f), FRotator(20.f, 45.f, -10.f),
                                     FRotator(-60.f, -135.f, 30.f)})
    {
        Parent->SetWorldTransform(FTransform(Rotation, FVector::ZeroVector));
        EXPECT_TRUE(Parent->GetComponentRotation().Equals(Rotation, 1e-3f)) << *Rotation.ToString();
    }
}

// A child's relative transform is kept between moves of its parent; every way of changing it,
// including writing the properties directly, must show in the next move.
TEST_F(ComponentTest, AParentsMoveCarriesItsChildsCurrentRelativeTransform)
{
    const std::pair<const char*, std::function<void(USceneComponent&)>> Changes[] = {
        {"rotation written", [](USceneComponent& C) { C.RelativeRotation = FRotator(10.f, 75.f, -20.f); }},
        {"location written", [](USceneComponent& C) { C.RelativeLocation = FVector(0.f, 40.f, -30.f); }},
        {"scale written", [](USceneComponent& C) { C.RelativeScale3D = FVector(2.f, 1.f, 0.5f); }},
        {"relative transform set",
         [](USceneComponent& C) { C.SetRelativeTransform(FTransform(FRotator(0.f, -45.f, 0.f), FVector(5.f))); }},
        {"world transform set",
         [](USceneComponent& C) { C.SetWorldTransform(FTransform(FRotator(30.f, 0.f, 0.f), FVector(1.f, 2.f, 3.f))); }},
    };
    for (const auto& [Name, Change] : Changes)
    {
        UBoxComponent* Parent = SpawnSensor(FVector::ZeroVector, FRotator(0.f, 20.f, 0.f));
        auto* Child = NewObject<UBoxComponent>(Parent->GetOwner());
        Child->SetupAttachment(Parent);
        Child->RelativeLocation = FVector(100.f, 0.f, 0.f);
        Child->RelativeRotation = FRotator(0.f, 90.f, 0.f);
        Child->RegisterComponent();
        // This first move gives the child a chance to keep its relative transform, so that a
        // change which fails to refresh it shows up in the second move.
        Parent->SetWorldTransform(FTransform(FRotator(0.f, 40.f, 0.f), FVector(10.f, 0.f, 0.f)));

        Change(*Child);
        Parent->SetWorldTransform(FTransform(FRotator(5.f, -60.f, 15.f), FVector(0.f, 300.f, 50.f)));
        // Read from the properties after the change, so the two setters must have written them
        // back too. The child's transform comes first in the product, then the parent's. The zero
        // tolerance below demands the very same result as this plain product.
        const FTransform Expected =
            FTransform(Child->RelativeRotation, Child->RelativeLocation, Child->RelativeScale3D) *
            Parent->GetComponentTransform();
        EXPECT_TRUE(Child->GetComponentTransform().Equals(Expected, 0.f)) << Name;
    }
}

TEST_F(ComponentTest, InstancesOfAContentClassKeepTheirTemplatesCollisionAndMass)
{
    GEngine->ProjectSettings.CustomChannelDefaults[ECC_GameTraceChannel1] = ECR_Ignore;
    UContentClass* Class = UContentClass::Create(Package, "BP_Body_C", AActor::StaticClass());
    auto* Template = NewObject<UBoxComponent>(Class, FName("Body"));
    // Made after the project's settings: a new component ignores the custom channel by default.
    EXPECT_EQ(Template->GetCollisionResponseToChannel(ECC_GameTraceChannel1), ECR_Ignore);
    EXPECT_EQ(Template->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block);
    Template->SetCollisionProfileName(SensorProfile);
    // Must follow the profile, which would overwrite it. The profile alone would give the camera
    // channel its default, overlap, so a block on the instance proves that the template's own
    // change was copied.
    Template->SetCollisionResponseToChannel(ECC_Camera, ECR_Block);
    Template->SetMassOverrideInKg(NAME_None, 12.f, true);
    Class->ComponentTemplates.Add(Template);
    // Parents are matched to templates by position; INDEX_NONE marks one without a parent, which
    // becomes the actor's root.
    Class->ComponentTemplateParents.Add(INDEX_NONE);

    const AActor* Actor = World->SpawnActor(Class);
    const auto* Body = Cast<UBoxComponent>(Actor->GetRootComponent());
    ASSERT_NE(Body, nullptr);
    // The instance has to be an object of its own; handing out the template would pass the checks
    // below without copying anything.
    ASSERT_NE(Body, Template);
    EXPECT_EQ(Body->GetCollisionProfileName(), SensorProfile);
    EXPECT_EQ(Body->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    EXPECT_EQ(Body->GetCollisionObjectType(), ECC_WorldDynamic);
    EXPECT_TRUE(Body->GetCollisionResponseToChannels() == Template->GetCollisionResponseToChannels());
    EXPECT_EQ(Body->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);
    // A new box blocks pawns, as checked on the template above, so ignore can only have come from
    // the template's profile.
    EXPECT_EQ(Body->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);
    EXPECT_TRUE(Body->IsMassOverridden());
    EXPECT_EQ(Body->GetMassOverride(), 12.f);
}

TEST_F(ComponentTest, ADestroyedComponentLeavesItsParentAndItsChildrenInPlace)
{
    UBoxComponent* Root = SpawnSensor(FVector(0.f, 0.f, 0.f));
    auto* Middle = NewObject<UBoxComponent>(Root->GetOwner());
    auto* Leaf = NewObject<UBoxComponent>(Root->GetOwner());
    Middle->SetupAttachment(Root);
    Middle->RelativeLocation = FVector(100.f, 0.f, 0.f);
    Leaf->SetupAttachment(Middle);
    Leaf->RelativeLocation = FVector(100.f, 0.f, 0.f);
    Middle->RegisterComponent();
    Leaf->RegisterComponent();

    // Leaf stood at 100 + 100 = 200 through Middle. Losing its parent must leave it there, not let
    // its relative 100 count from the world's origin.
    Middle->DestroyComponent();
    CollectGarbage();
    EXPECT_TRUE(Root->GetAttachChildren().IsEmpty());
    EXPECT_EQ(Leaf->GetAttachParent(), nullptr);
    ExpectNear(Leaf->GetComponentLocation(), FVector(200.f, 0.f, 0.f));
    // Moving the root after the collection must not reach the collected component.
    Root->SetWorldTransform(FTransform(FVector(0.f, 500.f, 0.f)));
    // Leaf is not handed on to Root, so Root's move to y = 500 leaves it alone.
    ExpectNear(Leaf->GetComponentLocation(), FVector(200.f, 0.f, 0.f));
}

TEST(CollisionResponseContainerTest, EachChannelKeepsItsOwnResponse)
{
    // The first and the last channel, and neighbours of a changed one, are where packed
    // responses would run into each other.
    const struct
    {
        ECollisionResponse All;
        ECollisionChannel Channel;
        ECollisionResponse Response;
    } Cases[] = {
        {ECR_Ignore, ECC_WorldStatic, ECR_Block},         {ECR_Block, ECC_WorldStatic, ECR_Ignore},
        {ECR_Overlap, ECC_GameTraceChannel18, ECR_Block}, {ECR_Block, ECC_GameTraceChannel18, ECR_Ignore},
        {ECR_Ignore, ECC_PhysicsBody, ECR_Overlap},       {ECR_Block, ECC_GameTraceChannel1, ECR_Overlap},
    };
    for (const auto& Case : Cases)
    {
        FCollisionResponseContainer Responses;
        Responses.SetAllChannels(ECR_Overlap);
        // The second fill has to replace the first completely; bits left over from overlap would
        // give a wrong response here.
        Responses.SetAllChannels(Case.All);
        Responses.SetResponse(Case.Channel, Case.Response);
        // One bit per channel, set when the response is anything but ignore. With all ignored and
        // WorldStatic set to block, only WorldStatic's bit is set; with all blocking and
        // WorldStatic ignored, only that bit is clear.
        uint32 Expected = 0;
        for (int32 Index = 0; Index < ECC_MAX; ++Index)
        {
            const auto Channel = static_cast<ECollisionChannel>(Index);
            const ECollisionResponse Want = Channel == Case.Channel ? Case.Response : Case.All;
            EXPECT_EQ(Responses.GetResponse(Channel), Want) << "channel " << Index << " set " << int(Case.Channel);
            Expected |= Want == ECR_Ignore ? 0 : uint32(1) << Index;
        }
        EXPECT_EQ(Responses.GetRespondingChannels(), Expected) << "set " << int(Case.Channel);
    }
    // A container nobody has filled blocks, checked on the last channel.
    EXPECT_EQ(FCollisionResponseContainer().GetResponse(ECC_GameTraceChannel18), ECR_Block);
}
