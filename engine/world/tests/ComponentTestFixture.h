// A world with a recording physics scene and a sensor profile, for tests of components and of
// the collision scene.
#pragma once

#include "Components/BoxComponent.h"
#include "Engine/CollisionScene.h"
#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "Engine/PhysicsScene.h"

#include <gtest/gtest.h>
#include <memory>

// Gives each test its own engine machine and a playing game world whose physics only logs
// registrations. SetUp defines the sensor profile before the world exists, installs the recorder
// before BeginPlay, and leaves World, Physics and Package for the test body. SpawnSensor then adds
// actors with a single box as root, and the two free functions check vectors and pairs of
// components. Physics is a plain pointer to an object handed over to the world, so it is usable
// only as long as the world keeps that scene.
inline const FName SensorProfile("Sensor");

// Records what the world tells its physics about components; simulates nothing.
class FRecordingPhysics : public FPhysicsScene
{
public:
    TArray<UPrimitiveComponent*> Registered;
    TArray<UPrimitiveComponent*> Unregistered;

    void OnComponentRegistered(UPrimitiveComponent* Component) override { Registered.Add(Component); }
    void OnComponentUnregistered(UPrimitiveComponent* Component) override { Unregistered.Add(Component); }
    void OnComponentChanged(UPrimitiveComponent*) override {}
    void OnComponentMoved(UPrimitiveComponent*, ETeleportType) override {}
    void AddForce(UPrimitiveComponent*, const FVector&, bool) override {}
    void AddAngularImpulse(UPrimitiveComponent*, const FVector&, bool) override {}
    FVector GetLinearVelocity(const UPrimitiveComponent*) const override { return FVector::ZeroVector; }
    FVector GetAngularVelocity(const UPrimitiveComponent*) const override { return FVector::ZeroVector; }
    float GetMass(const UPrimitiveComponent*) const override { return 0.f; }
    void Step(float) override {}
};

inline void ExpectNear(const FVector& Actual, const FVector& Expected)
{
    EXPECT_TRUE(Actual.Equals(Expected, 1e-3f)) << *Actual.ToString() << " vs " << *Expected.ToString();
}

inline void ExpectOverlapping(const UPrimitiveComponent* A, const UPrimitiveComponent* B, bool bExpected)
{
    // Asking both ways catches an update that reached only one of the two components.
    EXPECT_EQ(A->IsOverlappingComponent(B), bExpected);
    EXPECT_EQ(B->IsOverlappingComponent(A), bExpected);
}

class ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FEngineLoop::PreInit();
        Machine = std::make_unique<FMachine>("ComponentMachine");
        Scope = std::make_unique<FMachine::FScope>(*Machine);
        FCollisionProfile Sensor;
        Sensor.Name = SensorProfile;
        Sensor.CollisionEnabled = ECollisionEnabled::QueryOnly;
        Sensor.ObjectType = ECC_WorldDynamic;
        Sensor.DefaultResponse = ECR_Overlap;
        // The one exception to the overlap default: a box whose type becomes pawn stops
        // overlapping other sensors, which the collision tests rely on.
        Sensor.Responses[ECC_Pawn] = ECR_Ignore;
        GEngine->ProjectSettings.CollisionProfiles[SensorProfile] = Sensor;
        const FPhysicsScene::FFactory Factory = FPhysicsScene::GetFactory();
        // With an empty factory the world cannot get a scene from a registered one. The factory is
        // shared static state, so the saved one goes back right after the world is made.
        FPhysicsScene::SetFactory({});
        World = UWorld::CreateWorld(EWorldType::Game, FName("ComponentMap"));
        FPhysicsScene::SetFactory(Factory);
        auto Recording = std::make_unique<FRecordingPhysics>();
        // Taken before the move below, which empties Recording.
        Physics = Recording.get();
        World->SetPhysicsScene(std::move(Recording));
        GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(World);
        World->BeginPlay();
        Package = CreatePackage("/Game/ComponentContent");
    }

    void TearDown() override
    {
        // The scope was built on the machine, so it has to go first.
        Scope.reset();
        Machine.reset();
    }

    // An actor whose root is a sensor box at Location, registered unless asked not to.
    UBoxComponent* SpawnSensor(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator,
                               bool bRegister = true)
    {
        AActor* Actor = World->SpawnActor(AActor::StaticClass());
        auto* Root = NewObject<UBoxComponent>(Actor);
        Root->SetCollisionProfileName(SensorProfile);
        Root->SetWorldTransform(FTransform(Rotation, Location));
        Actor->SetRootComponent(Root);
        if (bRegister)
        {
            // Registered last, so the box enters the world already placed and with its collision
            // set.
            Root->RegisterComponent();
        }
        return Root;
    }

    std::unique_ptr<FMachine> Machine;
    std::unique_ptr<FMachine::FScope> Scope;
    UWorld* World = nullptr;
    FRecordingPhysics* Physics = nullptr;
    UPackage* Package = nullptr;
};
