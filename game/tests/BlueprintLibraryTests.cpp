/*
 * Checks the static functions that content calls on UQelvBlueprintLibrary: their reflected
 * signatures, the clock, the resource colour, the shape cells, the local player and the merge
 * trigger. The tests set state directly on the fixture's World, such as its time, game state or
 * net mode, and then call the library, mostly with a null context, so that it has to find the game
 * world itself. Two tests destroy the world context near their end to see the answers given
 * without a game world. SpawnPlayer and PreparePiecesFor supply the controllers and the mergeable
 * pair for the last tests.
 */
#include "GameFramework/GameStateBase.h"
#include "MergeTestFixture.h"
#include "QelvBlueprintLibrary.h"
#include "QelvGameState.h"
#include "QelvPlayerController.h"
#include "QelvPlayerState.h"

#include <vector>

namespace
{
const FColor Black(0, 0, 0, 255);
const FColor White(255, 255, 255, 255);
} // namespace

// Adds players and a ready pair of pieces to the merge fixture. SpawnPlayer comes first in a test,
// because PreparePiecesFor needs the character that the controller possesses.
class FBlueprintLibraryTest : public FMergeTest
{
protected:
    // A player controller of the game's class, possessing a game character.
    AQelvPlayerController* SpawnPlayer(bool bLocal)
    {
        auto* Controller = World->SpawnActor<AQelvPlayerController>(AQelvPlayerController::StaticClass());
        // The flag is set by hand, as no login decides here whether the controller is local.
        Controller->bIsLocalPlayerController = bLocal;
        Controller->PlayerState = World->SpawnActor<AQelvPlayerState>(AQelvPlayerState::StaticClass());
        Controller->Possess(SpawnCharacter());
        return Controller;
    }

    // Two touching pieces on a pad, the character's lists filled by its pad update.
    void PreparePiecesFor(AQelvCharacter* Character)
    {
        SpawnPad(FVector::ZeroVector, FVector(1000.f));
        UContentClass* Bar = MakeBarClass("BP_Bar1_C", 1);
        First = SpawnPiece(Bar, FVector::ZeroVector);
        Second = SpawnPiece(Bar, FVector(100.f, 0.f, 0.f));
        // Only Second is given a release time here. The merge test expects it to be the piece that
        // is absorbed, and First to be the one that remains.
        Second->LastReleaseTime = 1.f;
        // Called directly because the tests do not tick the world before they trigger the merge.
        // Without filled lists the dedicated server test could pass for the wrong reason.
        Character->UpdateTouchingDraggableActors();
    }

    // Both stay null until PreparePiecesFor has run. The actors belong to the world, not to the
    // fixture.
    ADraggableActor* First = nullptr;
    ADraggableActor* Second = nullptr;
};

TEST_F(FBlueprintLibraryTest, EveryFunctionIsAStaticFinalNativeCallWithItsParameterNames)
{
    struct FExpected
    {
        const char* Name;
        uint32 Access;
        std::vector<const char*> Parameters;
        bool bHasResult;
    };
    // A pure function is a Blueprint-callable one without an execution pin.
    constexpr uint32 Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
    const FExpected Functions[] = {
        {"GetElapsedGameTime", Pure, {"timestamp"}, true},
        {"GetGameTime", Pure, {}, true},
        {"GetLocalPlayer", FUNC_BlueprintCallable, {"context"}, true},
        {"GetLocalPlayerState", FUNC_BlueprintCallable, {"context"}, true},
        {"GetResourceColor", Pure, {"context", "resourceID"}, true},
        {"GetShapeDefinitionFromObjective", FUNC_BlueprintCallable, {"objective"}, true},
        {"GetShapeDefinitionValue", FUNC_BlueprintCallable, {"shapeDefinition", "x", "y"}, true},
        {"TriggerMerge", FUNC_BlueprintCallable, {"context"}, false},
    };
    const UClass* Class = UQelvBlueprintLibrary::StaticClass();
    // The count makes the table complete: a function added to the library without a row here fails
    // the test.
    EXPECT_EQ(Class->GetOwnFunctions().size(), std::size(Functions));
    for (const FExpected& Expected : Functions)
    {
        SCOPED_TRACE(Expected.Name);
        const UFunction* Function = Class->FindFunctionByName(FName(Expected.Name));
        ASSERT_NE(Function, nullptr);
        EXPECT_TRUE(
            Function->HasAllFunctionFlags(FUNC_Static | FUNC_Final | FUNC_Native | FUNC_Public | Expected.Access));
        EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_Event | FUNC_BlueprintEvent));
        // HasAllFunctionFlags above accepts additional flags, so the pure flag is compared in both
        // directions. A function listed as merely callable fails if it becomes pure.
        EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_BlueprintPure), (Expected.Access & FUNC_BlueprintPure) != 0);
        EXPECT_EQ(Function->GetReturnProperty() != nullptr, Expected.bHasResult);
        const std::vector<FProperty*> Parameters = Function->GetParameters();
        // Has to be an ASSERT, because the loop below indexes the expected names with the actual
        // parameter count.
        ASSERT_EQ(Parameters.size(), Expected.Parameters.size());
        for (size_t Index = 0; Index < Parameters.size(); ++Index)
        {
            EXPECT_EQ(Parameters[Index]->GetName(), Expected.Parameters[Index]);
            EXPECT_FALSE(Parameters[Index]->HasAnyPropertyFlags(CPF_OutParm));
        }
    }
    // The struct parameters are constant references: inputs, not outputs.
    for (const char* Name : {"GetShapeDefinitionFromObjective", "GetShapeDefinitionValue"})
    {
        const FProperty* Shape = Class->FindFunctionByName(FName(Name))->GetParameters()[0];
        EXPECT_TRUE(Shape->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm)) << Name;
    }
}

TEST_F(FBlueprintLibraryTest, CallsThroughReflectionReadTheirParametersInOrder)
{
    UObject* Library = UQelvBlueprintLibrary::StaticClass()->GetDefaultObject();
    FQelvShapeDefinition Shape;
    // Cell (0, 1) has flat index 1 * 5 + 0 = 5, while the swapped pair (1, 0) has index 1 and
    // stays empty. The two calls below would therefore change places if x and y were read in the
    // wrong order.
    Shape.SetCell(0, 1, true);
    EXPECT_TRUE((Library->CallFunctionByName<bool>("GetShapeDefinitionValue", Shape, 0, 1)));
    EXPECT_FALSE((Library->CallFunctionByName<bool>("GetShapeDefinitionValue", Shape, 1, 0)));
    World->TimeSeconds = 10.f;
    EXPECT_FLOAT_EQ(Library->CallFunctionByName<float>("GetElapsedGameTime", 4.f), 6.f);
}

TEST_F(FBlueprintLibraryTest, ClockAnswersFromTheGameWorld)
{
    World->TimeSeconds = 12.5f;
    EXPECT_FLOAT_EQ(UQelvBlueprintLibrary::GetGameTime(), 12.5f);
    EXPECT_FLOAT_EQ(UQelvBlueprintLibrary::GetElapsedGameTime(2.5f), 10.f);
    // Timestamps of zero or less count as unset and give a huge finite value, so a time that was
    // never set reads as very long ago. Negative zero belongs here because it compares equal to
    // zero.
    for (const float Unset : {0.f, -1.f, -0.f})
    {
        EXPECT_EQ(UQelvBlueprintLibrary::GetElapsedGameTime(Unset), 3.4e38f) << Unset;
    }

    GEngine->DestroyWorldContext(World);
    // Without a game world the clock reads 0. The elapsed time is still a plain subtraction, 0 -
    // 2.5 = -2.5, and is not clamped to zero.
    EXPECT_EQ(UQelvBlueprintLibrary::GetGameTime(), 0.f);
    EXPECT_FLOAT_EQ(UQelvBlueprintLibrary::GetElapsedGameTime(2.5f), -2.5f);
}

TEST_F(FBlueprintLibraryTest, ResourceColourComesFromTheGameWorldsGameState)
{
    // No game state, then one of another class: opaque black.
    EXPECT_EQ(UQelvBlueprintLibrary::GetResourceColor(nullptr, 0), Black);
    World->GameState = World->SpawnActor<AGameStateBase>(AGameStateBase::StaticClass());
    EXPECT_EQ(UQelvBlueprintLibrary::GetResourceColor(nullptr, 0), Black);

    World->GameState = World->SpawnActor<AQelvGameState>(AQelvGameState::StaticClass());
    // The native game state answers white whatever the id, including the negative one and 99,
    // which sets it apart from the black given when there is no suitable game state.
    for (const int32 Id : {-1, 0, 4, 5, 99})
    {
        EXPECT_EQ(UQelvBlueprintLibrary::GetResourceColor(nullptr, Id), White) << Id;
    }

    // A content override answers, with the id passed on unchecked; the context plays no part.
    UContentClass* Content = UContentClass::Create(Package, FName("BP_GameState_C"), AQelvGameState::StaticClass());
    // The parameter block is a tuple with the id first and the result after it. The override
    // writes the id into the red channel, so the returned colour shows which id arrived.
    Content->SetEventImplementation("GetResourceColor",
                                    [](UObject*, void* Parms)
                                    {
                                        auto& Block = *static_cast<std::tuple<int32, FColor>*>(Parms);
                                        std::get<1>(Block) = FColor(uint8(std::get<0>(Block)), 1, 2, 3);
                                    });
    World->GameState = World->SpawnActor<AQelvGameState>(Content);
    UObject* Elsewhere = CreateQueryWorld(FName("OtherMap"))->PersistentLevel;
    EXPECT_EQ(UQelvBlueprintLibrary::GetResourceColor(Elsewhere, 7), FColor(7, 1, 2, 3));

    GEngine->DestroyWorldContext(World);
    // World still has its content game state, but with the context gone it is no longer found, so
    // the answer falls back to black.
    EXPECT_EQ(UQelvBlueprintLibrary::GetResourceColor(nullptr, 0), Black);
}

TEST_F(FBlueprintLibraryTest, ShapesOfObjectivesAndTheirCells)
{
    FQelvObjective Objective;
    Objective.ShapeCode = 0;
    const FQelvShapeDefinition Empty = UQelvBlueprintLibrary::GetShapeDefinitionFromObjective(Objective);
    // A code of 0 gives a full grid of 25 cleared cells, not an empty array, so callers can index
    // it.
    ASSERT_EQ(Empty.ShapeArray.Num(), 25);
    EXPECT_FALSE(Empty.ShapeArray.Contains(true));

    // This is 1 << 24, the highest of the 25 bits that a grid of 25 cells needs. The loop expects
    // it to fill cell 0 and no other, so the top bit stands for the first cell.
    Objective.ShapeCode = 0x1000000;
    const FQelvShapeDefinition Corner = UQelvBlueprintLibrary::GetShapeDefinitionFromObjective(Objective);
    for (int32 Index = 0; Index < 25; ++Index)
    {
        EXPECT_EQ(Corner.ShapeArray[Index], Index == 0) << Index;
    }

    FQelvShapeDefinition Shape;
    Shape.ShapeArray[5] = true;
    Shape.ShapeArray[4] = true;
    struct FCase
    {
        int32 X, Y;
        bool bExpected;
    };
    // Only the flat index y * 5 + x is bounded.
    const FCase Cases[] = {{5, 0, true},  {0, 1, true},   {-1, 1, true}, {4, 0, true},
                           {0, 5, false}, {-1, 0, false}, {1, 1, false}, {24, 0, false}};
    // Worked through: (5, 0) and (0, 1) both give index 5, and (-1, 1) gives 5 - 1 = 4, all
    // filled. (0, 5) gives 25 and (-1, 0) gives -1, both out of range and answered with false. (1,
    // 1) and (24, 0) give 6 and 24, in range but empty.
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(UQelvBlueprintLibrary::GetShapeDefinitionValue(Shape, Case.X, Case.Y), Case.bExpected)
            << Case.X << ", " << Case.Y;
    }
    // The bound is the array's real length, not 25: with two entries index 1 is read, and index 2
    // gives false instead of a read past the end.
    FQelvShapeDefinition Short;
    Short.ShapeArray = {false, true};
    EXPECT_TRUE(UQelvBlueprintLibrary::GetShapeDefinitionValue(Short, 1, 0));
    EXPECT_FALSE(UQelvBlueprintLibrary::GetShapeDefinitionValue(Short, 2, 0));
}

TEST_F(FBlueprintLibraryTest, LocalPlayerIsTheFirstLocalGameControllersPawnAndState)
{
    EXPECT_EQ(UQelvBlueprintLibrary::GetLocalPlayer(nullptr), nullptr);
    EXPECT_EQ(UQelvBlueprintLibrary::GetLocalPlayerState(nullptr), nullptr);

    // The order of the three players matters. The remote one comes first to show that it is
    // skipped, and the second local one comes last to show that the first local one wins.
    SpawnPlayer(false);
    AQelvPlayerController* Local = SpawnPlayer(true);
    SpawnPlayer(true);
    auto* Character = Cast<AQelvCharacter>(Local->GetPawn());
    EXPECT_EQ(UQelvBlueprintLibrary::GetLocalPlayer(nullptr), Character);
    EXPECT_EQ(UQelvBlueprintLibrary::GetLocalPlayerState(nullptr), Local->PlayerState);
    // A context object's world is searched instead of the game world.
    UWorld* Other = CreateQueryWorld(FName("OtherMap"));
    EXPECT_EQ(UQelvBlueprintLibrary::GetLocalPlayer(Other->PersistentLevel), nullptr);
    // The character lives in the game world, so as a context it leads back to the same player.
    EXPECT_EQ(UQelvBlueprintLibrary::GetLocalPlayer(Character), Character);
}

TEST_F(FBlueprintLibraryTest, TriggerMergeRunsTheLocalCharactersMergePass)
{
    AQelvPlayerController* Local = SpawnPlayer(true);
    auto* Character = Cast<AQelvCharacter>(Local->GetPawn());
    PreparePiecesFor(Character);

    UQelvBlueprintLibrary::TriggerMerge(nullptr);
    EXPECT_TRUE(Second->IsActorBeingDestroyed());
    // First had one cell and took over the one of Second: 1 + 1 = 2.
    EXPECT_EQ(First->StaticMeshes.Num(), 2);
    EXPECT_EQ(MergeSuccessCount, 1);
}

TEST_F(FBlueprintLibraryTest, OnADedicatedServerThereIsNoLocalPlayerAndNoMerge)
{
    World->SetNetMode(NM_DedicatedServer);
    AQelvPlayerController* Remote = SpawnPlayer(false);
    // The pair is prepared just as in the merge test above, so what prevents the merge below is
    // the lack of a local player and not a lack of touching pieces.
    PreparePiecesFor(Cast<AQelvCharacter>(Remote->GetPawn()));

    EXPECT_EQ(UQelvBlueprintLibrary::GetLocalPlayer(nullptr), nullptr);
    EXPECT_EQ(UQelvBlueprintLibrary::GetLocalPlayerState(nullptr), nullptr);
    UQelvBlueprintLibrary::TriggerMerge(nullptr);
    EXPECT_FALSE(Second->IsActorBeingDestroyed());
    EXPECT_EQ(MergeSuccessCount, 0);
}
