/*
 * Draws a scene's boxes and lines with two shader programs, each fed by one instance buffer. Build
 * compiles the programs and fixes the buffer layouts in vertex arrays; Render then clears the
 * target and draws opaque boxes, translucent boxes and lines, in that order, changing the depth
 * and blend state between them. DrawBoxes and DrawLines pack their instances into Staging, and
 * StageInstances uploads it just before the draw. The float order in those two must match the
 * attribute offsets in Build and the locations in the shaders.
 */
#include "View/WorldRenderer.h"

#include "GLFunctions.h"

#include <algorithm>
#include <array>

namespace
{
// Compile passes this ahead of every shader body, because #version must come before any other GLSL
// statement.
const char* const ShaderHeader = "#version 330 core\n";

// Corner and Normal belong to the unit cube, the other inputs to the instance. Normal has a single
// non-zero component, so the dot product picks one entry of Shade with the face's sign: for an
// unrotated box the top gets 0.62 + 0.38 = 1 and the bottom 0.62 - 0.38 = 0.24.
const char* const BoxVertexShader = R"(
layout(location = 0) in vec3 Corner;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec3 AxisX;
layout(location = 3) in vec3 AxisY;
layout(location = 4) in vec3 AxisZ;
layout(location = 5) in vec3 Center;
layout(location = 6) in vec4 Color;
layout(location = 7) in vec3 Shade;
uniform mat4 ViewProjection;
flat out vec4 VertexColor;
void main()
{
    // Light from above: top faces show the colour itself, sides darker, each side its own shade.
    // Colours arrive encoded, and the shade scales them as they are.
    float Light = 0.62 + dot(Normal, Shade);
    VertexColor = vec4(Color.rgb * Light, Color.a);
    gl_Position = ViewProjection * vec4(Center + mat3(AxisX, AxisY, AxisZ) * Corner, 1.0);
}
)";

// Widens a line into a four-vertex strip: vertices 0 and 1 sit at Start, 2 and 3 at End, even ones
// on one side and odd ones on the other. The direction is taken in pixels, so the width holds at
// any aspect ratio; a thickness of 4 moves each side out by 2 pixels. Multiplying by w cancels the
// later perspective division, which would otherwise thin the far end. A line with no length on
// screen gets a fixed direction, since a zero vector cannot be normalized.
const char* const LineVertexShader = R"(
layout(location = 0) in vec3 Start;
layout(location = 1) in vec3 End;
layout(location = 2) in vec4 Color;
layout(location = 3) in float Thickness;
uniform mat4 ViewProjection;
uniform vec2 ViewportSize;
flat out vec4 VertexColor;
void main()
{
    vec4 A = ViewProjection * vec4(Start, 1.0);
    vec4 B = ViewProjection * vec4(End, 1.0);
    vec2 HalfSize = ViewportSize * 0.5;
    vec2 Along = B.xy / B.w * HalfSize - A.xy / A.w * HalfSize;
    Along = length(Along) > 1e-4 ? normalize(Along) : vec2(1.0, 0.0);
    vec2 Side = vec2(-Along.y, Along.x) * max(Thickness, 1.0) * 0.5;
    vec4 End4 = gl_VertexID < 2 ? A : B;
    vec2 Offset = ((gl_VertexID & 1) == 0 ? Side : -Side) / HalfSize * End4.w;
    gl_Position = vec4(End4.xy + Offset, End4.zw);
    VertexColor = Color;
}
)";

// Shared by both programs, so each vertex shader must output a flat VertexColor.
const char* const FragmentShader = R"(
flat in vec4 VertexColor;
out vec4 FragColor;
void main()
{
    FragColor = VertexColor;
}
)";

// Floats per instance: four vectors of 3, a colour of 4 and the shades of 3 make 19. A line has
// two vectors, a colour and a thickness, which make 11. The strides in Build rest on these counts.
constexpr int32 BoxFloats = 19;
constexpr int32 LineFloats = 11;
constexpr int32 CubeIndices = 36;

// Four corners per face of the cube from -1 to 1, each with its face's normal. Faces share no
// vertex because their normals differ.
std::vector<float> MakeCubeVertices()
{
    std::vector<float> Vertices;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        for (const float Sign : {-1.f, 1.f})
        {
            // The other two axes in cyclic order, so that U cross V points along +Axis: for Axis 2
            // they are 0 and 1. On the negative face, Sign flips V below and so reverses the
            // winding.
            const int32 U = (Axis + 1) % 3;
            const int32 V = (Axis + 2) % 3;
            const std::array<std::array<float, 2>, 4> Corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
            for (const auto& Corner : Corners)
            {
                float Position[3];
                float Normal[3] = {0.f, 0.f, 0.f};
                Position[Axis] = Sign;
                // Counter-clockwise seen from outside on either face.
                Position[U] = Corner[0];
                Position[V] = Corner[1] * Sign;
                Normal[Axis] = Sign;
                Vertices.insert(Vertices.end(), Position, Position + 3);
                Vertices.insert(Vertices.end(), Normal, Normal + 3);
            }
        }
    }
    return Vertices;
}

// Two triangles per face, so that the vertex cache shades each corner once.
std::vector<uint16> MakeCubeIndices()
{
    std::vector<uint16> Indices;
    for (int32 Face = 0; Face < 6; ++Face)
    {
        // Relies on MakeCubeVertices writing four corners per face in a row: face 1 starts at 4
        // and gives the triangles 4, 5, 6 and 4, 6, 7.
        const auto First = static_cast<uint16>(Face * 4);
        Indices.insert(Indices.end(), {First, static_cast<uint16>(First + 1), static_cast<uint16>(First + 2), First,
                                       static_cast<uint16>(First + 2), static_cast<uint16>(First + 3)});
    }
    return Indices;
}

// Returns the shader's name, or 0 with OutError filled in; GL never gives 0 to a real shader. The
// log is cut to fit its buffer.
uint32 Compile(GLenum Kind, const char* Body, FString& OutError)
{
    const GLuint Shader = glCreateShader(Kind);
    const char* Sources[] = {ShaderHeader, Body};
    glShaderSource(Shader, 2, Sources, nullptr);
    glCompileShader(Shader);
    GLint bCompiled = GL_FALSE;
    glGetShaderiv(Shader, GL_COMPILE_STATUS, &bCompiled);
    if (!bCompiled)
    {
        char Log[1024] = {};
        glGetShaderInfoLog(Shader, sizeof(Log), nullptr, Log);
        // The driver's log spans lines; the error is one.
        std::replace(std::begin(Log), std::end(Log), '\n', ' ');
        OutError = FString::Printf("a shader does not build on this OpenGL driver (%s): run with --headless", Log);
        glDeleteShader(Shader);
        return 0;
    }
    return Shader;
}

uint32 Link(const char* VertexSource, FString& OutError)
{
    const GLuint Vertex = Compile(GL_VERTEX_SHADER, VertexSource, OutError);
    // Skipped when the vertex shader failed, so OutError keeps the first error. Deleting shader 0
    // below is then a no-op.
    const GLuint Fragment = Vertex ? Compile(GL_FRAGMENT_SHADER, FragmentShader, OutError) : 0;
    if (!Fragment)
    {
        glDeleteShader(Vertex);
        return 0;
    }
    const GLuint Program = glCreateProgram();
    glAttachShader(Program, Vertex);
    glAttachShader(Program, Fragment);
    glLinkProgram(Program);
    // An attached shader is only marked for deletion here and goes away with the program, so no
    // later clean-up is needed.
    glDeleteShader(Vertex);
    glDeleteShader(Fragment);
    GLint bLinked = GL_FALSE;
    glGetProgramiv(Program, GL_LINK_STATUS, &bLinked);
    if (!bLinked)
    {
        OutError = "a shader program does not link on this OpenGL driver";
        glDeleteProgram(Program);
        return 0;
    }
    return Program;
}

// Describes one per-instance input of the bound vertex array, read from the buffer bound to
// GL_ARRAY_BUFFER at the time of the call; both must be bound beforehand. FirstFloat counts floats
// and becomes a byte offset: 12 gives 48.
void InstanceAttribute(GLuint Location, GLint Size, GLsizei Stride, int32 FirstFloat)
{
    glEnableVertexAttribArray(Location);
    glVertexAttribPointer(Location, Size, GL_FLOAT, GL_FALSE, Stride,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(FirstFloat) * sizeof(float)));
    // A divisor of 1 advances the input once per instance and not once per vertex.
    glVertexAttribDivisor(Location, 1);
}

// Sorts a copy, since the scene is const. Squared distances order the same as distances and spare
// the roots. Only centres are compared, so the order of large or overlapping boxes is approximate.
TArray<FBoxInstance> SortedByDistance(const TArray<FBoxInstance>& Boxes, const FVector& Eye, bool bFarFirst)
{
    TArray<FBoxInstance> Sorted = Boxes;
    std::sort(Sorted.begin(), Sorted.end(),
              [&Eye, bFarFirst](const FBoxInstance& A, const FBoxInstance& B)
              {
                  const float DistanceA = FVector::DistSquared(A.Center, Eye);
                  const float DistanceB = FVector::DistSquared(B.Center, Eye);
                  return bFarFirst ? DistanceA > DistanceB : DistanceA < DistanceB;
              });
    return Sorted;
}

// How much each positive face's light departs from the base (the negative face's departs as
// much the other way), once per box rather than per vertex. Normals go through the cofactors of
// the box's axes, which handles any scale.
FVector FaceShades(const FBoxInstance& Box)
{
    const auto Shade = [](const FVector& Cofactor)
    {
        const FVector N = Cofactor.GetSafeNormal();
        // For an unrotated box this gives 0.12 for X and 0.06 for Y, so the four sides get a light
        // of 0.74, 0.50, 0.68 and 0.56 and can be told apart.
        return 0.38f * N.Z + 0.12f * N.X + 0.06f * N.Y;
    };
    return FVector(Shade(FVector::CrossProduct(Box.AxisY, Box.AxisZ)),
                   Shade(FVector::CrossProduct(Box.AxisZ, Box.AxisX)),
                   Shade(FVector::CrossProduct(Box.AxisX, Box.AxisY)));
}

void PushVector(std::vector<float>& Out, const FVector& V)
{
    Out.insert(Out.end(), {V.X, V.Y, V.Z});
}

// Encoded as the target stores it.
void PushColor(std::vector<float>& Out, const FLinearColor& C)
{
    // The RGBA8 target converts nothing on writing, so the sRGB encoding happens here. Alpha is a
    // blend weight and stays linear.
    const FColor Encoded = C.ToFColor(true);
    Out.insert(Out.end(), {Encoded.R / 255.f, Encoded.G / 255.f, Encoded.B / 255.f, C.A});
}
} // namespace

std::unique_ptr<FWorldRenderer> FWorldRenderer::Create(FString& OutError)
{
    std::unique_ptr<FWorldRenderer> Renderer(new FWorldRenderer());
    // When Build fails, the half-built renderer is destroyed here, and its destructor frees
    // whatever was already made.
    return Renderer->Build(OutError) ? std::move(Renderer) : nullptr;
}

bool FWorldRenderer::Build(FString& OutError)
{
    BoxProgram = Link(BoxVertexShader, OutError);
    LineProgram = BoxProgram ? Link(LineVertexShader, OutError) : 0;
    if (!LineProgram)
    {
        return false;
    }
    BoxViewProjection = glGetUniformLocation(BoxProgram, "ViewProjection");
    LineViewProjection = glGetUniformLocation(LineProgram, "ViewProjection");
    LineViewportSize = glGetUniformLocation(LineProgram, "ViewportSize");

    const std::vector<float> Cube = MakeCubeVertices();
    const std::vector<uint16> Indices = MakeCubeIndices();
    glGenVertexArrays(1, &BoxVertexArray);
    // Bound before the buffers are set up, because the vertex array records the attribute pointers
    // and the index buffer; DrawBoxes later needs only the array to get both back.
    glBindVertexArray(BoxVertexArray);
    glGenBuffers(1, &CubeBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, CubeBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Cube.size() * sizeof(float)), Cube.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &CubeIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, CubeIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Indices.size() * sizeof(uint16)), Indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glGenBuffers(1, &BoxInstanceBuffer);
    // The buffer has no storage yet. The attributes refer to it by name, so they stay valid each
    // time StageInstances gives it new storage.
    glBindBuffer(GL_ARRAY_BUFFER, BoxInstanceBuffer);
    constexpr GLsizei BoxStride = BoxFloats * sizeof(float);
    // Covers the three axes and then the centre: locations 2 to 5 at floats 0, 3, 6 and 9.
    for (GLuint Axis = 0; Axis < 4; ++Axis)
    {
        InstanceAttribute(2 + Axis, 3, BoxStride, static_cast<int32>(Axis) * 3);
    }
    InstanceAttribute(6, 4, BoxStride, 12);
    InstanceAttribute(7, 3, BoxStride, 16);

    glGenVertexArrays(1, &LineVertexArray);
    glBindVertexArray(LineVertexArray);
    glGenBuffers(1, &LineInstanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, LineInstanceBuffer);
    constexpr GLsizei LineStride = LineFloats * sizeof(float);
    // Lines have no per-vertex input at all; the shader tells the strip's corners apart by
    // gl_VertexID.
    InstanceAttribute(0, 3, LineStride, 0);
    InstanceAttribute(1, 3, LineStride, 3);
    InstanceAttribute(2, 4, LineStride, 6);
    InstanceAttribute(3, 1, LineStride, 10);
    glBindVertexArray(0);
    return true;
}

// Needs the context still current. Names left at 0 by a failed Build are ignored by these calls.
FWorldRenderer::~FWorldRenderer()
{
    const GLuint Buffers[] = {CubeBuffer, CubeIndexBuffer, BoxInstanceBuffer, LineInstanceBuffer};
    glDeleteBuffers(4, Buffers);
    const GLuint Arrays[] = {BoxVertexArray, LineVertexArray};
    glDeleteVertexArrays(2, Arrays);
    glDeleteProgram(BoxProgram);
    glDeleteProgram(LineProgram);
}

// Draws into the bound framebuffer with the viewport already set, as FRenderTarget::Begin leaves
// them. The statistics cover this one call.
void FWorldRenderer::Render(const FViewScene& Scene, const FSceneView& View)
{
    Stats = FStats();
    glClearColor(ClearColor.R / 255.f, ClearColor.G / 255.f, ClearColor.B / 255.f, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The view's axis swap mirrors the world, so faces wound counter-clockwise from outside
    // arrive clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    glUseProgram(BoxProgram);
    glUniformMatrix4fv(BoxViewProjection, 1, GL_FALSE, View.GetViewProjectionMatrix());
    // Near boxes first, so that the depth test spares the fragments they hide (the table under
    // the pieces); translucent ones far first, so that each blends over what lies behind it.
    const FVector Eye = View.GetViewInfo().Location;
    DrawBoxes(SortedByDistance(Scene.OpaqueBoxes, Eye, false));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent boxes are still tested against the opaque depth but write none, so they cannot
    // hide each other or the lines that follow.
    glDepthMask(GL_FALSE);
    DrawBoxes(SortedByDistance(Scene.TranslucentBoxes, Eye, true));

    // A line's strip can wind either way depending on its direction on screen, so culling would
    // drop some of them. Blending and the depth test stay on for the lines.
    glDisable(GL_CULL_FACE);
    glUseProgram(LineProgram);
    glUniformMatrix4fv(LineViewProjection, 1, GL_FALSE, View.GetViewProjectionMatrix());
    glUniform2f(LineViewportSize, static_cast<float>(View.GetSizeX()), static_cast<float>(View.GetSizeY()));
    DrawLines(Scene.Lines);

    // Depth writes must be back on before the next frame, because glClear leaves the depth buffer
    // untouched while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

void FWorldRenderer::StageInstances(uint32 VertexArray, uint32 InstanceBuffer)
{
    // Instance data is made anew every frame: the buffer is respecified, never patched.
    glBindVertexArray(VertexArray);
    // Bound separately because a vertex array does not remember the GL_ARRAY_BUFFER binding.
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Staging.size() * sizeof(float)), Staging.data(),
                 GL_STREAM_DRAW);
    // Counted here, so each call must be followed by exactly one draw.
    ++Stats.DrawCalls;
}

void FWorldRenderer::DrawBoxes(const TArray<FBoxInstance>& Boxes)
{
    // Without instances there is no upload and no draw call in the statistics.
    if (Boxes.IsEmpty())
    {
        return;
    }
    Staging.clear();
    for (const FBoxInstance& Box : Boxes)
    {
        PushVector(Staging, Box.AxisX);
        PushVector(Staging, Box.AxisY);
        PushVector(Staging, Box.AxisZ);
        PushVector(Staging, Box.Center);
        PushColor(Staging, Box.Color);
        // Shades depend on the box alone, so they are worked out once here and reused for all 24
        // vertices.
        PushVector(Staging, FaceShades(Box));
    }
    StageInstances(BoxVertexArray, BoxInstanceBuffer);
    glDrawElementsInstanced(GL_TRIANGLES, CubeIndices, GL_UNSIGNED_SHORT, nullptr, Boxes.Num());
    // Added up, because Render calls this once for opaque and once for translucent boxes.
    Stats.Boxes += Boxes.Num();
}

void FWorldRenderer::DrawLines(const TArray<FBatchedLine>& Lines)
{
    if (Lines.IsEmpty())
    {
        return;
    }
    Staging.clear();
    for (const FBatchedLine& Line : Lines)
    {
        PushVector(Staging, Line.Start);
        PushVector(Staging, Line.End);
        PushColor(Staging, Line.Color);
        Staging.push_back(Line.Thickness);
    }
    StageInstances(LineVertexArray, LineInstanceBuffer);
    // Four strip vertices make two triangles per line. Zone outlines count as lines too, 12 for
    // each translucent box.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, Lines.Num());
    Stats.Lines += Lines.Num();
}
