/*
 * Draws the match's ImGui panels for one frame. FMatchHud::Draw looks up the local player state
 * and the game state once and passes them to one helper per panel, and a helper that opens a
 * window ends it before returning. Both pointers may be null, and the helpers that take them
 * handle that themselves. Nothing is kept between frames, so panels are rebuilt from current
 * values on each call, which must fall inside an open ImGui frame. The merge panel is the one that
 * accepts the mouse and acts on the match.
 */
#include "MatchHud.h"

#include "DraggableActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "QelvBlueprintLibrary.h"
#include "QelvGameState.h"
#include "QelvPlayerState.h"

#include <algorithm>
#include <imgui.h>

namespace
{
constexpr int32 NumResources = 5;
// NoInputs lets the mouse pass through a panel, so a drag that starts over one is not captured by
// ImGui. AlwaysAutoResize sizes each window from its contents, which is why no helper sets a size.
constexpr ImGuiWindowFlags PanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
constexpr float Margin = 12.f;
constexpr float GlyphCell = 11.f;
constexpr float BarWidth = 220.f;
constexpr float BarHeight = 14.f;

ImU32 ToImColor(const FColor& Color, uint8 Alpha = 255)
{
    return IM_COL32(Color.R, Color.G, Color.B, Alpha);
}

const char* SideName(EPlayerDuality Duality)
{
    switch (Duality)
    {
    case EPlayerDuality::Angel:
        return "Angel: raise the balances";
    case EPlayerDuality::Devil:
        return "Devil: lower the balances";
    default:
        return "no side yet";
    }
}

// Position is where the Pivot point of the window lands: pivot (0, 0) pins the top left corner,
// (1, 0) the top right, so a panel that resizes itself grows away from the edge it is pinned to.
// The SetNextWindow calls apply to the next Begin and so must come before it. The caller owes the
// matching ImGui::End.
void BeginPanel(const char* Name, const ImVec2& Position, const ImVec2& Pivot)
{
    ImGui::SetNextWindowPos(Position, ImGuiCond_Always, Pivot);
    ImGui::SetNextWindowBgAlpha(0.65f);
    ImGui::Begin(Name, nullptr, PanelFlags);
}

void DrawStatus(const AQelvPlayerState* PlayerState)
{
    BeginPanel("Status", ImVec2(Margin, Margin), ImVec2(0.f, 0.f));
    ImGui::Text("TESMAR   %s", PlayerState ? SideName(PlayerState->Duality) : "waiting for the server");
    ImGui::Text("Game time %.1f s", UQelvBlueprintLibrary::GetGameTime());
    ImGui::TextDisabled("Drag: left mouse   Turn: wheel, Q / E   Quit: Esc");
    ImGui::TextDisabled("Blue pad: merge pieces of one resource.");
    ImGui::TextDisabled("Red zone: drag a piece from the white");
    ImGui::TextDisabled("safe area into the red to sacrifice it.");
    ImGui::End();
}

void DrawBalances(UWorld& World, const AQelvGameState* GameState)
{
    const ImVec2 Display = ImGui::GetIO().DisplaySize;
    BeginPanel("Balances", ImVec2(Display.x - Margin, Margin), ImVec2(1.f, 0.f));
    ImGui::TextUnformatted("Balances (lost at 0 or 1)");
    ImDrawList* Draw = ImGui::GetWindowDrawList();
    for (int32 Resource = 0; Resource < NumResources; ++Resource)
    {
        // A missing game state, or a balance array shorter than NumResources, shows as 0 instead
        // of being indexed out of range.
        const float Balance = GameState && GameState->ResourcesBalance.IsValidIndex(Resource)
                                  ? GameState->ResourcesBalance[Resource]
                                  : 0.f;
        const FColor Color = UQelvBlueprintLibrary::GetResourceColor(&World, Resource);
        // The draw list works in absolute screen coordinates and does not move the layout cursor.
        // The origin is therefore read first, and the Dummy below reserves the space the bar has
        // taken.
        const ImVec2 Origin = ImGui::GetCursorScreenPos();
        const ImVec2 End(Origin.x + BarWidth, Origin.y + BarHeight);
        Draw->AddRectFilled(Origin, End, IM_COL32(40, 40, 48, 255));
        // The fill is clamped to the bar while the number beside it is not: a balance of 0.35
        // fills 77 of the 220 pixels, and 1.2 fills all 220 but reads 1.20.
        Draw->AddRectFilled(Origin, ImVec2(Origin.x + BarWidth * std::clamp(Balance, 0.f, 1.f), End.y),
                            ToImColor(Color));
        // The losing limits.
        Draw->AddLine(ImVec2(Origin.x, Origin.y - 3.f), ImVec2(Origin.x, End.y + 3.f), IM_COL32(255, 70, 70, 255), 2.f);
        Draw->AddLine(ImVec2(End.x, Origin.y - 3.f), ImVec2(End.x, End.y + 3.f), IM_COL32(255, 70, 70, 255), 2.f);
        ImGui::Dummy(ImVec2(BarWidth, BarHeight));
        ImGui::SameLine();
        ImGui::Text("%.2f", Balance);
    }
    ImGui::End();
}

void DrawObjectives(const AQelvPlayerState* PlayerState, UWorld& World)
{
    // Down the left side, where the level camera leaves the screen free beside the table.
    BeginPanel("Objectives", ImVec2(Margin, ImGui::GetIO().DisplaySize.y * 0.2f), ImVec2(0.f, 0.f));
    ImGui::TextUnformatted("Objectives");
    if (!PlayerState || PlayerState->ActiveObjectives.IsEmpty())
    {
        // ImGui needs an End for each Begin, so this early return closes the window itself.
        ImGui::TextUnformatted("No objective");
        ImGui::End();
        return;
    }
    ImDrawList* Draw = ImGui::GetWindowDrawList();
    for (const FQelvObjective& Objective : PlayerState->ActiveObjectives)
    {
        // The group turns the shape and its time into one layout item, so the next objective
        // starts below both of them.
        ImGui::BeginGroup();
        ImGui::Spacing();
        const FColor Color = UQelvBlueprintLibrary::GetResourceColor(&World, Objective.ResourceID);
        const FQelvShapeDefinition Shape = UQelvBlueprintLibrary::GetShapeDefinitionFromObjective(Objective);
        const ImVec2 Origin = ImGui::GetCursorScreenPos();
        for (int32 Y = 0; Y < 5; ++Y)
        {
            for (int32 X = 0; X < 5; ++X)
            {
                const ImVec2 Min(Origin.x + X * GlyphCell, Origin.y + Y * GlyphCell);
                // Cutting one pixel leaves a gap between cells: with Origin.x at 0, the first
                // square spans 0 to 10 and the next starts at 11.
                const ImVec2 Max(Min.x + GlyphCell - 1.f, Min.y + GlyphCell - 1.f);
                const bool bFilled = UQelvBlueprintLibrary::GetShapeDefinitionValue(Shape, X, Y);
                Draw->AddRectFilled(Min, Max, bFilled ? ToImColor(Color) : IM_COL32(60, 60, 70, 160));
            }
        }
        ImGui::Dummy(ImVec2(5 * GlyphCell, 5 * GlyphCell));
        ImGui::SameLine(0.f, 10.f);
        // With a duration of 30 s and 12 s elapsed this gives 18; once the duration has passed it
        // stays at 0.
        const float Remaining =
            std::max(0.f, Objective.Duration - UQelvBlueprintLibrary::GetElapsedGameTime(Objective.AddedTimestamp));
        // A timestamp of 0 or less is taken as a countdown that has not started, so the full
        // duration is shown.
        ImGui::Text("%4.1f s left", Objective.AddedTimestamp > 0.f ? Remaining : Objective.Duration);
        ImGui::EndGroup();
    }
    ImGui::End();
}

// The one control: content merges the touching pieces on the pad through the library.
void DrawMerge(UWorld& World)
{
    bool bMergeable = false;
    // One mergeable piece is enough to enable the button, so the scan stops at the first.
    for (TActorIterator<ADraggableActor> It(&World); It && !bMergeable; ++It)
    {
        bMergeable = It->MergeState == EMergeState::OnPadAndMergable;
    }
    const ImVec2 Display = ImGui::GetIO().DisplaySize;
    // BeginPanel always applies PanelFlags, so this panel sets itself up in order to clear
    // NoInputs and receive the click.
    ImGui::SetNextWindowPos(ImVec2(Display.x - Margin, Display.y - Margin), ImGuiCond_Always, ImVec2(1.f, 1.f));
    ImGui::SetNextWindowBgAlpha(0.65f);
    ImGui::Begin("Merge", nullptr, PanelFlags & ~ImGuiWindowFlags_NoInputs);
    ImGui::TextUnformatted("Touching pieces of one resource on the pad:");
    // A disabled button returns false, so TriggerMerge is reached only while a mergeable piece
    // exists. EndDisabled must run whether or not the button was pressed.
    ImGui::BeginDisabled(!bMergeable);
    if (ImGui::Button("Merge them"))
    {
        UQelvBlueprintLibrary::TriggerMerge(&World);
    }
    ImGui::EndDisabled();
    ImGui::End();
}

void DrawOutcome(const AQelvGameState* GameState)
{
    if (!GameState || GameState->GameStatus == EGameStatus::Unassigned)
    {
        return;
    }
    const ImVec2 Display = ImGui::GetIO().DisplaySize;
    BeginPanel("Outcome", ImVec2(Display.x * 0.5f, Display.y * 0.5f), ImVec2(0.5f, 0.5f));
    // The scale belongs to the current window, so the other panels keep their text size.
    ImGui::SetWindowFontScale(3.f);
    // Unassigned has already returned above, so every status other than Won is shown as a loss.
    const bool bWon = GameState->GameStatus == EGameStatus::Won;
    ImGui::TextColored(bWon ? ImVec4(0.4f, 1.f, 0.5f, 1.f) : ImVec4(1.f, 0.35f, 0.3f, 1.f), "%s",
                       bWon ? "MATCH WON" : "MATCH LOST");
    ImGui::End();
}
} // namespace

void FMatchHud::Draw(UWorld& World) const
{
    const AQelvPlayerState* PlayerState = UQelvBlueprintLibrary::GetLocalPlayerState(&World);
    const auto* GameState = Cast<AQelvGameState>(World.GameState);
    DrawStatus(PlayerState);
    DrawBalances(World, GameState);
    DrawObjectives(PlayerState, World);
    DrawMerge(World);
    DrawOutcome(GameState);
}
