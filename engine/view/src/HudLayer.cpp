/*
 * Runs an ImGui context on the window's SDL and OpenGL handles. Create starts the SDL backend,
 * then the OpenGL one, and notes each success in a flag, so that the destructor shuts down just
 * what started before it destroys the context. Each frame, events enter through ProcessEvent, then
 * Render builds the HUD and draws it into whichever framebuffer is bound.
 */
#include "View/HudLayer.h"

#include "View/ViewWindow.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

std::unique_ptr<FHudLayer> FHudLayer::Create(FViewWindow& Window, FString& OutError)
{
    IMGUI_CHECKVERSION();
    std::unique_ptr<FHudLayer> Hud(new FHudLayer());
    ImGui::CreateContext();
    ImGuiIO& IO = ImGui::GetIO();
    // The HUD keeps no layout between runs.
    IO.IniFilename = nullptr;
    IO.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    Hud->bSdlBackend = ImGui_ImplSDL2_InitForOpenGL(Window.GetNativeWindow(), Window.GetNativeContext());
    Hud->bOpenGLBackend = Hud->bSdlBackend && ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!Hud->bOpenGLBackend)
    {
        OutError = "the HUD cannot start on this OpenGL driver: run with --headless";
        return nullptr;
    }
    return Hud;
}

FHudLayer::~FHudLayer()
{
    if (bOpenGLBackend)
    {
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (bSdlBackend)
    {
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

void FHudLayer::ProcessEvent(const SDL_Event& Event)
{
    ImGui_ImplSDL2_ProcessEvent(&Event);
}

bool FHudLayer::WantsMouse() const
{
    // ImGui settles this flag in NewFrame, so the answer dates from the last HUD frame.
    return ImGui::GetIO().WantCaptureMouse;
}

void FHudLayer::Render(const std::function<void()>& Build)
{
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    Build();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
