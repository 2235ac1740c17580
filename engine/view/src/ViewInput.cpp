/*
 * Translates SDL events into calls on a player controller. HandleEvent deals with quitting first,
 * then scales cursor positions to pixels and turns keys and buttons into names, which Key passes
 * on while it records what is down. That record, HeldKeys, covers mouse buttons as well as keys,
 * and ReleaseAll uses it to end every press when the window loses focus.
 */
#include "View/ViewInput.h"

#include "GameFramework/PlayerController.h"

#include <SDL.h>

namespace
{
const char* const DigitNames[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};

struct FNamedKey
{
    SDL_Keycode Code;
    const char* Name;
};
// The engine's other keyboard keys; Escape is the window's own.
const FNamedKey NamedKeys[] = {
    {SDLK_BACKSPACE, "BackSpace"},
    {SDLK_TAB, "Tab"},
    {SDLK_RETURN, "Enter"},
    {SDLK_PAUSE, "Pause"},
    {SDLK_CAPSLOCK, "CapsLock"},
    {SDLK_SPACE, "SpaceBar"},
    {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_END, "End"},
    {SDLK_HOME, "Home"},
    {SDLK_LEFT, "Left"},
    {SDLK_UP, "Up"},
    {SDLK_RIGHT, "Right"},
    {SDLK_DOWN, "Down"},
    {SDLK_INSERT, "Insert"},
    {SDLK_DELETE, "Delete"},
    {SDLK_LSHIFT, "LeftShift"},
    {SDLK_RSHIFT, "RightShift"},
    {SDLK_LCTRL, "LeftControl"},
    {SDLK_RCTRL, "RightControl"},
    {SDLK_LALT, "LeftAlt"},
    {SDLK_RALT, "RightAlt"},
};

// The engine's name for a key, or none for a key that nothing can map.
FName KeyName(SDL_Keycode Code)
{
    // SDL's codes for letters, for digits and for F1 to F12 each run without gaps, so an offset
    // finds the name: SDLK_c is 2 past SDLK_a and gives "C", and SDLK_F5 is 4 past SDLK_F1 and
    // gives "F5".
    if (Code >= SDLK_a && Code <= SDLK_z)
    {
        return FName(std::string(1, static_cast<char>('A' + (Code - SDLK_a))));
    }
    if (Code >= SDLK_0 && Code <= SDLK_9)
    {
        return FName(DigitNames[Code - SDLK_0]);
    }
    if (Code >= SDLK_F1 && Code <= SDLK_F12)
    {
        return FName("F" + std::to_string(Code - SDLK_F1 + 1));
    }
    for (const FNamedKey& Key : NamedKeys)
    {
        if (Key.Code == Code)
        {
            return FName(Key.Name);
        }
    }
    // The release of Escape ends up here too, since HandleEvent takes only its press; Key then
    // drops the empty name.
    return NAME_None;
}

FName ButtonName(Uint8 Button)
{
    switch (Button)
    {
    case SDL_BUTTON_LEFT:
        return FName("LeftMouseButton");
    case SDL_BUTTON_RIGHT:
        return FName("RightMouseButton");
    case SDL_BUTTON_MIDDLE:
        return FName("MiddleMouseButton");
    case SDL_BUTTON_X1:
        return FName("ThumbMouseButton");
    case SDL_BUTTON_X2:
        return FName("ThumbMouseButton2");
    default:
        return NAME_None;
    }
}
} // namespace

bool FViewInput::HandleEvent(const SDL_Event& Event, APlayerController* Controller, float PixelsPerPoint)
{
    // Tested before the player checks, so quitting works without a controller and while player
    // input is off.
    if (Event.type == SDL_QUIT || (Event.type == SDL_KEYDOWN && Event.key.keysym.sym == SDLK_ESCAPE))
    {
        return false;
    }
    if (!bPlayerInput || !Controller)
    {
        return true;
    }
    switch (Event.type)
    {
    case SDL_MOUSEMOTION:
        // SDL reports the mouse in window points: at 2 pixels per point, x = 100 becomes 200.
        Controller->SetMouseLocation(static_cast<float>(Event.motion.x) * PixelsPerPoint,
                                     static_cast<float>(Event.motion.y) * PixelsPerPoint);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A press moves the cursor to where it happened first: a click without a motion before it
        // still picks what is under it.
        Controller->SetMouseLocation(static_cast<float>(Event.button.x) * PixelsPerPoint,
                                     static_cast<float>(Event.button.y) * PixelsPerPoint);
        Key(*Controller, ButtonName(Event.button.button), Event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        Controller->InputAxis(FName("MouseWheelAxis"), static_cast<float>(Event.wheel.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The system repeats a held key as further key-down events; only the first counts as a
        // press.
        if (!Event.key.repeat)
        {
            Key(*Controller, KeyName(Event.key.keysym.sym), Event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_WINDOWEVENT:
        if (Event.window.event == SDL_WINDOWEVENT_LEAVE)
        {
            // With the cursor outside the window its last position means nothing, so the viewport
            // forgets it.
            if (ULocalPlayer* Player = Controller->GetLocalPlayer(); Player && Player->ViewportClient)
            {
                Player->ViewportClient->ClearMousePosition();
            }
        }
        if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            ReleaseAll(*Controller);
        }
        break;
    default:
        break;
    }
    return true;
}

// Records the key before telling the controller. A release is passed on even if the key is not
// recorded as held, as happens when it comes up after ReleaseAll has already let it go.
void FViewInput::Key(APlayerController& Controller, FName Name, bool bPressed)
{
    if (Name.IsNone())
    {
        return;
    }
    if (bPressed)
    {
        HeldKeys.Add(Name);
    }
    else
    {
        HeldKeys.Remove(Name);
    }
    Controller.InputKey(Name, bPressed ? IE_Pressed : IE_Released);
}

void FViewInput::ReleaseAll(APlayerController& Controller)
{
    // InputKey is called directly because Key would remove names from the set while this loop
    // walks it.
    for (const FName& Name : HeldKeys)
    {
        Controller.InputKey(Name, IE_Released);
    }
    HeldKeys.Empty();
}
