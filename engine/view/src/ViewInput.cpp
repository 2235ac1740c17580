#include "View/ViewInput.h"

#include "GameFramework/PlayerController.h"

#include <SDL.h>

namespace
{
const char* const DigitNames[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};

// The engine's name for a key, or none for a key that nothing can map.
FName KeyName(SDL_Keycode Code)
{
    if (Code >= SDLK_a && Code <= SDLK_z)
    {
        return FName(std::string(1, static_cast<char>('A' + (Code - SDLK_a))));
    }
    if (Code >= SDLK_0 && Code <= SDLK_9)
    {
        return FName(DigitNames[Code - SDLK_0]);
    }
    switch (Code)
    {
    case SDLK_SPACE:
        return FName("SpaceBar");
    case SDLK_RETURN:
        return FName("Enter");
    case SDLK_TAB:
        return FName("Tab");
    case SDLK_LEFT:
        return FName("Left");
    case SDLK_RIGHT:
        return FName("Right");
    case SDLK_UP:
        return FName("Up");
    case SDLK_DOWN:
        return FName("Down");
    case SDLK_LSHIFT:
        return FName("LeftShift");
    case SDLK_LCTRL:
        return FName("LeftControl");
    default:
        return NAME_None;
    }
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
    default:
        return NAME_None;
    }
}
} // namespace

bool FViewInput::HandleEvent(const SDL_Event& Event, APlayerController* Controller, float PixelsPerPoint)
{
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
        if (!Event.key.repeat)
        {
            Key(*Controller, KeyName(Event.key.keysym.sym), Event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_WINDOWEVENT:
        if (Event.window.event == SDL_WINDOWEVENT_LEAVE)
        {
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
    for (const FName& Name : HeldKeys)
    {
        Controller.InputKey(Name, IE_Released);
    }
    HeldKeys.Empty();
}
