/*
 * Holds the size of the viewport and the last known mouse position, which is reported only while
 * it lies inside that size.
 */
#include "Engine/GameViewportClient.h"

IMPLEMENT_UCLASS(UGameViewportClient, "/Script/Engine");

void UGameViewportClient::RegisterReflection(FClassBuilder& Class)
{
    Class.Transient();
}

void UGameViewportClient::GetViewportSize(int32& OutSizeX, int32& OutSizeY) const
{
    OutSizeX = ViewportSizeX;
    OutSizeY = ViewportSizeY;
}

void UGameViewportClient::SetViewportSize(int32 SizeX, int32 SizeY)
{
    // At least one pixel each way, so a size of 0 by 0 is stored as 1 by 1 and later divisions by
    // it stay defined.
    ViewportSizeX = FMath::Max(SizeX, 1);
    ViewportSizeY = FMath::Max(SizeY, 1);
}

bool UGameViewportClient::GetMousePosition(float& OutX, float& OutY) const
{
    // The far edges are outside: at a width of 800, an X of 799.5 counts and 800 does not.
    const bool bOverViewport = bHasMousePosition && MouseX >= 0.f && MouseY >= 0.f &&
                               MouseX < static_cast<float>(ViewportSizeX) && MouseY < static_cast<float>(ViewportSizeY);
    if (!bOverViewport)
    {
        return false;
    }
    OutX = MouseX;
    OutY = MouseY;
    return true;
}

void UGameViewportClient::SetMousePosition(float X, float Y)
{
    MouseX = X;
    MouseY = Y;
    bHasMousePosition = true;
}

void UGameViewportClient::ClearMousePosition()
{
    bHasMousePosition = false;
}
