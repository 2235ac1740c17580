// The automatic player on the default map when its plan cannot work: the piece it chose is held
// fast, or lies off the table. It gives that plan up soon, for a reason that names what went
// wrong, and its next plans leave the piece alone.
#include "AutoPlayer.h"
#include "DraggableActor.h"
#include "Engine/EngineLoop.h"
#include "EngineUtils.h"
#include "MatchSession.h"
#include "TestSessions.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;

struct FSpoiledPlan
{
    const char* Name;
    // What happens to the chosen piece as soon as the plan is made.
    std::function<void(ADraggableActor& Piece)> Spoil;
    const char* Reason;
};

class AutoPlayerTest : public ::testing::TestWithParam<FSpoiledPlan>
{
protected:
    void SetUp() override
    {
        FEngineLoop::PreInit();
        // The mission seed comes from rand: the same objectives every run.
        std::srand(1);
        Quiet = std::fopen("/dev/null", "w");
        Said = open_memstream(&SaidText, &SaidSize);
        FMatchSettings Settings;
        Settings.Output = Quiet;
        FString Error;
        Session = StartTestSession(Settings, Error);
        ASSERT_NE(Session, nullptr) << *Error;
        Session->Tick(FrameSeconds);
        Session->WithWorld([this](UWorld&, APlayerController* Controller) { Player.emplace(Controller, Said); });
    }
    void TearDown() override
    {
        Player.reset();
        Session.reset();
        std::fclose(Said);
        std::free(SaidText);
        std::fclose(Quiet);
    }

    void Tick()
    {
        Session->WithWorld([this](UWorld&, APlayerController*) { Player->BeforeTick(FrameSeconds); });
        Session->Tick(FrameSeconds);
        Seconds += FrameSeconds;
    }
    // Ticks until the player says something new, at most Limit seconds; that line, or none.
    std::optional<std::string> NextLine(float Limit)
    {
        for (const float End = Seconds + Limit; Seconds < End;)
        {
            Tick();
            std::fflush(Said);
            const std::string Text(SaidText, SaidSize);
            const size_t LineEnd = Text.find('\n', Read);
            if (LineEnd != std::string::npos)
            {
                const std::string Line = Text.substr(Read, LineEnd - Read);
                Read = LineEnd + 1;
                return Line;
            }
        }
        return std::nullopt;
    }
    ADraggableActor* FindPiece(const std::string& Name)
    {
        ADraggableActor* Found = nullptr;
        Session->WithWorld(
            [&](UWorld& World, APlayerController*)
            {
                for (TActorIterator<ADraggableActor> It(&World); It; ++It)
                {
                    Found = *It->GetName() == Name ? *It : Found;
                }
            });
        return Found;
    }

    std::FILE* Quiet = nullptr;
    std::FILE* Said = nullptr;
    char* SaidText = nullptr;
    size_t SaidSize = 0;
    size_t Read = 0;
    float Seconds = 0.f;
    std::unique_ptr<FMatchSession> Session;
    std::optional<FAutoPlayer> Player;
};

// The piece a plan line drags first: "sacrifices <piece> (" or "merges <piece> and ".
std::string FirstPieceOf(const std::string& Line)
{
    std::istringstream Words(Line.substr(Line.find("auto player: ") + 13));
    std::string Verb, Piece;
    Words >> Verb >> Piece;
    return Verb == "sacrifices" || Verb == "merges" ? Piece : std::string();
}
} // namespace

TEST_P(AutoPlayerTest, GivesUpASpoiledPlanSoonAndDoesNotRetryItsPieceAtOnce)
{
    const std::optional<std::string> Plan = NextLine(5.f);
    ASSERT_TRUE(Plan);
    const std::string Chosen = FirstPieceOf(*Plan);
    ASSERT_FALSE(Chosen.empty()) << *Plan;
    ADraggableActor* Piece = FindPiece(Chosen);
    ASSERT_NE(Piece, nullptr) << Chosen;
    Session->WithWorld([&](UWorld&, APlayerController*) { GetParam().Spoil(*Piece); });

    const float SpoiledAt = Seconds;
    const std::optional<std::string> GivenUp = NextLine(12.f);
    ASSERT_TRUE(GivenUp) << "no word after " << *Plan;
    EXPECT_NE(GivenUp->find(std::string("gives up its plan: ") + GetParam().Reason), std::string::npos) << *GivenUp;
    // Well before the step timeout that used to end such a drag.
    EXPECT_LT(Seconds - SpoiledAt, 8.f);
    EXPECT_EQ(Player->GetGivenUpCount(), 1);

    for (std::optional<std::string> Line = NextLine(5.f); Line; Line = NextLine(5.f))
    {
        EXPECT_EQ(Line->find(Chosen), std::string::npos) << *Line;
        if (!FirstPieceOf(*Line).empty())
        {
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SpoiledPlans, AutoPlayerTest,
    ::testing::Values(FSpoiledPlan{"HeldFast",
                                   [](ADraggableActor& Piece) { Piece.MasterStaticMesh->SetSimulatePhysics(false); },
                                   "the piece is stuck"},
                      FSpoiledPlan{"OffTheTable",
                                   [](ADraggableActor& Piece)
                                   { Piece.SetActorLocation(Piece.GetActorLocation() + FVector(0.f, 0.f, -2000.f)); },
                                   "the piece cannot be picked"}),
    [](const ::testing::TestParamInfo<FSpoiledPlan>& Info) { return std::string(Info.param.Name); });
