/*
 * Turns the state of a running match into printed lines by polling it. Each Observe compares the
 * game mode's missions, then the player states, then the game state with the counters, ids and
 * status stored by earlier calls, prints what is new and moves that memory forward. An active
 * objective that comes and goes between two calls is not announced as added. PrintSummary reads
 * the current state and leaves the memory untouched.
 */
#include "MatchReporter.h"

#include "Engine/World.h"
#include "QelvGameMode.h"

namespace
{
// The shape code is padded to seven hex digits, so 0x21 prints as 0x0000021.
FString DescribeObjective(const FQelvObjective& Objective)
{
    return FString::Printf("#%d (resource %d, %d cells, shape 0x%07X, %.1f s)", Objective.ObjectiveId,
                           Objective.ResourceID, Objective.RessourceBlockCount, Objective.ShapeCode,
                           Objective.Duration);
}

FString SideName(EPlayerDuality Duality)
{
    return StaticEnum<EPlayerDuality>()->GetShortNameByValue(int64(Duality));
}

FString DescribePlayer(const AQelvPlayerState& PlayerState)
{
    return FString::Printf("%s (%s)", *PlayerState.GetName(), *SideName(PlayerState.Duality));
}

FString DescribeBalances(const AQelvGameState& GameState)
{
    FString Text;
    for (const float Balance : GameState.ResourcesBalance)
    {
        // The separator goes in front of every value but the first, so 0.5 and 0.25 become "0.50
        // 0.25".
        Text += FString::Printf("%s%.2f", Text.IsEmpty() ? "" : " ", Balance);
    }
    return Text;
}
} // namespace

// World and Output are stored as plain pointers and are not owned; both must outlive the reporter.
FMatchReporter::FMatchReporter(UWorld* InWorld, std::FILE* InOutput, float InBalanceInterval)
    : World(InWorld), Output(InOutput), BalanceInterval(InBalanceInterval)
{
}

void FMatchReporter::Say(const FString& Text) const
{
    std::fprintf(Output, "[%7.2f] %s\n", World->GetTimeSeconds(), *Text);
}

void FMatchReporter::Observe()
{
    // Clients have no game mode, so mission lines appear only on the machine with authority over
    // the match.
    if (const auto* GameMode = Cast<AQelvGameMode>(World->GetAuthGameMode()))
    {
        ObserveMissions(*GameMode);
    }
    const auto* GameState = Cast<AQelvGameState>(World->GameState);
    if (!GameState)
    {
        return;
    }
    for (const APlayerState* Each : GameState->PlayerArray)
    {
        if (const auto* PlayerState = Cast<AQelvPlayerState>(Each))
        {
            ObservePlayer(*PlayerState);
        }
    }
    ObserveGameState(*GameState);
}

void FMatchReporter::ObserveMissions(const AQelvGameMode& GameMode)
{
    // The counter is the index of the next unprinted mission: with 3 printed and 5 in the list,
    // entries 3 and 4 are printed and it stops at 5. This relies on missions being appended, never
    // removed or reordered.
    for (; AngelMissions < GameMode.DesiredAngelObjectives.Num(); ++AngelMissions)
    {
        Say(FString("mission for Angel: ") + DescribeObjective(GameMode.DesiredAngelObjectives[AngelMissions]));
    }
    for (; DevilMissions < GameMode.DesiredDevilObjectives.Num(); ++DevilMissions)
    {
        Say(FString("mission for Devil: ") + DescribeObjective(GameMode.DesiredDevilObjectives[DevilMissions]));
    }
}

void FMatchReporter::ObservePlayer(const AQelvPlayerState& PlayerState)
{
    // try_emplace adds an empty record only when the id is unknown, and bNew tells the two cases
    // apart.
    const auto [Found, bNew] = Players.try_emplace(PlayerState.GetUniqueID());
    FPlayerRecord& Record = Found->second;
    if (bNew)
    {
        Say(FString("player joined: ") + PlayerState.GetName());
    }
    // bNew forces the first line about the side even when the player is still Unassigned, which
    // equals the record's default.
    if (bNew || Record.Duality != PlayerState.Duality)
    {
        Record.Duality = PlayerState.Duality;
        Say(FString::Printf("%s plays %s", *PlayerState.GetName(), *SideName(PlayerState.Duality)));
    }
    TArray<int32> ActiveIds;
    for (const FQelvObjective& Objective : PlayerState.ActiveObjectives)
    {
        ActiveIds.Add(Objective.ObjectiveId);
        if (!Record.ActiveIds.Contains(Objective.ObjectiveId))
        {
            Say(DescribePlayer(PlayerState) + FString(": objective added ") + DescribeObjective(Objective));
        }
    }
    // The list is replaced, not extended, so an id that leaves and later returns is announced
    // again.
    Record.ActiveIds = ActiveIds;
    // Completed and Failed count the entries already printed. For a player seen for the first time
    // they are 0, so the whole backlog is printed.
    for (; Record.Completed < PlayerState.CompletedObjectives.Num(); ++Record.Completed)
    {
        Say(DescribePlayer(PlayerState) + FString(": objective completed ") +
            DescribeObjective(PlayerState.CompletedObjectives[Record.Completed]));
    }
    for (; Record.Failed < PlayerState.FailedObjectives.Num(); ++Record.Failed)
    {
        Say(DescribePlayer(PlayerState) + FString(": objective expired ") +
            DescribeObjective(PlayerState.FailedObjectives[Record.Failed]));
    }
}

void FMatchReporter::ObserveGameState(const AQelvGameState& GameState)
{
    if (World->GetTimeSeconds() >= NextBalanceTime)
    {
        Say(FString("balances: ") + DescribeBalances(GameState));
        // The next time is counted from this print, not from when it was due: with an interval of
        // 5, a print at 5.02 makes the next one due at 10.02.
        NextBalanceTime = World->GetTimeSeconds() + BalanceInterval;
    }
    if (GameState.GameStatus != Status)
    {
        Status = GameState.GameStatus;
        // The time of the first decision is kept; a later change of status is still printed but
        // does not move it.
        if (!DecidedTime)
        {
            DecidedTime = World->GetTimeSeconds();
        }
        Say(FString("match decided: ") + StaticEnum<EGameStatus>()->GetShortNameByValue(int64(Status)));
    }
}

void FMatchReporter::PrintSummary() const
{
    const auto* GameState = Cast<AQelvGameState>(World->GameState);
    if (!GameState)
    {
        Say("no game state of the game's class: nothing to summarise");
        return;
    }
    Say(FString::Printf("after %.2f s: status %s, balances %s", World->GetTimeSeconds(),
                        *StaticEnum<EGameStatus>()->GetShortNameByValue(int64(GameState->GameStatus)),
                        *DescribeBalances(*GameState)));
    for (const APlayerState* Each : GameState->PlayerArray)
    {
        if (const auto* PlayerState = Cast<AQelvPlayerState>(Each))
        {
            Say(FString::Printf("  %s: %d active, %d completed, %d expired", *DescribePlayer(*PlayerState),
                                PlayerState->ActiveObjectives.Num(), PlayerState->CompletedObjectives.Num(),
                                PlayerState->FailedObjectives.Num()));
        }
    }
}
