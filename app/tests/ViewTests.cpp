// The window on the default map, drawn offscreen and read back: what a player sees is what the
// game holds, the cursor picks what is drawn under it, and a real mouse drags through the input
// mappings. Without an OpenGL 3.3 driver the tests skip, unless TESMAR_REQUIRE_GL=1 (CI).
#include "DraggableActor.h"
#include "Engine/EngineLoop.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "MatchHud.h"
#include "MatchSession.h"
#include "MatchViewPolicy.h"
#include "QelvBlueprintLibrary.h"
#include "QelvCharacter.h"
#include "TestSessions.h"
#include "View/GameView.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stb_image.h>

namespace
{
constexpr int32 Width = 1280;
constexpr int32 Height = 720;
constexpr float FrameSeconds = 1.f / 60.f;

struct FPixel
{
    uint8 R, G, B, A;
};

// Each channel within Tolerance of Expected (rounding of the sRGB round trip).
::testing::AssertionResult Near(const FPixel& Seen, const FColor& Expected, int32 Tolerance = 3)
{
    const int32 Differences[] = {Seen.R - Expected.R, Seen.G - Expected.G, Seen.B - Expected.B};
    for (const int32 Difference : Differences)
    {
        if (std::abs(Difference) > Tolerance)
        {
            return ::testing::AssertionFailure()
                   << "saw (" << int(Seen.R) << ", " << int(Seen.G) << ", " << int(Seen.B) << "), expected ("
                   << int(Expected.R) << ", " << int(Expected.G) << ", " << int(Expected.B) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class ViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // No display is needed: the offscreen driver draws through EGL.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        FEngineLoop::PreInit();
        FGameView::FOptions Options;
        Options.Width = Width;
        Options.Height = Height;
        Options.bHidden = true;
        View = FGameView::Open(Options, OpenError).release();
    }

    void SetUp() override
    {
        if (!View)
        {
            const char* Required = std::getenv("TESMAR_REQUIRE_GL");
            ASSERT_FALSE(Required && std::string(Required) == "1") << *OpenError;
            GTEST_SKIP() << *OpenError;
        }
        Output = std::fopen("/dev/null", "w");
        FMatchSettings Settings;
        Settings.Output = Output;
        FString Error;
        Session = StartTestSession(Settings, Error);
        ASSERT_NE(Session, nullptr) << *Error;
        Session->Tick(FrameSeconds);
    }
    void TearDown() override
    {
        Session.reset();
        if (Output)
        {
            std::fclose(Output);
        }
    }

    void Render()
    {
        Session->WithWorld([this](UWorld& World, APlayerController* Controller)
                           { View->Render(World, Controller, Policy, [&] { Hud.Draw(World); }); });
        Pixels = View->GetTarget().ReadPixels();
    }
    FPixel PixelAt(float X, float Y) const
    {
        const size_t Index = (static_cast<size_t>(Y) * Width + static_cast<size_t>(X)) * 4;
        return {Pixels[Index], Pixels[Index + 1], Pixels[Index + 2], Pixels[Index + 3]};
    }

    // Every piece on the table with the pixel of its centre.
    struct FSeenPiece
    {
        ADraggableActor* Piece;
        float X;
        float Y;
    };
    TArray<FSeenPiece> ProjectPieces(UWorld& World, const APlayerController& Controller) const
    {
        TArray<FSeenPiece> Seen;
        for (TActorIterator<ADraggableActor> It(&World); It; ++It)
        {
            float X = 0.f;
            float Y = 0.f;
            EXPECT_TRUE(Controller.ProjectWorldLocationToScreen(It->GetDraggableCenter(), X, Y));
            Seen.Add({*It, X, Y});
        }
        return Seen;
    }

    // Kept open to the end of the process: closing it unloads the OpenGL driver, and what the
    // driver still holds would then read as leaks to the leak checker.
    static inline FGameView* View = nullptr;
    static inline FString OpenError;
    std::FILE* Output = nullptr;
    std::unique_ptr<FMatchSession> Session;
    FMatchViewPolicy Policy;
    FMatchHud Hud;
    std::vector<uint8> Pixels;
};

TEST_F(ViewTest, PiecesShowTheirResourceColourOverTheClearColourAndTheHudWritesText)
{
    // ImGui sizes a panel that fits its content in its first frame and shows it from the next.
    Render();
    Render();
    Session->WithWorld(
        [this](UWorld& World, APlayerController* Controller)
        {
            ASSERT_NE(Controller, nullptr);
            const TArray<FSeenPiece> Seen = ProjectPieces(World, *Controller);
            ASSERT_GE(Seen.Num(), 10);
            for (const FSeenPiece& Each : Seen)
            {
                const FColor Expected = UQelvBlueprintLibrary::GetResourceColor(&World, Each.Piece->ResourceID);
                EXPECT_TRUE(Near(PixelAt(Each.X, Each.Y), Expected)) << *Each.Piece->GetName();
            }
        });
    // Right of the table, below the balances: nothing is drawn there.
    EXPECT_TRUE(Near(PixelAt(Width - 8.f, Height * 0.6f), FWorldRenderer::ClearColor, 0));
    // The status panel in the top-left corner holds light text over its dark background.
    int32 TextPixels = 0;
    for (int32 Y = 14; Y < 60; ++Y)
    {
        for (int32 X = 14; X < 300; ++X)
        {
            const FPixel Pixel = PixelAt(static_cast<float>(X), static_cast<float>(Y));
            TextPixels += Pixel.R > 180 && Pixel.G > 180 && Pixel.B > 180;
        }
    }
    EXPECT_GT(TextPixels, 200);
}

TEST_F(ViewTest, TheScreenshotHoldsTheFrameTopRowFirst)
{
    Render();
    Render();
    const std::filesystem::path Path = std::filesystem::temp_directory_path() / "tesmar-view-test.png";
    FString Error;
    ASSERT_TRUE(View->SaveScreenshot(FString(Path.string()), Error)) << *Error;
    int32 LoadedWidth = 0;
    int32 LoadedHeight = 0;
    int32 Channels = 0;
    uint8* Loaded = stbi_load(Path.string().c_str(), &LoadedWidth, &LoadedHeight, &Channels, 4);
    std::filesystem::remove(Path);
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(LoadedWidth, Width);
    EXPECT_EQ(LoadedHeight, Height);
    // The frame is not symmetric top to bottom (the HUD's panels sit at the top), so a flipped
    // image would differ.
    EXPECT_TRUE(std::equal(Pixels.begin(), Pixels.end(), Loaded));
    stbi_image_free(Loaded);
    EXPECT_FALSE(View->SaveScreenshot("/nonexistent-folder/shot.png", Error));
    EXPECT_TRUE(Error.StartsWith("cannot write the screenshot /nonexistent-folder/shot.png"));
}

TEST_F(ViewTest, TheRayThroughAPiecesDrawnCentreHitsThatPiece)
{
    Render();
    Session->WithWorld(
        [this](UWorld& World, APlayerController* Controller)
        {
            ASSERT_NE(Controller, nullptr);
            for (const FSeenPiece& Each : ProjectPieces(World, *Controller))
            {
                FVector Origin, Direction;
                ASSERT_TRUE(Controller->DeprojectScreenPositionToWorld(Each.X, Each.Y, Origin, Direction));
                FHitResult Hit;
                World.LineTraceSingleByChannel(Hit, Origin, Origin + Direction * 10000.f, ECC_GameTraceChannel1);
                EXPECT_EQ(Hit.GetActor(), Each.Piece) << *Each.Piece->GetName();
            }
        });
}

TEST_F(ViewTest, AMousePressOverAPieceDragsItAndAMoveDragsItAlong)
{
    Render();
    ADraggableActor* Piece = nullptr;
    FVector Start;
    float X = 0.f;
    float Y = 0.f;
    Session->WithWorld(
        [&](UWorld& World, APlayerController* Controller)
        {
            ASSERT_NE(Controller, nullptr);
            const FSeenPiece Chosen = ProjectPieces(World, *Controller)[0];
            Piece = Chosen.Piece;
            Start = Piece->GetDraggableCenter();
            X = Chosen.X;
            Y = Chosen.Y;
        });
    ASSERT_NE(Piece, nullptr);

    const auto Push = [](Uint32 Type, int32 AtX, int32 AtY)
    {
        SDL_Event Event{};
        Event.type = Type;
        if (Type == SDL_MOUSEMOTION)
        {
            Event.motion.x = AtX;
            Event.motion.y = AtY;
        }
        else
        {
            Event.button.button = SDL_BUTTON_LEFT;
            Event.button.x = AtX;
            Event.button.y = AtY;
        }
        SDL_PushEvent(&Event);
    };
    const auto Pump = [this]
    {
        bool bKeepRunning = true;
        Session->WithWorld([&](UWorld&, APlayerController* Controller)
                           { bKeepRunning = View->PumpEvents(Controller); });
        return bKeepRunning;
    };
    Push(SDL_MOUSEMOTION, static_cast<int32>(X), static_cast<int32>(Y));
    Push(SDL_MOUSEBUTTONDOWN, static_cast<int32>(X), static_cast<int32>(Y));
    ASSERT_TRUE(Pump());
    Session->Tick(FrameSeconds);
    AQelvCharacter* Character = nullptr;
    Session->WithWorld([&](UWorld&, APlayerController* Controller)
                       { Character = Cast<AQelvCharacter>(Controller->GetPawn()); });
    ASSERT_NE(Character, nullptr);
    EXPECT_EQ(Character->DraggedActor, Piece);

    // A hundred pixels to the right: the piece follows the cursor across the table.
    Push(SDL_MOUSEMOTION, static_cast<int32>(X) + 100, static_cast<int32>(Y));
    ASSERT_TRUE(Pump());
    for (int32 Frame = 0; Frame < 60; ++Frame)
    {
        Session->Tick(FrameSeconds);
    }
    FVector Target, Direction;
    Session->WithWorld(
        [&](UWorld&, APlayerController* Controller)
        {
            FVector Origin;
            ASSERT_TRUE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
            Target = Origin + Direction * ((Start.Z - Origin.Z) / Direction.Z);
        });
    const FVector Moved = Piece->GetDraggableCenter();
    EXPECT_LT((Moved - Target).Size(), (Start - Target).Size() * 0.5f)
        << "from " << *Start.ToString() << " towards " << *Target.ToString() << ", now " << *Moved.ToString();

    // E and Q are the content's "RotateDigital" keys: held, they drive the axis the character
    // turns the held piece with.
    const auto RotateDigital = [this]
    {
        float Value = 0.f;
        Session->WithWorld([&](UWorld&, APlayerController* Controller)
                           { Value = Controller->PlayerInput->GetAxisValue(FName("RotateDigital")); });
        return Value;
    };
    const auto PushKey = [](Uint32 Type, SDL_Keycode Code)
    {
        SDL_Event Key{};
        Key.type = Type;
        Key.key.keysym.sym = Code;
        SDL_PushEvent(&Key);
    };
    PushKey(SDL_KEYDOWN, SDLK_e);
    ASSERT_TRUE(Pump());
    Session->Tick(FrameSeconds);
    EXPECT_EQ(RotateDigital(), 1.f);
    PushKey(SDL_KEYUP, SDLK_e);
    PushKey(SDL_KEYDOWN, SDLK_q);
    ASSERT_TRUE(Pump());
    Session->Tick(FrameSeconds);
    EXPECT_EQ(RotateDigital(), -1.f);
    PushKey(SDL_KEYUP, SDLK_q);
    ASSERT_TRUE(Pump());
    Session->Tick(FrameSeconds);
    EXPECT_EQ(RotateDigital(), 0.f);

    Push(SDL_MOUSEBUTTONUP, static_cast<int32>(X) + 100, static_cast<int32>(Y));
    ASSERT_TRUE(Pump());
    Session->Tick(FrameSeconds);
    EXPECT_EQ(Character->DraggedActor, nullptr);

    // Escape asks to quit.
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_FALSE(Pump());
}
} // namespace
