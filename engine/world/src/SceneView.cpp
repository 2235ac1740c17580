/*
 * Builds a camera's combined view and projection matrix and its inverse once, at construction,
 * then uses them to turn world points into pixels and pixels into world rays. Matrices are
 * column-major and multiply column vectors, so Projection times ViewMatrix applies the view first.
 * Pixel coordinates start at the top left with Y down, while normalized ones run from -1 to 1 with
 * Y up. The two conversions have to stay inverse to each other.
 */
#include "Engine/SceneView.h"

#include <cmath>

namespace
{
constexpr float NearPlane = 10.f;

// Element (Row, Column) of a column-major matrix.
float& At(float* Matrix, int32 Row, int32 Column)
{
    return Matrix[Column * 4 + Row];
}

// Out must not overlap A or B, because its elements are written while the inputs are still being
// read.
void Multiply(const float* A, const float* B, float* Out)
{
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            float Sum = 0.f;
            for (int32 K = 0; K < 4; ++K)
            {
                Sum += A[K * 4 + Row] * B[Column * 4 + K];
            }
            Out[Column * 4 + Row] = Sum;
        }
    }
}

// Gauss-Jordan with partial pivoting; a view-projection matrix is never singular.
void Invert(const float* Matrix, float* Out)
{
    double Work[4][8];
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            Work[Row][Column] = Matrix[Column * 4 + Row];
            // The right half starts as the identity and holds the inverse once the left half has
            // been reduced to the identity.
            Work[Row][Column + 4] = Row == Column ? 1.0 : 0.0;
        }
    }
    for (int32 Pivot = 0; Pivot < 4; ++Pivot)
    {
        int32 Best = Pivot;
        for (int32 Row = Pivot + 1; Row < 4; ++Row)
        {
            if (std::fabs(Work[Row][Pivot]) > std::fabs(Work[Best][Pivot]))
            {
                Best = Row;
            }
        }
        // Taking the largest entry of the column avoids dividing by zero or by a tiny pivot: of 0,
        // 3 and -5, the row with -5 moves up.
        std::swap(Work[Pivot], Work[Best]);
        const double Scale = 1.0 / Work[Pivot][Pivot];
        for (double& Value : Work[Pivot])
        {
            Value *= Scale;
        }
        for (int32 Row = 0; Row < 4; ++Row)
        {
            // The pivot row is skipped by a factor of 0; otherwise it would subtract itself and
            // become zero.
            const double Factor = Row == Pivot ? 0.0 : Work[Row][Pivot];
            for (int32 Column = 0; Column < 8; ++Column)
            {
                Work[Row][Column] -= Factor * Work[Pivot][Column];
            }
        }
    }
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            Out[Column * 4 + Row] = static_cast<float>(Work[Row][Column + 4]);
        }
    }
}
} // namespace

// Sizes of zero or less become 1, which keeps the aspect ratio and the pixel conversions from
// dividing by zero.
FSceneView::FSceneView(const FMinimalViewInfo& InView, int32 InSizeX, int32 InSizeY)
    : View(InView), SizeX(InSizeX > 0 ? InSizeX : 1), SizeY(InSizeY > 0 ? InSizeY : 1)
{
    // World to eye: the camera's axes (X forward, Y right, Z up) become the renderer's
    // (-Z forward, X right, Y up). That swap is a reflection, which a renderer's face winding
    // must take into account.
    const FVector Forward = View.Rotation.RotateVector(FVector(1.f, 0.f, 0.f));
    const FVector Right = View.Rotation.RotateVector(FVector(0.f, 1.f, 0.f));
    const FVector Up = View.Rotation.RotateVector(FVector(0.f, 0.f, 1.f));
    float ViewMatrix[16] = {};
    const FVector* Rows[3] = {&Right, &Up, &Forward};
    const float Signs[3] = {1.f, 1.f, -1.f};
    for (int32 Row = 0; Row < 3; ++Row)
    {
        const FVector Axis = *Rows[Row] * Signs[Row];
        At(ViewMatrix, Row, 0) = Axis.X;
        At(ViewMatrix, Row, 1) = Axis.Y;
        At(ViewMatrix, Row, 2) = Axis.Z;
        // Moves the camera to the origin. For a camera at X 100 looking along X, the third row
        // holds -1 and 100, so a point at X 150 gets -50, which is 50 units ahead.
        At(ViewMatrix, Row, 3) = -FVector::DotProduct(Axis, View.Location);
    }
    At(ViewMatrix, 3, 3) = 1.f;

    // FOV is the full horizontal angle in degrees; 90 gives a tangent of 1.
    const float TanHalfFOV = std::tan(View.FOV * 0.5f * PI / 180.f);
    const float Aspect = static_cast<float>(SizeX) / static_cast<float>(SizeY);
    float Projection[16] = {};
    At(Projection, 0, 0) = 1.f / TanHalfFOV;
    // Scaling by the aspect ratio keeps pixels square: 1920 by 1080 at 90 degrees gives 1 across
    // and about 1.78 down.
    At(Projection, 1, 1) = Aspect / TanHalfFOV;
    At(Projection, 2, 2) = -1.f;
    // After the perspective divide, depth is 1 - 2 * NearPlane / distance: -1 at 10 units, 0 at
    // 20, and approaching 1 without a far plane.
    At(Projection, 2, 3) = -2.f * NearPlane;
    At(Projection, 3, 2) = -1.f;

    Multiply(Projection, ViewMatrix, ViewProjection);
    Invert(ViewProjection, InverseViewProjection);
}

bool FSceneView::ProjectWorldToScreen(const FVector& WorldLocation, float& OutX, float& OutY) const
{
    float Clip[4];
    for (int32 Row = 0; Row < 4; ++Row)
    {
        Clip[Row] = ViewProjection[Row] * WorldLocation.X + ViewProjection[4 + Row] * WorldLocation.Y +
                    ViewProjection[8 + Row] * WorldLocation.Z + ViewProjection[12 + Row];
    }
    // Clip[3] is the distance ahead of the camera. At zero the divide fails and behind the camera
    // it would mirror the point, so the outputs stay unset. Points outside the screen's edges
    // still return true.
    if (Clip[3] <= 0.f)
    {
        return false;
    }
    OutX = (Clip[0] / Clip[3] + 1.f) * 0.5f * static_cast<float>(SizeX);
    // Y is flipped here: a normalized 0.5 on a height of 600 gives pixel row 150.
    OutY = (1.f - Clip[1] / Clip[3]) * 0.5f * static_cast<float>(SizeY);
    return true;
}

void FSceneView::DeprojectScreenToWorld(float ScreenX, float ScreenY, FVector& OutOrigin, FVector& OutDirection) const
{
    const float NormalX = 2.f * ScreenX / static_cast<float>(SizeX) - 1.f;
    const float NormalY = 1.f - 2.f * ScreenY / static_cast<float>(SizeY);
    // Two depths on the pixel's ray: the near plane and twice as far.
    const FVector Near = Unproject(NormalX, NormalY, -1.f);
    const FVector Far = Unproject(NormalX, NormalY, 0.f);
    // The ray starts at the camera, not on the near plane; the two unprojected points serve only
    // for the direction.
    OutOrigin = View.Location;
    OutDirection = (Far - Near).GetSafeNormal();
}

FVector FSceneView::Unproject(float NormalX, float NormalY, float Depth) const
{
    const float* M = InverseViewProjection;
    float World[4];
    for (int32 Row = 0; Row < 4; ++Row)
    {
        World[Row] = M[Row] * NormalX + M[4 + Row] * NormalY + M[8 + Row] * Depth + M[12 + Row];
    }
    // Dividing by the fourth component undoes the perspective scaling.
    return FVector(World[0], World[1], World[2]) / World[3];
}
