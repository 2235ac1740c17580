/*
 * Keeps its own rigid bodies in step with a Bullet world: each copy is appended to Bodies and
 * World together, and removal pops from the back, so a count taken before a batch is enough to
 * undo it. Later steps push and advance whatever Bodies holds at that moment.
 */
#include "RawBulletWorld.h"

#include <cmath>

namespace
{
// Zero maps to zero both ways, as Bullet writes a static body's mass and inverse mass both as 0;
// an inverse mass of 0.5 gives 2.
btScalar Inverse(btScalar Value)
{
    return Value != 0.f ? 1.f / Value : 0.f;
}
} // namespace

FRawBulletWorld::FRawBulletWorld()
{
    // As the physics scene has it: only the active bodies' boxes are refreshed each step.
    World.setForceUpdateAllAabbs(false);
}

FRawBulletWorld::~FRawBulletWorld()
{
    // World holds plain pointers, and Bodies, declared after it, is destroyed first, so the bodies
    // must leave World here.
    RemoveBodiesFrom(0);
}

void FRawBulletWorld::CopyBodies(const btDiscreteDynamicsWorld& Source, int32_t First)
{
    // Set before any body is added, because addRigidBody hands the world's gravity to the body.
    World.setGravity(Source.getGravity());
    const btCollisionObjectArray& Objects = Source.getCollisionObjectArray();
    for (int32_t Index = First; Index < Objects.size(); ++Index)
    {
        const btRigidBody* Original = btRigidBody::upcast(Objects[Index]);
        if (!Original)
        {
            continue;
        }
        const btVector3& InverseInertia = Original->getInvInertiaDiagLocal();
        const btVector3 Inertia(Inverse(InverseInertia.x()), Inverse(InverseInertia.y()), Inverse(InverseInertia.z()));
        // The shape is shared with the source, not cloned, so it must outlive the copy's use.
        btRigidBody::btRigidBodyConstructionInfo Info(Inverse(Original->getInvMass()), nullptr,
                                                      const_cast<btCollisionShape*>(Original->getCollisionShape()),
                                                      Inertia);
        Info.m_startWorldTransform = Original->getWorldTransform();
        Info.m_friction = Original->getFriction();
        Info.m_rollingFriction = Original->getRollingFriction();
        Info.m_restitution = Original->getRestitution();
        Info.m_linearDamping = Original->getLinearDamping();
        Info.m_angularDamping = Original->getAngularDamping();
        Info.m_linearSleepingThreshold = Original->getLinearSleepingThreshold();
        Info.m_angularSleepingThreshold = Original->getAngularSleepingThreshold();
        auto Copy = std::make_unique<btRigidBody>(Info);
        Copy->setCollisionFlags(Original->getCollisionFlags());
        Copy->setLinearVelocity(Original->getLinearVelocity());
        Copy->setAngularVelocity(Original->getAngularVelocity());
        const btBroadphaseProxy* Proxy = Original->getBroadphaseHandle();
        World.addRigidBody(Copy.get(), Proxy->m_collisionFilterGroup, Proxy->m_collisionFilterMask);
        Bodies.push_back(std::move(Copy));
    }
}

void FRawBulletWorld::RemoveBodiesFrom(int32_t First)
{
    while (static_cast<int32_t>(Bodies.size()) > First)
    {
        World.removeRigidBody(Bodies.back().get());
        Bodies.pop_back();
    }
}

void FRawBulletWorld::StepFrame(float Seconds, float StepSeconds, const btVector3& Acceleration)
{
    // Rounded, not truncated: a quotient of 1.9999 must give 2 substeps.
    const int32_t SubSteps = static_cast<int32_t>(std::lround(Seconds / StepSeconds));
    for (int32_t Step = 0; Step < SubSteps; ++Step)
    {
        for (const std::unique_ptr<btRigidBody>& Body : Bodies)
        {
            if (Body->getInvMass() > 0.f)
            {
                // Force is acceleration times mass. Bullet clears forces after a step, so each
                // substep applies it again.
                Body->applyCentralForce(Acceleration * Inverse(Body->getInvMass()));
                Body->activate(true);
            }
        }
        // With zero maximum substeps Bullet takes exactly one step of the given length, without
        // interpolation.
        World.stepSimulation(StepSeconds, 0, StepSeconds);
    }
}
