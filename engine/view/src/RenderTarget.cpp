/*
 * Keeps an offscreen framebuffer with a colour and a depth renderbuffer, made on the first Begin
 * and remade when the size changes. Begin leaves it bound for the passes that follow; the copy to
 * the window and the read-back both take their pixels from it. Each method needs the OpenGL
 * context current, the destructor included once buffers exist.
 */
#include "View/RenderTarget.h"

#include "GLFunctions.h"

FRenderTarget::~FRenderTarget()
{
    Release();
}

void FRenderTarget::Release()
{
    // Begin makes the three buffers together, so the framebuffer's name answers for all of them.
    if (!Framebuffer)
    {
        return;
    }
    glDeleteFramebuffers(1, &Framebuffer);
    glDeleteRenderbuffers(1, &ColorBuffer);
    glDeleteRenderbuffers(1, &DepthBuffer);
    Framebuffer = ColorBuffer = DepthBuffer = 0;
}

void FRenderTarget::Begin(int32 InWidth, int32 InHeight)
{
    if (!Framebuffer || InWidth != Width || InHeight != Height)
    {
        Release();
        Width = InWidth;
        Height = InHeight;
        glGenRenderbuffers(1, &ColorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, ColorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
        glGenRenderbuffers(1, &DepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, DepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
        glGenFramebuffers(1, &Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ColorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthBuffer);
    }
    // Needed when nothing was remade, since other code may have bound another framebuffer since
    // the last frame.
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glViewport(0, 0, Width, Height);
}

void FRenderTarget::BlitToWindow() const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The target stays bound, so later drawing does not land in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
}

std::vector<uint8> FRenderTarget::ReadPixels() const
{
    std::vector<uint8> BottomUp(static_cast<size_t>(Width) * Height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, BottomUp.data());
    // GL counts rows from the bottom; images and screen positions count from the top.
    std::vector<uint8> TopDown(BottomUp.size());
    const size_t Row = static_cast<size_t>(Width) * 4;
    for (int32 Y = 0; Y < Height; ++Y)
    {
        // With Width 2 and Height 3 a row is 8 bytes: Y = 0 takes the bytes from 16, the last row
        // GL wrote.
        std::copy_n(BottomUp.begin() + static_cast<std::ptrdiff_t>(Row * (Height - 1 - Y)), Row,
                    TopDown.begin() + static_cast<std::ptrdiff_t>(Row * Y));
    }
    return TopDown;
}
