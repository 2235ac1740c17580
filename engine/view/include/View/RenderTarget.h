// FRenderTarget: the colour (RGBA8) and depth buffers that every pass of a frame draws into.
// Tests, benchmarks and screenshots read it back; a window gets a copy of it.
#pragma once

#include "CoreMinimal.h"

#include <vector>

class FRenderTarget
{
public:
    FRenderTarget() = default;
    ~FRenderTarget();
    FRenderTarget(const FRenderTarget&) = delete;
    FRenderTarget& operator=(const FRenderTarget&) = delete;

    // Makes the buffers, or remakes them for a new size; binds the target for drawing.
    void Begin(int32 Width, int32 Height);
    // Copies the frame into the window's framebuffer.
    void BlitToWindow() const;
    // RGBA bytes, rows from the top of the image down.
    std::vector<uint8> ReadPixels() const;
    int32 GetWidth() const { return Width; }
    int32 GetHeight() const { return Height; }

private:
    void Release();

    uint32 Framebuffer = 0;
    uint32 ColorBuffer = 0;
    uint32 DepthBuffer = 0;
    int32 Width = 0;
    int32 Height = 0;
};
