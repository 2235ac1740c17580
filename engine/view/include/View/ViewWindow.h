// FViewWindow: the SDL window of a local player with its OpenGL 3.3 core context (depth buffer,
// vsync where the display offers it) and its events. It never draws: the renderer and the HUD
// draw into the context it makes current.
#pragma once

#include "CoreMinimal.h"

#include <memory>

struct SDL_Window;
union SDL_Event;

class FViewWindow
{
public:
    // A window, or none with OutError saying what failed and what to do. bHidden keeps it off
    // the screen (tests and benchmarks); a run without a real display fails with an error that
    // says so, unless SDL_VIDEODRIVER asks for the offscreen driver.
    static std::unique_ptr<FViewWindow> Open(const FString& Title, int32 Width, int32 Height, bool bHidden,
                                             FString& OutError);
    ~FViewWindow();
    FViewWindow(const FViewWindow&) = delete;
    FViewWindow& operator=(const FViewWindow&) = delete;

    bool PollEvent(SDL_Event& OutEvent);
    // The size in pixels that the context draws, which on high-density displays differs from
    // the window's size in points.
    void GetDrawableSize(int32& OutWidth, int32& OutHeight) const;
    // The factor from window points (mouse positions) to drawable pixels.
    float GetPixelsPerPoint() const;
    void Present();
    // True when presenting waits for the display; else the caller paces itself.
    bool IsPacedByDisplay() const { return bVsync; }
    SDL_Window* GetNativeWindow() const { return Window; }
    void* GetNativeContext() const { return Context; }

private:
    FViewWindow() = default;

    SDL_Window* Window = nullptr;
    void* Context = nullptr;
    bool bVsync = false;
};
