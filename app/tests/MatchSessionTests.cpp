// A listen server's and a client's sessions in one process, over UDP on the loopback address.
// Nothing waits on the clock: the sessions tick until a condition holds or a bound of frames is
// reached.
#include "Engine/EngineLoop.h"
#include "GameFramework/PlayerController.h"
#include "MatchSession.h"
#include "TestSessions.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;

// Owns the sessions in the order they were started and ticks them in turn on one thread.
class MatchSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FEngineLoop::PreInit();
        Output = std::fopen("/dev/null", "w");
    }
    void TearDown() override
    {
        // The sessions were given Output to print to, so they go before it is closed.
        Sessions.clear();
        std::fclose(Output);
    }

    // The returned pointer is borrowed from Sessions and stays valid until its entry is erased. A
    // failed start records a test failure and gives null, which the caller has to check.
    FMatchSession* Start(ENetMode NetMode, uint16 Port)
    {
        FMatchSettings Settings;
        Settings.NetMode = NetMode;
        Settings.Port = Port;
        Settings.Output = Output;
        FString Error;
        std::unique_ptr<FMatchSession> Session = StartTestSession(Settings, Error);
        EXPECT_TRUE(Session) << *Error;
        return Session ? Sessions.emplace_back(std::move(Session)).get() : nullptr;
    }
    bool TickUntil(const std::function<bool()>& Condition)
    {
        // The condition is tested before each frame, so one that already holds costs no tick. The
        // bound of 3000 frames is 50 s of game time.
        for (int32 Frame = 0; Frame < 3000 && !Condition(); ++Frame)
        {
            for (const std::unique_ptr<FMatchSession>& Session : Sessions)
            {
                Session->Tick(FrameSeconds);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met by the last frame still counts.
        return Condition();
    }
    static bool HasLocalPlayer(FMatchSession& Session)
    {
        bool bFound = false;
        Session.WithWorld([&](UWorld&, APlayerController* Controller) { bFound = Controller != nullptr; });
        return bFound;
    }

    std::FILE* Output = nullptr;
    std::vector<std::unique_ptr<FMatchSession>> Sessions;
};
} // namespace

TEST_F(MatchSessionTest, AClientThatLosesItsServerInTheMiddleOfTheMatchEndsAndNamesIt)
{
    // Port 0 leaves the choice of a free port to the system; the client needs the number actually
    // bound.
    FMatchSession* Server = Start(NM_ListenServer, 0);
    ASSERT_TRUE(Server);
    const uint16 Port = Server->GetPort();
    FMatchSession* Client = Start(NM_Client, Port);
    ASSERT_TRUE(Client);
    ASSERT_TRUE(TickUntil([&] { return HasLocalPlayer(*Client); }));
    EXPECT_FALSE(Client->HasEnded());

    // Destroys the server, so Server dangles from here on, while Client stays valid because only
    // its owning pointer moves. Port was copied earlier for the message below.
    Sessions.erase(Sessions.begin());
    ASSERT_TRUE(TickUntil([&] { return Client->HasEnded(); }));
    EXPECT_EQ(Client->GetFailure(),
              FString::Printf("lost the connection to the server at 127.0.0.1:%u in the middle of the match",
                              unsigned(Port)));
}
