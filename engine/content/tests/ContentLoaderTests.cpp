/*
 * Writes small JSON projects, classes, assets and maps into a temporary content folder, loads them
 * through FContentLoader and checks the engine objects or the error text that come out. The
 * reflected types at the top give that JSON native classes, a struct and an enum to name, and
 * their registration decides which values content may set. The fixture writes a valid set of
 * files, and a test replaces some of them before it loads. Tests load the project before a map,
 * because the map's classes use the collision channels, profiles and world settings class that the
 * project declares. Refusal tests also check that nothing half-built stays behind.
 */
#include "Camera/CameraActor.h"
#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Content/ContentLoader.h"
#include "Content/StartPlay.h"
#include "Curves/CurveFloat.h"
#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/Reflection.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Types that content in these tests refers to by reflected name.
struct FContentTestEntry
{
    DECLARE_USTRUCT(FContentTestEntry);
    int32 Count = 5;
    // The second entry in ArenaMap leaves this out, and the map test expects 35 there, so the two
    // must change together.
    float Duration = 35.f;
    int32 Hidden = 0;
};

// IMPLEMENT_UENUM repeats the enumerators further down. A new one has to be added to that list
// too, since content picks a value by its name, as "Mood": "Angry" does.
enum class EContentTestMood : uint8
{
    Calm,
    Angry,
};
DECLARE_UENUM(EContentTestMood)

class AContentTestPiece : public AActor
{
    DECLARE_UCLASS(AContentTestPiece, AActor)

public:
    using AActor::AActor;
    // -1 shows that no content touched the value. PieceB, placed from the native class without
    // properties, still has it, while BP_BigPiece sets 4 and the placed PieceA sets 2.
    int32 ResourceID = -1;
    float Weight = 1.f;
    FRuntimeFloatCurve Pull;
    FColor Tint;
    FName Label;
    bool bFragile = false;

    // The entry point for callers. It goes through the function's reflected name instead of
    // calling GlowOf_Implementation directly, so an event table in a content class can supply the
    // answer.
    FColor GlowOf(int32 level, float strength) const;
    // The native body registered under the name GlowOf. White differs from the colours used in the
    // event table test, so an answer from here could not pass for one from the table.
    virtual FColor GlowOf_Implementation(int32, float) const { return FColor::White; }
};

// The project file names this class in WorldSettingsClassName, so a map gives just the properties
// and no class for its world settings. Between them the fields cover a soft object reference, an
// integer, an enum, an array of structs, a class reference and a property closed to content.
class AContentTestSettings : public AWorldSettings
{
    DECLARE_UCLASS(AContentTestSettings, AWorldSettings)

public:
    using AWorldSettings::AWorldSettings;
    // Holds the path of an actor in the same map. In ArenaMap the settings come before the actor
    // list, so the path is written ahead of the actor it refers to, and the test resolves it after
    // loading.
    TSoftObjectPtr<ACameraActor> ViewCamera;
    int32 Rounds = 3;
    EContentTestMood Mood = EContentTestMood::Calm;
    TArray<FContentTestEntry> Entries;
    // The template argument limits what content may name here: the bad content table gives it
    // CameraActor and expects a refusal saying that it is no subclass of ContentTestPiece.
    TSubclassOf<AContentTestPiece> PieceClass;
    int32 NotEditable = 0;
};

// The second argument is the package part of the path by which JSON refers to a type.
// AContentTestPiece becomes /Script/ContentTests.ContentTestPiece, without its leading A, so
// changing the package breaks the paths in the content strings below.
IMPLEMENT_USTRUCT(FContentTestEntry, "/Script/ContentTests");
IMPLEMENT_UENUM(EContentTestMood, "/Script/ContentTests", Calm, Angry);
IMPLEMENT_UCLASS(AContentTestPiece, "/Script/ContentTests");
IMPLEMENT_UCLASS(AContentTestSettings, "/Script/ContentTests");

void FContentTestEntry::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("Count", &FContentTestEntry::Count, CPF_EditAnywhere);
    Struct.Property("Duration", &FContentTestEntry::Duration, CPF_EditAnywhere);
    // Registered without an edit flag, unlike the two fields above it.
    Struct.Property("Hidden", &FContentTestEntry::Hidden);
}

// The flags decide where content may set a value. CPF_EditAnywhere allows class defaults and
// placed actors alike, as ResourceID shows with 4 in BP_BigPiece and 2 on PieceA.
// CPF_EditDefaultsOnly allows class defaults alone, so Weight on a placed actor is refused.
void AContentTestPiece::RegisterReflection(FClassBuilder& Class)
{
    // ArenaMap places this class directly as PieceB and through content classes derived from it. A
    // class that is not placeable is refused in a map's actor list.
    Class.Placeable();
    Class.Property("ResourceID", &AContentTestPiece::ResourceID, CPF_EditAnywhere);
    Class.Property("Weight", &AContentTestPiece::Weight, CPF_EditDefaultsOnly);
    Class.Property("Pull", &AContentTestPiece::Pull, CPF_EditDefaultsOnly);
    Class.Property("Tint", &AContentTestPiece::Tint, CPF_EditAnywhere);
    Class.Property("Label", &AContentTestPiece::Label, CPF_EditAnywhere);
    Class.Property("bFragile", &AContentTestPiece::bFragile, CPF_EditAnywhere);
    // The names in braces are the parameter names that an event table's "select" refers to.
    // "level" is accepted because it is an int32, while "strength" is a float and is refused as a
    // selector.
    Class.NativeEvent("GlowOf", &AContentTestPiece::GlowOf_Implementation, {"level", "strength"});
}

FColor AContentTestPiece::GlowOf(int32 level, float strength) const
{
    // GlowOf is const but the call by name is made on a non-const object, hence the cast. The
    // arguments must match GlowOf_Implementation in order and type, and FColor must match its
    // return type.
    return const_cast<AContentTestPiece*>(this)->CallFunctionByName<FColor>(FName("GlowOf"), level, strength);
}

void AContentTestSettings::RegisterReflection(FClassBuilder& Class)
{
    // World settings come from a map's "worldSettings" block. Listing this class among the actors
    // has to fail, which one of the bad content cases checks.
    Class.NotPlaceable();
    Class.Property("ViewCamera", &AContentTestSettings::ViewCamera, CPF_EditAnywhere);
    Class.Property("Rounds", &AContentTestSettings::Rounds, CPF_EditAnywhere);
    Class.Property("Mood", &AContentTestSettings::Mood, CPF_EditAnywhere);
    Class.Property("Entries", &AContentTestSettings::Entries, CPF_EditAnywhere);
    Class.Property("PieceClass", &AContentTestSettings::PieceClass, CPF_EditAnywhere);
    // Left without an edit flag on purpose of the "property not editable" case, which expects the
    // loader to know the property and still refuse to set it.
    Class.Property("NotEditable", &AContentTestSettings::NotEditable);
}

namespace
{
// The order of CollisionChannels matters: Piece comes first and becomes ECC_GameTraceChannel1,
// Marker becomes ECC_GameTraceChannel2, and the tests check those numbers. The Cell profile names
// neither channel in its responses, while Sensor overrides Piece, so both ways of filling a
// profile are covered.
const char* const ProjectFile = R"({
  "ProjectName": "ContentTests",
  "GameModeClassName": "/Game/Modes/BP_Mode",
  "WorldSettingsClassName": "ContentTestSettings",
  "DefaultMap": "/Game/Maps/Arena",
  "ActionMappings": [{"ActionName": "Select", "Key": "LeftMouseButton"}],
  "AxisMappings": [{"AxisName": "Rotate", "Key": "MouseWheelAxis", "Scale": 0.5}],
  "CollisionChannels": [{"Name": "Piece", "DefaultResponse": "Ignore"},
                        {"Name": "Marker", "DefaultResponse": "Overlap"}],
  "CollisionProfiles": [
    {"Name": "Cell", "CollisionEnabled": "QueryAndPhysics", "ObjectType": "Piece", "DefaultResponse": "Block"},
    {"Name": "Sensor", "CollisionEnabled": "QueryOnly", "ObjectType": "WorldDynamic", "DefaultResponse": "Ignore",
     "Responses": {"Piece": "Overlap"}}]
})";

// A "parent" key makes a file a class, while a "class" key, as in the mesh below, makes it an
// asset. Naming an asset where a class is expected is an error of its own in the bad content
// table.
const char* const ModeClass = R"({
  "parent": "/Script/Engine.GameModeBase",
  "defaults": {"DefaultPawnClass": "/Script/Engine.Pawn"}
})";

const char* const CubeMesh = R"({
  "class": "/Script/Engine.StaticMesh",
  "properties": {"CollisionHalfExtent": [50, 50, 50], "Materials": ["/Game/Materials/M_Red"]}
})";

// Three numbers are enough for a colour: the map test expects an alpha of 1 to be filled in.
const char* const RedMaterial =
    R"({"class": "/Script/Engine.MaterialInterface", "properties": {"BaseColor": [1, 0, 0]}})";

// Two keys, 0 at time 0 and 400 at time 100. The map test evaluates halfway, at 50, and expects
// 400 * 50 / 100 = 200.
const char* const PullCurve = R"({
  "class": "/Script/Engine.CurveFloat",
  "properties": {"FloatCurve": {"Keys": [{"Time": 0, "Value": 0}, {"Time": 100, "Value": 400}]}}
})";

// Cell comes first and has no "attachTo", and it ends up as the actor's root. The other two attach
// to it, which works because a component may attach only to one listed earlier. Cell and Contact
// take their collision from a profile; Marker spells its own out, so it starts from the channel
// defaults instead.
const char* const PieceClass = R"({
  "parent": "/Script/ContentTests.ContentTestPiece",
  "defaults": {"Weight": 2.5, "Pull": {"ExternalCurve": "/Game/Curves/C_Pull"}, "Tint": [255, 0, 0]},
  "components": [
    {"name": "Cell", "class": "/Script/Engine.StaticMeshComponent", "massInKg": 20,
     "collision": {"profile": "Cell"},
     "properties": {"StaticMesh": "/Game/Meshes/SM_Cube", "bSimulatePhysics": true}},
    {"name": "Contact", "class": "/Script/Engine.BoxComponent", "attachTo": "Cell",
     "collision": {"profile": "Sensor"},
     "properties": {"RelativeLocation": [75, 0, 0], "BoxExtent": [25, 40, 40], "ComponentTags": ["Face"]}},
    {"name": "Marker", "class": "/Script/Engine.BoxComponent", "attachTo": "Cell",
     "collision": {"collisionEnabled": "QueryOnly", "objectType": "Marker", "responses": {"WorldStatic": "Ignore"}}}
  ]
})";

// A content class whose parent is another content class. It leaves Weight, Pull, Tint and the
// components to BP_Piece, so a piece of this class shows whether values pass down two levels of
// files.
const char* const BigPieceClass = R"({
  "parent": "/Game/Pieces/BP_Piece",
  "defaults": {"ResourceID": 4, "Label": "Big"}
})";

// The full path in ViewCamera is package, map object, level and actor name, so it depends on the
// camera keeping the name "Overview". PieceA overrides a class default, PieceB uses the native
// class without any values, and the camera's "components" block changes a component that its
// native class already has.
const char* const ArenaMap = R"({
  "worldSettings": {"properties": {
    "ViewCamera": "/Game/Maps/Arena.Arena:PersistentLevel.Overview",
    "Rounds": 7,
    "Mood": "Angry",
    "Entries": [{"Count": 1, "Duration": 20}, {"Count": 4}],
    "PieceClass": "/Game/Pieces/BP_BigPiece"}},
  "actors": [
    {"name": "Overview", "class": "/Script/Engine.CameraActor", "location": [0, 0, 1000], "rotation": [-90, 0, 0],
     "components": {"CameraComponent": {"FieldOfView": 60}}},
    {"name": "Plain", "class": "/Script/Engine.Actor"},
    {"name": "PieceA", "class": "/Game/Pieces/BP_BigPiece", "location": [100, 200, 50],
     "properties": {"ResourceID": 2, "bFragile": true}},
    {"name": "PieceB", "class": "/Script/ContentTests.ContentTestPiece"}
  ]
})";

class ContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs once for each test, since gtest builds a new fixture every time, and comes before
        // the test's own FMachine is made.
        FEngineLoop::PreInit();
        // The process id and the test name keep tests that run at the same time in different
        // processes out of each other's folders.
        Root =
            std::filesystem::temp_directory_path() / ("tesmar-content-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of the same name, and its files
        // would mix with the ones written below.
        std::filesystem::remove_all(Root);
        Machine = std::make_unique<FMachine>("ContentTest");
        Scope = std::make_unique<FMachine::FScope>(*Machine);
        Write("Tesmar.project.json", ProjectFile);
        Write("Modes/BP_Mode.json", ModeClass);
        Write("Meshes/SM_Cube.json", CubeMesh);
        Write("Materials/M_Red.json", RedMaterial);
        Write("Curves/C_Pull.json", PullCurve);
        Write("Pieces/BP_Piece.json", PieceClass);
        Write("Pieces/BP_BigPiece.json", BigPieceClass);
        Write("Maps/Arena.json", ArenaMap);
        // Creating the loader does not fix the content: tests rewrite files after this point and
        // expect the next load to see the new text.
        Loader.emplace(Root);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp. The scope was built on *Machine, so it has to
        // end while the machine still exists, and the loader goes before both. The files go last.
        Loader.reset();
        Scope.reset();
        Machine.reset();
        std::filesystem::remove_all(Root);
    }

    // Replaces the file if it exists and creates missing folders. The stream is a temporary that
    // closes at the end of its statement, so the text is on file by the time a test calls the
    // loader.
    void Write(const std::string& RelativePath, const std::string& Text)
    {
        const std::filesystem::path Path = Root / RelativePath;
        std::filesystem::create_directories(Path.parent_path());
        std::ofstream(Path, std::ios::binary | std::ios::trunc) << Text;
    }
    // Returns void because gtest's fatal ASSERT macros need that. The message after << is
    // evaluated only on failure, so GetError is not called on a successful result.
    void LoadProject()
    {
        const auto Project = Loader->LoadProject();
        ASSERT_TRUE(Project) << *Project.GetError().ToString();
    }
    // Uses EXPECT since a function that returns a value cannot hold a fatal assertion. On failure
    // it records the loader's message and returns null, so callers check the pointer before using
    // it.
    UWorld* LoadArena()
    {
        const TContentResult<UWorld*> World = Loader->LoadMap("/Game/Maps/Arena");
        EXPECT_TRUE(World) << *World.GetError().ToString();
        return World ? World.GetValue() : nullptr;
    }
    // Looks up an actor by the name it has in the map file: "PieceA" becomes
    // /Game/Maps/Arena.Arena:PersistentLevel.PieceA. Gives null when there is no such object,
    // which the refusal test relies on.
    template <typename T> T* FindInArena(const char* Name)
    {
        return FindObject<T>(nullptr, FString("/Game/Maps/Arena.Arena:PersistentLevel.") + Name);
    }

    // Keep Machine, Scope and Loader in this order. Members are destroyed from last to first,
    // which matches the order in TearDown.
    std::filesystem::path Root;
    std::unique_ptr<FMachine> Machine;
    std::unique_ptr<FMachine::FScope> Scope;
    std::optional<FContentLoader> Loader;
};

TEST_F(ContentTest, ProjectSettingsReachTheEngine)
{
    LoadProject();
    const FProjectSettings& Settings = GEngine->ProjectSettings;
    EXPECT_EQ(Settings.ProjectName, FString("ContentTests"));
    EXPECT_EQ(Settings.DefaultMap, FString("/Game/Maps/Arena"));
    ASSERT_EQ(Settings.ActionMappings.Num(), 1);
    EXPECT_EQ(Settings.ActionMappings[0].ActionName, FName("Select"));
    EXPECT_EQ(Settings.ActionMappings[0].Key, FName("LeftMouseButton"));
    ASSERT_EQ(Settings.AxisMappings.Num(), 1);
    EXPECT_EQ(Settings.AxisMappings[0].Scale, 0.5f);
    // Custom channels are numbered in the order in which the project lists them.
    EXPECT_EQ(Settings.CustomChannels.at(FName("Piece")), ECC_GameTraceChannel1);
    EXPECT_EQ(Settings.CustomChannels.at(FName("Marker")), ECC_GameTraceChannel2);
    EXPECT_EQ(Settings.CustomChannelDefaults.at(ECC_GameTraceChannel2), ECR_Overlap);

    // A profile that leaves a custom channel out answers it with the channel's default.
    const FCollisionProfile* Cell = Settings.FindProfile(FName("Cell"));
    ASSERT_NE(Cell, nullptr);
    EXPECT_EQ(Cell->ObjectType, ECC_GameTraceChannel1);
    // Cell's own DefaultResponse is Block, yet both custom channels keep the defaults from their
    // declarations: Ignore for Piece and Overlap for Marker.
    EXPECT_EQ(Cell->Responses.at(ECC_GameTraceChannel1), ECR_Ignore);
    EXPECT_EQ(Cell->Responses.at(ECC_GameTraceChannel2), ECR_Overlap);
    // An explicit entry in "Responses" wins over the channel's default, which is Ignore for Piece.
    EXPECT_EQ(Settings.FindProfile(FName("Sensor"))->Responses.at(ECC_GameTraceChannel1), ECR_Overlap);
}

// Project settings are taken over as a whole or not at all. The name "After" is valid by itself
// and the class named as game mode exists, but it is an actor and no game mode, so even the name
// must stay "Before".
TEST_F(ContentTest, RefusedProjectKeepsTheEngineSettings)
{
    GEngine->ProjectSettings.ProjectName = "Before";
    Write("Tesmar.project.json", R"({"ProjectName": "After", "GameModeClassName": "/Script/Engine.Actor",
                                     "DefaultMap": "/Game/Maps/Arena"})");
    const auto Project = Loader->LoadProject();
    ASSERT_FALSE(Project);
    EXPECT_EQ(Project.GetError().ToString().ToStdString(),
              "Tesmar.project.json: /GameModeClassName: /Script/Engine.Actor is not a game mode class");
    EXPECT_EQ(GEngine->ProjectSettings.ProjectName, FString("Before"));
}

TEST_F(ContentTest, ProjectRefusesKeysTheEngineDoesNotKnow)
{
    const struct
    {
        // One JSON member without the outer braces. The loop places it after a text that ends in a
        // comma and adds the closing brace.
        const char* Mappings;
        // Compared in full, including the index of the bad mapping: SpaceBarr is the second
        // action, so its place is /ActionMappings/1/Key. For the empty key the message ends right
        // after the space.
        const char* ExpectedError;
    } Cases[] = {
        {R"("ActionMappings": [{"ActionName": "Select", "Key": "LeftMouseButton"},
                               {"ActionName": "Jump", "Key": "SpaceBarr"}])",
         "Tesmar.project.json: /ActionMappings/1/Key: unknown key SpaceBarr"},
        {R"("AxisMappings": [{"AxisName": "Rotate", "Key": "MouseWheel"}])",
         "Tesmar.project.json: /AxisMappings/0/Key: unknown key MouseWheel"},
        {R"("ActionMappings": [{"ActionName": "Select", "Key": ""}])",
         "Tesmar.project.json: /ActionMappings/0/Key: unknown key "},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Mappings);
        Write("Tesmar.project.json", std::string(R"({"ProjectName": "P", "GameModeClassName": "/Game/Modes/BP_Mode",
                                                    "DefaultMap": "/Game/Maps/Arena", )") +
                                         Case.Mappings + "}");
        const auto Project = Loader->LoadProject();
        ASSERT_FALSE(Project);
        EXPECT_EQ(Project.GetError().ToString().ToStdString(), Case.ExpectedError);
    }
    // Key names compare without regard to case, as the engine's names do.
    Write("Tesmar.project.json", R"({"ProjectName": "P", "GameModeClassName": "/Game/Modes/BP_Mode",
        "DefaultMap": "/Game/Maps/Arena", "ActionMappings": [{"ActionName": "Select", "Key": "spacebar"}]})");
    // The same loader has just refused three projects, so this also shows that a refusal does not
    // block a later load.
    EXPECT_TRUE(Loader->LoadProject());
}

// The file name in the message is relative, so by itself it would not tell which folder was
// searched. The root is added for this case.
TEST_F(ContentTest, MissingProjectNamesTheContentRoot)
{
    std::filesystem::remove(Root / "Tesmar.project.json");
    const auto Project = Loader->LoadProject();
    ASSERT_FALSE(Project);
    EXPECT_EQ(Project.GetError().ToString().ToStdString(),
              "Tesmar.project.json: no such file in the content root " + Root.string());
}

TEST_F(ContentTest, MapOfNativeAndContentClassesLoadsWithItsValues)
{
    LoadProject();
    UWorld* World = LoadArena();
    ASSERT_NE(World, nullptr);
    EXPECT_TRUE(World->IsGameTypeWorld());
    // Loading a map creates the world but does not put it into play. The world context appears
    // with StartPlay, which the standalone test checks.
    EXPECT_TRUE(GEngine->GetWorldContexts().Num() == 0);

    // The map gives no class for its world settings, so a successful cast shows that
    // WorldSettingsClassName from the project was used.
    auto* Settings = Cast<AContentTestSettings>(World->GetWorldSettings());
    ASSERT_NE(Settings, nullptr);
    EXPECT_EQ(Settings->Rounds, 7);
    EXPECT_EQ(Settings->Mood, EContentTestMood::Angry);
    ASSERT_EQ(Settings->Entries.Num(), 2);
    EXPECT_EQ(Settings->Entries[0].Count, 1);
    EXPECT_EQ(Settings->Entries[0].Duration, 20.f);
    EXPECT_EQ(Settings->Entries[1].Count, 4);
    EXPECT_EQ(Settings->Entries[1].Duration, 35.f) << "fields left out keep their defaults";
    ACameraActor* Camera = FindInArena<ACameraActor>("Overview");
    ASSERT_NE(Camera, nullptr);
    EXPECT_EQ(Settings->ViewCamera.Get(), Camera);
    EXPECT_EQ(Camera->GetCameraComponent()->FieldOfView, 60.f);
    // The camera's rotation is [-90, 0, 0], and the first number is the pitch, so it looks
    // straight down. The comparison allows for rounding in the trigonometry.
    EXPECT_NEAR(Camera->GetRootComponent()->GetForwardVector().Z, -1.f, 1e-5f);
    EXPECT_EQ(Settings->PieceClass.Get(), FindObject<UClass>(nullptr, "/Game/Pieces/BP_BigPiece.BP_BigPiece"));

    auto* Piece = FindInArena<AContentTestPiece>("PieceA");
    ASSERT_NE(Piece, nullptr);
    EXPECT_EQ(Piece->ResourceID, 2) << "the placed value wins over the class default";
    EXPECT_TRUE(Piece->bFragile);
    EXPECT_EQ(Piece->Weight, 2.5f) << "inherited from the parent content class";
    EXPECT_EQ(Piece->Label, FName("Big"));
    EXPECT_EQ(Piece->Tint, FColor(255, 0, 0, 255));
    EXPECT_EQ(Piece->Pull.GetRichCurveConst()->Eval(50.f), 200.f);
    EXPECT_EQ(Piece->GetActorLocation(), FVector(100.f, 200.f, 50.f));

    auto* Cell = Cast<UStaticMeshComponent>(Piece->GetRootComponent());
    ASSERT_NE(Cell, nullptr);
    EXPECT_TRUE(Cell->IsSimulatingPhysics());
    EXPECT_EQ(Cell->GetMassOverride(), 20.f);
    EXPECT_EQ(Cell->GetCollisionObjectType(), ECC_GameTraceChannel1);
    ASSERT_NE(Cell->GetStaticMesh(), nullptr);
    EXPECT_EQ(Cell->GetStaticMesh()->CollisionHalfExtent, FVector(50.f));
    // The component sets no material itself, so slot 0 comes from the mesh's Materials list.
    EXPECT_EQ(Cell->GetMaterial(0)->BaseColor, FLinearColor(1.f, 0.f, 0.f, 1.f));

    auto* Contact = Piece->FindComponentByClass<UBoxComponent>();
    ASSERT_NE(Contact, nullptr);
    EXPECT_EQ(Contact->GetFName(), FName("Contact"));
    EXPECT_EQ(Contact->GetAttachParent(), Cell);
    EXPECT_EQ(Contact->GetUnscaledBoxExtent(), FVector(25.f, 40.f, 40.f));
    // The actor stands at (100, 200, 50) without rotation and the component is offset by (75, 0,
    // 0) from the root, which gives x = 175.
    EXPECT_EQ(Contact->GetComponentLocation(), FVector(175.f, 200.f, 50.f));
    // The content spells the tag "Face"; names compare without regard to case.
    EXPECT_TRUE(Contact->ComponentHasTag(FName("face")));
    EXPECT_EQ(Contact->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    EXPECT_EQ(Contact->GetCollisionResponseToChannel(ECC_GameTraceChannel1), ECR_Overlap);
    EXPECT_EQ(Contact->GetCollisionResponseToChannel(ECC_WorldStatic), ECR_Ignore);

    // Without a profile a component starts from the custom channels' defaults.
    UPrimitiveComponent* Marker = nullptr;
    // Marker is found by name because Contact is a box component too, and the search by class
    // above returns Contact.
    for (UActorComponent* Component : Piece->GetComponents())
    {
        Marker = Component->GetFName() == FName("Marker") ? Cast<UPrimitiveComponent>(Component) : Marker;
    }
    ASSERT_NE(Marker, nullptr);
    EXPECT_EQ(Marker->GetCollisionObjectType(), ECC_GameTraceChannel2);
    EXPECT_EQ(Marker->GetCollisionResponseToChannel(ECC_GameTraceChannel1), ECR_Ignore);
    EXPECT_EQ(Marker->GetCollisionResponseToChannel(ECC_GameTraceChannel2), ECR_Overlap);
    EXPECT_EQ(Marker->GetCollisionResponseToChannel(ECC_WorldStatic), ECR_Ignore);
    // Marker names a response for WorldStatic alone. A built-in channel that it leaves out, such
    // as Pawn, stays at Block.
    EXPECT_EQ(Marker->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block);

    auto* Native = FindInArena<AContentTestPiece>("PieceB");
    ASSERT_NE(Native, nullptr);
    EXPECT_EQ(Native->ResourceID, -1);
    // Cell, Contact and Marker belong to the content class BP_Piece, so an actor of the native
    // class has no components.
    EXPECT_TRUE(Native->GetComponents().Num() == 0);
    EXPECT_NE(FindInArena<AActor>("Plain"), nullptr);
}

TEST_F(ContentTest, StandalonePlayLogsInALocalPlayer)
{
    LoadProject();
    UWorld* World = LoadArena();
    ASSERT_NE(World, nullptr);
    const TContentResult<APlayerController*> Player = StartPlay(*Loader, World);
    ASSERT_TRUE(Player) << *Player.GetError().ToString();
    ASSERT_EQ(GEngine->GetWorldContexts().Num(), 1);
    EXPECT_EQ(GEngine->GetWorldContexts()[0].World(), World);
    EXPECT_EQ(GEngine->GetWorldContexts()[0].WorldType, EWorldType::Game);
    EXPECT_TRUE(World->HasBegunPlay());
    ASSERT_NE(World->GetAuthGameMode(), nullptr);
    // The map names no game mode, so the class comes from GameModeClassName in the project.
    EXPECT_EQ(World->GetAuthGameMode()->GetClass(), FindObject<UClass>(nullptr, "/Game/Modes/BP_Mode.BP_Mode"));
    EXPECT_NE(World->GameState, nullptr);
    EXPECT_TRUE(Player.GetValue()->IsLocalController());
    EXPECT_NE(Player.GetValue()->PlayerState, nullptr);
    EXPECT_NE(Player.GetValue()->GetPawn(), nullptr);
    EXPECT_TRUE(FindInArena<AActor>("PieceA")->HasActorBegunPlay());

    EXPECT_FALSE(StartPlay(*Loader, World)) << "a world plays once";
}

// A dedicated server has no local player, so StartPlay succeeds with a null controller. The result
// and its value have to be checked separately: a null value here is not an error. Game mode and
// game state exist already, but neither the world nor its actors have begun play.
TEST_F(ContentTest, ADedicatedServerWaitsForItsFirstPlayerToBeginPlay)
{
    LoadProject();
    UWorld* World = LoadArena();
    ASSERT_NE(World, nullptr);
    const TContentResult<APlayerController*> Player = StartPlay(*Loader, World, NM_DedicatedServer);
    ASSERT_TRUE(Player) << *Player.GetError().ToString();
    EXPECT_EQ(Player.GetValue(), nullptr);
    EXPECT_EQ(World->GetNetMode(), NM_DedicatedServer);
    EXPECT_NE(World->GetAuthGameMode(), nullptr);
    EXPECT_NE(World->GameState, nullptr);
    EXPECT_FALSE(World->HasBegunPlay());
    EXPECT_FALSE(FindInArena<AActor>("PieceA")->HasActorBegunPlay());
}

// Each case starts from a map that places one actor of the class BP_Case; a case replaces the map
// or gives BP_Case its text.
const char* const CaseMap = R"({"actors": [{"class": "/Game/Pieces/BP_Case"}]})";

// How a case puts its text in place: as the file's contents, as the target of a symlink at the
// file, or in place of the file's folder (a symlink to a folder outside the content root that holds
// the file). A directory or a pipe stands where the file should be.
enum class EBadFile
{
    Text,
    SymlinkTo,
    FolderOutside,
    Directory,
    Pipe,
};

struct FBadContentCase
{
    const char* Name;
    // Relative to the content root, and the path that the case replaces. The error may still name
    // another file, namely the one in which the problem was found.
    const char* File;
    // File contents for Text and FolderOutside, the link's target for SymlinkTo, and not used for
    // Directory and Pipe.
    std::string Text;
    // The beginning of the message, not all of it. Cases stop early where the rest is the JSON
    // parser's own wording or contains a temporary path.
    std::string ExpectedError;
    EBadFile How = EBadFile::Text;
    // A second file the case needs, written as text.
    const char* OtherFile = nullptr;
    const char* OtherText = nullptr;
};

// 200000 characters stay well under the 4194304 bytes a file may have, so the depth limit has to
// catch this one and not the size limit. It must stay above BadContentCases, whose initializer
// reads it, because objects in one source file are initialized in the order of their definition.
const std::string DeepNesting = std::string(100000, '[') + std::string(100000, ']');
// Repeats the token to build a JSON pointer: ("/0", 3) gives "/0/0/0". With 64 it names the first
// element of the first element, down to the nesting limit.
std::string RepeatedPointer(const char* Token, int Count)
{
    std::string Pointer;
    for (int Index = 0; Index < Count; ++Index)
    {
        Pointer += Token;
    }
    return Pointer;
}

// A case's text is chosen so that one thing is wrong, and the expected error gives the file, the
// JSON pointer and the reason. An actor or component name follows the pointer in brackets where
// one was read. The figure for the oversized file is its exact length: 34 characters of JSON plus
// 5 * 1048576 = 5242880 spaces make 5242914. Changing that JSON changes the number.
const FBadContentCase BadContentCases[] = {
    {"malformed JSON", "Maps/Arena.json", R"({"actors": [{"class": }]})",
     "Maps/Arena.json: malformed JSON: parse error at line 1, column 23: syntax error while parsing value"},
    {"unknown class", "Maps/Arena.json", R"({"actors": [{"name": "X", "class": "/Script/Engine.NoSuchActor"}]})",
     "Maps/Arena.json: /actors/0/class (actor X): unknown class /Script/Engine.NoSuchActor"},
    {"unknown bare class", "Maps/Arena.json", R"({"actors": [{"class": "NoSuchActor"}]})",
     "Maps/Arena.json: /actors/0/class: unknown class NoSuchActor"},
    {"missing class file", "Maps/Arena.json", R"({"actors": [{"class": "/Game/Pieces/BP_Missing"}]})",
     "Maps/Arena.json: /actors/0/class: unknown class /Game/Pieces/BP_Missing (no file Pieces/BP_Missing.json)"},
    {"path outside the content", "Maps/Arena.json", R"({"actors": [{"class": "/Game/../Secret"}]})",
     "Maps/Arena.json: /actors/0/class: /Game/../Secret is not an asset path (/Game/Folder/Name)"},
    {"unknown property", "Maps/Arena.json",
     R"({"actors": [{"name": "P", "class": "/Game/Pieces/BP_Piece", "properties": {"Colour": [1, 2, 3]}}]})",
     "Maps/Arena.json: /actors/0/properties/Colour (actor P): BP_Piece has no property Colour"},
    {"unknown key", "Maps/Arena.json", R"({"actors": [{"class": "/Script/Engine.Actor", "locaton": [0, 0, 0]}]})",
     "Maps/Arena.json: /actors/0/locaton: unknown key \"locaton\""},
    {"wrong type", "Maps/Arena.json",
     R"({"actors": [{"class": "/Game/Pieces/BP_Piece", "properties": {"ResourceID": "three"}}]})",
     "Maps/Arena.json: /actors/0/properties/ResourceID: ResourceID (int32) expects a 32-bit integer, found a string"},
    {"wrong type in an array of structs", "Maps/Arena.json",
     R"({"worldSettings": {"properties": {"Entries": [{"Count": 1}, {"Duration": true}]}}})",
     "Maps/Arena.json: /worldSettings/properties/Entries/1/Duration: Duration (float) expects a number, found a "
     "boolean"},
    {"unknown enumerator", "Maps/Arena.json", R"({"worldSettings": {"properties": {"Mood": "Furious"}}})",
     "Maps/Arena.json: /worldSettings/properties/Mood: EContentTestMood has no enumerator Furious"},
    {"class of the wrong kind", "Maps/Arena.json",
     R"({"worldSettings": {"properties": {"PieceClass": "/Script/Engine.CameraActor"}}})",
     "Maps/Arena.json: /worldSettings/properties/PieceClass: /Script/Engine.CameraActor is not a subclass of "
     "ContentTestPiece"},
    {"property not editable", "Maps/Arena.json", R"({"worldSettings": {"properties": {"NotEditable": 1}}})",
     "Maps/Arena.json: /worldSettings/properties/NotEditable: ContentTestSettings.NotEditable is not editable"},
    {"class default set on an instance", "Maps/Arena.json",
     R"({"actors": [{"class": "/Game/Pieces/BP_Piece", "properties": {"Weight": 3}}]})",
     "Maps/Arena.json: /actors/0/properties/Weight: BP_Piece.Weight can be set on class defaults only"},
    {"non-placeable class placed", "Maps/Arena.json", R"({"actors": [{"class": "/Script/Engine.GameModeBase"}]})",
     "Maps/Arena.json: /actors/0/class: /Script/Engine.GameModeBase is not placeable"},
    {"world settings placed by hand", "Maps/Arena.json", R"({"actors": [{"class": "ContentTestSettings"}]})",
     "Maps/Arena.json: /actors/0/class: ContentTestSettings is not placeable"},
    {"unknown component", "Maps/Arena.json",
     R"({"actors": [{"class": "/Game/Pieces/BP_Piece", "components": {"Wheel": {}}}]})",
     "Maps/Arena.json: /actors/0/components/Wheel: /Game/Pieces/BP_Piece has no component Wheel"},
    {"two actors of one name", "Maps/Arena.json",
     R"({"actors": [{"name": "A", "class": "/Script/Engine.Actor"}, {"name": "A", "class": "/Script/Engine.Actor"}]})",
     "Maps/Arena.json: /actors/1/name (actor A): an actor named A is placed already"},
    {"malformed class file", "Pieces/BP_Case.json", "{\"parent\": \"/Script/Engine.Actor\",,}",
     "Pieces/BP_Case.json: malformed JSON"},
    {"unknown property in class defaults", "Pieces/BP_Case.json",
     R"({"parent": "/Script/ContentTests.ContentTestPiece", "defaults": {"Wieght": 1}})",
     "Pieces/BP_Case.json: /defaults/Wieght: BP_Case has no property Wieght"},
    {"class its own ancestor", "Pieces/BP_Case.json", R"({"parent": "/Game/Pieces/BP_Case"})",
     "Pieces/BP_Case.json: /parent: /Game/Pieces/BP_Case is its own ancestor"},
    {"unknown collision profile", "Pieces/BP_Case.json",
     R"({"parent": "/Script/Engine.Actor", "components": [{"name": "C", "class": "/Script/Engine.BoxComponent",
         "collision": {"profile": "Glass"}}]})",
     "Pieces/BP_Case.json: /components/0/collision/profile (component C): unknown collision profile Glass"},
    {"attached to a later component", "Pieces/BP_Case.json",
     R"({"parent": "/Script/Engine.Actor", "components": [{"name": "C", "class": "/Script/Engine.BoxComponent",
         "attachTo": "D"}, {"name": "D", "class": "/Script/Engine.BoxComponent"}]})",
     "Pieces/BP_Case.json: /components/0/attachTo (component C): no earlier scene component named D to attach to"},
    {"asset of the wrong class", "Pieces/BP_Case.json",
     R"({"parent": "/Script/Engine.Actor", "components": [{"name": "C", "class": "/Script/Engine.StaticMeshComponent",
         "properties": {"StaticMesh": "/Game/Curves/C_Pull"}}]})",
     "Pieces/BP_Case.json: /components/0/properties/StaticMesh (component C): /Game/Curves/C_Pull is a CurveFloat, "
     "not a StaticMesh"},
    {"event table for no event", "Pieces/BP_Case.json",
     R"({"parent": "/Script/ContentTests.ContentTestPiece", "events": {"Glow": {}}})",
     "Pieces/BP_Case.json: /events/Glow: Glow is no event of the class"},
    {"event table selecting by a float", "Pieces/BP_Case.json",
     R"({"parent": "/Script/ContentTests.ContentTestPiece",
         "events": {"GlowOf": {"select": "strength", "options": [], "default": [0, 0, 0]}}})",
     "Pieces/BP_Case.json: /events/GlowOf/select: GlowOf has no int32 parameter strength"},
    {"event table answer of the wrong type", "Pieces/BP_Case.json",
     R"({"parent": "/Script/ContentTests.ContentTestPiece",
         "events": {"GlowOf": {"select": "level", "options": [[1, 2, 3], "red"], "default": [0, 0, 0]}}})",
     "Pieces/BP_Case.json: /events/GlowOf/options/1: "},
    {"class whose parent is an asset", "Pieces/BP_Case.json", R"({"parent": "/Game/Meshes/SM_Cube"})",
     "Pieces/BP_Case.json: /parent: /Game/Meshes/SM_Cube is an asset, not a class"},
    // What a parser or a file system could be made to crash or stall on.
    {"nesting without end", "Pieces/BP_Case.json", DeepNesting,
     "Pieces/BP_Case.json: " + RepeatedPointer("/0", 64) + ": nested deeper than 64 levels"},
    {"number beyond a double", "Maps/Arena.json",
     R"({"actors": [{"class": "/Script/Engine.Actor", "location": [0, 1e400, 0]}]})",
     "Maps/Arena.json: /actors/0/location/1: 1e400 is out of range (a number holds at most 1.8e308)"},
    {"symlink loop", "Pieces/BP_Case.json", "BP_Case.json",
     "Pieces/BP_Case.json: cannot resolve the path: Too many levels of symbolic links", EBadFile::SymlinkTo},
    {"device", "Pieces/BP_Case.json", "/dev/zero",
     "Pieces/BP_Case.json: resolves to /dev/zero, outside the content root", EBadFile::SymlinkTo},
    {"file outside the content", "Pieces/BP_Case.json", "/etc/passwd",
     "Pieces/BP_Case.json: resolves to /etc/passwd, outside the content root", EBadFile::SymlinkTo},
    {"folder outside the content", "Outside/BP_Case.json", R"({"parent": "/Script/Engine.Actor"})",
     "Outside/BP_Case.json: resolves to ", EBadFile::FolderOutside, "Maps/Arena.json",
     R"({"actors": [{"class": "/Game/Outside/BP_Case"}]})"},
    {"symlink inside the content is followed", "Pieces/BP_Case.json", "../Meshes/SM_Cube.json",
     "Maps/Arena.json: /actors/0/class: /Game/Pieces/BP_Case is an asset, not a class", EBadFile::SymlinkTo},
    {"directory", "Pieces/BP_Case.json", "", "Pieces/BP_Case.json: not a regular file: a directory",
     EBadFile::Directory},
    {"pipe", "Pieces/BP_Case.json", "", "Pieces/BP_Case.json: not a regular file: a pipe", EBadFile::Pipe},
    {"file too large", "Pieces/BP_Case.json", R"({"parent": "/Script/Engine.Actor"})" + std::string(5u << 20, ' '),
     "Pieces/BP_Case.json: 5242914 bytes, more than the 4194304 a content file may have"},
    // Values beyond what the engine can use.
    {"integer beyond its type", "Maps/Arena.json",
     R"({"actors": [{"class": "/Game/Pieces/BP_Piece", "properties": {"ResourceID": 3000000000}}]})",
     "Maps/Arena.json: /actors/0/properties/ResourceID: ResourceID (int32): 3000000000 is out of range (-2147483648 "
     "to 2147483647)"},
    {"float beyond its type", "Pieces/BP_Case.json",
     R"({"parent": "/Script/ContentTests.ContentTestPiece", "defaults": {"Weight": 1e39}})",
     "Pieces/BP_Case.json: /defaults/Weight: 1e+39 is beyond the range of a float (-3.4e38 to 3.4e38)"},
    {"location beyond a float", "Maps/Arena.json",
     R"({"actors": [{"class": "/Script/Engine.Actor", "location": [0, 0, -1e39]}]})",
     "Maps/Arena.json: /actors/0/location/2: -1e+39 is beyond the range of a float"},
    {"negative box extent", "Pieces/BP_Case.json",
     R"({"parent": "/Script/Engine.Actor", "components": [{"name": "C", "class": "/Script/Engine.BoxComponent",
         "properties": {"BoxExtent": [10, -1, 10]}}]})",
     "Pieces/BP_Case.json: /components/0/properties/BoxExtent/1 (component C): BoxExtent (FVector): -1 is out of "
     "range (at least 0)"},
    {"zero mesh half-extent", "Pieces/BP_Case.json",
     R"({"parent": "/Script/Engine.Actor", "components": [{"name": "C", "class": "/Script/Engine.StaticMeshComponent",
         "properties": {"StaticMesh": "/Game/Meshes/SM_Flat"}}]})",
     "Meshes/SM_Flat.json: "
     "/properties/CollisionHalfExtent/2: CollisionHalfExtent (FVector): 0 is out of range (above 0)",
     EBadFile::Text, "Meshes/SM_Flat.json",
     R"({"class": "/Script/Engine.StaticMesh", "properties": {"CollisionHalfExtent": [50, 50, 0]}})"},
    {"negative mass", "Pieces/BP_Case.json",
     R"({"parent": "/Script/Engine.Actor", "components": [{"name": "C", "class": "/Script/Engine.BoxComponent",
         "massInKg": -5}]})",
     "Pieces/BP_Case.json: /components/0/massInKg (component C): expected a mass in kilograms above 0"},
};

TEST_F(ContentTest, BadContentIsRefusedWithItsFilePlaceAndReason)
{
    LoadProject();
    // A sibling of Root whose path begins with the same characters. Comparing the two as plain
    // strings would take it for a folder inside the root; comparing whole path components does
    // not.
    const std::filesystem::path Outside = Root.string() + "-outside";
    const auto Place = [&](const FBadContentCase& Case)
    {
        // Written first, so that the case's main file has the last word if both touch the same
        // place.
        if (Case.OtherFile)
        {
            Write(Case.OtherFile, Case.OtherText);
        }
        const std::filesystem::path Path = Root / Case.File;
        // Whatever an earlier case left there goes first; a symlink goes without its target.
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path.parent_path());
        switch (Case.How)
        {
        case EBadFile::Text:
            Write(Case.File, Case.Text);
            break;
        case EBadFile::SymlinkTo:
            // The target need not exist and is read relative to the link's own folder.
            // "BP_Case.json" therefore points at itself and makes the loop, while
            // "../Meshes/SM_Cube.json" stays inside the content.
            std::filesystem::create_symlink(Case.Text, Path);
            break;
        case EBadFile::FolderOutside:
            // The folder was created just above for the other kinds. It has to go so that the link
            // can take its name.
            std::filesystem::remove_all(Path.parent_path());
            std::filesystem::create_directories(Outside);
            std::ofstream(Outside / Path.filename()) << Case.Text;
            std::filesystem::create_directory_symlink(Outside, Path.parent_path());
            break;
        case EBadFile::Directory:
            std::filesystem::create_directories(Path);
            break;
        case EBadFile::Pipe:
            // Opening a pipe for reading waits until something opens it for writing, and nothing
            // does here. A loader that opened the file before checking its kind would hang the
            // test.
            ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0);
            break;
        }
    };
    for (const FBadContentCase& Case : BadContentCases)
    {
        SCOPED_TRACE(Case.Name);
        // Comes before Place, since many cases overwrite the map itself. It also clears away the
        // map of the previous case.
        Write("Maps/Arena.json", CaseMap);
        Place(Case);
        const TContentResult<UWorld*> World = Loader->LoadMap("/Game/Maps/Arena");
        ASSERT_FALSE(World);
        // ExpectedError is compared as a prefix with exact case; the full message is printed if it
        // differs.
        EXPECT_TRUE(World.GetError().ToString().StartsWith(Case.ExpectedError, ESearchCase::CaseSensitive))
            << *World.GetError().ToString();
        // The next case loads a map under the same path, so a refused world must not stay findable
        // there.
        EXPECT_EQ(FindObject<UWorld>(nullptr, "/Game/Maps/Arena.Arena"), nullptr);
    }
    // Lies beside Root and not in it, so TearDown would not remove it.
    std::filesystem::remove_all(Outside);
}

TEST_F(ContentTest, EventTableAnswersTheSelectedOptionElseItsDefault)
{
    LoadProject();
    Write("Pieces/BP_Glowing.json", R"({"parent": "/Script/ContentTests.ContentTestPiece",
        "events": {"GlowOf": {"select": "level", "options": [[255, 0, 0], [0, 255, 0, 128]], "default": [9, 9, 9]}}})");
    // Loads a class that neither the project nor the map refers to, so the actor is spawned by the
    // test and not placed by the map.
    const TContentResult<UClass*> Class = Loader->FindOrLoadClass("/Game/Pieces/BP_Glowing");
    ASSERT_TRUE(Class) << *Class.GetError().ToString();
    UWorld* World = LoadArena();
    ASSERT_NE(World, nullptr);
    auto* Piece = World->SpawnActor<AContentTestPiece>(Class.GetValue());
    // "level" is the index into "options", and "strength" has no influence. Level 0 gives [255, 0,
    // 0] with alpha filled in as 255, and level 1 gives the second colour with its own alpha of
    // 128.
    EXPECT_EQ(Piece->GlowOf(0, 1.f), FColor(255, 0, 0, 255));
    EXPECT_EQ(Piece->GlowOf(1, 0.f), FColor(0, 255, 0, 128));
    EXPECT_EQ(Piece->GlowOf(2, 1.f), FColor(9, 9, 9, 255)) << "past the last option";
    // A negative level is no index into the options and gets the default, just like one past the
    // end.
    EXPECT_EQ(Piece->GlowOf(-1, 1.f), FColor(9, 9, 9, 255)) << "negative";
}

// The first two actors are valid and the third gives an integer property the value 1.5. The map
// therefore fails after sound actors have been listed, and those must not survive either.
TEST_F(ContentTest, RefusedMapLeavesNothingBehind)
{
    LoadProject();
    // Every class and asset the map names is loaded first, so that only the map's own objects
    // could be left over.
    ASSERT_TRUE(Loader->FindOrLoadClass("/Game/Pieces/BP_BigPiece"));
    // Counts the objects in the machine's store. An equal count after the refusal also covers
    // objects that the lookups by name would not find.
    const int32 ObjectsBefore = Machine->GetStore().Num();
    Write("Maps/Arena.json", R"({"actors": [
        {"name": "Overview", "class": "/Script/Engine.CameraActor"},
        {"name": "PieceA", "class": "/Game/Pieces/BP_BigPiece"},
        {"name": "PieceB", "class": "/Game/Pieces/BP_BigPiece", "properties": {"ResourceID": 1.5}}]})");
    ASSERT_FALSE(Loader->LoadMap("/Game/Maps/Arena"));
    EXPECT_EQ(Machine->GetStore().Num(), ObjectsBefore);
    EXPECT_EQ(FindInArena<AActor>("Overview"), nullptr);
    EXPECT_TRUE(GEngine->GetWorldContexts().Num() == 0);

    Write("Maps/Arena.json", ArenaMap);
    EXPECT_NE(LoadArena(), nullptr) << "a refused map can be loaded again once it is fixed";
}

// The second component has a different class but the same name, which is enough for a refusal. The
// error comes after the first component was accepted, so there is a partly described class to
// clean up.
TEST_F(ContentTest, RefusedClassLeavesNothingBehind)
{
    LoadProject();
    Write("Pieces/BP_Piece.json", R"({"parent": "/Script/ContentTests.ContentTestPiece",
        "components": [{"name": "Cell", "class": "/Script/Engine.StaticMeshComponent"},
                       {"name": "Cell", "class": "/Script/Engine.BoxComponent"}]})");
    const TContentResult<UClass*> Class = Loader->FindOrLoadClass("/Game/Pieces/BP_Piece");
    ASSERT_FALSE(Class);
    EXPECT_EQ(Class.GetError().ToString().ToStdString(),
              "Pieces/BP_Piece.json: /components/1/name (component Cell): a component named Cell exists already");
    // Checks the class object inside its package first and then the package itself. No class is
    // given to the search, so a leftover of any type would be found.
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Pieces/BP_Piece.BP_Piece"), nullptr);
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Pieces/BP_Piece"), nullptr);
}
} // namespace
