#include "BenchTable.h"

#include "Content/StartPlay.h"
#include "DraggableActor.h"
#include "Engine/EngineLoop.h"
#include "Engine/World.h"
#include "Physics/BulletPhysicsScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Every piece rests on a table, so that each has as many neighbours however many there are: the
// map's table has its own pieces, and each group of slots gets a table of the map's class of its
// own. Slots are 350 units apart so that the longest piece clears its neighbours, and the grid of
// slots is centred so that every piece, its contacts included, lies 50 units inside its table's
// edge. Tables lie a gap apart that no piece, pushed about as the frames push it, ever bridges:
// nothing on one table touches or overlaps anything on another.
constexpr int32 SlotsX = 7;
constexpr int32 SlotsY = 5;
constexpr int32 SlotsPerTable = SlotsX * SlotsY;
constexpr int32 TablesPerRow = 8;
constexpr float Spacing = 350.f;
constexpr float TableGap = 400.f;
const FVector TableSize(2600.f, 1800.f, 0.f);
const FVector MapTable(2000.f, 0.f, -50.f);
// The cells of every piece class reach from -50 to 250 units along X and -50 to 150 along Y of
// its root; the grid of slots plus that reach is centred on the table.
const FVector FirstSlotOnTable(-1150.f, -750.f, 105.f);

FVector TableLocation(int32 Table)
{
    const FVector Pitch = TableSize + FVector(TableGap, TableGap, 0.f);
    return MapTable + FVector((Table % TablesPerRow) * Pitch.X, (Table / TablesPerRow + 1) * Pitch.Y, 0.f);
}

FVector SlotLocation(int32 Slot)
{
    const int32 OnTable = Slot % SlotsPerTable;
    return TableLocation(Slot / SlotsPerTable) + FirstSlotOnTable +
           FVector((OnTable % SlotsX) * Spacing, (OnTable / SlotsX) * Spacing, 0.f);
}

bool IsOnTable(const FVector& Location, const FVector& Table)
{
    const FVector Offset = Location - Table;
    return FMath::Abs(Offset.X) <= TableSize.X / 2 && FMath::Abs(Offset.Y) <= TableSize.Y / 2 && Offset.Z > 0.f;
}

[[noreturn]] void Fail(const FString& What)
{
    std::fprintf(stderr, "bench: %s\n", *What);
    std::abort();
}
} // namespace

FBenchTable::FBenchTable(ENetMode NetMode)
    : Machine("Bench"), Loader(std::filesystem::path(TESMAR_SOURCE_DIR) / "content")
{
    FEngineLoop::PreInit();
    FMachine::FScope Scope(Machine);
    const TContentResult<const FProjectSettings*> Project = Loader.LoadProject();
    if (!Project)
    {
        Fail(Project.GetError().ToString());
    }
    const TContentResult<UWorld*> Map = Loader.LoadMap(Project.GetValue()->DefaultMap);
    if (!Map)
    {
        Fail(Map.GetError().ToString());
    }
    World = Map.GetValue();
    if (const TContentResult<APlayerController*> Player = StartPlay(Loader, World, NetMode); !Player)
    {
        Fail(Player.GetError().ToString());
    }
    const TContentResult<UClass*> Table = Loader.FindOrLoadClass("/Game/Zones/BP_Table");
    if (!Table)
    {
        Fail(Table.GetError().ToString());
    }
    TableClass = Table.GetValue();
    for (AActor* Actor : World->GetActors())
    {
        if (Actor->IsA(TableClass))
        {
            Tables.Add(Actor->GetActorLocation());
        }
        if (Actor->IsA(ADraggableActor::StaticClass()))
        {
            Pieces.Add(Actor);
            PieceClasses.AddUnique(Actor->GetClass());
        }
    }
}

FBenchTable::~FBenchTable() = default;

const FBulletPhysicsScene& FBenchTable::GetPhysics() const
{
    return *static_cast<const FBulletPhysicsScene*>(World->GetPhysicsScene());
}

TArray<AActor*> FBenchTable::SpawnPieces(int32 Count)
{
    FMachine::FScope Scope(Machine);
    TArray<AActor*> Spawned;
    for (int32 Index = 0; Index < Count; ++Index, ++NextSlot)
    {
        if (NextSlot / SlotsPerTable >= NumTables)
        {
            const FTransform TablePlace(TableLocation(NumTables++));
            World->SpawnActor(TableClass, &TablePlace);
            Tables.Add(TablePlace.GetLocation());
        }
        const FTransform Place(SlotLocation(NextSlot));
        AActor* Piece = World->SpawnActor(PieceClasses[NextSlot % PieceClasses.Num()], &Place);
        if (!Piece)
        {
            Fail("a piece did not spawn");
        }
        Spawned.Add(Piece);
        Pieces.Add(Piece);
    }
    return Spawned;
}

void FBenchTable::DestroyLastPieces(const TArray<AActor*>& Doomed)
{
    FMachine::FScope Scope(Machine);
    for (AActor* Piece : Doomed)
    {
        Pieces.Remove(Piece);
        Piece->Destroy();
    }
    NextSlot -= Doomed.Num();
    CollectGarbage();
}

int32 FBenchTable::CountPiecesOffTables() const
{
    int32 Off = 0;
    for (const AActor* Piece : Pieces)
    {
        const FVector Location = Piece->GetActorLocation();
        const auto Holds = [&Location](const FVector& Table) { return IsOnTable(Location, Table); };
        Off += Tables.IndexOfByPredicate(Holds) == INDEX_NONE;
    }
    return Off;
}

FVector FBenchTable::PushOfFrame(int32 Frame)
{
    const float Angle = static_cast<float>(Frame) * 0.7f;
    return FVector(std::cos(Angle), std::sin(Angle), 0.f) * (PushAcceleration / 100.f);
}

void FBenchTable::TickFrame()
{
    FMachine::FScope Scope(Machine);
    const FVector Push = PushOfFrame(Frame++) * 100.f;
    for (AActor* Piece : Pieces)
    {
        if (auto* Root = Cast<UPrimitiveComponent>(Piece->GetRootComponent()))
        {
            Root->AddForce(Push, NAME_None, true);
        }
    }
    World->Tick(FrameSeconds);
}
