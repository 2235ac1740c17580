/*
 * Opens the window, renderer and HUD, then carries a frame through three steps: PumpEvents feeds
 * the input, Render draws the scene and the HUD into an offscreen target, and Present copies that
 * target to the window. The renderer and the HUD need the window's OpenGL context, so Open makes
 * the window first. PumpEvents and Render both refit the player's viewport, so a resize between
 * them is picked up.
 */
#include "View/GameView.h"

#include "GLFunctions.h"
#include "GameFramework/PlayerController.h"
#include "View/Screenshot.h"

#include <SDL.h>

std::unique_ptr<FGameView> FGameView::Open(const FOptions& Options, FString& OutError)
{
    std::unique_ptr<FGameView> View(new FGameView());
    View->Window = FViewWindow::Open(Options.Title, Options.Width, Options.Height, Options.bHidden, OutError);
    if (!View->Window)
    {
        return nullptr;
    }
    View->Renderer = FWorldRenderer::Create(OutError);
    if (!View->Renderer)
    {
        return nullptr;
    }
    View->Hud = FHudLayer::Create(*View->Window, OutError);
    if (!View->Hud)
    {
        return nullptr;
    }
    View->Input.bPlayerInput = Options.bPlayerInput;
    return View;
}

bool FGameView::PumpEvents(APlayerController* Controller)
{
    FitViewport(Controller);
    const float PixelsPerPoint = Window->GetPixelsPerPoint();
    bool bKeepRunning = true;
    SDL_Event Event;
    while (Window->PollEvent(Event))
    {
        Hud->ProcessEvent(Event);
        // A press on the HUD's own buttons is not the game's; a release always is, so that a
        // drag that ends over the HUD still ends.
        if (Event.type == SDL_MOUSEBUTTONDOWN && Hud->WantsMouse())
        {
            continue;
        }
        // HandleEvent stands left of the && so that events queued behind a quit request are still
        // handled; once false, the result stays false.
        bKeepRunning = Input.HandleEvent(Event, Controller, PixelsPerPoint) && bKeepRunning;
    }
    return bKeepRunning;
}

void FGameView::FitViewport(const APlayerController* Controller) const
{
    const ULocalPlayer* Player = Controller ? Controller->GetLocalPlayer() : nullptr;
    if (!Player || !Player->ViewportClient)
    {
        return;
    }
    int32 Width = 0;
    int32 Height = 0;
    Window->GetDrawableSize(Width, Height);
    Player->ViewportClient->SetViewportSize(Width, Height);
}

void FGameView::Render(const UWorld& World, const APlayerController* Controller, const IViewPolicy& Policy,
                       const std::function<void()>& BuildHud)
{
    FitViewport(Controller);
    int32 Width = 0;
    int32 Height = 0;
    Window->GetDrawableSize(Width, Height);
    Target.Begin(Width, Height);
    const std::optional<FSceneView> SceneView = Controller ? Controller->GetSceneView() : std::nullopt;
    if (SceneView)
    {
        Scene.Gather(World, Policy);
        Renderer->Render(Scene, *SceneView);
    }
    else
    {
        // An empty scene still clears the target, so the HUD lands on the plain background and not
        // on the previous frame.
        Renderer->Render(FViewScene(), FSceneView(FMinimalViewInfo(), Width, Height));
    }
    Hud->Render(BuildHud);
}

void FGameView::Present()
{
    Target.BlitToWindow();
    Window->Present();
}

bool FGameView::SaveScreenshot(const FString& Path, FString& OutError) const
{
    // Reads the target and not the window, so a hidden window gives the same picture.
    return WriteScreenshot(Path, Target.GetWidth(), Target.GetHeight(), Target.ReadPixels(), OutError);
}
