#include "Content/ContentLoader.h"

#include "CollisionNames.h"
#include "Components/PrimitiveComponent.h"
#include "ContentFile.h"
#include "Engine/Engine.h"
#include "EventTable.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "PropertyReader.h"

namespace
{
const std::string GamePrefix = "/Game/";

// The first of several reads that failed; ok when all of them succeeded.
FContentStatus FirstFailure(std::initializer_list<const TContentResult<FString>*> Reads)
{
    for (const TContentResult<FString>* Read : Reads)
    {
        if (!*Read)
        {
            return Read->GetError();
        }
    }
    return {};
}
const std::string MapsPrefix = "/Game/Maps/";

// "/Game/Pieces/BP_Piece" -> "BP_Piece".
std::string AssetNameOf(const std::string& AssetPath)
{
    return AssetPath.substr(AssetPath.rfind('/') + 1);
}

// The path of the object an asset file makes: "/Game/Pieces/BP_Piece.BP_Piece".
FString ObjectPathOf(const std::string& AssetPath)
{
    return FString(AssetPath + "." + AssetNameOf(AssetPath));
}

bool IsAssetPath(const std::string& Path)
{
    return Path.starts_with(GamePrefix) && Path.find_first_of(".:") == std::string::npos;
}

FContentError Unattributed(const FString& Reason)
{
    return FContentError{"", "", Reason};
}

// Destroys what a failed load made, so that nothing of it stays findable or runs.
void Discard(std::initializer_list<UObject*> Objects)
{
    for (UObject* Object : Objects)
    {
        if (Object)
        {
            Object->MarkPendingKill();
        }
    }
    CollectGarbage();
}

void DiscardWorld(UWorld* World)
{
    for (AActor* Actor : TArray<AActor*>(World->GetActors()))
    {
        World->DestroyActor(Actor);
    }
    Discard({World, World->GetOutermost()});
}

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
    if (FContentStatus Status = FirstFailure({&Profile, &Enabled, &ObjectType}); !Status)
    {
        return Status.GetError();
    }
    // Without a profile the component keeps the responses it started with.
    if (!Profile.GetValue().IsEmpty() && Settings.FindProfile(FName(Profile.GetValue())))
    {
        Primitive->SetCollisionProfileName(FName(Profile.GetValue()));
    }
    else if (!Profile.GetValue().IsEmpty())
    {
        return File.Error(Place / "profile", FString("unknown collision profile ") + Profile.GetValue());
    }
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
        const auto Response =
            Item.value().is_string() ? CollisionNames::FindResponse(Item.value().get<std::string>()) : std::nullopt;
        if (!Channel || !Response)
        {
            return File.Error(Place / "responses" / Item.key(),
                              !Channel ? FString("unknown collision channel ") + FString(Item.key())
                                       : FString("expected Ignore, Overlap or Block"));
        }
        Primitive->SetCollisionResponseToChannel(*Channel, *Response);
    }
    return {};
}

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
    if (HasComponentNamed(Class, FName(Name.GetValue())))
    {
        return File.Error(Labelled / "name", FString("a component named ") + Name.GetValue() + " exists already");
    }
    int32 ParentIndex = INDEX_NONE;
    if (!AttachTo.GetValue().IsEmpty())
    {
        for (int32 Index = 0; Index < Class->ComponentTemplates.Num(); ++Index)
        {
            if (Class->ComponentTemplates[Index]->GetFName() == FName(AttachTo.GetValue()))
            {
                ParentIndex = Index;
            }
        }
        if (ParentIndex == INDEX_NONE || !Class->ComponentTemplates[ParentIndex]->IsA<USceneComponent>() ||
            !ComponentClass.GetValue()->IsChildOf<USceneComponent>())
        {
            return File.Error(Labelled / "attachTo",
                              FString("no earlier scene component named ") + AttachTo.GetValue() + " to attach to");
        }
    }
    UObject* Template =
        StaticConstructObject(ComponentClass.GetValue(), Class, FName(Name.GetValue()), RF_ArchetypeObject);
    Class->ComponentTemplates.Add(Template);
    Class->ComponentTemplateParents.Add(ParentIndex);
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
        if (!Mass->is_number() || Mass->get<float>() <= 0.f)
        {
            return File.Error(Labelled / "massInKg", "expected a mass in kilograms above 0");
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

FContentLoader::FContentLoader(std::filesystem::path InContentRoot) : ContentRoot(std::move(InContentRoot))
{
}

FString FContentLoader::RelativeName(const std::filesystem::path& File) const
{
    return FString(File.lexically_relative(ContentRoot).generic_string());
}

TContentResult<std::filesystem::path> FContentLoader::FileOfAsset(const FString& AssetPath) const
{
    const std::string Path = AssetPath.ToStdString();
    const std::string Relative = Path.substr(std::min(Path.size(), GamePrefix.size()));
    bool bSafe = IsAssetPath(Path) && !Relative.empty() && !Relative.ends_with("/");
    for (size_t Start = 0; bSafe && Start < Relative.size();)
    {
        const size_t End = std::min(Relative.find('/', Start), Relative.size());
        const std::string Segment = Relative.substr(Start, End - Start);
        bSafe = !Segment.empty() && Segment != "." && Segment != "..";
        for (const char Character : Segment)
        {
            bSafe =
                bSafe && (std::isalnum(static_cast<unsigned char>(Character)) || Character == '_' || Character == '-');
        }
        Start = End + 1;
    }
    if (!bSafe)
    {
        return Unattributed(AssetPath + FString(" is not an asset path (/Game/Folder/Name)"));
    }
    return ContentRoot / (Relative + ".json");
}

namespace
{
// Reads the optional array Key of Root, whose entries are objects with only the given keys,
// entry by entry through ReadEntry(Entry, Place, Index); the first error stops it.
template <typename TReadEntry>
FContentStatus ReadEntries(const FContentFile& File, const FJson& Root, const char* Key, const FJsonPlace& Top,
                           std::initializer_list<std::string_view> AllowedKeys, TReadEntry ReadEntry)
{
    const FJson Empty = FJson::array();
    const FJson& Entries = Root.contains(Key) ? Root[Key] : Empty;
    if (FContentStatus Status = File.ExpectArray(Entries, Top / Key); !Status)
    {
        return Status;
    }
    for (size_t Index = 0; Index < Entries.size(); ++Index)
    {
        const FJsonPlace Place = Top / Key / Index;
        if (FContentStatus Status = File.ExpectObject(Entries[Index], Place, AllowedKeys); !Status)
        {
            return Status;
        }
        if (FContentStatus Status = ReadEntry(Entries[Index], Place, Index); !Status)
        {
            return Status;
        }
    }
    return {};
}

// The project's own channels take the game channels in order: the first is
// ECC_GameTraceChannel1.
FContentStatus ReadCollisionChannel(const FContentFile& File, const FJson& Entry, const FJsonPlace& Place, size_t Index,
                                    FProjectSettings& Settings)
{
    const TContentResult<FString> Name = File.ReadString(Entry, "Name", Place, true);
    const TContentResult<FString> Default = File.ReadString(Entry, "DefaultResponse", Place, true);
    if (!Name || !Default)
    {
        return !Name ? Name.GetError() : Default.GetError();
    }
    const std::string ChannelName = Name.GetValue().ToStdString();
    if (CollisionNames::IsEngineChannel(ChannelName) || Settings.CustomChannels.count(FName(ChannelName)))
    {
        return File.Error(Place / "Name", FString("the channel ") + Name.GetValue() + " exists already");
    }
    const int32 ChannelIndex = int32(ECC_GameTraceChannel1) + int32(Index);
    if (ChannelIndex >= int32(ECC_MAX))
    {
        return File.Error(Place, "more custom collision channels than the engine has");
    }
    const auto Response = CollisionNames::FindResponse(Default.GetValue().ToStdString());
    if (!Response)
    {
        return File.Error(Place / "DefaultResponse", "expected Ignore, Overlap or Block");
    }
    const ECollisionChannel Channel = ECollisionChannel(ChannelIndex);
    Settings.CustomChannels[FName(ChannelName)] = Channel;
    Settings.CustomChannelDefaults[Channel] = *Response;
    return {};
}

FContentStatus ReadCollisionProfile(const FContentFile& File, const FJson& Entry, const FJsonPlace& Place,
                                    FProjectSettings& Settings)
{
    const TContentResult<FString> Name = File.ReadString(Entry, "Name", Place, true);
    const TContentResult<FString> Enabled = File.ReadString(Entry, "CollisionEnabled", Place, true);
    const TContentResult<FString> ObjectType = File.ReadString(Entry, "ObjectType", Place, true);
    const TContentResult<FString> Default = File.ReadString(Entry, "DefaultResponse", Place, true);
    if (FContentStatus Status = FirstFailure({&Name, &Enabled, &ObjectType, &Default}); !Status)
    {
        return Status.GetError();
    }
    FCollisionProfile Profile;
    Profile.Name = FName(Name.GetValue());
    const auto Kind = CollisionNames::FindCollisionEnabled(Enabled.GetValue().ToStdString());
    const auto Object = CollisionNames::FindChannel(Settings, ObjectType.GetValue().ToStdString());
    const auto Response = CollisionNames::FindResponse(Default.GetValue().ToStdString());
    if (!Kind || !Object || !Response)
    {
        return File.Error(!Kind ? Place / "CollisionEnabled"
                                : (!Object ? Place / "ObjectType" : Place / "DefaultResponse"),
                          !Kind ? "unknown collision kind"
                                : (!Object ? "unknown collision channel" : "expected Ignore, Overlap or Block"));
    }
    Profile.CollisionEnabled = *Kind;
    Profile.ObjectType = *Object;
    Profile.DefaultResponse = *Response;
    // Custom channels that the profile leaves out answer with their own default.
    Profile.Responses = Settings.CustomChannelDefaults;
    const FJson NoResponses = FJson::object();
    const FJson& Responses = Entry.contains("Responses") ? Entry["Responses"] : NoResponses;
    if (!Responses.is_object())
    {
        return File.Error(Place / "Responses", "expected an object of channel names and responses");
    }
    for (const auto& Item : Responses.items())
    {
        const auto Channel = CollisionNames::FindChannel(Settings, Item.key());
        const auto ChannelResponse =
            Item.value().is_string() ? CollisionNames::FindResponse(Item.value().get<std::string>()) : std::nullopt;
        if (!Channel || !ChannelResponse)
        {
            return File.Error(Place / "Responses" / Item.key(),
                              !Channel ? "unknown collision channel" : "expected Ignore, Overlap or Block");
        }
        Profile.Responses[*Channel] = *ChannelResponse;
    }
    Settings.CollisionProfiles[Profile.Name] = Profile;
    return {};
}
} // namespace

TContentResult<const FProjectSettings*> FContentLoader::LoadProject(const FString& ProjectFile)
{
    if (!GEngine)
    {
        return Unattributed("no engine: open a machine's scope before loading content");
    }
    const std::filesystem::path Path = ContentRoot / ProjectFile.ToStdString();
    const TContentResult<FContentFile> Read = FContentFile::Read(Path, RelativeName(Path));
    if (!Read)
    {
        return Read.GetError();
    }
    const FContentFile& File = Read.GetValue();
    const FJson& Root = File.Root();
    const FJsonPlace Top;
    if (FContentStatus Status =
            File.ExpectObject(Root, Top,
                              {"ProjectName", "GameModeClassName", "WorldSettingsClassName", "DefaultMap",
                               "ActionMappings", "AxisMappings", "CollisionChannels", "CollisionProfiles"});
        !Status)
    {
        return Status.GetError();
    }
    FProjectSettings Settings;
    const TContentResult<FString> ProjectName = File.ReadString(Root, "ProjectName", Top, true);
    const TContentResult<FString> GameMode = File.ReadString(Root, "GameModeClassName", Top, true);
    const TContentResult<FString> WorldSettings = File.ReadString(Root, "WorldSettingsClassName", Top, false);
    const TContentResult<FString> DefaultMap = File.ReadString(Root, "DefaultMap", Top, true);
    if (FContentStatus Status = FirstFailure({&ProjectName, &GameMode, &WorldSettings, &DefaultMap}); !Status)
    {
        return Status.GetError();
    }
    Settings.ProjectName = ProjectName.GetValue();
    Settings.GameModeClassName = GameMode.GetValue();
    Settings.WorldSettingsClassName = WorldSettings.GetValue();
    Settings.DefaultMap = DefaultMap.GetValue();

    // Later entries may name what earlier ones declared: profiles name the custom channels.
    const FContentStatus Mappings =
        ReadEntries(File, Root, "ActionMappings", Top, {"ActionName", "Key"},
                    [&](const FJson& Entry, const FJsonPlace& Place, size_t) -> FContentStatus
                    {
                        const TContentResult<FString> Action = File.ReadString(Entry, "ActionName", Place, true);
                        const TContentResult<FString> Key = File.ReadString(Entry, "Key", Place, true);
                        if (!Action || !Key)
                        {
                            return !Action ? Action.GetError() : Key.GetError();
                        }
                        Settings.ActionMappings.Add({FName(Action.GetValue()), FName(Key.GetValue())});
                        return {};
                    });
    if (!Mappings)
    {
        return Mappings.GetError();
    }
    const FContentStatus Axes =
        ReadEntries(File, Root, "AxisMappings", Top, {"AxisName", "Key", "Scale"},
                    [&](const FJson& Entry, const FJsonPlace& Place, size_t) -> FContentStatus
                    {
                        const TContentResult<FString> Axis = File.ReadString(Entry, "AxisName", Place, true);
                        const TContentResult<FString> Key = File.ReadString(Entry, "Key", Place, true);
                        const TContentResult<float> Scale = File.ReadFloat(Entry, "Scale", Place, 1.f);
                        if (!Axis || !Key || !Scale)
                        {
                            return !Axis ? Axis.GetError() : (!Key ? Key.GetError() : Scale.GetError());
                        }
                        Settings.AxisMappings.Add({FName(Axis.GetValue()), FName(Key.GetValue()), Scale.GetValue()});
                        return {};
                    });
    if (!Axes)
    {
        return Axes.GetError();
    }
    const FContentStatus Channels = ReadEntries(File, Root, "CollisionChannels", Top, {"Name", "DefaultResponse"},
                                                [&](const FJson& Entry, const FJsonPlace& Place, size_t Index)
                                                { return ReadCollisionChannel(File, Entry, Place, Index, Settings); });
    if (!Channels)
    {
        return Channels.GetError();
    }
    const FContentStatus Profiles =
        ReadEntries(File, Root, "CollisionProfiles", Top,
                    {"Name", "CollisionEnabled", "ObjectType", "DefaultResponse", "Responses"},
                    [&](const FJson& Entry, const FJsonPlace& Place, size_t)
                    { return ReadCollisionProfile(File, Entry, Place, Settings); });
    if (!Profiles)
    {
        return Profiles.GetError();
    }

    // The classes load with the new settings in place, since their templates may name profiles.
    const FProjectSettings Previous = GEngine->ProjectSettings;
    GEngine->ProjectSettings = Settings;
    const auto Restore = [&](const FContentError& Error) -> TContentResult<const FProjectSettings*>
    {
        GEngine->ProjectSettings = Previous;
        return Error;
    };
    const TContentResult<UClass*> GameModeClass = FindOrLoadClass(Settings.GameModeClassName);
    if (!GameModeClass)
    {
        return Restore(File.Locate(GameModeClass.GetError(), Top / "GameModeClassName"));
    }
    if (!GameModeClass.GetValue()->IsChildOf<AGameModeBase>())
    {
        return Restore(File.Error(Top / "GameModeClassName", Settings.GameModeClassName + " is not a game mode class"));
    }
    if (!Settings.WorldSettingsClassName.IsEmpty())
    {
        const TContentResult<UClass*> SettingsClass = FindOrLoadClass(Settings.WorldSettingsClassName);
        if (!SettingsClass)
        {
            return Restore(File.Locate(SettingsClass.GetError(), Top / "WorldSettingsClassName"));
        }
        if (!SettingsClass.GetValue()->IsChildOf<AWorldSettings>())
        {
            return Restore(File.Error(Top / "WorldSettingsClassName",
                                      Settings.WorldSettingsClassName + " is not a world settings class"));
        }
    }
    return &GEngine->ProjectSettings;
}

TContentResult<UClass*> FContentLoader::FindOrLoadClass(const FString& ClassName)
{
    const std::string Name = ClassName.ToStdString();
    if (IsAssetPath(Name))
    {
        if (UObject* Existing = StaticFindObject(nullptr, nullptr, ObjectPathOf(Name)))
        {
            if (UClass* Class = Cast<UClass>(Existing))
            {
                return Class;
            }
            return Unattributed(ClassName + FString(" is an asset, not a class"));
        }
        return LoadContentClass(ClassName);
    }
    if (Name.starts_with(GamePrefix))
    {
        if (UClass* Class = FindObject<UClass>(nullptr, ClassName))
        {
            return Class;
        }
        const TContentResult<std::filesystem::path> Path = FileOfAsset(ClassName);
        return Path ? Unattributed(FString("unknown class ") + ClassName) : Path.GetError();
    }
    if (Name.find('/') != std::string::npos)
    {
        if (UClass* Class = FindObject<UClass>(nullptr, ClassName))
        {
            return Class;
        }
        return Unattributed(FString("unknown class ") + ClassName);
    }
    // A bare name is the reflected name of a native class, in whichever script package it is.
    UClass* Found = nullptr;
    FObjectStore::Script().ForEachObject(
        [&](UObject* Object)
        {
            UClass* Class = Cast<UClass>(Object);
            if (!Found && Class && Class->IsNative() && Class->GetName().Equals(ClassName))
            {
                Found = Class;
            }
        });
    if (!Found)
    {
        return Unattributed(FString("unknown class ") + ClassName);
    }
    return Found;
}

TContentResult<UObject*> FContentLoader::FindOrLoadObject(const FString& ObjectPath, UClass* ExpectedClass)
{
    const std::string Path = ObjectPath.ToStdString();
    UObject* Object = StaticFindObject(nullptr, nullptr, IsAssetPath(Path) ? ObjectPathOf(Path) : ObjectPath);
    if (!Object && IsAssetPath(Path))
    {
        const TContentResult<UObject*> Loaded = LoadAsset(ObjectPath);
        if (!Loaded)
        {
            return Loaded;
        }
        Object = Loaded.GetValue();
    }
    if (!Object)
    {
        return Unattributed(FString("no loaded object ") + ObjectPath);
    }
    if (ExpectedClass && !Object->IsA(ExpectedClass))
    {
        return Unattributed(FString::Printf("%s is a %s, not a %s", *ObjectPath, *Object->GetClass()->GetName(),
                                            *ExpectedClass->GetName()));
    }
    return Object;
}

TContentResult<UClass*> FContentLoader::LoadContentClass(const FString& AssetPath)
{
    const TContentResult<std::filesystem::path> Path = FileOfAsset(AssetPath);
    if (!Path)
    {
        return Path.GetError();
    }
    if (!std::filesystem::exists(Path.GetValue()))
    {
        return Unattributed(
            FString::Printf("unknown class %s (no file %s)", *AssetPath, *RelativeName(Path.GetValue())));
    }
    const std::string Key = AssetPath.ToStdString();
    if (Loading.count(Key))
    {
        return Unattributed(AssetPath + FString(" is its own ancestor"));
    }
    const TContentResult<FContentFile> Read = FContentFile::Read(Path.GetValue(), RelativeName(Path.GetValue()));
    if (!Read)
    {
        return Read.GetError();
    }
    const FContentFile& File = Read.GetValue();
    const FJsonPlace Top;
    if (FContentStatus Status = File.ExpectObject(File.Root(), Top, {"parent", "defaults", "components", "events"});
        !Status)
    {
        return Status.GetError();
    }
    const TContentResult<FString> ParentName = File.ReadString(File.Root(), "parent", Top, true);
    if (!ParentName)
    {
        return ParentName.GetError();
    }
    Loading.insert(Key);
    const TContentResult<UClass*> Parent = FindOrLoadClass(ParentName.GetValue());
    Loading.erase(Key);
    if (!Parent)
    {
        return File.Locate(Parent.GetError(), Top / "parent");
    }

    UPackage* Package = CreatePackage(AssetPath);
    UContentClass* Class = UContentClass::Create(Package, FName(AssetNameOf(Key)), Parent.GetValue());
    const auto Fail = [&](const FContentError& Error) -> TContentResult<UClass*>
    {
        Discard({Class, Package});
        return Error;
    };
    UObject* Defaults = Class->GetDefaultObject();
    if (const auto Values = File.Root().find("defaults"); Values != File.Root().end())
    {
        std::vector<FProperty*> Overridden;
        FPropertyReader Reader(*this, File, EPropertyScope::Defaults);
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
                    ReadComponentTemplate(*this, File, (*Components)[Index], Top / "components" / Index, Class);
                !Status)
            {
                return Fail(Status.GetError());
            }
        }
    }
    if (const auto Events = File.Root().find("events"); Events != File.Root().end())
    {
        if (FContentStatus Status = ReadEventTables(*this, File, *Events, Top / "events", Class); !Status)
        {
            return Fail(Status.GetError());
        }
    }
    return static_cast<UClass*>(Class);
}

TContentResult<UObject*> FContentLoader::LoadAsset(const FString& AssetPath)
{
    const TContentResult<std::filesystem::path> Path = FileOfAsset(AssetPath);
    if (!Path)
    {
        return Path.GetError();
    }
    if (!std::filesystem::exists(Path.GetValue()))
    {
        return Unattributed(
            FString::Printf("unknown asset %s (no file %s)", *AssetPath, *RelativeName(Path.GetValue())));
    }
    const TContentResult<FContentFile> Read = FContentFile::Read(Path.GetValue(), RelativeName(Path.GetValue()));
    if (!Read)
    {
        return Read.GetError();
    }
    const FContentFile& File = Read.GetValue();
    const FJsonPlace Top;
    if (File.Root().is_object() && File.Root().contains("parent"))
    {
        return Unattributed(AssetPath + FString(" is a class, not an asset"));
    }
    if (FContentStatus Status = File.ExpectObject(File.Root(), Top, {"class", "properties"}); !Status)
    {
        return Status.GetError();
    }
    const TContentResult<FString> ClassName = File.ReadString(File.Root(), "class", Top, true);
    if (!ClassName)
    {
        return ClassName.GetError();
    }
    const TContentResult<UClass*> Class = FindOrLoadClass(ClassName.GetValue());
    if (!Class)
    {
        return File.Locate(Class.GetError(), Top / "class");
    }
    if (Class.GetValue()->IsChildOf<AActor>() || Class.GetValue()->IsChildOf<UActorComponent>() ||
        Class.GetValue()->IsChildOf<UStruct>() || Class.GetValue()->HasAnyClassFlags(CLASS_Abstract))
    {
        return File.Error(Top / "class", ClassName.GetValue() + FString(" is not an asset class"));
    }
    UPackage* Package = CreatePackage(AssetPath);
    UObject* Asset =
        StaticConstructObject(Class.GetValue(), Package, FName(AssetNameOf(AssetPath.ToStdString())), RF_Public);
    if (const auto Values = File.Root().find("properties"); Values != File.Root().end())
    {
        FPropertyReader Reader(*this, File, EPropertyScope::Defaults);
        if (FContentStatus Status = Reader.SetProperties(Asset, *Values, Top / "properties"); !Status)
        {
            Discard({Asset, Package});
            return Status.GetError();
        }
    }
    return Asset;
}

namespace
{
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
    if (Class.GetValue()->HasAnyClassFlags(CLASS_NotPlaceable | CLASS_Abstract))
    {
        return File.Error(Labelled / "class", ClassName.GetValue() + FString(" is not placeable"));
    }
    if (!Name.GetValue().IsEmpty() && StaticFindObject(nullptr, World->PersistentLevel, Name.GetValue()))
    {
        return File.Error(Labelled / "name", FString("an actor named ") + Name.GetValue() + " is placed already");
    }
    const TContentResult<FVector> Location = File.ReadVector(Entry, "location", Labelled, FVector::ZeroVector);
    const TContentResult<FVector> Rotation = File.ReadVector(Entry, "rotation", Labelled, FVector::ZeroVector);
    const TContentResult<FVector> Scale = File.ReadVector(Entry, "scale", Labelled, FVector::OneVector);
    for (const TContentResult<FVector>* Vector : {&Location, &Rotation, &Scale})
    {
        if (!*Vector)
        {
            return Vector->GetError();
        }
    }
    const FVector& Angles = Rotation.GetValue();
    const FTransform Transform(FRotator(Angles.X, Angles.Y, Angles.Z), Location.GetValue(), Scale.GetValue());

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
            Status = Reader.SetProperties(Actor, *Values, Labelled / "properties");
        }
    };
    if (!World->SpawnActor(Class.GetValue(), &Transform, Parameters))
    {
        return File.Error(Labelled, ClassName.GetValue() + FString(" could not be spawned"));
    }
    return Status;
}
} // namespace

TContentResult<UWorld*> FContentLoader::LoadMap(const FString& MapPath)
{
    if (!GEngine)
    {
        return Unattributed("no engine: open a machine's scope before loading content");
    }
    const std::string Key = MapPath.ToStdString();
    if (!Key.starts_with(MapsPrefix) || Key.find('/', MapsPrefix.size()) != std::string::npos)
    {
        return Unattributed(MapPath + FString(" is not a map: maps are /Game/Maps/Name"));
    }
    const TContentResult<std::filesystem::path> Path = FileOfAsset(MapPath);
    if (!Path)
    {
        return Path.GetError();
    }
    if (!std::filesystem::exists(Path.GetValue()))
    {
        return Unattributed(FString::Printf("unknown map %s (no file %s)", *MapPath, *RelativeName(Path.GetValue())));
    }
    if (StaticFindObject(nullptr, nullptr, ObjectPathOf(Key)))
    {
        return Unattributed(MapPath + FString(" is loaded already"));
    }
    const TContentResult<FContentFile> Read = FContentFile::Read(Path.GetValue(), RelativeName(Path.GetValue()));
    if (!Read)
    {
        return Read.GetError();
    }
    const FContentFile& File = Read.GetValue();
    const FJsonPlace Top;
    if (FContentStatus Status = File.ExpectObject(File.Root(), Top, {"worldSettings", "actors"}); !Status)
    {
        return Status.GetError();
    }
    UClass* SettingsClass = AWorldSettings::StaticClass();
    if (const FString& SettingsName = GEngine->ProjectSettings.WorldSettingsClassName; !SettingsName.IsEmpty())
    {
        const TContentResult<UClass*> Found = FindOrLoadClass(SettingsName);
        if (!Found || !Found.GetValue()->IsChildOf<AWorldSettings>())
        {
            return Unattributed(FString("the project's world settings class ") + SettingsName +
                                " is not loaded: load the project first");
        }
        SettingsClass = Found.GetValue();
    }

    UWorld* World = UWorld::CreateWorld(EWorldType::Game, FName(AssetNameOf(Key)), SettingsClass);
    const auto Fail = [World](const FContentError& Error) -> TContentResult<UWorld*>
    {
        DiscardWorld(World);
        return Error;
    };
    if (const auto Settings = File.Root().find("worldSettings"); Settings != File.Root().end())
    {
        const FJsonPlace Place = Top / "worldSettings";
        if (FContentStatus Status = File.ExpectObject(*Settings, Place, {"properties"}); !Status)
        {
            return Fail(Status.GetError());
        }
        if (const auto Values = Settings->find("properties"); Values != Settings->end())
        {
            FPropertyReader Reader(*this, File, EPropertyScope::Instance);
            if (FContentStatus Status = Reader.SetProperties(World->GetWorldSettings(), *Values, Place / "properties");
                !Status)
            {
                return Fail(Status.GetError());
            }
        }
    }
    const FJson NoActors = FJson::array();
    const FJson& Actors = File.Root().contains("actors") ? File.Root()["actors"] : NoActors;
    if (FContentStatus Status = File.ExpectArray(Actors, Top / "actors"); !Status)
    {
        return Fail(Status.GetError());
    }
    for (size_t Index = 0; Index < Actors.size(); ++Index)
    {
        if (FContentStatus Status = PlaceActor(*this, File, Actors[Index], Top / "actors" / Index, World); !Status)
        {
            return Fail(Status.GetError());
        }
    }
    return World;
}
