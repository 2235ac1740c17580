// UGameViewportClient: the headless viewport of one local player: its size in pixels and the
// mouse cursor's position over it, which a window or a driver (a test, the automatic player) sets.
// Pixel (0, 0) is the top-left corner; positions are floats so that a driver can aim between
// pixels.
#pragma once

#include "UObject/CoreUObject.h"

class UGameViewportClient : public UObject
{
    DECLARE_UCLASS(UGameViewportClient, UObject)

public:
    using UObject::UObject;

    void GetViewportSize(int32& OutSizeX, int32& OutSizeY) const;
    // A size below one pixel on either axis is taken as one pixel.
    void SetViewportSize(int32 SizeX, int32 SizeY);

    // False while the cursor is not over the viewport: never placed, cleared, or outside it.
    bool GetMousePosition(float& OutX, float& OutY) const;
    void SetMousePosition(float X, float Y);
    void ClearMousePosition();

private:
    int32 ViewportSizeX = 1280;
    int32 ViewportSizeY = 720;
    float MouseX = 0.f;
    float MouseY = 0.f;
    bool bHasMousePosition = false;
};
