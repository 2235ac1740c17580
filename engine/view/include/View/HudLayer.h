// FHudLayer: Dear ImGui on a view window: its context, its SDL and OpenGL 3 backends, and one
// frame of it drawn over the world into the bound render target. What it shows is the caller's.
#pragma once

#include "CoreMinimal.h"

#include <functional>
#include <memory>

class FViewWindow;
union SDL_Event;

class FHudLayer
{
public:
    // Needs the window's context current; none with OutError when the backends do not start.
    static std::unique_ptr<FHudLayer> Create(FViewWindow& Window, FString& OutError);
    ~FHudLayer();
    FHudLayer(const FHudLayer&) = delete;
    FHudLayer& operator=(const FHudLayer&) = delete;

    void ProcessEvent(const SDL_Event& Event);
    // True while the cursor is over a part of the HUD that takes clicks.
    bool WantsMouse() const;
    // Build runs between ImGui's new frame and its render, and draws with ImGui.
    void Render(const std::function<void()>& Build);

private:
    FHudLayer() = default;
    bool bSdlBackend = false;
    bool bOpenGLBackend = false;
};
