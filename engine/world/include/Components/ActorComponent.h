// UActorComponent: a part of an actor, owned by it (its outer). A component is registered with
// its owner's world before it takes part in anything the world does.
#pragma once

#include "Engine/EngineTypes.h"

class UActorComponent : public UObject
{
    DECLARE_UCLASS(UActorComponent, UObject)

    // The flags come first, where they fill the room that the object's own members leave.
    bool bHasBeenCreated : 1 = false;
    bool bRegistered : 1 = false;
    bool bHasBeenInitialized : 1 = false;

public:
    using UObject::UObject;

    bool bWantsInitializeComponent = false;
    TArray<FName> ComponentTags;

    AActor* GetOwner() const;
    UWorld* GetWorld() const override;
    // Tags are names, so the test ignores letter case.
    bool ComponentHasTag(FName Tag) const { return !Tag.IsNone() && ComponentTags.Contains(Tag); }

    // The notification that a component made at run time exists; it comes before attachment and
    // registration.
    virtual void OnComponentCreated() { bHasBeenCreated = true; }
    bool HasBeenCreated() const { return bHasBeenCreated; }
    // A component instantiated from a content template gets the template's reflected values by
    // reflection and the rest of its settings from here.
    virtual void CopySettingsFromTemplate(const UActorComponent& /*Template*/) {}
    bool IsRegistered() const { return bRegistered; }
    void RegisterComponent();
    void RegisterComponentWithWorld(UWorld* InWorld);
    void UnregisterComponent();
    void InitializeComponent();
    bool HasBeenInitialized() const { return bHasBeenInitialized; }
    void DestroyComponent();
    // A destroyed component lets go of what refers to it before it is collected.
    virtual void OnComponentDestroyed() {}
    void PostInitProperties() override;

protected:
    virtual void OnRegister() {}
    virtual void OnUnregister() {}

private:
    UWorld* GetOwnersWorld() const;

    // The owner's world while registered, found once: a component's outers never change, and
    // every move of a registered component asks for its world.
    UWorld* CachedWorld = nullptr;
};
