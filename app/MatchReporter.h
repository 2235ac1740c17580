// FMatchReporter: watches a running match from outside the game, which never logs: after each
// frame it compares the game mode's missions, every game player state's side and objective lists
// and the game state's balances and outcome with what it saw before, and prints the changes with
// the game time. The balances are printed at a fixed interval.
#pragma once

#include "CoreMinimal.h"
#include "QelvGameState.h"

#include <cstdio>
#include <map>
#include <optional>

class UWorld;
class AQelvGameMode;

class FMatchReporter
{
public:
    FMatchReporter(UWorld* InWorld, std::FILE* InOutput, float InBalanceInterval = 5.f);

    void Observe();
    void PrintSummary() const;
    // The game time at which the outcome was seen decided; none while the match is open.
    std::optional<float> GetDecidedTime() const { return DecidedTime; }

private:
    struct FPlayerRecord
    {
        EPlayerDuality Duality = EPlayerDuality::Unassigned;
        TArray<int32> ActiveIds;
        int32 Completed = 0;
        int32 Failed = 0;
    };

    void ObserveMissions(const AQelvGameMode& GameMode);
    void ObservePlayer(const AQelvPlayerState& PlayerState);
    void ObserveGameState(const AQelvGameState& GameState);
    void Say(const FString& Text) const;

    UWorld* World;
    std::FILE* Output;
    float BalanceInterval;
    float NextBalanceTime = 0.f;
    int32 AngelMissions = 0;
    int32 DevilMissions = 0;
    EGameStatus Status = EGameStatus::Unassigned;
    std::optional<float> DecidedTime;
    std::map<uint64, FPlayerRecord> Players;
};
