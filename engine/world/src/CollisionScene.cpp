#include "Engine/CollisionScene.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "HAL/PlatformMisc.h"

#include <array>
#include <limits>
#include <optional>

namespace
{
struct FWorldBox
{
    FVector Center;
    FVector Axis[3];
    FVector HalfExtent;
};

bool GetWorldBox(const UPrimitiveComponent* Component, FWorldBox& OutBox)
{
    FVector LocalCenter, LocalHalf;
    if (!Component->GetLocalCollisionBox(LocalCenter, LocalHalf))
    {
        return false;
    }
    const FTransform& Transform = Component->GetComponentTransform();
    const FVector Scale = Transform.GetScale3D();
    OutBox.Center = Transform.TransformPosition(LocalCenter);
    OutBox.Axis[0] = Transform.GetRotation().RotateVector(FVector(1.f, 0.f, 0.f));
    OutBox.Axis[1] = Transform.GetRotation().RotateVector(FVector(0.f, 1.f, 0.f));
    OutBox.Axis[2] = Transform.GetRotation().RotateVector(FVector(0.f, 0.f, 1.f));
    OutBox.HalfExtent = FVector(FMath::Abs(LocalHalf.X * Scale.X), FMath::Abs(LocalHalf.Y * Scale.Y),
                                FMath::Abs(LocalHalf.Z * Scale.Z));
    return true;
}

float ProjectedRadius(const FWorldBox& Box, const FVector& Axis)
{
    return Box.HalfExtent.X * FMath::Abs(FVector::DotProduct(Box.Axis[0], Axis)) +
           Box.HalfExtent.Y * FMath::Abs(FVector::DotProduct(Box.Axis[1], Axis)) +
           Box.HalfExtent.Z * FMath::Abs(FVector::DotProduct(Box.Axis[2], Axis));
}

// Separating-axis test of two oriented boxes. Boxes that only touch, with a gap below a
// thousandth of a unit, do not overlap, so that faces laid exactly side by side stay apart.
bool OrientedBoxesIntersect(const FWorldBox& A, const FWorldBox& B)
{
    constexpr float Touch = 1e-3f;
    const FVector Offset = B.Center - A.Center;
    const auto Separated = [&](const FVector& Axis)
    {
        // The cross product of nearly parallel edges is too short to give a direction, and the
        // face axes already decide for such edges; below this, normalising it would give no axis
        // at all and find a gap between boxes that lie one inside the other.
        if (Axis.SizeSquared() < 1e-6f)
        {
            return false;
        }
        const FVector Unit = Axis.GetSafeNormal();
        const float Distance = FMath::Abs(FVector::DotProduct(Offset, Unit));
        return Distance >= ProjectedRadius(A, Unit) + ProjectedRadius(B, Unit) - Touch;
    };
    for (int32 I = 0; I < 3; ++I)
    {
        if (Separated(A.Axis[I]) || Separated(B.Axis[I]))
        {
            return false;
        }
    }
    for (int32 I = 0; I < 3; ++I)
    {
        for (int32 J = 0; J < 3; ++J)
        {
            if (Separated(FVector::CrossProduct(A.Axis[I], B.Axis[J])))
            {
                return false;
            }
        }
    }
    return true;
}

// Slab test of a segment against an oriented box: the entry fraction along the segment.
bool SegmentHitsBox(const FVector& Start, const FVector& End, const FWorldBox& Box, float& OutTime, FVector& OutNormal)
{
    const FVector Delta = End - Start;
    float Enter = 0.f;
    float Exit = 1.f;
    FVector EnterNormal = -Delta.GetSafeNormal();
    for (int32 I = 0; I < 3; ++I)
    {
        const float Origin = FVector::DotProduct(Start - Box.Center, Box.Axis[I]);
        const float Direction = FVector::DotProduct(Delta, Box.Axis[I]);
        const float Half = Box.HalfExtent[I];
        if (FMath::Abs(Direction) < 1e-12f)
        {
            if (Origin < -Half || Origin > Half)
            {
                return false;
            }
            continue;
        }
        float Near = (-Half - Origin) / Direction;
        float Far = (Half - Origin) / Direction;
        float Sign = -1.f;
        if (Near > Far)
        {
            std::swap(Near, Far);
            Sign = 1.f;
        }
        if (Near > Enter)
        {
            Enter = Near;
            EnterNormal = Box.Axis[I] * Sign;
        }
        Exit = FMath::Min(Exit, Far);
        if (Enter > Exit)
        {
            return false;
        }
    }
    OutTime = Enter;
    OutNormal = EnterNormal;
    return true;
}

// The box of every point within the oriented box.
void GetBounds(const FWorldBox& Box, FVector& OutMin, FVector& OutMax)
{
    FVector Reach = FVector::ZeroVector;
    for (int32 I = 0; I < 3; ++I)
    {
        const FVector& Axis = Box.Axis[I];
        Reach += FVector(FMath::Abs(Axis.X), FMath::Abs(Axis.Y), FMath::Abs(Axis.Z)) * Box.HalfExtent[I];
    }
    OutMin = Box.Center - Reach;
    OutMax = Box.Center + Reach;
}

bool BoundsTouch(const FVector& MinA, const FVector& MaxA, const FVector& MinB, const FVector& MaxB)
{
    return MinA.X <= MaxB.X && MinB.X <= MaxA.X && MinA.Y <= MaxB.Y && MinB.Y <= MaxA.Y && MinA.Z <= MaxB.Z &&
           MinB.Z <= MaxA.Z;
}

bool BoxContains(const FVector& OuterMin, const FVector& OuterMax, const FVector& Min, const FVector& Max)
{
    return OuterMin.X <= Min.X && OuterMin.Y <= Min.Y && OuterMin.Z <= Min.Z && Max.X <= OuterMax.X &&
           Max.Y <= OuterMax.Y && Max.Z <= OuterMax.Z;
}

void BroadcastEnd(UPrimitiveComponent* Overlapped, UPrimitiveComponent* Other)
{
    if (Overlapped->IsRegistered() || Overlapped->IsPendingKill())
    {
        Overlapped->OnComponentEndOverlap.Broadcast(Overlapped, Other->GetOwner(), Other, 0);
    }
}

void BroadcastBegin(UPrimitiveComponent* Overlapped, UPrimitiveComponent* Other)
{
    Overlapped->OnComponentBeginOverlap.Broadcast(Overlapped, Other->GetOwner(), Other, 0, false, FHitResult());
}

bool CanQuery(const UPrimitiveComponent* Component)
{
    return IsValid(Component) && Component->IsRegistered() &&
           ECollisionEnabled::HasQuery(Component->GetCollisionEnabled());
}

bool CanOverlap(const UPrimitiveComponent* Component)
{
    return Component->bGenerateOverlapEvents && CanQuery(Component);
}

// Each responds to the other's object type with at least an overlap.
bool ResponsesOverlap(const UPrimitiveComponent* A, const UPrimitiveComponent* B)
{
    const ECollisionResponse AToB = A->GetCollisionResponseToChannel(B->GetCollisionObjectType());
    const ECollisionResponse BToA = B->GetCollisionResponseToChannel(A->GetCollisionObjectType());
    return FMath::Min(AToB, BToA) == ECR_Overlap && CanOverlap(B);
}

static_assert(ECC_MAX <= 32, "channel masks are 32 bits");

uint32 ChannelBit(int32 Channel)
{
    return uint32(1) << Channel;
}

// The object types a component does not ignore, one bit each.
uint32 QueriedChannels(const UPrimitiveComponent* Component)
{
    return Component->GetCollisionResponseToChannels().GetRespondingChannels();
}

// The part of a primitive component that settling its overlaps reads: its collision settings and
// its overlaps.
constexpr int32 SettledBytes = 512;

// Leaves are a few units larger than their boxes, so that small moves leave the tree alone.
constexpr float LeafMargin = 4.f;
} // namespace

// One cache line per component: registering and moving a component write it whole, settling reads
// it for each candidate. The oriented box is not kept: the exact test, which only candidates past
// every cheaper reject reach, builds it from the component, whose every change of transform or
// shape rebuilds these bounds.
struct alignas(64) FCollisionScene::FProxy
{
    // The box of every point of the component.
    FVector Min;
    FVector Max;
    UPrimitiveComponent* Component = nullptr;
    // Registration order; renewed when a component registers again.
    uint64 Serial = 0;
    // The settle that last found this proxy overlapping the settled component.
    uint64 Stamp = 0;
    // The object types the component does not ignore. Its responses change only through calls
    // that mark it dirty, which rebuild this with its bounds.
    uint32 Channels = 0;
    // The group whose leaf holds the bounds, while the component has a shape, and the next member
    // of that group.
    int32 Group = INDEX_NONE;
    int32 NextInGroup = INDEX_NONE;
    // The object type whose tree holds the group's leaf.
    ECollisionChannel LeafChannel = ECC_WorldStatic;
    bool bHasShape = false;
    bool bQueued = false;
    bool bShapeChanged = false;
};

// The components of one actor with one object type, which move together: one leaf of that type's
// tree holds the box of them all, so that a query of the actor's own stops there.
struct FCollisionScene::FGroup
{
    AActor* Owner = nullptr;
    // The owner's next group with members: an actor finds its groups through itself, not through
    // a table of every actor.
    int32 NextOfOwner = INDEX_NONE;
    // The members form a list through their proxies, so that a group allocates nothing.
    int32 FirstMember = INDEX_NONE;
    int32 Leaf = INDEX_NONE;
    ECollisionChannel Channel = ECC_WorldStatic;
    bool bChanged = false;
    bool HasMembers() const { return FirstMember != INDEX_NONE; }
};

FCollisionScene::FCollisionScene()
{
    static_assert(sizeof(FProxy) == 64, "a proxy is one cache line");
}

FCollisionScene::~FCollisionScene() = default;

FCollisionScene::FProxy* FCollisionScene::FindProxy(const UPrimitiveComponent* Component)
{
    const int32 Index = Component->CollisionProxy;
    return Proxies.IsValidIndex(Index) && Proxies[Index].Component == Component ? &Proxies[Index] : nullptr;
}

void FCollisionScene::Register(UPrimitiveComponent* Component)
{
    if (!FindProxy(Component))
    {
        int32 Index = Proxies.Num();
        if (FreeProxies.IsEmpty())
        {
            Proxies.Add(FProxy());
        }
        else
        {
            Index = FreeProxies.Last();
            FreeProxies.RemoveAt(FreeProxies.Num() - 1);
        }
        FProxy& Proxy = Proxies[Index];
        Proxy.Component = Component;
        Proxy.Serial = NextSerial++;
        Component->CollisionProxy = Index;
    }
    MarkDirty(Component);
}

void FCollisionScene::Unregister(UPrimitiveComponent* Component)
{
    if (FProxy* Proxy = FindProxy(Component))
    {
        if (Proxy->Group != INDEX_NONE)
        {
            LeaveGroup(Component->CollisionProxy);
        }
        *Proxy = FProxy();
        ++ShapeGeneration;
        FreeProxies.Add(Component->CollisionProxy);
        Component->CollisionProxy = INDEX_NONE;
    }
    const TArray<UPrimitiveComponent*> Ended = Component->OverlappingComponents.Array();
    Component->OverlappingComponents.Empty();
    for (UPrimitiveComponent* Other : Ended)
    {
        Other->OverlappingComponents.Remove(Component);
    }
    for (UPrimitiveComponent* Other : Ended)
    {
        BroadcastEnd(Component, Other);
        BroadcastEnd(Other, Component);
    }
}

void FCollisionScene::MarkShapeChanged(UPrimitiveComponent* Component)
{
    FProxy* Proxy = FindProxy(Component);
    if (Proxy && !Proxy->bShapeChanged)
    {
        Proxy->bShapeChanged = true;
        ShapesToRefresh.Add(Component->CollisionProxy);
    }
}

void FCollisionScene::MarkDirty(UPrimitiveComponent* Component)
{
    FProxy* Proxy = FindProxy(Component);
    if (!Proxy)
    {
        return;
    }
    // The box is rebuilt now, while the component that just moved is in the cache, rather than
    // at the settle, which may come after every other component of the world has moved.
    RefreshShape(Component->CollisionProxy);
    if (!Proxy->bQueued)
    {
        Proxy->bQueued = true;
        Queue.Push(Component->CollisionProxy, Proxy->Serial);
    }
    if (DeferDepth == 0)
    {
        UpdateOverlaps();
    }
}

void FCollisionScene::UpdateOverlaps()
{
    if (bUpdating)
    {
        return;
    }
    bUpdating = true;
    while (!Queue.IsEmpty())
    {
        const auto [Index, Serial] = Queue.Pop();
        PrefetchQueued();
        FProxy& Proxy = Proxies[Index];
        // A component that left the scene, or left and came back, after it was queued.
        if (!Proxy.Component || Proxy.Serial != Serial || !Proxy.bQueued)
        {
            continue;
        }
        Proxy.bQueued = false;
        SettleOverlapsOf(Index);
    }
    bUpdating = false;
}

void FCollisionScene::PrefetchQueued() const
{
    // The proxy first, then, once it has arrived, the component it names.
    constexpr int32 ProxyAhead = 32;
    constexpr int32 ComponentAhead = 16;
    if (Queue.Num() > ProxyAhead)
    {
        FPlatformMisc::PrefetchBlock(&Proxies[Queue[ProxyAhead].Index], sizeof(FProxy));
    }
    if (Queue.Num() > ComponentAhead)
    {
        FPlatformMisc::PrefetchBlock(Proxies[Queue[ComponentAhead].Index].Component, SettledBytes);
    }
}

void FCollisionScene::RefreshShapes(const AActor* Settling)
{
    for (const int32 Index : ShapesToRefresh)
    {
        if (Proxies[Index].bShapeChanged)
        {
            RefreshShape(Index);
        }
    }
    ShapesToRefresh.Reset();
    // The settling actor's own leaves wait for another actor's settle: its queries pass over them,
    // and an actor that registers and sets up its components one by one moves each leaf once.
    int32 Kept = 0;
    for (const int32 GroupIndex : ChangedGroups)
    {
        if (Settling && Groups[GroupIndex].Owner == Settling)
        {
            ChangedGroups[Kept++] = GroupIndex;
            continue;
        }
        RefreshGroup(GroupIndex);
    }
    ChangedGroups.SetNum(Kept);
}

void FCollisionScene::RefreshGroup(int32 GroupIndex)
{
    FGroup& Group = Groups[GroupIndex];
    Group.bChanged = false;
    // A group that emptied after it was marked has gone already.
    if (!Group.HasMembers())
    {
        return;
    }
    FVector Min = Proxies[Group.FirstMember].Min;
    FVector Max = Proxies[Group.FirstMember].Max;
    for (int32 Member = Group.FirstMember; Member != INDEX_NONE; Member = Proxies[Member].NextInGroup)
    {
        Min = Min.ComponentMin(Proxies[Member].Min);
        Max = Max.ComponentMax(Proxies[Member].Max);
    }
    if (Group.Leaf != INDEX_NONE)
    {
        Trees[Group.Channel].Move(Group.Leaf, Min, Max, LeafMargin);
        return;
    }
    Group.Leaf = Trees[Group.Channel].Insert(Min, Max, LeafMargin, GroupIndex);
}

void FCollisionScene::MarkGroupChanged(int32 GroupIndex)
{
    FGroup& Group = Groups[GroupIndex];
    if (!Group.bChanged)
    {
        Group.bChanged = true;
        ChangedGroups.Add(GroupIndex);
    }
}

int32 FCollisionScene::NewGroup(AActor* Owner, ECollisionChannel Channel)
{
    int32 GroupIndex = Groups.Num();
    if (FreeGroups.IsEmpty())
    {
        Groups.Add(FGroup());
    }
    else
    {
        GroupIndex = FreeGroups.Last();
        FreeGroups.RemoveAt(FreeGroups.Num() - 1);
    }
    FGroup& Group = Groups[GroupIndex];
    Group.Owner = Owner;
    Group.Channel = Channel;
    Group.NextOfOwner = INDEX_NONE;
    if (Owner)
    {
        Group.NextOfOwner = FirstGroupOf(Owner);
        Owner->CollisionGroup = GroupIndex;
    }
    return GroupIndex;
}

int32 FCollisionScene::FirstGroupOf(const AActor* Owner) const
{
    // The actor's field is only trusted when the group it names here is the actor's.
    const int32 First = Owner->CollisionGroup;
    return Groups.IsValidIndex(First) && Groups[First].Owner == Owner && Groups[First].HasMembers() ? First
                                                                                                    : INDEX_NONE;
}

int32 FCollisionScene::FindGroup(const AActor* Owner, ECollisionChannel Channel) const
{
    for (int32 GroupIndex = FirstGroupOf(Owner); GroupIndex != INDEX_NONE; GroupIndex = Groups[GroupIndex].NextOfOwner)
    {
        if (Groups[GroupIndex].Channel == Channel)
        {
            return GroupIndex;
        }
    }
    return INDEX_NONE;
}

void FCollisionScene::UnlinkGroup(int32 GroupIndex)
{
    FGroup& Group = Groups[GroupIndex];
    int32* Link = &Group.Owner->CollisionGroup;
    while (*Link != INDEX_NONE && *Link != GroupIndex)
    {
        Link = &Groups[*Link].NextOfOwner;
    }
    if (*Link == GroupIndex)
    {
        *Link = Group.NextOfOwner;
    }
    Group.NextOfOwner = INDEX_NONE;
}

void FCollisionScene::JoinGroup(int32 Index, ECollisionChannel Channel)
{
    FProxy& Proxy = Proxies[Index];
    AActor* Owner = Proxy.Component->GetOwner();
    // Components without an actor overlap each other, so each keeps a leaf of its own.
    int32 GroupIndex = INDEX_NONE;
    if (Owner)
    {
        GroupIndex = FindGroup(Owner, Channel);
    }
    if (GroupIndex == INDEX_NONE)
    {
        GroupIndex = NewGroup(Owner, Channel);
    }
    FGroup& Group = Groups[GroupIndex];
    Proxy.NextInGroup = Group.FirstMember;
    Group.FirstMember = Index;
    Proxy.Group = GroupIndex;
    Proxy.LeafChannel = Channel;
    MarkGroupChanged(GroupIndex);
}

void FCollisionScene::LeaveGroup(int32 Index)
{
    FProxy& Proxy = Proxies[Index];
    FGroup& Group = Groups[Proxy.Group];
    int32* Link = &Group.FirstMember;
    while (*Link != Index)
    {
        Link = &Proxies[*Link].NextInGroup;
    }
    *Link = Proxy.NextInGroup;
    Proxy.NextInGroup = INDEX_NONE;
    const int32 GroupIndex = Proxy.Group;
    Proxy.Group = INDEX_NONE;
    if (Group.HasMembers())
    {
        MarkGroupChanged(GroupIndex);
        return;
    }
    FreeGroup(GroupIndex);
}

void FCollisionScene::FreeGroup(int32 GroupIndex)
{
    // An empty group goes now, with its leaf and from its owner's list while the owner is alive,
    // rather than at the next settle, which may come in the middle of another actor's spawn.
    FGroup& Group = Groups[GroupIndex];
    if (Group.Owner)
    {
        UnlinkGroup(GroupIndex);
    }
    if (Group.Leaf != INDEX_NONE)
    {
        Trees[Group.Channel].Remove(Group.Leaf);
    }
    Group.Owner = nullptr;
    Group.Leaf = INDEX_NONE;
    FreeGroups.Add(GroupIndex);
}

void FCollisionScene::RefreshShape(int32 Index)
{
    ++ShapeGeneration;
    FProxy& Proxy = Proxies[Index];
    Proxy.bShapeChanged = false;
    FWorldBox Box;
    Proxy.bHasShape = GetWorldBox(Proxy.Component, Box);
    Proxy.Channels = QueriedChannels(Proxy.Component);
    const ECollisionChannel Channel = Proxy.Component->GetCollisionObjectType();
    if (Proxy.Group != INDEX_NONE && (!Proxy.bHasShape || Channel != Proxy.LeafChannel))
    {
        LeaveGroup(Index);
    }
    if (!Proxy.bHasShape)
    {
        return;
    }
    GetBounds(Box, Proxy.Min, Proxy.Max);
    if (Proxy.Group == INDEX_NONE)
    {
        JoinGroup(Index, Channel);
        return;
    }
    MarkGroupChanged(Proxy.Group);
}

AActor* FCollisionScene::OwnerOf(const FProxy& Proxy) const
{
    // A group's owner is at hand; the component's takes a cast.
    return Proxy.Group != INDEX_NONE ? Groups[Proxy.Group].Owner : Proxy.Component->GetOwner();
}

bool FCollisionScene::CandidatesCover(int32 Index, const AActor* Owner, uint32 Channels) const
{
    const FProxy& Self = Proxies[Index];
    const bool bSameGroup = Owner ? Candidates.Owner == Owner : Candidates.Origin == Index;
    return bSameGroup && Candidates.ShapeGeneration == ShapeGeneration && (Channels & ~Candidates.Channels) == 0 &&
           BoxContains(Candidates.Min, Candidates.Max, Self.Min, Self.Max);
}

void FCollisionScene::GatherCandidates(int32 Index, const AActor* Owner, uint32 Channels)
{
    const FProxy& Self = Proxies[Index];
    Candidates.Owner = Owner;
    Candidates.Origin = Index;
    Candidates.ShapeGeneration = ShapeGeneration;
    Candidates.Min = Self.Min;
    Candidates.Max = Self.Max;
    // The actor's components queued right behind this one settle next: one query serves them all.
    for (int32 Offset = 0; Offset < Queue.Num(); ++Offset)
    {
        const auto [Next, Serial] = Queue[Offset];
        const FProxy& Proxy = Proxies[Next];
        if (!Proxy.Component || Proxy.Serial != Serial || !Proxy.bQueued)
        {
            continue;
        }
        if (!Owner || OwnerOf(Proxy) != Owner)
        {
            break;
        }
        if (Proxy.bHasShape && CanOverlap(Proxy.Component))
        {
            Candidates.Min = Candidates.Min.ComponentMin(Proxy.Min);
            Candidates.Max = Candidates.Max.ComponentMax(Proxy.Max);
            Channels |= Proxy.Channels;
        }
    }
    Candidates.Channels = Channels;
    Candidates.Indices.Reset();
    // Cells of one actor lie against each other but never overlap: their leaf is passed over.
    const auto Visit = [&](int32 GroupIndex)
    {
        const FGroup& Group = Groups[GroupIndex];
        if (Owner && Group.Owner == Owner)
        {
            return;
        }
        for (int32 Member = Group.FirstMember; Member != INDEX_NONE; Member = Proxies[Member].NextInGroup)
        {
            ++NumPairTests;
            Candidates.Indices.Add(Member);
        }
    };
    for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
    {
        if (Channels & ChannelBit(Channel))
        {
            Trees[Channel].Query(Candidates.Min, Candidates.Max, Visit);
        }
    }
}

void FCollisionScene::FindOverlaps(int32 Index, TArray<UPrimitiveComponent*>& OutNow)
{
    ++SettleStamp;
    const FProxy& Self = Proxies[Index];
    if (!Self.bHasShape || !CanOverlap(Self.Component))
    {
        return;
    }
    const AActor* Owner = OwnerOf(Self);
    const uint32 Channels = Self.Channels;
    if (!CandidatesCover(Index, Owner, Channels))
    {
        GatherCandidates(Index, Owner, Channels);
    }
    // Cheapest rejects first: the bounds, the responses; the exact test last. The candidates hold
    // no component of the settled one's actor: the gather passed over its leaves.
    std::optional<FWorldBox> SelfBox;
    TArray<int32> Found;
    for (const int32 OtherIndex : Candidates.Indices)
    {
        FProxy& Other = Proxies[OtherIndex];
        if (OtherIndex == Index || !(Channels & ChannelBit(Other.LeafChannel)) ||
            !BoundsTouch(Self.Min, Self.Max, Other.Min, Other.Max) ||
            !ResponsesOverlap(Self.Component, Other.Component))
        {
            continue;
        }
        if (!SelfBox)
        {
            GetWorldBox(Self.Component, SelfBox.emplace());
        }
        FWorldBox OtherBox;
        if (GetWorldBox(Other.Component, OtherBox) && OrientedBoxesIntersect(*SelfBox, OtherBox))
        {
            Other.Stamp = SettleStamp;
            Found.Add(OtherIndex);
        }
    }
    Found.Sort([this](int32 A, int32 B) { return Proxies[A].Serial < Proxies[B].Serial; });
    for (const int32 OtherIndex : Found)
    {
        OutNow.Add(Proxies[OtherIndex].Component);
    }
}

void FCollisionScene::SettleOverlapsOf(int32 Index)
{
    RefreshShapes(OwnerOf(Proxies[Index]));
    UPrimitiveComponent* Component = Proxies[Index].Component;
    TArray<UPrimitiveComponent*> Now;
    FindOverlaps(Index, Now);
    TArray<UPrimitiveComponent*> Ended, Begun;
    for (UPrimitiveComponent* Other : Component->OverlappingComponents)
    {
        const FProxy* OtherProxy = FindProxy(Other);
        if (!OtherProxy || OtherProxy->Stamp != SettleStamp)
        {
            Ended.Add(Other);
        }
    }
    for (UPrimitiveComponent* Other : Now)
    {
        if (!Component->OverlappingComponents.Contains(Other))
        {
            Begun.Add(Other);
        }
    }
    // Both sides' sets change before any event runs, so that handlers see the state after it.
    for (UPrimitiveComponent* Other : Ended)
    {
        Component->OverlappingComponents.Remove(Other);
        Other->OverlappingComponents.Remove(Component);
    }
    for (UPrimitiveComponent* Other : Begun)
    {
        Component->OverlappingComponents.Add(Other);
        Other->OverlappingComponents.Add(Component);
    }
    for (UPrimitiveComponent* Other : Ended)
    {
        BroadcastEnd(Component, Other);
        BroadcastEnd(Other, Component);
    }
    for (UPrimitiveComponent* Other : Begun)
    {
        if (Component->IsOverlappingComponent(Other))
        {
            BroadcastBegin(Component, Other);
            BroadcastBegin(Other, Component);
        }
    }
}

TArray<UPrimitiveComponent*> FCollisionScene::GetComponents() const
{
    TArray<const FProxy*> Live;
    for (const FProxy& Proxy : Proxies)
    {
        if (Proxy.Component)
        {
            Live.Add(&Proxy);
        }
    }
    Live.Sort([](const FProxy* A, const FProxy* B) { return A->Serial < B->Serial; });
    TArray<UPrimitiveComponent*> Components;
    for (const FProxy* Proxy : Live)
    {
        Components.Add(Proxy->Component);
    }
    return Components;
}

bool FCollisionScene::LineTrace(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                ECollisionChannel Channel) const
{
    OutHit = FHitResult();
    OutHit.TraceStart = Start;
    OutHit.TraceEnd = End;
    float BestTime = std::numeric_limits<float>::max();
    uint64 BestSerial = 0;
    for (const FProxy& Proxy : Proxies)
    {
        UPrimitiveComponent* Component = Proxy.Component;
        if (!Component || !CanQuery(Component) || Component->GetCollisionResponseToChannel(Channel) != ECR_Block)
        {
            continue;
        }
        FWorldBox Box;
        float Time = 0.f;
        FVector Normal;
        // Equal times go to the component registered first.
        if (!GetWorldBox(Component, Box) || !SegmentHitsBox(Start, End, Box, Time, Normal) || Time > BestTime ||
            (Time == BestTime && Proxy.Serial > BestSerial))
        {
            continue;
        }
        BestTime = Time;
        BestSerial = Proxy.Serial;
        OutHit.bBlockingHit = true;
        OutHit.Time = Time;
        OutHit.Location = Start + (End - Start) * Time;
        OutHit.ImpactPoint = OutHit.Location;
        OutHit.ImpactNormal = Normal;
        OutHit.Distance = (End - Start).Size() * Time;
        OutHit.Actor = Component->GetOwner();
        OutHit.Component = Component;
    }
    return OutHit.bBlockingHit;
}
