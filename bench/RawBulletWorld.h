// FRawBulletWorld: Bullet on its own, holding copies of another Bullet world's bodies (the same
// shapes, masses, inertia, places, materials and collision groups) in a world configured as the
// physics scene's, and stepping them as the physics scene does: fixed substeps of one Bullet step
// each, every dynamic body pushed by a central force. It is what the engine's frame is measured
// against.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

class FRawBulletWorld
{
public:
    FRawBulletWorld();
    ~FRawBulletWorld();
    FRawBulletWorld(const FRawBulletWorld&) = delete;
    FRawBulletWorld& operator=(const FRawBulletWorld&) = delete;

    // Copies the rigid bodies of Source from its First-th collision object on.
    void CopyBodies(const btDiscreteDynamicsWorld& Source, int32_t First = 0);
    // Removes the bodies copied from the First-th on.
    void RemoveBodiesFrom(int32_t First);
    // One frame of Seconds in substeps of StepSeconds, each dynamic body pushed with Acceleration
    // (m/s^2).
    void StepFrame(float Seconds, float StepSeconds, const btVector3& Acceleration);
    int32_t GetNumBodies() const { return static_cast<int32_t>(Bodies.size()); }

private:
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};
    std::vector<std::unique_ptr<btRigidBody>> Bodies;
};
