// FViewInput: a window's mouse and keyboard turned into the local player controller's driver
// input, the path every player takes: the cursor in viewport pixels, keys and buttons by the
// engine's key names (the project's input mappings give them meaning), the wheel as the
// "MouseWheelAxis". Escape and closing the window ask to quit; losing focus lets go of every
// held key, so that nothing stays pressed behind the player's back.
#pragma once

#include "CoreMinimal.h"

class APlayerController;
union SDL_Event;

class FViewInput
{
public:
    // False when the event asks to quit. PixelsPerPoint scales window points to viewport pixels.
    bool HandleEvent(const SDL_Event& Event, APlayerController* Controller, float PixelsPerPoint);

    // Without it the cursor and keys stay the automatic player's; quitting still works.
    bool bPlayerInput = true;

private:
    void Key(APlayerController& Controller, FName Name, bool bPressed);
    void ReleaseAll(APlayerController& Controller);

    TSet<FName> HeldKeys;
};
