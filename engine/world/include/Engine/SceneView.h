// FSceneView: one player's view of the world on a viewport of a given size: the perspective of
// its view (horizontal field of view, the viewport's aspect ratio, near plane 10 units, no far
// plane). The same matrix places points on the screen, turns a screen position into a ray and is
// what a renderer draws with, so a pixel and the ray through it always agree.
#pragma once

#include "Camera/CameraTypes.h"

class FSceneView
{
public:
    FSceneView(const FMinimalViewInfo& InView, int32 InSizeX, int32 InSizeY);

    // Column-major, for a renderer whose clip space looks down -Z with Y up.
    const float* GetViewProjectionMatrix() const { return ViewProjection; }
    const FMinimalViewInfo& GetViewInfo() const { return View; }
    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }

    // The pixel of a world point in front of the camera (top-left is 0, 0); false behind it.
    bool ProjectWorldToScreen(const FVector& WorldLocation, float& OutX, float& OutY) const;
    // The ray through a pixel: its origin at the camera and its unit direction.
    void DeprojectScreenToWorld(float ScreenX, float ScreenY, FVector& OutOrigin, FVector& OutDirection) const;

private:
    FVector Unproject(float NormalX, float NormalY, float Depth) const;

    FMinimalViewInfo View;
    int32 SizeX;
    int32 SizeY;
    float ViewProjection[16];
    float InverseViewProjection[16];
};
