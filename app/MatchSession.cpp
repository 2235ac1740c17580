/*
 * Builds one match session, runs it frame by frame and decides when a client's match is over.
 * Start creates the object, and Begin loads the project and map, starts play, opens the network
 * and creates the reporter, stopping at the first step that fails. Tick then drives the automatic
 * player, the engine, the network driver and the reporter in that order. Begin, Tick, WithWorld,
 * PrintSummary and the destructor make the session's machine current, and StartNetwork and
 * WatchConnection rely on their caller's scope. Reporter exists only after a successful Begin, so
 * sessions are handed out through Start alone.
 */
#include "MatchSession.h"

#include "Content/StartPlay.h"
#include "GameFramework/PlayerController.h"
#include "Net/ClientNetDriver.h"
#include "Net/ENetTransport.h"
#include "Net/ServerNetDriver.h"
#include "TrivialMatchCheck.h"
#include "WorldSettingsReport.h"

namespace
{
// Enough for a table of players; the game itself sets no limit.
constexpr int32 MaxClients = 16;

const char* NetModeName(ENetMode NetMode)
{
    switch (NetMode)
    {
    case NM_Standalone:
        return "standalone";
    case NM_DedicatedServer:
        return "dedicated server";
    case NM_ListenServer:
        return "listen server";
    case NM_Client:
        return "client";
    default:
        return "unknown";
    }
}

// Controllers of remote players can be in the list too, so each is tested for being local. The
// entries are weak pointers and may have gone stale, hence the null test. Returns null while the
// machine has no local player.
APlayerController* FindLocalPlayerController(const UWorld* World)
{
    for (const TWeakObjectPtr<APlayerController>& Each : World->GetPlayerControllerIterator())
    {
        APlayerController* Controller = Each.Get();
        if (Controller && Controller->IsLocalController())
        {
            return Controller;
        }
    }
    return nullptr;
}
} // namespace

FMatchSession::FMatchSession(const FMatchSettings& InSettings, const std::filesystem::path& ContentRoot)
    : Settings(InSettings), Machine(NetModeName(InSettings.NetMode)), Loader(ContentRoot)
{
}

FMatchSession::~FMatchSession()
{
    // Members are destroyed after this body, when Scope has already closed, so the driver has to
    // be reset explicitly here. The others follow in reverse order of declaration: AutoPlayer and
    // Reporter go before Loader and Machine.
    FMachine::FScope Scope(Machine);
    // The driver speaks for the world, so it goes first, on its own machine.
    Driver.reset();
}

std::unique_ptr<FMatchSession> FMatchSession::Start(const FMatchSettings& Settings,
                                                    const std::filesystem::path& ContentRoot, FString& OutError)
{
    // The constructor is private, so std::make_unique cannot reach it. If Begin fails, the
    // unique_ptr destroys the partly built session, whose Driver may still be null.
    std::unique_ptr<FMatchSession> Session(new FMatchSession(Settings, ContentRoot));
    if (!Session->Begin(OutError))
    {
        return nullptr;
    }
    return Session;
}

bool FMatchSession::Begin(FString& OutError)
{
    FMachine::FScope Scope(Machine);
    const TContentResult<const FProjectSettings*> Project = Loader.LoadProject();
    if (!Project)
    {
        OutError = Project.GetError().ToString();
        return false;
    }
    const FString MapName = Settings.MapName.IsEmpty() ? Project.GetValue()->DefaultMap : Settings.MapName;
    const TContentResult<UWorld*> Loaded = Loader.LoadMap(MapName);
    if (!Loaded)
    {
        OutError = Loaded.GetError().ToString();
        return false;
    }
    World = Loaded.GetValue();
    std::fprintf(Settings.Output, "Map: %s\n", *MapName);
    for (const FString& Line : DescribeWorldSettings(World))
    {
        std::fprintf(Settings.Output, "%s\n", *Line);
    }
    // Checked before StartPlay, so the warning precedes anything the match itself prints.
    WarnOfTrivialMatch(World, FContentLoader::GetFileName(MapName));
    const TContentResult<APlayerController*> Player = StartPlay(Loader, World, Settings.NetMode);
    if (!Player)
    {
        OutError = Player.GetError().ToString();
        return false;
    }
    if (!StartNetwork(OutError))
    {
        return false;
    }
    Reporter = std::make_unique<FMatchReporter>(World, Settings.Output);
    // Observing once here records the opening state, including the first balances, before any
    // frame has run.
    Reporter->Observe();
    return true;
}

// Standalone matches neither branch and succeeds with Driver left null, which is why users of
// Driver test it first.
bool FMatchSession::StartNetwork(FString& OutError)
{
    if (Settings.NetMode == NM_DedicatedServer || Settings.NetMode == NM_ListenServer)
    {
        std::unique_ptr<FENetTransport> Transport = FENetTransport::Listen(Settings.Port, MaxClients, OutError);
        if (!Transport)
        {
            return false;
        }
        // The port is read back from the transport because a setting of 0 asks for any free port.
        // It must be read before the transport is moved into the driver.
        ListenPort = Transport->GetPort();
        Driver = std::make_unique<FServerNetDriver>(World, std::move(Transport));
        std::fprintf(Settings.Output, "Listening on port %u\n", unsigned(ListenPort));
        // Whoever starts the clients may be waiting to read the port.
        std::fflush(Settings.Output);
        return true;
    }
    if (Settings.NetMode == NM_Client)
    {
        std::unique_ptr<FENetTransport> Transport = FENetTransport::Connect(Settings.Address, Settings.Port, OutError);
        if (!Transport)
        {
            return false;
        }
        // The lambda captures this, which holds because the session owns the driver and destroys
        // it before the loader. A class that cannot be loaded is answered with null.
        auto ResolveClass = [this](const FString& ClassPath) -> UClass*
        {
            const TContentResult<UClass*> Class = Loader.FindOrLoadClass(ClassPath);
            return Class ? Class.GetValue() : nullptr;
        };
        Driver = std::make_unique<FClientNetDriver>(World, std::move(Transport), ResolveClass);
        // The deadline uses the steady clock, so neither game time nor a change of the system
        // clock moves it. The cast is needed because the timeout is a fractional number of
        // seconds.
        ConnectDeadline =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(Settings.ConnectTimeoutSeconds));
        std::fprintf(Settings.Output, "Connecting to %s\n", *ServerName());
    }
    return true;
}

void FMatchSession::Tick(float DeltaSeconds)
{
    FMachine::FScope Scope(Machine);
    // Retried on each tick until a local controller exists, then left alone: once emplaced, the
    // automatic player keeps the controller it was given.
    if (!AutoPlayer && Settings.bAutoPlayer)
    {
        if (APlayerController* Local = FindLocalPlayerController(World))
        {
            AutoPlayer.emplace(Local, Settings.Output);
        }
    }
    if (AutoPlayer)
    {
        // Input goes in before the engine's tick so that the same frame can act on it.
        AutoPlayer->BeforeTick(DeltaSeconds);
    }
    GEngine->Tick(DeltaSeconds);
    if (Driver)
    {
        Driver->TickNet();
    }
    WatchConnection();
    Reporter->Observe();
}

void FMatchSession::WatchConnection()
{
    // The cast gives null for a server's driver and for no driver at all, so only clients are
    // watched. Once the session has ended, its verdict is not revised.
    const auto* Client = dynamic_cast<const FClientNetDriver*>(Driver.get());
    if (!Client || HasEnded())
    {
        return;
    }
    // This flag never goes back to false. It separates a connection that was lost from one that
    // was never made.
    bWasConnected = bWasConnected || Client->IsConnected();
    // A server ends its run soon after the outcome; that is the end of the match, not a failure.
    if (bWasConnected && Client->HasDisconnected() && Reporter->GetDecidedTime())
    {
        bServerClosedAfterOutcome = true;
    }
    else if (bWasConnected && Client->HasDisconnected())
    {
        Failure = FString("lost the connection to the server at ") + ServerName() + " in the middle of the match";
    }
    else if (!bWasConnected && (Client->HasDisconnected() || std::chrono::steady_clock::now() >= ConnectDeadline))
    {
        Failure = FString::Printf("the server at %s did not answer within %g s", *ServerName(),
                                  Settings.ConnectTimeoutSeconds);
    }
}

FString FMatchSession::ServerName() const
{
    return FString::Printf("%s:%u", *Settings.Address, unsigned(Settings.Port));
}

// The scope closes when Visit returns, so work that Visit puts off until later would run without
// this machine being current.
void FMatchSession::WithWorld(const std::function<void(UWorld& World, APlayerController* LocalController)>& Visit)
{
    FMachine::FScope Scope(Machine);
    Visit(*World, FindLocalPlayerController(World));
}

bool FMatchSession::IsDecidedFor(float Seconds) const
{
    const std::optional<float> Decided = Reporter->GetDecidedTime();
    // False while the outcome is open. For a match decided at 40 s and Seconds of 3, it turns true
    // at 43 s of game time.
    return Decided && World->GetTimeSeconds() - *Decided >= Seconds;
}

// Stays 0 unless this session listens as a server.
uint16 FMatchSession::GetPort() const
{
    return ListenPort;
}

void FMatchSession::PrintSummary()
{
    FMachine::FScope Scope(Machine);
    Reporter->PrintSummary();
    if (Driver && !Driver->GetLastError().IsEmpty())
    {
        std::fprintf(Settings.Output, "Network: %s\n", *Driver->GetLastError());
    }
    if (AutoPlayer)
    {
        std::fprintf(Settings.Output, "Auto player: %d sacrifices, %d merges, %d plans given up (%.1f s)\n",
                     AutoPlayer->GetSacrificeCount(), AutoPlayer->GetMergeCount(), AutoPlayer->GetGivenUpCount(),
                     AutoPlayer->GetGivenUpSeconds());
    }
}
