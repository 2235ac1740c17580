/*
 * Checks the game module and the contents of the /Script/Tesmar package as the engine's reflection
 * sees them. The fixture runs the engine's PreInit before each test, and the tests then look up
 * types by name. One table of expected classes drives both the check of specifiers and the check
 * that the package holds nothing else, so a new reflected class needs a row there and other new
 * types a name in OtherTypes. The last test derives a content class from the character found by
 * path.
 */
#include "Engine/EngineLoop.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "QelvCharacter.h"
#include "QelvGameMode.h"
#include "QelvPlayerState.h"
#include "UObject/CoreUObject.h"

#include <gtest/gtest.h>

namespace
{
struct FExpectedClass
{
    const char* Name;
    const char* Base;
    const char* ConfigName; // nullptr: not a config class
    bool bPlaceable;
    bool bTransient;
    bool bMinimalAPI;
};

// The names lack the C++ prefix: AQelvCharacter is listed as QelvCharacter. Base is the direct
// parent, not just some ancestor.
const FExpectedClass ExpectedClasses[] = {
    {"DraggableActor", "Actor", "Game", true, false, false},
    {"QelvBlueprintLibrary", "BlueprintFunctionLibrary", nullptr, true, false, false},
    {"QelvCharacter", "Character", "Game", true, false, false},
    {"QelvGameMode", "GameModeBase", "Game", false, true, true},
    {"QelvGameState", "GameStateBase", "Game", false, false, true},
    {"QelvPlayerController", "PlayerController", "Game", false, false, true},
    {"QelvPlayerState", "PlayerState", "Engine", false, false, true},
    {"QelvWorldSettings", "WorldSettings", "game", false, false, true},
    {"MergeDraggableZone", "Actor", "Game", true, false, false},
    {"SacrificeDraggableZone", "Actor", "Game", true, false, false},
};

const char* const OtherTypes[] = {"QelvObjective", "QelvShapeDefinition", "EMergeState",
                                  "EGameStatus",   "EPlayerDuality",      "OnPlayerStateEvent__DelegateSignature"};

class PackageTest : public ::testing::Test
{
protected:
    // PreInit runs again for each test in the process, so it has to bear repeated calls.
    void SetUp() override { FEngineLoop::PreInit(); }
    static UPackage* Package() { return FindObject<UPackage>(nullptr, "/Script/Tesmar"); }
};
} // namespace

TEST_F(PackageTest, ModuleNamesTheProjectAndIsAStaticallyLinkedGameModule)
{
    EXPECT_EQ(FApp::GetProjectName(), "Tesmar");
    // Fatal on failure, as the module fetched next depends on it.
    ASSERT_TRUE(FModuleManager::Get().IsStaticallyLinked("Tesmar"));
    const IModuleInterface* Module = FModuleManager::Get().GetModule("Tesmar");
    ASSERT_NE(Module, nullptr);
    EXPECT_TRUE(Module->IsGameModule());
}

TEST_F(PackageTest, EveryClassHasItsBaseConfigNameAndSpecifiers)
{
    for (const FExpectedClass& Expected : ExpectedClasses)
    {
        SCOPED_TRACE(Expected.Name);
        const UClass* Class = FindObject<UClass>(Package(), Expected.Name);
        ASSERT_NE(Class, nullptr);
        EXPECT_TRUE(Class->IsNative());
        EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract));
        EXPECT_EQ(Class->GetSuperClass()->GetName(), Expected.Base);
        EXPECT_EQ(Class->HasAnyClassFlags(CLASS_Config), Expected.ConfigName != nullptr);
        if (Expected.ConfigName)
        {
            // Config names keep their spelling: the world settings' lower-case "game" included.
            EXPECT_EQ(Class->ClassConfigName.ToString(), Expected.ConfigName);
        }
        // The engine's flag is negative, so it is inverted to match bPlaceable.
        EXPECT_EQ(!Class->HasAnyClassFlags(CLASS_NotPlaceable), Expected.bPlaceable);
        EXPECT_EQ(Class->HasAnyClassFlags(CLASS_Transient), Expected.bTransient);
        EXPECT_EQ(Class->HasAnyClassFlags(CLASS_MinimalAPI), Expected.bMinimalAPI);
    }
}

TEST_F(PackageTest, PackageHoldsExactlyTheGamesTypes)
{
    TArray<FString> Found;
    for (const UObject* Object : GetObjectsWithOuter(Package()))
    {
        // A class default object lives in the package beside its class, but is an instance and not
        // a type, so it is left out.
        if (!Object->HasAnyFlags(RF_ClassDefaultObject))
        {
            Found.Add(Object->GetName());
        }
    }
    TArray<FString> Expected;
    for (const FExpectedClass& Class : ExpectedClasses)
    {
        Expected.Add(Class.Name);
    }
    for (const char* Name : OtherTypes)
    {
        Expected.Add(Name);
    }
    // The order of the objects carries no meaning; after sorting, a missing, extra or doubled name
    // makes the lists differ.
    Found.Sort();
    Expected.Sort();
    EXPECT_EQ(Found, Expected);

    // The list above compares names alone; these typed lookups also prove the kind, one each for
    // struct, enum and delegate signature.
    EXPECT_NE(FindObject<UScriptStruct>(Package(), "QelvObjective"), nullptr);
    EXPECT_NE(FindObject<UEnum>(Package(), "EPlayerDuality"), nullptr);
    EXPECT_NE(FindObject<UFunction>(Package(), "OnPlayerStateEvent__DelegateSignature"), nullptr);
}

TEST_F(PackageTest, ContentClassDerivedFromTheCharacterByNameIsACharacter)
{
    FObjectStore Store;
    // Declared after Store, so the scope ends before the store it refers to is destroyed.
    FObjectStore::FScope Scope(Store);
    UClass* Parent = FindObject<UClass>(nullptr, "/Script/Tesmar.QelvCharacter");
    ASSERT_NE(Parent, nullptr);
    UContentClass* Derived = UContentClass::Create(CreatePackage("/Game/Blueprints"), "BP_Character_C", Parent);
    EXPECT_TRUE(Derived->IsChildOf<AQelvCharacter>());
    EXPECT_TRUE(Derived->IsChildOf<ACharacter>());
    EXPECT_FALSE(Derived->IsChildOf<AQelvGameMode>());
    // A class made by content has no C++ class of its own, so its native class is that of its
    // parent.
    EXPECT_EQ(Derived->GetNativeClass(), AQelvCharacter::StaticClass());
}
