/*
 * Builds a world from a map's JSON: the world is created, its settings are filled, and then the
 * actors are placed in file order. PlaceActor checks an entry's class, name and transform before
 * it spawns anything, and writes component and actor values from a callback that runs during the
 * spawn. Once the world exists, ReadMap sends each error through Fail, which discards the world
 * along with the actors placed so far.
 */
#include "MapReader.h"

#include "AssetPaths.h"
#include "Content/ContentLoader.h"
#include "DiscardObjects.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "PropertyReader.h"

namespace
{
UActorComponent* FindOwnedComponent(const AActor* Actor, FName Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
    {
        if (Component->GetFName() == Name)
        {
            return Component;
        }
    }
    return nullptr;
}

// One entry of a map's "actors": the actor spawned with its transform; its templates' collision
// settings, its components' values and its own values are set before its components initialise.
FContentStatus PlaceActor(FContentLoader& Loader, const FContentFile& File, const FJson& Entry, const FJsonPlace& Place,
                          UWorld* World)
{
    if (FContentStatus Status = File.ExpectObject(
            Entry, Place, {"name", "class", "location", "rotation", "scale", "properties", "components"});
        !Status)
    {
        return Status;
    }
    const TContentResult<FString> Name = File.ReadString(Entry, "name", Place, false);
    const TContentResult<FString> ClassName = File.ReadString(Entry, "class", Place, true);
    if (!Name || !ClassName)
    {
        return !Name ? Name.GetError() : ClassName.GetError();
    }
    // Later errors for a named actor show its name beside its index, as in /actors/3/class (actor
    // Piece_L).
    const FJsonPlace Labelled =
        Name.GetValue().IsEmpty() ? Place : Place.WithLabel(FString("actor ") + Name.GetValue());
    const TContentResult<UClass*> Class = Loader.FindOrLoadClass(ClassName.GetValue());
    if (!Class)
    {
        return File.Locate(Class.GetError(), Labelled / "class");
    }
    if (!Class.GetValue()->IsChildOf<AActor>())
    {
        return File.Error(Labelled / "class", ClassName.GetValue() + FString(" is not an actor class"));
    }
    // Either flag alone is enough to refuse the class.
    if (Class.GetValue()->HasAnyClassFlags(CLASS_NotPlaceable | CLASS_Abstract))
    {
        return File.Error(Labelled / "class", ClassName.GetValue() + FString(" is not placeable"));
    }
    // Names must be unique within the level, so this has to run before the spawn. Unnamed entries
    // skip it and are spawned with NAME_None.
    if (!Name.GetValue().IsEmpty() && StaticFindObject(nullptr, World->PersistentLevel, Name.GetValue()))
    {
        return File.Error(Labelled / "name", FString("an actor named ") + Name.GetValue() + " is placed already");
    }
    const TContentResult<FVector> Location = File.ReadVector(Entry, "location", Labelled, FVector::ZeroVector);
    const TContentResult<FVector> Rotation = File.ReadVector(Entry, "rotation", Labelled, FVector::ZeroVector);
    const TContentResult<FVector> Scale = File.ReadVector(Entry, "scale", Labelled, FVector::OneVector);
    // A vector that the entry leaves out takes its default: zero for location and rotation, one
    // for scale. If several are faulty, the first in this order is reported.
    for (const TContentResult<FVector>* Vector : {&Location, &Rotation, &Scale})
    {
        if (!*Vector)
        {
            return Vector->GetError();
        }
    }
    const FVector& Angles = Rotation.GetValue();
    // The rotation is given as pitch, yaw and roll in degrees, so [0, 90, 0] turns the actor a
    // quarter turn about the vertical axis.
    const FTransform Transform(FRotator(Angles.X, Angles.Y, Angles.Z), Location.GetValue(), Scale.GetValue());

    // The callback below returns nothing, so it reports through this variable, which starts out as
    // success.
    FContentStatus Status;
    FActorSpawnParameters Parameters;
    Parameters.Name = Name.GetValue().IsEmpty() ? NAME_None : FName(Name.GetValue());
    Parameters.CustomPreSpawnInitalization = [&](AActor* Actor)
    {
        FPropertyReader Reader(Loader, File, EPropertyScope::Instance);
        if (const auto Components = Entry.find("components"); Components != Entry.end())
        {
            if (!Components->is_object())
            {
                // Returning here leaves only the callback, not PlaceActor, so the error has to be
                // stored first.
                Status = File.Error(Labelled / "components", "expected an object of component names and values");
                return;
            }
            for (const auto& Item : Components->items())
            {
                UActorComponent* Component = FindOwnedComponent(Actor, FName(Item.key()));
                if (!Component)
                {
                    Status = File.Error(
                        Labelled / "components" / Item.key(),
                        FString::Printf("%s has no component %s", *ClassName.GetValue(), Item.key().c_str()));
                    return;
                }
                Status = Reader.SetProperties(Component, Item.value(), Labelled / "components" / Item.key());
                if (!Status)
                {
                    return;
                }
            }
        }
        if (const auto Values = Entry.find("properties"); Values != Entry.end())
        {
            // A failed component has already returned above, so this assignment can only replace a
            // success.
            Status = Reader.SetProperties(Actor, *Values, Labelled / "properties");
        }
    };
    if (!World->SpawnActor(Class.GetValue(), &Transform, Parameters))
    {
        return File.Error(Labelled, ClassName.GetValue() + FString(" could not be spawned"));
    }
    // The actor may have spawned although one of its values failed to read. It is left in the
    // world, and the caller discards both.
    return Status;
}
} // namespace

TContentResult<UWorld*> ReadMap(FContentLoader& Loader, const FContentFile& File, const FString& MapPath,
                                UClass* SettingsClass)
{
    const FJsonPlace Top;
    // Checked before the world is created, so a plain return is enough and there is nothing to
    // discard.
    if (FContentStatus Status = File.ExpectObject(File.Root(), Top, {"worldSettings", "actors"}); !Status)
    {
        return Status.GetError();
    }
    UWorld* World =
        UWorld::CreateWorld(EWorldType::Game, FName(AssetPaths::AssetNameOf(MapPath.ToStdString())), SettingsClass);
    // From here on an error must leave through this helper; a plain return would leave the
    // half-built world behind.
    const auto Fail = [World](const FContentError& Error) -> TContentResult<UWorld*>
    {
        DiscardWorld(World);
        return Error;
    };
    // Both the section and its "properties" may be absent, and the settings then keep the values
    // they were created with.
    if (const auto Settings = File.Root().find("worldSettings"); Settings != File.Root().end())
    {
        const FJsonPlace Place = Top / "worldSettings";
        if (FContentStatus Status = File.ExpectObject(*Settings, Place, {"properties"}); !Status)
        {
            return Fail(Status.GetError());
        }
        if (const auto Values = Settings->find("properties"); Values != Settings->end())
        {
            FPropertyReader Reader(Loader, File, EPropertyScope::Instance);
            if (FContentStatus Status = Reader.SetProperties(World->GetWorldSettings(), *Values, Place / "properties");
                !Status)
            {
                return Fail(Status.GetError());
            }
        }
    }
    // A map without "actors" is read as one with an empty list. The empty array is a named local
    // so that the reference below stays valid to the end of the function.
    const FJson NoActors = FJson::array();
    const FJson& Actors = File.Root().contains("actors") ? File.Root()["actors"] : NoActors;
    if (FContentStatus Status = File.ExpectArray(Actors, Top / "actors"); !Status)
    {
        return Fail(Status.GetError());
    }
    for (size_t Index = 0; Index < Actors.size(); ++Index)
    {
        // The first entry that fails ends the loop, and the actors placed before it go with the
        // world.
        if (FContentStatus Status = PlaceActor(Loader, File, Actors[Index], Top / "actors" / Index, World); !Status)
        {
            return Fail(Status.GetError());
        }
    }
    return World;
}
