// FPhysicsScene: the world's rigid-body simulation, behind an interface so that the world layer
// does not depend on the physics library. Bodies are made for registered primitives that
// simulate physics; components welded under a body add their shapes and masses to it.
#pragma once

#include "Engine/EngineTypes.h"

#include <functional>
#include <memory>

class UPrimitiveComponent;
class UWorld;

class FPhysicsScene
{
public:
    // Makes the physics scene of each new world. A physics library registers one at static
    // initialisation; without one, worlds have no simulation and only query collision.
    using FFactory = std::function<std::unique_ptr<FPhysicsScene>(UWorld*)>;
    static void SetFactory(FFactory Factory);
    static const FFactory& GetFactory();

    virtual ~FPhysicsScene() = default;
    // A primitive joined or left the world, or its physics-relevant settings changed.
    virtual void OnComponentRegistered(UPrimitiveComponent* Component) = 0;
    virtual void OnComponentUnregistered(UPrimitiveComponent* Component) = 0;
    virtual void OnComponentChanged(UPrimitiveComponent* Component) = 0;
    // A component was moved by game code (not by the simulation).
    virtual void OnComponentMoved(UPrimitiveComponent* Component, ETeleportType Teleport) = 0;
    // An actor's spawn finished: its components registered and it began play. A scene that builds
    // its bodies late can build the new ones now, while the components are in the cache.
    virtual void OnSpawnFinished() {}
    virtual void AddForce(UPrimitiveComponent* Component, const FVector& Force, bool bAccelChange) = 0;
    virtual void AddAngularImpulse(UPrimitiveComponent* Component, const FVector& Impulse, bool bVelChange) = 0;
    virtual FVector GetLinearVelocity(const UPrimitiveComponent* Component) const = 0;
    virtual FVector GetAngularVelocity(const UPrimitiveComponent* Component) const = 0;
    virtual float GetMass(const UPrimitiveComponent* Component) const = 0;
    // Advances the simulation and writes the bodies' placements back to their components.
    virtual void Step(float DeltaSeconds) = 0;

protected:
    // A scene keeps its serial for a registered component on the component, so that telling
    // whether it knows a live component looks in no table of its own.
    static uint64 GetSerial(const UPrimitiveComponent* Component);
    static void SetSerial(UPrimitiveComponent* Component, uint64 Serial);
};
