// Shared engine enums and small types: network roles and modes, collision channels and
// responses, component mobility, hit results.
#pragma once

#include "UObject/CoreUObject.h"

#include <functional>

// Gives the world, its actors and its collision and physics scenes a common vocabulary of small
// values. A component's collision setting and channel decide where it takes part, a trace reports
// back through a hit result, and a spawn request carries its options in one struct. The classes
// are only declared ahead, since pointers to them are all that is needed here.
class AActor;
class UPrimitiveComponent;

enum ENetRole : uint8
{
    ROLE_None,
    ROLE_SimulatedProxy,
    ROLE_AutonomousProxy,
    ROLE_Authority,
};

enum ENetMode : uint8
{
    NM_Standalone,
    NM_DedicatedServer,
    NM_ListenServer,
    NM_Client,
};

namespace EWorldType
{
// The namespace keeps short names such as None from clashing with other enums, while values still
// convert to uint8, the type UWorld stores.
enum Type : uint8
{
    None,
    Game,
    Editor,
    PIE,
    EditorPreview,
    GamePreview,
    GameRPC,
    Inactive,
};
}

namespace EComponentMobility
{
enum Type : uint8
{
    Static,
    Stationary,
    Movable,
};
}

namespace ECollisionEnabled
{
enum Type : uint8
{
    NoCollision,
    QueryOnly,
    PhysicsOnly,
    QueryAndPhysics,
};
// True for 1 and 3; a PhysicsOnly component (2) has no query collision.
inline bool HasQuery(Type Value)
{
    return Value == QueryOnly || Value == QueryAndPhysics;
}
inline bool HasPhysics(Type Value)
{
    return Value == PhysicsOnly || Value == QueryAndPhysics;
}
} // namespace ECollisionEnabled

enum ECollisionChannel : uint8
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_Visibility,
    ECC_Camera,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,
    ECC_EngineTraceChannel1,
    ECC_EngineTraceChannel2,
    ECC_EngineTraceChannel3,
    ECC_EngineTraceChannel4,
    ECC_EngineTraceChannel5,
    ECC_EngineTraceChannel6,
    // Value 14, after 8 built-in and 6 engine channels; the project's 18 end at 31.
    ECC_GameTraceChannel1,
    ECC_GameTraceChannel2,
    ECC_GameTraceChannel3,
    ECC_GameTraceChannel4,
    ECC_GameTraceChannel5,
    ECC_GameTraceChannel6,
    ECC_GameTraceChannel7,
    ECC_GameTraceChannel8,
    ECC_GameTraceChannel9,
    ECC_GameTraceChannel10,
    ECC_GameTraceChannel11,
    ECC_GameTraceChannel12,
    ECC_GameTraceChannel13,
    ECC_GameTraceChannel14,
    ECC_GameTraceChannel15,
    ECC_GameTraceChannel16,
    ECC_GameTraceChannel17,
    ECC_GameTraceChannel18,
    // Equals 32, so a uint32 mask has exactly one bit per channel. It also sizes the collision
    // scene's array of trees, so it must stay last.
    ECC_MAX,
};

enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
};

enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics,
};

struct FHitResult
{
    DECLARE_USTRUCT(FHitResult);
    bool bBlockingHit = false;
    float Time = 1.f;
    float Distance = 0.f;
    FVector Location;
    FVector ImpactPoint;
    FVector ImpactNormal;
    FVector TraceStart;
    FVector TraceEnd;
    // Weak, so a stored hit does not keep the actor alive; it may be gone when read later.
    FWeakObjectPtr Actor;
    FWeakObjectPtr Component;

    AActor* GetActor() const;
};

struct FActorSpawnParameters
{
    FName Name;
    AActor* Owner = nullptr;
    // Runs on the new actor before its components initialise.
    std::function<void(AActor*)> CustomPreSpawnInitalization;
};
