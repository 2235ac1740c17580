/*
 * Pins when the collision scene reports overlaps, in what order, and which pairs count. The event
 * tests place watched boxes, empty the log, change something and compare what follows with an
 * exact list. One UOverlapLog hears both sides of a pair, so the list shows their order too. A
 * move settles at once unless an FDeferScope is open; then it waits for the end of the scope. The
 * tests of settings, faces and tilts use ExpectOverlapping instead. Unless resized, boxes have a
 * half size of 32, so two unturned ones overlap when their centres are under 64 apart on each
 * axis.
 */
#include "ComponentTestFixture.h"
#include "Components/CapsuleComponent.h"

#include <functional>
#include <string>
#include <unordered_map>

// Writes every begin and end overlap event it is bound to, in the order they arrive.
class UOverlapLog : public UObject
{
    DECLARE_UCLASS(UOverlapLog, UObject)

public:
    using UObject::UObject;

    // Looking up a component that was not watched adds an empty label, which shows as a blank in
    // the event.
    std::unordered_map<const UPrimitiveComponent*, std::string> Labels;
    std::vector<std::string> Events;
    // Runs after the begin event is logged, so events that the hook sets off appear behind the one
    // that called it. It is called for each begin logged, so a hook has to filter by component.
    std::function<void(UPrimitiveComponent*, UPrimitiveComponent*)> OnBeginHook;

    // Call this before the component registers, or the overlaps that registration begins are not
    // logged.
    void Watch(UPrimitiveComponent* Component, const std::string& Label)
    {
        Labels[Component] = Label;
        Component->OnComponentBeginOverlap.AddDynamic(this, &UOverlapLog::OnBegin);
        Component->OnComponentEndOverlap.AddDynamic(this, &UOverlapLog::OnEnd);
    }

    void OnBegin(UPrimitiveComponent* Overlapped, AActor*, UPrimitiveComponent* Other, int32, bool, const FHitResult&)
    {
        Events.push_back("begin " + Labels[Overlapped] + ":" + Labels[Other]);
        if (OnBeginHook)
        {
            OnBeginHook(Overlapped, Other);
        }
    }

    void OnEnd(UPrimitiveComponent* Overlapped, AActor*, UPrimitiveComponent* Other, int32)
    {
        Events.push_back("end " + Labels[Overlapped] + ":" + Labels[Other]);
    }

    // Empties the log as it returns it, so each comparison covers just the events since the last
    // call.
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
};

IMPLEMENT_UCLASS(UOverlapLog, "/Script/EngineTests");

// The parameter names follow the order of the handlers' parameters: six for OnBegin, four for
// OnEnd.
void UOverlapLog::RegisterReflection(FClassBuilder& Class)
{
    Class.Function("OnBegin", &UOverlapLog::OnBegin,
                   {"overlappedComponent", "otherActor", "otherComp", "otherBodyIndex", "bFromSweep", "sweepResult"});
    Class.Function("OnEnd", &UOverlapLog::OnEnd, {"overlappedComponent", "otherActor", "otherComp", "otherBodyIndex"});
}

namespace
{
using FEvents = std::vector<std::string>;
using FSet = TArray<UPrimitiveComponent*>;
} // namespace

// FSet is an array, so comparing overlap sets also checks the order of their members. Sensor gives
// each box an actor of its own, while AttachedSensor adds to an existing actor; the difference
// matters because boxes of one owner do not overlap each other.
class CollisionSceneTest : public ComponentTest
{
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        Log = NewObject<UOverlapLog>(Package, FName("OverlapLog"));
    }

    // A sensor box of its own actor, watched from before it registers.
    UBoxComponent* Sensor(const std::string& Label, const FVector& Location)
    {
        // The last argument leaves the box unregistered, so that the log can be bound first.
        UBoxComponent* Box = SpawnSensor(Location, FRotator::ZeroRotator, false);
        Log->Watch(Box, Label);
        Box->RegisterComponent();
        return Box;
    }

    // A sensor box of Parent's actor, attached to it; watched when it has a label.
    UBoxComponent* AttachedSensor(const std::string& Label, UBoxComponent* Parent, const FVector& RelativeLocation)
    {
        // Profile, parent and offset are set before registering, so the first settle finds the box
        // at its final place.
        auto* Box = NewObject<UBoxComponent>(Parent->GetOwner());
        Box->SetCollisionProfileName(SensorProfile);
        Box->SetupAttachment(Parent);
        Box->RelativeLocation = RelativeLocation;
        if (!Label.empty())
        {
            Log->Watch(Box, Label);
        }
        Box->RegisterComponent();
        return Box;
    }

    UOverlapLog* Log = nullptr;
};

TEST_F(CollisionSceneTest, OneSettleEndsFirstThenBeginsInRegistrationOrder)
{
    // Registered far to near along the path, so that neither position nor a tree decides the order.
    UBoxComponent* Mover = Sensor("M", FVector(0.f, 500.f, 0.f));
    // X and Z are 80 apart and do not overlap each other, but a box between them at 1000 is 40
    // from both.
    UBoxComponent* X = Sensor("X", FVector(1040.f, 0.f, 0.f));
    UBoxComponent* Y = Sensor("Y", FVector(0.f, 540.f, 0.f));
    UBoxComponent* Z = Sensor("Z", FVector(960.f, 0.f, 0.f));
    // Registering Y settles it, and the component that settles reports before its partner.
    EXPECT_EQ(Log->Take(), FEvents({"begin Y:M", "begin M:Y"}));
    EXPECT_EQ(Mover->GetOverlappingComponentSet(), FSet({Y}));

    Mover->SetWorldLocation(FVector(1000.f, 0.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"end M:Y", "end Y:M", "begin M:X", "begin X:M", "begin M:Z", "begin Z:M"}));
    EXPECT_EQ(Mover->GetOverlappingComponentSet(), FSet({X, Z}));
    EXPECT_TRUE(Y->GetOverlappingComponentSet().IsEmpty());
    EXPECT_EQ(X->GetOverlappingComponentSet(), FSet({Mover}));

    // Kept members stay where they were and new ones follow in registration order, on both sides.
    Y->SetWorldLocation(FVector(960.f, 40.f, 0.f));
    // Y is 40 from M and from Z but 80 from X. M comes first because it registered before Z.
    EXPECT_EQ(Log->Take(), FEvents({"begin Y:M", "begin M:Y", "begin Y:Z", "begin Z:Y"}));
    EXPECT_EQ(Mover->GetOverlappingComponentSet(), FSet({X, Z, Y}));
    EXPECT_EQ(Z->GetOverlappingComponentSet(), FSet({Mover, Y}));
    // X is now 70 away, over the limit of 64, while Z and Y stay within it.
    Mover->SetWorldLocation(FVector(970.f, 0.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"end M:X", "end X:M"}));
    EXPECT_EQ(Mover->GetOverlappingComponentSet(), FSet({Z, Y}));

    // A component that registers again comes last.
    Z->UnregisterComponent();
    EXPECT_EQ(Log->Take(), FEvents({"end Z:M", "end M:Z", "end Z:Y", "end Y:Z"}));
    Z->RegisterComponent();
    // X comes back after Z, 30 from the mover, so it is appended behind Z although it registered
    // earlier.
    X->SetWorldLocation(FVector(1000.f, 0.f, 0.f));
    Log->Take();
    EXPECT_EQ(Mover->GetOverlappingComponentSet(), FSet({Y, Z, X}));
    // Ends follow the order of the mover's set, Y, Z, X, and not registration order, in which X
    // comes before Y.
    Mover->SetWorldLocation(FVector(0.f, 2000.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"end M:Y", "end Y:M", "end M:Z", "end Z:M", "end M:X", "end X:M"}));
}

TEST_F(CollisionSceneTest, AJumpBeginsOnlyWhereItLandsAndADeferredBatchSettlesInMarkOrder)
{
    UBoxComponent* Mover = Sensor("M", FVector::ZeroVector);
    Sensor("A", FVector(40.f, 0.f, 0.f));
    Sensor("B", FVector(500.f, 0.f, 0.f));
    Sensor("C", FVector(1000.f, 0.f, 0.f));
    UBoxComponent* D = Sensor("D", FVector(0.f, 1000.f, 0.f));
    Log->Take();

    // No sweep: the zone it jumps over sees nothing.
    Mover->SetWorldTransform(FTransform(FVector(1000.f, 0.f, 0.f)), false, nullptr, ETeleportType::TeleportPhysics);
    EXPECT_EQ(Log->Take(), FEvents({"end M:A", "end A:M", "begin M:C", "begin C:M"}));

    // Moves inside a deferral settle at its end, each mover in the order it was first marked,
    // against the others' final places.
    {
        FCollisionScene::FDeferScope Defer(World->GetCollisionScene());
        // Here D would overlap both M and C, but it leaves again before the scope ends, so no
        // event tells of this place.
        D->SetWorldLocation(FVector(1040.f, 0.f, 0.f));
        Mover->SetWorldLocation(FVector(500.f, 0.f, 0.f));
        D->SetWorldLocation(FVector(540.f, 0.f, 0.f));
        EXPECT_TRUE(Log->Take().empty());
    }
    // D was marked first, so it settles first and begins with M and B, both 40 away. That already
    // begins M's side of the pair, so M's own settle adds only its end with C and its begin with
    // B.
    EXPECT_EQ(Log->Take(), FEvents({"begin D:M", "begin M:D", "begin D:B", "begin B:D", "end M:C", "end C:M",
                                    "begin M:B", "begin B:M"}));
}

TEST_F(CollisionSceneTest, DestructionEndsEveryOverlapOnBothSides)
{
    UBoxComponent* Piece = Sensor("P", FVector::ZeroVector);
    // With a zone's 32 added the piece reaches 132 along x and y, so zones at 110 overlap it.
    Piece->SetBoxExtent(FVector(100.f, 100.f, 32.f));
    // Three zones that do not overlap each other.
    UBoxComponent* First = Sensor("Z1", FVector(110.f, 0.f, 0.f));
    UBoxComponent* Second = Sensor("Z2", FVector(-110.f, 0.f, 0.f));
    UBoxComponent* Third = Sensor("Z3", FVector(0.f, 110.f, 0.f));
    Log->Take();
    // One piece in several zones: leaving one keeps the others.
    EXPECT_EQ(Piece->GetOverlappingComponentSet(), FSet({First, Second, Third}));
    // Z1 is now 150 away in x, past the reach of 132. Z2, off by 70 and 40, and Z3, off by 40 and
    // 70, stay within it.
    Piece->SetWorldLocation(FVector(-40.f, 40.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"end P:Z1", "end Z1:P"}));
    EXPECT_EQ(Piece->GetOverlappingComponentSet(), FSet({Second, Third}));

    EXPECT_TRUE(Piece->GetOwner()->Destroy());
    // Ends come in the order of the piece's set, with both sides of a pair together.
    EXPECT_EQ(Log->Take(), FEvents({"end P:Z2", "end Z2:P", "end P:Z3", "end Z3:P"}));
    EXPECT_TRUE(Piece->GetOverlappingComponentSet().IsEmpty());
    EXPECT_TRUE(Second->GetOverlappingComponentSet().IsEmpty());
    EXPECT_TRUE(Third->GetOverlappingComponentSet().IsEmpty());
    // Nothing of the destroyed piece is left to find where it was.
    First->SetWorldLocation(FVector(-55.f, 55.f, 0.f));
    // Z1 lands only 15 from the piece's last place on both axes, so a leftover would show up here.
    // Z2 and Z3 are each 55 away in x and y.
    EXPECT_EQ(Log->Take(), FEvents({"begin Z1:Z2", "begin Z2:Z1", "begin Z1:Z3", "begin Z3:Z1"}));
}

TEST_F(CollisionSceneTest, HandlersSeeBothSidesSettledAndTheirChangesSettleInTheSameUpdate)
{
    UBoxComponent* Mover = Sensor("M", FVector(0.f, 1000.f, 0.f));
    UBoxComponent* X = Sensor("X", FVector(40.f, 0.f, 0.f));
    UBoxComponent* Y = Sensor("Y", FVector(-40.f, 0.f, 0.f));
    UBoxComponent* Far = Sensor("F", FVector(0.f, -1000.f, 0.f));
    FSet SeenByY;
    Log->OnBeginHook = [&](UPrimitiveComponent* Overlapped, UPrimitiveComponent* Other)
    {
        // Lets the hook act on one event only. Moving F below brings a further begin for X, with F
        // as the other side, and that must not run the changes again.
        if (Overlapped != X || Other != Mover)
        {
            return;
        }
        // Y's own begin has not been logged yet, but its set already holds the mover: the sets on
        // both sides change before the handlers run.
        SeenByY = Y->GetOverlappingComponentSet();
        // Destroys the next overlap still to begin, and moves another component into the mover.
        Y->GetOwner()->Destroy();
        Far->SetWorldLocation(FVector(0.f, 40.f, 0.f));
    };

    Mover->SetWorldLocation(FVector::ZeroVector);
    EXPECT_EQ(SeenByY, FSet({Mover}));
    // Y never logs a begin with M, because it is destroyed first, yet both ends are still sent. F
    // then lands 40 from M, and 40 from X on both axes.
    EXPECT_EQ(Log->Take(), FEvents({"begin M:X", "begin X:M", "end Y:M", "end M:Y", "begin F:M", "begin M:F",
                                    "begin F:X", "begin X:F"}));
    EXPECT_EQ(Mover->GetOverlappingComponentSet(), FSet({X, Far}));
}

TEST_F(CollisionSceneTest, AnActorsLaterComponentsSeeWhatHandlersMovedWhileItsFirstSettled)
{
    // Two boxes of one actor, side by side, moved together.
    UBoxComponent* Left = Sensor("L", FVector(0.f, 1000.f, 0.f));
    // Follows Left, so one move changes both boxes; Right ends at (200, 0).
    UBoxComponent* Right = AttachedSensor("R", Left, FVector(200.f, 0.f, 0.f));
    UBoxComponent* Zone = Sensor("Z", FVector(0.f, 40.f, 0.f));
    UBoxComponent* Visitor = Sensor("V", FVector(0.f, -1000.f, 0.f));
    Log->Take();
    Log->OnBeginHook = [&](UPrimitiveComponent* Overlapped, UPrimitiveComponent* Other)
    {
        if (Overlapped == Left && Other == Zone)
        {
            // Lands 40 from Right's new place, after Left has settled but before Right has.
            Visitor->SetWorldLocation(FVector(200.f, 40.f, 0.f));
        }
    };
    {
        FCollisionScene::FDeferScope Defer(World->GetCollisionScene());
        Left->SetWorldLocation(FVector::ZeroVector);
    }
    // R leads its pair, so it was Right's own settle that found the visitor, at the place the
    // handler gave it and not at y = -1000.
    EXPECT_EQ(Log->Take(), FEvents({"begin L:Z", "begin Z:L", "begin R:V", "begin V:R"}));
    EXPECT_EQ(Right->GetOverlappingComponentSet(), FSet({Visitor}));
}

// The query made for an actor's first box serves its other boxes; a handler that moves one of
// them on into a zone the first box never touched still has it found there.
TEST_F(CollisionSceneTest, AnActorsBoxMovedByAHandlerIsFoundWhereItLands)
{
    UBoxComponent* Near = Sensor("N", FVector::ZeroVector);
    UBoxComponent* Far = AttachedSensor("F", Near, FVector(2000.f, 0.f, 0.f));
    Sensor("T", FVector(0.f, 500.f, 0.f));
    Sensor("Z", FVector(1000.f, 460.f, 0.f));
    EXPECT_TRUE(Log->Take().empty());
    Log->OnBeginHook = [&](UPrimitiveComponent* Overlapped, UPrimitiveComponent*)
    {
        if (Overlapped == Near)
        {
            // Without this Far would have followed Near to (2000, 460), where there is nothing to
            // overlap. Now it lands exactly on Z.
            Far->SetWorldLocation(FVector(1000.f, 460.f, 0.f));
        }
    };
    {
        FCollisionScene::FDeferScope Defer(World->GetCollisionScene());
        // Brings Near to 40 from T, and that begin triggers the hook.
        Near->SetWorldLocation(FVector(0.f, 460.f, 0.f));
    }
    EXPECT_EQ(Log->Take(), FEvents({"begin N:T", "begin T:N", "begin F:Z", "begin Z:F"}));
}

TEST_F(CollisionSceneTest, AnActorsBoxIsFoundWhileItsOtherBoxesLeaveAndComeBack)
{
    UBoxComponent* Near = Sensor("N", FVector::ZeroVector);
    UBoxComponent* Far = AttachedSensor("F", Near, FVector(3000.f, 0.f, 0.f));
    UBoxComponent* Probe = Sensor("P", FVector(3040.f, 0.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"begin P:F", "begin F:P"}));

    // Near is Far's parent. Taking it out leaves Far registered and in place, so the probe must
    // lose Far when it moves off and find it again on return.
    Near->UnregisterComponent();
    Probe->SetWorldLocation(FVector(3040.f, 500.f, 0.f));
    Probe->SetWorldLocation(FVector(3040.f, 0.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"end P:F", "end F:P", "begin P:F", "begin F:P"}));

    Far->UnregisterComponent();
    Near->RegisterComponent();
    Probe->SetWorldLocation(FVector(3040.f, 1.f, 0.f));
    // Both ends come from unregistering Far. With only Near registered, the probe's small move
    // near 3040 begins nothing.
    EXPECT_EQ(Log->Take(), FEvents({"end F:P", "end P:F"}));
    Far->RegisterComponent();
    EXPECT_EQ(Log->Take(), FEvents({"begin F:P", "begin P:F"}));
    // Leaves Far for Near, 40 away, which shows that Near can be found again after coming back.
    Probe->SetWorldLocation(FVector(40.f, 0.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"end P:F", "end F:P", "begin P:N", "begin N:P"}));
}

// An actor's leaf is freed when its last box goes, even while a change to it waits to be settled;
// actors that come after each get a leaf of their own.
TEST_F(CollisionSceneTest, ALeafFreedWhileItsChangeWaitsServesOneNewActorOnly)
{
    UBoxComponent* Probe = Sensor("P", FVector::ZeroVector);
    UBoxComponent* Leaving = Sensor("L", FVector(0.f, 1000.f, 0.f));
    {
        FCollisionScene::FDeferScope Defer(World->GetCollisionScene());
        // Leaves a change waiting on the actor, so that the destruction below comes before it is
        // settled.
        Leaving->SetWorldLocation(FVector(0.f, 2000.f, 0.f));
        EXPECT_TRUE(Leaving->GetOwner()->Destroy());
        // Settles after the leaf went, with its change still waiting.
        Probe->SetWorldLocation(FVector(0.f, 1.f, 0.f));
    }
    // A beside the probe, B beside A only.
    Sensor("A", FVector(40.f, 0.f, 0.f));
    Sensor("B", FVector(80.f, 0.f, 0.f));
    // A is 40 from both the probe and B, while B is 80 from the probe, so there are two pairs and
    // not three.
    EXPECT_EQ(Log->Take(), FEvents({"begin A:P", "begin P:A", "begin B:A", "begin A:B"}));
    // Goes to where L was last placed. With no begin in the log, nothing of L is left there.
    Probe->SetWorldLocation(FVector(0.f, 2000.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"end P:A", "end A:P"}));
}

TEST_F(CollisionSceneTest, ResponsesOwnersAndSettingsDecideWhetherBoxesOverlap)
{
    struct FCase
    {
        const char* Name;
        ECollisionResponse AToB;
        ECollisionResponse BToA;
        bool bSameOwner;
        bool bEvents;
        ECollisionEnabled::Type Enabled;
        bool bOverlaps;
    };
    // The weaker of the two responses decides, with ignore below overlap and overlap below block.
    // Block against overlap still overlaps, one ignore is enough to prevent it, and two blocks do
    // not count as an overlap. The later rows each change a single setting from the first one.
    const FCase Cases[] = {
        {"overlap both ways", ECR_Overlap, ECR_Overlap, false, true, ECollisionEnabled::QueryOnly, true},
        {"block one way", ECR_Block, ECR_Overlap, false, true, ECollisionEnabled::QueryOnly, true},
        {"block both ways", ECR_Block, ECR_Block, false, true, ECollisionEnabled::QueryOnly, false},
        {"ignored one way", ECR_Overlap, ECR_Ignore, false, true, ECollisionEnabled::QueryOnly, false},
        {"same owner", ECR_Overlap, ECR_Overlap, true, true, ECollisionEnabled::QueryOnly, false},
        {"events off", ECR_Overlap, ECR_Overlap, false, false, ECollisionEnabled::QueryOnly, false},
        {"physics only", ECR_Overlap, ECR_Overlap, false, true, ECollisionEnabled::PhysicsOnly, false},
        {"query and physics", ECR_Overlap, ECR_Overlap, false, true, ECollisionEnabled::QueryAndPhysics, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UBoxComponent* A = SpawnSensor(FVector(0.f, 0.f, 5000.f));
        AActor* OwnerOfB = Case.bSameOwner ? A->GetOwner() : World->SpawnActor(AActor::StaticClass());
        auto* B = NewObject<UBoxComponent>(OwnerOfB);
        B->SetCollisionProfileName(SensorProfile);
        // B's type differs from A's, so each direction has a response of its own to set: A's to
        // ECC_GameTraceChannel2, B's to ECC_WorldDynamic.
        B->SetCollisionObjectType(ECC_GameTraceChannel2);
        B->SetCollisionEnabled(Case.Enabled);
        B->bGenerateOverlapEvents = Case.bEvents;
        A->SetCollisionResponseToChannel(ECC_GameTraceChannel2, Case.AToB);
        B->SetCollisionResponseToChannel(ECC_WorldDynamic, Case.BToA);
        // Settings and place are complete before B registers, so its first settle already decides
        // with them.
        B->SetWorldLocation(FVector(40.f, 0.f, 5000.f));
        B->RegisterComponent();
        ExpectOverlapping(A, B, Case.bOverlaps);
        // Decided again when either side moves.
        A->SetWorldLocation(FVector(0.f, 10.f, 5000.f));
        // The boxes stay 40 apart in x and at most 10 in y, so distance never decides the result,
        // only the settings do.
        B->SetWorldLocation(FVector(40.f, 10.f, 5000.f));
        ExpectOverlapping(A, B, Case.bOverlaps);
        A->GetOwner()->Destroy();
        OwnerOfB->Destroy();
    }
}

TEST_F(CollisionSceneTest, FacesThatOnlyTouchDoNotOverlap)
{
    // An overlap needs a small minimum depth: -5e-4 still counts as touching and -2e-3 as
    // overlapping, so the limit lies between the two. Both are far above float rounding at these
    // distances.
    struct FCase
    {
        float Gap;
        float Yaw;
        bool bOverlaps;
    };
    // The second box's near face is Gap beyond the first's (negative: inside it).
    const FCase Cases[] = {{0.f, 0.f, false},     {5e-4f, 0.f, false},  {-5e-4f, 0.f, false},
                           {-2e-3f, 0.f, true},   {2e-3f, 0.f, false},  {0.f, 45.f, false},
                           {-5e-4f, 45.f, false}, {-2e-3f, 45.f, true}, {2e-3f, 45.f, false}};
    // Half the diagonal of a 64 by 64 square, about 45.25, so turned boxes meet at 90.51. Along a
    // box's own axes the offset is then 64 + Gap / sqrt(2): a gap of -2e-3 goes about 1.4e-3 deep.
    const float Diagonal = 32.f * FMath::Sqrt(2.f);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "gap " << Case.Gap << " yaw " << Case.Yaw);
        // Turned boxes meet corner to corner along the diagonal.
        const float Reach = Case.Yaw == 0.f ? 64.f : 2.f * Diagonal;
        const FRotator Turn(0.f, Case.Yaw, 0.f);
        UBoxComponent* A = SpawnSensor(FVector(0.f, 0.f, -5000.f), Turn);
        UBoxComponent* B = SpawnSensor(FVector(Reach + Case.Gap, 0.f, -5000.f), Turn);
        ExpectOverlapping(A, B, Case.bOverlaps);
        // The next case uses the same place, so these boxes have to be gone by then.
        A->GetOwner()->Destroy();
        B->GetOwner()->Destroy();
    }
}

TEST_F(CollisionSceneTest, BoxesTiltedByAHairAgainstEachOtherStillOverlap)
{
    // Two nearly parallel edges have a cross product close to zero. Taken as a separating axis, it
    // can turn rounding noise into a gap that is not there, and even boxes with the same centre
    // would be missed.
    struct FCase
    {
        FRotator Tilt;
        float Distance;
        bool bOverlaps;
    };
    // A piece resting on a table leans by a few hundred-thousandths of a radian: its edges and a
    // zone's are then parallel to within float precision.
    const FCase Cases[] = {{FRotator(0.003f, 0.f, 0.f), 0.f, true},      {FRotator(0.f, 0.f, 0.004f), 10.f, true},
                           {FRotator(0.002f, 30.f, 0.003f), 20.f, true}, {FRotator(0.0005f, 0.f, 0.f), 0.f, true},
                           {FRotator(0.003f, 0.f, 0.f), 64.1f, false},   {FRotator(0.003f, 30.f, 0.f), 90.f, false}};
    // The two false rows check that real gaps still separate. 64.1 is just over 32 + 32. A box
    // turned by 30 degrees reaches 32 * (cos 30 + sin 30) = 43.7 along x, so the limit there is
    // 75.7 and 90 is clear of it.
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "tilt " << *Case.Tilt.ToString() << " distance " << Case.Distance);
        UBoxComponent* A = SpawnSensor(FVector(0.f, 0.f, -5000.f), FRotator::ZeroRotator);
        UBoxComponent* B = SpawnSensor(FVector(Case.Distance, 0.f, -5000.f), Case.Tilt);
        ExpectOverlapping(A, B, Case.bOverlaps);
        A->GetOwner()->Destroy();
        B->GetOwner()->Destroy();
    }
}

TEST_F(CollisionSceneTest, ShapeChangesAreSeenByTheNextSettleOfEitherSide)
{
    UBoxComponent* Zone = Sensor("Z", FVector::ZeroVector);
    UBoxComponent* Other = Sensor("O", FVector(200.f, 0.f, 0.f));
    Log->Take();

    // Grown without settling: nothing happens until one of the two settles.
    Zone->SetBoxExtent(FVector(180.f, 32.f, 32.f), false);
    EXPECT_TRUE(Log->Take().empty());
    // 180 + 32 = 212 exceeds the distance of 200, so the pair overlaps as soon as O settles; the
    // zone needs no settle of its own.
    Other->SetWorldLocation(FVector(200.f, 1.f, 0.f));
    EXPECT_EQ(Log->Take(), FEvents({"begin O:Z", "begin Z:O"}));

    // A parent's scale reaches its children.
    UBoxComponent* Child = AttachedSensor("", Zone, FVector(0.f, 300.f, 0.f));
    // 80 from the child in y, where 64 is the limit.
    UBoxComponent* Beside = Sensor("B", FVector(0.f, 380.f, 0.f));
    ExpectOverlapping(Child, Beside, false);
    // Stretching z makes the child taller but leaves the gap in y as it was.
    Zone->SetWorldTransform(FTransform(FRotator::ZeroRotator, FVector::ZeroVector, FVector(1.f, 1.f, 1.5f)));
    ExpectOverlapping(Child, Beside, false);
    // The scale moves the child as well as growing it: its centre goes to 360 and its half size to
    // 38.4, so it reaches 398.4, past the near face of Beside at 348.
    Zone->SetWorldTransform(FTransform(FRotator::ZeroRotator, FVector::ZeroVector, FVector(1.f, 1.2f, 1.f)));
    ExpectOverlapping(Child, Beside, true);

    // A capsule's size is its box; resizing it takes effect at its next settle.
    AActor* Pawn = World->SpawnActor(AActor::StaticClass());
    auto* Capsule = NewObject<UCapsuleComponent>(Pawn);
    Capsule->SetCollisionProfileName(SensorProfile);
    Capsule->InitCapsuleSize(10.f, 20.f);
    Capsule->SetWorldLocation(FVector(0.f, -1000.f, 0.f));
    Pawn->SetRootComponent(Capsule);
    Capsule->RegisterComponent();
    // Its lower face is at z = 28, above the top of a capsule of half height 20 and below that of
    // one of 40.
    UBoxComponent* Near = Sensor("N", FVector(0.f, -1000.f, 60.f));
    ExpectOverlapping(Capsule, Near, false);
    Capsule->InitCapsuleSize(10.f, 40.f);
    // The location is the same as before; the call is made for the settle it brings.
    Capsule->SetWorldLocation(FVector(0.f, -1000.f, 0.f));
    ExpectOverlapping(Capsule, Near, true);
}

TEST_F(CollisionSceneTest, AnOverlapOfStillComponentsLastsWhileOthersMoveAround)
{
    UBoxComponent* Zone = Sensor("Z", FVector::ZeroVector);
    UBoxComponent* Resting = Sensor("R", FVector(40.f, 0.f, 0.f));
    UBoxComponent* Passer = Sensor("P", FVector(-1000.f, 0.f, 0.f));
    Log->Take();
    for (int32 Frame = 0; Frame < 300; ++Frame)
    {
        // Runs from -1000 to 1990 at y = 60, which is under 64, so the passer overlaps both still
        // boxes on its way and settles against them.
        Passer->SetWorldLocation(FVector(-1000.f + Frame * 10.f, 60.f, 0.f));
        World->Tick(1.f / 60.f);
    }
    // The passer's own events are expected; only those between Z and R are refused, whichever side
    // reports. An end followed by a new begin would fail here, although the final set would look
    // the same.
    for (const std::string& Event : Log->Take())
    {
        EXPECT_TRUE(Event.find("Z:R") == std::string::npos && Event.find("R:Z") == std::string::npos) << Event;
    }
    EXPECT_EQ(Zone->GetOverlappingComponentSet(), FSet({Resting}));
}

TEST_F(CollisionSceneTest, SettlingAComponentTestsOnlyItsNeighbours)
{
    for (const int32 Count : {100, 400})
    {
        SCOPED_TRACE(Count);
        // A row of boxes, each overlapping the one before and the one after it.
        TArray<UBoxComponent*> Row;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // Neighbours are 50 apart and overlap; the next box but one is 100 away and does not.
            Row.Add(SpawnSensor(FVector(Index * 50.f, 0.f, 10000.f)));
        }
        // Building the row makes pair tests of its own, so only the difference from here on is
        // compared.
        const int64 Before = World->GetCollisionScene().GetNumPairTests();
        {
            FCollisionScene::FDeferScope Defer(World->GetCollisionScene());
            for (UBoxComponent* Box : Row)
            {
                // Deferred, so each box settles once against a row that has already moved as a
                // whole.
                Box->SetWorldLocation(Box->GetComponentLocation() + FVector(0.f, 1.f, 0.f));
            }
        }
        // Two neighbours for each box give 2 * Count tests, and the third leaves some room. The
        // bound grows in line with the row: 1200 for 400 boxes, where testing every pair once
        // would take 79800.
        EXPECT_LE(World->GetCollisionScene().GetNumPairTests() - Before, 3 * Count);
        EXPECT_EQ(Row[Count / 2]->GetOverlappingComponentSet(), FSet({Row[Count / 2 - 1], Row[Count / 2 + 1]}));
        // The next count builds its row in the same place, so this one must not be left to overlap
        // it.
        for (UBoxComponent* Box : Row)
        {
            Box->GetOwner()->Destroy();
        }
    }
}
