/*
 * Opens an SDL window with an OpenGL 3.3 core context, or explains why it cannot. Open checks for
 * a display, starts SDL's video system, rejects a fallback driver, then makes the window and its
 * context; each failure returns early and leaves the clean-up to the destructor. The remaining
 * methods are thin calls on the open window for events, sizes and buffer swaps.
 */
#include "View/ViewWindow.h"

#include "GLFunctions.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

namespace
{
const char* const NoDisplay = "no display: run with --headless, set DISPLAY (or run under xvfb-run), or set "
                              "SDL_VIDEODRIVER=offscreen to draw without one";

bool IsSet(const char* Name)
{
    // A variable set to an empty string counts as not set.
    const char* Value = std::getenv(Name);
    return Value && *Value;
}

// Without a display server to talk to, SDL's probing would only print the system libraries'
// complaints before failing.
bool MayHaveDisplay()
{
    return IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

// SDL falls back to its offscreen or dummy driver when nothing else opens; only a caller that
// asked for one by SDL_VIDEODRIVER means to draw without a display.
bool IsDisplayless(const char* Driver)
{
    // With SDL_VIDEODRIVER unset, "dummy" is a fallback and gives true; with it set to "dummy",
    // the same driver was asked for and gives false.
    const bool bFallback = std::strcmp(Driver, "offscreen") == 0 || std::strcmp(Driver, "dummy") == 0;
    const char* Asked = std::getenv("SDL_VIDEODRIVER");
    return bFallback && !(Asked && std::strcmp(Asked, Driver) == 0);
}

bool HasCoreProfile33()
{
    // The zeros matter: a context older than 3.0 does not know these queries and leaves them as
    // they are, which fails the test. Version 3.2 fails as well; 3.3 and 4.1 pass.
    GLint Major = 0;
    GLint Minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &Major);
    glGetIntegerv(GL_MINOR_VERSION, &Minor);
    return Major > 3 || (Major == 3 && Minor >= 3);
}
} // namespace

std::unique_ptr<FViewWindow> FViewWindow::Open(const FString& Title, int32 Width, int32 Height, bool bHidden,
                                               FString& OutError)
{
    if (!MayHaveDisplay())
    {
        OutError = NoDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        OutError = FString::Printf("no display (%s): run with --headless, or set DISPLAY (or run under xvfb-run)",
                                   SDL_GetError());
        return nullptr;
    }
    // Made only once SDL's video system has started, because the destructor shuts that system down
    // once for every FViewWindow, even one without a window.
    std::unique_ptr<FViewWindow> View(new FViewWindow());
    if (IsDisplayless(SDL_GetCurrentVideoDriver()))
    {
        OutError = NoDisplay;
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 Flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (bHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    View->Window = SDL_CreateWindow(*Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, Flags);
    if (!View->Window)
    {
        OutError = FString::Printf("cannot open a window (%s): run with --headless", SDL_GetError());
        return nullptr;
    }
    View->Context = SDL_GL_CreateContext(View->Window);
    // HasCoreProfile33 needs a current context, and SDL_GL_CreateContext has just made this one
    // current.
    if (!View->Context || !HasCoreProfile33())
    {
        OutError = FString::Printf("no OpenGL 3.3 core context (%s): install Mesa (libgl1-mesa-dri) or a GPU "
                                   "driver, or run with --headless",
                                   View->Context ? "older version" : SDL_GetError());
        return nullptr;
    }
    // A hidden window never waits for the display, so tests and benchmarks run at full speed. Zero
    // from SDL means that the swap interval was accepted.
    View->bVsync = !bHidden && SDL_GL_SetSwapInterval(1) == 0;
    return View;
}

FViewWindow::~FViewWindow()
{
    if (Context)
    {
        // The context goes before the window it was made for.
        SDL_GL_DeleteContext(Context);
    }
    if (Window)
    {
        SDL_DestroyWindow(Window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool FViewWindow::PollEvent(SDL_Event& OutEvent)
{
    return SDL_PollEvent(&OutEvent) != 0;
}

void FViewWindow::GetDrawableSize(int32& OutWidth, int32& OutHeight) const
{
    SDL_GL_GetDrawableSize(Window, &OutWidth, &OutHeight);
}

float FViewWindow::GetPixelsPerPoint() const
{
    int32 Points = 0;
    int32 Unused = 0;
    int32 Pixels = 0;
    SDL_GetWindowSize(Window, &Points, &Unused);
    SDL_GL_GetDrawableSize(Window, &Pixels, &Unused);
    // Measured on the width alone: 1280 points drawn as 2560 pixels give 2. A width of zero gives
    // 1 and avoids the division.
    return Points > 0 ? static_cast<float>(Pixels) / static_cast<float>(Points) : 1.f;
}

void FViewWindow::Present()
{
    SDL_GL_SwapWindow(Window);
}
