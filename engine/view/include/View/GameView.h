// FGameView: a window onto one world as its local player sees it: every frame the scene
// gathered through the game's view policy, drawn from the player controller's scene view (the
// same view that projects and deprojects its cursor), then the game's HUD, then shown. The
// window's events reach the controller as player input.
#pragma once

#include "View/HudLayer.h"
#include "View/RenderTarget.h"
#include "View/ViewInput.h"
#include "View/ViewScene.h"
#include "View/ViewWindow.h"
#include "View/WorldRenderer.h"

class APlayerController;
class IViewPolicy;
class UWorld;

class FGameView
{
public:
    struct FOptions
    {
        FString Title = "Tesmar";
        int32 Width = 1280;
        int32 Height = 720;
        bool bHidden = false;
        // Off when something else (the automatic player) drives the cursor and keys.
        bool bPlayerInput = true;
    };

    // A view, or none with OutError saying what failed and what to do.
    static std::unique_ptr<FGameView> Open(const FOptions& Options, FString& OutError);

    // Hands the window's events to the HUD and to Controller (which may be none yet); false
    // when the player asked to quit.
    bool PumpEvents(APlayerController* Controller);
    // Draws the world from Controller's view (only the background while there is none) and the
    // HUD that BuildHud makes with ImGui.
    void Render(const UWorld& World, const APlayerController* Controller, const IViewPolicy& Policy,
                const std::function<void()>& BuildHud);
    // Copies the frame to the window and shows it.
    void Present();
    // The last frame rendered, as a PNG file.
    bool SaveScreenshot(const FString& Path, FString& OutError) const;

    FViewWindow& GetWindow() { return *Window; }
    const FRenderTarget& GetTarget() const { return Target; }
    const FWorldRenderer& GetRenderer() const { return *Renderer; }

private:
    FGameView() = default;
    void FitViewport(const APlayerController* Controller) const;

    std::unique_ptr<FViewWindow> Window;
    std::unique_ptr<FWorldRenderer> Renderer;
    std::unique_ptr<FHudLayer> Hud;
    FRenderTarget Target;
    FViewInput Input;
    FViewScene Scene;
};
