// FWorldRenderer: draws a gathered scene from a scene view into the bound render target: the
// opaque boxes lit by one light from above in one instanced draw, the translucent boxes back to
// front in a second, and the lines as screen-facing strips of their thickness in pixels (at
// least one) in a third. Colours are linear; the target holds them sRGB-encoded, and a top face
// shows its colour exactly.
#pragma once

#include "Engine/SceneView.h"
#include "View/ViewScene.h"

#include <memory>
#include <vector>

class FWorldRenderer
{
public:
    struct FStats
    {
        int32 DrawCalls = 0;
        int32 Boxes = 0;
        int32 Lines = 0;
    };

    // The background, as stored in the target.
    static constexpr FColor ClearColor = FColor(24, 28, 36, 255);

    // Needs a current OpenGL 3.3 context; none with OutError when a shader does not build.
    static std::unique_ptr<FWorldRenderer> Create(FString& OutError);
    ~FWorldRenderer();
    FWorldRenderer(const FWorldRenderer&) = delete;
    FWorldRenderer& operator=(const FWorldRenderer&) = delete;

    void Render(const FViewScene& Scene, const FSceneView& View);
    const FStats& GetStats() const { return Stats; }

private:
    FWorldRenderer() = default;
    bool Build(FString& OutError);
    // Hands the staged instance data to the vertex array for the draw that follows.
    void StageInstances(uint32 VertexArray, uint32 InstanceBuffer);
    void DrawBoxes(const TArray<FBoxInstance>& Boxes);
    void DrawLines(const TArray<FBatchedLine>& Lines);

    uint32 BoxProgram = 0;
    uint32 LineProgram = 0;
    uint32 BoxVertexArray = 0;
    uint32 LineVertexArray = 0;
    uint32 CubeBuffer = 0;
    uint32 CubeIndexBuffer = 0;
    uint32 BoxInstanceBuffer = 0;
    uint32 LineInstanceBuffer = 0;
    int32 BoxViewProjection = -1;
    int32 LineViewProjection = -1;
    int32 LineViewportSize = -1;
    std::vector<float> Staging;
    FStats Stats;
};
