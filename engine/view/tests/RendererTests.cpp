// The renderer on a small hand-made world, drawn offscreen and read back: boxes, translucent
// volumes and lines where the view's projection puts them. Without an OpenGL 3.3 driver the
// tests skip, unless TESMAR_REQUIRE_GL=1 (CI).
#include "Components/StaticMeshComponent.h"
#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "Engine/PhysicsScene.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "View/RenderTarget.h"
#include "View/ViewPolicy.h"
#include "View/ViewWindow.h"
#include "View/WorldRenderer.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
constexpr int32 Width = 256;
constexpr int32 Height = 144;

// SetUpTestSuite opens one window and renderer for the whole suite, while SetUp builds a fresh
// machine, world and mesh for each test. A test fills the world, calls Render, then compares
// single pixels of the copy read back into Pixels, finding them through the same TopView
// projection that drew them.
class RendererTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        FEngineLoop::PreInit();
        // Kept open to the end of the process: closing it unloads the OpenGL driver, and what the
        // driver still holds would then read as leaks to the leak checker.
        Window = FViewWindow::Open("RendererTest", Width, Height, true, OpenError).release();
        // A failed window leaves Renderer null too, so SetUp needs to check only Renderer, and
        // OpenError holds the reason for either failure.
        if (Window)
        {
            Renderer = FWorldRenderer::Create(OpenError).release();
        }
    }

    void SetUp() override
    {
        if (!Renderer)
        {
            const char* Required = std::getenv("TESMAR_REQUIRE_GL");
            ASSERT_FALSE(Required && std::string(Required) == "1") << *OpenError;
            // The skip returns from SetUp with Machine and Scope still empty; TearDown runs all
            // the same, and resetting empty pointers does nothing.
            GTEST_SKIP() << *OpenError;
        }
        Machine = std::make_unique<FMachine>("RendererMachine");
        Scope = std::make_unique<FMachine::FScope>(*Machine);
        const FPhysicsScene::FFactory Factory = FPhysicsScene::GetFactory();
        // The factory is shared by the whole process, so it is emptied just while this world is
        // created and put back straight after.
        FPhysicsScene::SetFactory({});
        World = UWorld::CreateWorld(EWorldType::Game, FName("RendererMap"));
        FPhysicsScene::SetFactory(Factory);
        Package = CreatePackage("/Game/RendererContent");
        Mesh = NewObject<UStaticMesh>(Package, FName("Cube"));
    }
    void TearDown() override
    {
        // The scope was built on the machine, so it goes first.
        Scope.reset();
        Machine.reset();
    }

    // A 100-unit cube of Color at Location (alpha below 1: a translucent volume).
    void AddBox(const FVector& Location, const FLinearColor& Color)
    {
        // Each box gets a material of its own, so boxes that share a draw call do so across
        // different materials.
        auto* Material = NewObject<UMaterialInterface>(Package);
        Material->BaseColor = Color;
        AActor* Actor = World->SpawnActor<AActor>(AActor::StaticClass());
        auto* Cell = NewObject<UStaticMeshComponent>(Actor);
        Cell->SetStaticMesh(Mesh);
        Cell->SetMaterial(0, Material);
        Cell->SetWorldTransform(FTransform(Location));
        // Registration comes last, when mesh, material and placement are already set.
        Cell->RegisterComponentWithWorld(World);
    }

    // Straight down from 1000 units above the origin; +X is up on the screen, +Y right.
    FSceneView TopView() const
    {
        // With the default 90-degree field of view, half the width (128 pixels) spans 1000 units
        // at height 0, or 0.128 pixels a unit; the screen there reaches 1000 units along Y and
        // 562.5 along X from the centre.
        FMinimalViewInfo View;
        View.Location = FVector(0.f, 0.f, 1000.f);
        View.Rotation = FRotator(-90.f, 0.f, 0.f);
        return FSceneView(View, Width, Height);
    }

    void Render()
    {
        // Gathers anew each time, so a change to the world shows in Pixels only after another
        // Render.
        Scene.Gather(*World, Policy);
        Target.Begin(Width, Height);
        Renderer->Render(Scene, TopView());
        Pixels = Target.ReadPixels();
    }
    FColor PixelAt(const FVector& WorldLocation) const
    {
        float X = 0.f;
        float Y = 0.f;
        EXPECT_TRUE(TopView().ProjectWorldToScreen(WorldLocation, X, Y));
        // Rows of Width pixels, four bytes each: screen position (128, 72) starts at byte (72 *
        // 256 + 128) * 4 = 74240. The location must project inside the target.
        const size_t Index = (static_cast<size_t>(Y) * Width + static_cast<size_t>(X)) * 4;
        return FColor(Pixels[Index], Pixels[Index + 1], Pixels[Index + 2], Pixels[Index + 3]);
    }

    static inline FViewWindow* Window = nullptr;
    static inline FWorldRenderer* Renderer = nullptr;
    static inline FString OpenError;
    std::unique_ptr<FMachine> Machine;
    std::unique_ptr<FMachine::FScope> Scope;
    UWorld* World = nullptr;
    UPackage* Package = nullptr;
    UStaticMesh* Mesh = nullptr;
    IViewPolicy Policy;
    FViewScene Scene;
    FRenderTarget Target;
    std::vector<uint8> Pixels;
};

const FColor Red(230, 80, 60);
const FColor Blue(60, 140, 235);

TEST_F(RendererTest, OpaqueBoxesShowTheirColourOnTopInOneDrawAndNothingElse)
{
    AddBox(FVector(200.f, 300.f, 0.f), FLinearColor(Red));
    AddBox(FVector(-200.f, -300.f, 0.f), FLinearColor(Blue));
    AddBox(FVector(-200.f, 300.f, 0.f), FLinearColor(Blue));
    Render();
    EXPECT_EQ(Renderer->GetStats().DrawCalls, 1);
    EXPECT_EQ(Renderer->GetStats().Boxes, 3);
    // Up-right on the screen is +X, +Y: a mirrored view would swap the colours.
    EXPECT_EQ(PixelAt(FVector(200.f, 300.f, 50.f)), Red);
    EXPECT_EQ(PixelAt(FVector(-200.f, -300.f, 50.f)), Blue);
    EXPECT_EQ(PixelAt(FVector(-200.f, 300.f, 50.f)), Blue);
    EXPECT_EQ(PixelAt(FVector(200.f, -300.f, 0.f)), FWorldRenderer::ClearColor);
    // The top face, 950 units from the camera, ends about 47.2 pixels right of the centre (350 *
    // 128 / 950); this point at height 0 lies at about 47.4, so perspective leaves it barely
    // outside.
    EXPECT_EQ(PixelAt(FVector(200.f, 300.f + 70.f, 0.f)), FWorldRenderer::ClearColor) << "just beside the box";
}

TEST_F(RendererTest, ATranslucentVolumeTintsWhatLiesBehindItAndHidesBehindWhatIsInFront)
{
    AddBox(FVector(0.f, 0.f, 0.f), FLinearColor(Red));
    AddBox(FVector(0.f, 0.f, 200.f), FLinearColor(0.f, 0.f, 1.f, 0.5f));
    AddBox(FVector(0.f, 400.f, 200.f), FLinearColor(Red));
    // Here the volume's top is at 50, under the red box that spans 150 to 250; blending it without
    // regard to depth would tint the red.
    AddBox(FVector(0.f, 400.f, 0.f), FLinearColor(0.f, 0.f, 1.f, 0.5f));
    Render();
    const FColor Tinted = PixelAt(FVector(0.f, 0.f, 250.f));
    EXPECT_LT(Tinted.R, Red.R);
    EXPECT_GT(Tinted.R, 0);
    EXPECT_GT(Tinted.B, Red.B);
    EXPECT_EQ(PixelAt(FVector(0.f, 400.f, 250.f)), Red) << "behind the red box";
}

TEST_F(RendererTest, LinesHaveTheirThicknessAndLastTheirLifeTime)
{
    World->LineBatcher->DrawLine(FVector(-300.f, 0.f, 0.f), FVector(300.f, 0.f, 0.f), FLinearColor(Red), 0, 6.f, 0.5f);
    Render();
    EXPECT_EQ(Renderer->GetStats().Lines, 1);
    float X = 0.f;
    float Y = 0.f;
    ASSERT_TRUE(TopView().ProjectWorldToScreen(FVector::ZeroVector, X, Y));
    // Reads Pixels through this, so after each later Render the same lambda sees the new image.
    const auto At = [this](float PixelX, float PixelY)
    {
        const size_t Index = (static_cast<size_t>(PixelY) * Width + static_cast<size_t>(PixelX)) * 4;
        return FColor(Pixels[Index], Pixels[Index + 1], Pixels[Index + 2], Pixels[Index + 3]);
    };
    // The line runs up the screen: 6 pixels wide across it, nothing 6 pixels aside.
    EXPECT_EQ(At(X, Y), Red);
    EXPECT_EQ(At(X + 2.f, Y), Red);
    EXPECT_EQ(At(X - 2.f, Y), Red);
    EXPECT_EQ(At(X + 6.f, Y), FWorldRenderer::ClearColor);
    EXPECT_EQ(At(X - 6.f, Y), FWorldRenderer::ClearColor);

    World->LineBatcher->AgeLines(0.25f);
    Render();
    EXPECT_EQ(At(X, Y), Red) << "within its life time";
    // 0.25 of the 0.5 seconds was left, so this step takes the line past its end; with nothing
    // else in the world, no draw call remains.
    World->LineBatcher->AgeLines(0.5f);
    Render();
    EXPECT_EQ(At(X, Y), FWorldRenderer::ClearColor);
    EXPECT_EQ(Renderer->GetStats().DrawCalls, 0);
}
} // namespace
