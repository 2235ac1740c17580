// FMatchSession: one machine playing a match on a map in one net mode: its engine, the loaded
// content and world, the network driver of a server or a client, the automatic player of its
// local player (once the machine has one: on a client it arrives with the server's replication),
// and the reporter that prints what happens. Every call runs with the session's machine current,
// so several sessions can share a process.
#pragma once

#include "AutoPlayer.h"
#include "Content/ContentLoader.h"
#include "Engine/Machine.h"
#include "MatchReporter.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class FNetDriver;

struct FMatchSettings
{
    // Empty: the project's default map.
    FString MapName;
    ENetMode NetMode = NM_Standalone;
    // Where a client connects; the port a server listens on (0: any free port).
    FString Address = "127.0.0.1";
    uint16 Port = 7777;
    std::FILE* Output = stdout;
    // Off when a person plays the local side in a window.
    bool bAutoPlayer = true;
    // How long a client waits, by the wall clock, for its server to answer.
    double ConnectTimeoutSeconds = 5.0;
};

class FMatchSession
{
public:
    // A session that plays, or none with OutError set when the content, the map or the network
    // could not be started.
    static std::unique_ptr<FMatchSession> Start(const FMatchSettings& Settings,
                                                const std::filesystem::path& ContentRoot, FString& OutError);
    ~FMatchSession();
    FMatchSession(const FMatchSession&) = delete;
    FMatchSession& operator=(const FMatchSession&) = delete;

    // One frame: the automatic player's input, the engine's tick, then the network.
    void Tick(float DeltaSeconds);
    // A client that could not reach its server, lost it, or saw it close after the outcome has
    // nothing more to play.
    bool HasEnded() const { return !Failure.IsEmpty() || bServerClosedAfterOutcome; }
    // At least Seconds of game time have passed since the outcome was decided.
    bool IsDecidedFor(float Seconds) const;
    // Why the session ended early, naming the server; empty while it plays.
    const FString& GetFailure() const { return Failure; }
    // The port a server listens on.
    uint16 GetPort() const;
    void PrintSummary();
    // The local player's automatic player; none before the machine has a local player, or when
    // a person plays.
    const FAutoPlayer* GetAutoPlayer() const { return AutoPlayer ? &*AutoPlayer : nullptr; }
    // Runs Visit on the session's machine with its world and its local player controller (none
    // until the machine has one).
    void WithWorld(const std::function<void(UWorld& World, APlayerController* LocalController)>& Visit);

private:
    explicit FMatchSession(const FMatchSettings& InSettings, const std::filesystem::path& ContentRoot);
    bool Begin(FString& OutError);
    bool StartNetwork(FString& OutError);
    void WatchConnection();
    FString ServerName() const;

    FMatchSettings Settings;
    FMachine Machine;
    FContentLoader Loader;
    UWorld* World = nullptr;
    std::unique_ptr<FNetDriver> Driver;
    uint16 ListenPort = 0;
    std::unique_ptr<FMatchReporter> Reporter;
    std::optional<FAutoPlayer> AutoPlayer;
    std::chrono::steady_clock::time_point ConnectDeadline;
    bool bWasConnected = false;
    bool bServerClosedAfterOutcome = false;
    FString Failure;
};
