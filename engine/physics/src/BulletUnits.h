// The boundary between world units (centimetres, kilograms, seconds) and Bullet's (metres,
// kilograms, seconds). Everything that crosses it goes through these, so the scale lives in one
// place.
#pragma once

#include "CoreMinimal.h"

#include <btBulletDynamicsCommon.h>

namespace BulletUnits
{
constexpr btScalar MetresPerUnit = 0.01f;
constexpr float UnitsPerMetre = 100.f;

inline btVector3 ToBullet(const FVector& V)
{
    return btVector3(V.X, V.Y, V.Z);
}

inline FVector FromBullet(const btVector3& V)
{
    return FVector(V.x(), V.y(), V.z());
}

inline btVector3 LengthToBullet(const FVector& V)
{
    return ToBullet(V) * MetresPerUnit;
}

inline FVector LengthFromBullet(const btVector3& V)
{
    return FromBullet(V) * UnitsPerMetre;
}

inline btQuaternion ToBullet(const FQuat& Q)
{
    return btQuaternion(Q.X, Q.Y, Q.Z, Q.W);
}

inline FQuat FromBullet(const btQuaternion& Q)
{
    return FQuat(Q.x(), Q.y(), Q.z(), Q.w());
}

// The rigid part of a world transform; scale never reaches Bullet, it is baked into the shapes.
inline btTransform ToBullet(const FTransform& T)
{
    return btTransform(ToBullet(T.GetRotation().GetNormalized()), LengthToBullet(T.GetLocation()));
}
} // namespace BulletUnits
