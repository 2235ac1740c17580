/*
 * A content class is built in place: the class object is made first, then filled with default
 * overrides, component templates and event tables. A component entry makes a template inside the
 * class and sets its properties, then the mass and collision if it is a primitive. The steps
 * report failure as a status and undo nothing themselves; ReadContentClass gives up the class and
 * its package when one fails. Collision names are looked up in the engine's current project
 * settings, so GEngine must hold the right settings before a class is read.
 */
#include "ClassReader.h"

#include "AssetPaths.h"
#include "CollisionNames.h"
#include "Components/PrimitiveComponent.h"
#include "Content/ContentLoader.h"
#include "DiscardObjects.h"
#include "Engine/Engine.h"
#include "EventTable.h"
#include "PropertyReader.h"

namespace
{
// A "collision" block of a primitive template: a profile, or the project's default responses of
// its custom channels, then the kind of collision, the object type and responses by channel.
FContentStatus ReadCollision(const FContentFile& File, const FJson& Collision, const FJsonPlace& Place,
                             UPrimitiveComponent* Primitive)
{
    const FProjectSettings& Settings = GEngine->ProjectSettings;
    if (FContentStatus Status =
            File.ExpectObject(Collision, Place, {"profile", "collisionEnabled", "objectType", "responses"});
        !Status)
    {
        return Status;
    }
    const TContentResult<FString> Profile = File.ReadString(Collision, "profile", Place, false);
    const TContentResult<FString> Enabled = File.ReadString(Collision, "collisionEnabled", Place, false);
    const TContentResult<FString> ObjectType = File.ReadString(Collision, "objectType", Place, false);
    // All three keys are read before any is applied, so a value of the wrong kind leaves the
    // primitive untouched.
    if (FContentStatus Status = FirstFailure({&Profile, &Enabled, &ObjectType}); !Status)
    {
        return Status.GetError();
    }
    // Without a profile the component keeps the responses it started with.
    if (!Profile.GetValue().IsEmpty() && Settings.FindProfile(FName(Profile.GetValue())))
    {
        // The profile is applied first, so that the more specific keys below have the last word.
        Primitive->SetCollisionProfileName(FName(Profile.GetValue()));
    }
    else if (!Profile.GetValue().IsEmpty())
    {
        return File.Error(Place / "profile", FString("unknown collision profile ") + Profile.GetValue());
    }
    // An absent key reads as an empty string and leaves the current setting alone; a name that is
    // given but unknown is an error.
    if (!Enabled.GetValue().IsEmpty())
    {
        const auto Kind = CollisionNames::FindCollisionEnabled(Enabled.GetValue().ToStdString());
        if (!Kind)
        {
            return File.Error(Place / "collisionEnabled", FString("unknown collision kind ") + Enabled.GetValue());
        }
        Primitive->SetCollisionEnabled(*Kind);
    }
    if (!ObjectType.GetValue().IsEmpty())
    {
        const auto Channel = CollisionNames::FindChannel(Settings, ObjectType.GetValue().ToStdString());
        if (!Channel)
        {
            return File.Error(Place / "objectType", FString("unknown collision channel ") + ObjectType.GetValue());
        }
        Primitive->SetCollisionObjectType(*Channel);
    }
    const auto Responses = Collision.find("responses");
    if (Responses == Collision.end())
    {
        return {};
    }
    if (!Responses->is_object())
    {
        return File.Error(Place / "responses", "expected an object of channel names and responses");
    }
    for (const auto& Item : Responses->items())
    {
        const auto Channel = CollisionNames::FindChannel(Settings, Item.key());
        // A value that is not a string becomes nullopt, so it gets the same message as an unknown
        // response name.
        const auto Response =
            Item.value().is_string() ? CollisionNames::FindResponse(Item.value().get<std::string>()) : std::nullopt;
        if (!Channel || !Response)
        {
            // With both the channel and the response wrong, the message speaks of the channel.
            return File.Error(Place / "responses" / Item.key(),
                              !Channel ? FString("unknown collision channel ") + FString(Item.key())
                                       : FString("expected Ignore, Overlap or Block"));
        }
        Primitive->SetCollisionResponseToChannel(*Channel, *Response);
    }
    return {};
}

// The search climbs from Class through its ancestors and steps over those that are not content
// classes, as the cast fails for them. The template nearest to Class is returned; null means that
// no class in the chain has one of that name.
UObject* FindTemplate(const UClass* Class, FName Name)
{
    for (; Class; Class = Class->GetSuperClass())
    {
        if (const UContentClass* Content = Cast<UContentClass>(Class))
        {
            for (UObject* Template : Content->ComponentTemplates)
            {
                if (Template->GetFName() == Name)
                {
                    return Template;
                }
            }
        }
    }
    return nullptr;
}

// Class must be an actor class, since the cast of its default object is used unchecked;
// ReadContentClass makes sure of this before it reads components. The default object is searched
// as well as the templates, so a component it already carries also takes up its name.
bool HasComponentNamed(UClass* Class, FName Name)
{
    if (FindTemplate(Class, Name))
    {
        return true;
    }
    const AActor* Defaults = Cast<AActor>(Class->GetDefaultObject());
    for (const UActorComponent* Component : Defaults->GetComponents())
    {
        if (Component->GetFName() == Name)
        {
            return true;
        }
    }
    return false;
}

// One entry of a content class's "components": a template made inside the class, set up as the
// entry says, and the index of the template it attaches to.
FContentStatus ReadComponentTemplate(FContentLoader& Loader, const FContentFile& File, const FJson& Entry,
                                     const FJsonPlace& Place, UContentClass* Class)
{
    if (FContentStatus Status =
            File.ExpectObject(Entry, Place, {"name", "class", "attachTo", "properties", "collision", "massInKg"});
        !Status)
    {
        return Status;
    }
    const TContentResult<FString> Name = File.ReadString(Entry, "name", Place, true);
    const TContentResult<FString> ClassName = File.ReadString(Entry, "class", Place, true);
    const TContentResult<FString> AttachTo = File.ReadString(Entry, "attachTo", Place, false);
    if (FContentStatus Status = FirstFailure({&Name, &ClassName, &AttachTo}); !Status)
    {
        return Status.GetError();
    }
    // From here on errors carry the component's name, which says more than an index such as
    // /components/3.
    const FJsonPlace Labelled = Place.WithLabel(FString("component ") + Name.GetValue());
    const TContentResult<UClass*> ComponentClass = Loader.FindOrLoadClass(ClassName.GetValue());
    if (!ComponentClass)
    {
        return File.Locate(ComponentClass.GetError(), Labelled / "class");
    }
    if (!ComponentClass.GetValue()->IsChildOf<UActorComponent>() ||
        ComponentClass.GetValue()->HasAnyClassFlags(CLASS_Abstract))
    {
        return File.Error(Labelled / "class", ClassName.GetValue() + FString(" is not a component class"));
    }
    // Names must be unique along the whole chain of classes, so an entry cannot replace or
    // reconfigure an inherited component. It also means that attachTo matches one template at
    // most.
    if (HasComponentNamed(Class, FName(Name.GetValue())))
    {
        return File.Error(Labelled / "name", FString("a component named ") + Name.GetValue() + " exists already");
    }
    int32 ParentIndex = INDEX_NONE;
    if (!AttachTo.GetValue().IsEmpty())
    {
        // Only templates already added to this class are searched, so a parent must be listed
        // before its children and an entry cannot attach to itself. For the entries Root, then
        // Mesh with attachTo Root, Root keeps INDEX_NONE and Mesh gets 0.
        for (int32 Index = 0; Index < Class->ComponentTemplates.Num(); ++Index)
        {
            if (Class->ComponentTemplates[Index]->GetFName() == FName(AttachTo.GetValue()))
            {
                ParentIndex = Index;
            }
        }
        // Both ends must be scene components. The index is tested first, as INDEX_NONE must not
        // index the array.
        if (ParentIndex == INDEX_NONE || !Class->ComponentTemplates[ParentIndex]->IsA<USceneComponent>() ||
            !ComponentClass.GetValue()->IsChildOf<USceneComponent>())
        {
            return File.Error(Labelled / "attachTo",
                              FString("no earlier scene component named ") + AttachTo.GetValue() + " to attach to");
        }
    }
    UObject* Template =
        StaticConstructObject(ComponentClass.GetValue(), Class, FName(Name.GetValue()), RF_ArchetypeObject);
    // The two arrays run in parallel: a parent index belongs to the template at the same position,
    // so an addition must go to both.
    Class->ComponentTemplates.Add(Template);
    Class->ComponentTemplateParents.Add(ParentIndex);
    // The template is already listed when its properties are read, so a failure from here on
    // leaves it in the class, which the caller discards whole.
    if (const auto Properties = Entry.find("properties"); Properties != Entry.end())
    {
        FPropertyReader Reader(Loader, File, EPropertyScope::Defaults);
        if (FContentStatus Status = Reader.SetProperties(Template, *Properties, Labelled / "properties"); !Status)
        {
            return Status;
        }
    }
    UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Template);
    const auto Collision = Entry.find("collision");
    const auto Mass = Entry.find("massInKg");
    // A key that could have no effect is an error instead of being ignored.
    if (!Primitive && (Collision != Entry.end() || Mass != Entry.end()))
    {
        return File.Error(Labelled, "collision and mass belong to primitive components only");
    }
    if (!Primitive)
    {
        return {};
    }
    if (Mass != Entry.end())
    {
        // The kind is tested first, because get<double> throws on a value that is not a number,
        // and loading must not throw.
        if (!Mass->is_number() || Mass->get<double>() <= 0.0)
        {
            return File.Error(Labelled / "massInKg", "expected a mass in kilograms above 0");
        }
        if (FContentStatus Status = File.ExpectFloats(*Mass, Labelled / "massInKg"); !Status)
        {
            return Status;
        }
        Primitive->SetMassOverrideInKg(NAME_None, Mass->get<float>(), true);
    }
    if (Collision == Entry.end())
    {
        return {};
    }
    return ReadCollision(File, *Collision, Labelled / "collision", Primitive);
}
} // namespace

TContentResult<UClass*> ReadContentClass(FContentLoader& Loader, const FContentFile& File, const FString& AssetPath,
                                         UClass* Parent)
{
    const FJsonPlace Top;
    UPackage* Package = CreatePackage(AssetPath);
    UContentClass* Class =
        UContentClass::Create(Package, FName(AssetPaths::AssetNameOf(AssetPath.ToStdString())), Parent);
    // Both objects are discarded, as FindOrLoadClass would otherwise find the half-read class by
    // its path and hand it out.
    const auto Fail = [&](const FContentError& Error) -> TContentResult<UClass*>
    {
        DiscardObjects({Class, Package});
        return Error;
    };
    UObject* Defaults = Class->GetDefaultObject();
    if (const auto Values = File.Root().find("defaults"); Values != File.Root().end())
    {
        std::vector<FProperty*> Overridden;
        FPropertyReader Reader(Loader, File, EPropertyScope::Defaults);
        if (FContentStatus Status = Reader.SetProperties(Defaults, *Values, Top / "defaults", &Overridden); !Status)
        {
            return Fail(Status.GetError());
        }
        for (FProperty* Property : Overridden)
        {
            Class->AddDefaultOverride(Property);
        }
    }
    if (const auto Components = File.Root().find("components"); Components != File.Root().end())
    {
        if (!Class->IsChildOf<AActor>())
        {
            return Fail(File.Error(Top / "components", "only actor classes have components"));
        }
        if (FContentStatus Status = File.ExpectArray(*Components, Top / "components"); !Status)
        {
            return Fail(Status.GetError());
        }
        for (size_t Index = 0; Index < Components->size(); ++Index)
        {
            if (FContentStatus Status =
                    ReadComponentTemplate(Loader, File, (*Components)[Index], Top / "components" / Index, Class);
                !Status)
            {
                return Fail(Status.GetError());
            }
        }
    }
    // Events are read last, against a class that already has its defaults and templates.
    if (const auto Events = File.Root().find("events"); Events != File.Root().end())
    {
        if (FContentStatus Status = ReadEventTables(Loader, File, *Events, Top / "events", Class); !Status)
        {
            return Fail(Status.GetError());
        }
    }
    return static_cast<UClass*>(Class);
}
