/*
 * Turns the parsed project file into one FProjectSettings, or into the first error met.
 * ReadProjectSettings checks the top-level keys, reads the four names, then passes each of the
 * four optional arrays through ReadEntries, which hands entry after entry to a reader that writes
 * into the shared settings. The order matters for collisions: the channel reader fills
 * CustomChannels and CustomChannelDefaults, and the profile reader looks names up in the first and
 * copies the second. The settings are a local that is returned at the very end, so a caller never
 * sees a half-filled result.
 */
#include "ProjectReader.h"

#include "CollisionNames.h"
#include "InputCoreTypes.h"

namespace
{
// Reads the optional array Key of Root, whose entries are objects with only the given keys,
// entry by entry through ReadEntry(Entry, Place, Index); the first error stops it.
template <typename TReadEntry>
FContentStatus ReadEntries(const FContentFile& File, const FJson& Root, const char* Key, const FJsonPlace& Top,
                           std::initializer_list<std::string_view> AllowedKeys, TReadEntry ReadEntry)
{
    // A missing key reads as an empty array, so the loop below does nothing and the result is
    // success. Empty is a named local because Entries is a reference that may be bound to it for
    // the rest of the function.
    const FJson Empty = FJson::array();
    // Root is const, and indexing a const JSON object with an absent key is not allowed, hence the
    // contains test first.
    const FJson& Entries = Root.contains(Key) ? Root[Key] : Empty;
    if (FContentStatus Status = File.ExpectArray(Entries, Top / Key); !Status)
    {
        return Status;
    }
    for (size_t Index = 0; Index < Entries.size(); ++Index)
    {
        // The place grows with the position, so an error in the third action mapping is reported
        // at ActionMappings, then 2, counted from zero.
        const FJsonPlace Place = Top / Key / Index;
        // The keys are checked before the entry is read, so ReadEntry can rely on having an
        // object.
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
    // Both strings are read before either is tested. If both fail, the error about the name is the
    // one returned.
    if (!Name || !Default)
    {
        return !Name ? Name.GetError() : Default.GetError();
    }
    const std::string ChannelName = Name.GetValue().ToStdString();
    // Only channels registered by earlier entries are in CustomChannels at this point, so of two
    // entries with the same name the second one is refused.
    if (CollisionNames::IsEngineChannel(ChannelName) || Settings.CustomChannels.count(FName(ChannelName)))
    {
        return File.Error(Place / "Name", FString("the channel ") + Name.GetValue() + " exists already");
    }
    // The channel follows from the entry's position in the array: index 0 gives
    // ECC_GameTraceChannel1 and index 2 the value two above it. Reordering the entries in the
    // project file therefore changes which channel each name stands for.
    const int32 ChannelIndex = int32(ECC_GameTraceChannel1) + int32(Index);
    // ECC_MAX itself is refused too, so the last usable value is the one just below it.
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
    // Nothing is registered until every check has passed. The two maps have to stay in step: one
    // leads from the name to the channel, the other from that channel to its default response.
    Settings.CustomChannels[FName(ChannelName)] = Channel;
    Settings.CustomChannelDefaults[Channel] = *Response;
    return {};
}

// Builds a profile in a local and stores it once the whole entry has been read. It needs the
// custom channels to be registered already, both to resolve names and to fill in their defaults.
FContentStatus ReadCollisionProfile(const FContentFile& File, const FJson& Entry, const FJsonPlace& Place,
                                    FProjectSettings& Settings)
{
    const TContentResult<FString> Name = File.ReadString(Entry, "Name", Place, true);
    const TContentResult<FString> Enabled = File.ReadString(Entry, "CollisionEnabled", Place, true);
    const TContentResult<FString> ObjectType = File.ReadString(Entry, "ObjectType", Place, true);
    const TContentResult<FString> Default = File.ReadString(Entry, "DefaultResponse", Place, true);
    // GetValue is used below without further tests, so all four results have to be checked here.
    if (FContentStatus Status = FirstFailure({&Name, &Enabled, &ObjectType, &Default}); !Status)
    {
        return Status.GetError();
    }
    FCollisionProfile Profile;
    Profile.Name = FName(Name.GetValue());
    const auto Kind = CollisionNames::FindCollisionEnabled(Enabled.GetValue().ToStdString());
    const auto Object = CollisionNames::FindChannel(Settings, ObjectType.GetValue().ToStdString());
    const auto Response = CollisionNames::FindResponse(Default.GetValue().ToStdString());
    // One error is reported at a time, in the order kind, object type, response. With a bad
    // CollisionEnabled and a bad ObjectType, place and message both speak of CollisionEnabled; the
    // two conditional chains must keep the same order for that.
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
    // An entry without Responses is valid and keeps just the custom channel defaults copied above.
    const FJson NoResponses = FJson::object();
    const FJson& Responses = Entry.contains("Responses") ? Entry["Responses"] : NoResponses;
    if (!Responses.is_object())
    {
        return File.Error(Place / "Responses", "expected an object of channel names and responses");
    }
    // Explicit responses overwrite the copied defaults. If a custom channel defaults to Block and
    // the profile lists it as Ignore, the profile ends with Ignore, while other profiles still
    // start from Block.
    for (const auto& Item : Responses.items())
    {
        const auto Channel = CollisionNames::FindChannel(Settings, Item.key());
        // The type is tested before get, which would throw on a value that is not a string. Such a
        // value becomes an empty optional and gets the same message as an unknown response.
        const auto ChannelResponse =
            Item.value().is_string() ? CollisionNames::FindResponse(Item.value().get<std::string>()) : std::nullopt;
        if (!Channel || !ChannelResponse)
        {
            return File.Error(Place / "Responses" / Item.key(),
                              !Channel ? "unknown collision channel" : "expected Ignore, Overlap or Block");
        }
        Profile.Responses[*Channel] = *ChannelResponse;
    }
    // Profiles are keyed by name and there is no duplicate check, so a later entry with the same
    // name replaces the earlier one.
    Settings.CollisionProfiles[Profile.Name] = Profile;
    return {};
}
// A mapping to a key the engine does not know would never fire.
FContentStatus ExpectKnownKey(const FContentFile& File, const FString& Key, const FJsonPlace& Place)
{
    // Used for action and axis mappings alike. Building an FKey from the name and asking whether
    // it is valid leaves the list of keys to the engine.
    if (!FKey(FName(Key)).IsValid())
    {
        return File.Error(Place, FString("unknown key ") + Key);
    }
    return {};
}

} // namespace

// Runs the stages one after another and returns at the first failure, so one call reports one
// error at most.
TContentResult<FProjectSettings> ReadProjectSettings(const FContentFile& File)
{
    const FJson& Root = File.Root();
    const FJsonPlace Top;
    // A new top-level setting needs its key added to this list as well as code to read it, because
    // the object may hold only the keys named here.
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
    // WorldSettings is tested with the others although it is read with a different last argument,
    // since its value is taken below in the same way.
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
                        // The key is checked before the mapping is added. Place is extended with
                        // Key so the error points at that field and not at the whole entry.
                        if (FContentStatus Known = ExpectKnownKey(File, Key.GetValue(), Place / "Key"); !Known)
                        {
                            return Known;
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
                        // The fallback of 1 means an axis mapping without a Scale passes its key's
                        // value on unscaled.
                        const TContentResult<float> Scale = File.ReadFloat(Entry, "Scale", Place, 1.f);
                        if (!Axis || !Key || !Scale)
                        {
                            return !Axis ? Axis.GetError() : (!Key ? Key.GetError() : Scale.GetError());
                        }
                        if (FContentStatus Known = ExpectKnownKey(File, Key.GetValue(), Place / "Key"); !Known)
                        {
                            return Known;
                        }
                        Settings.AxisMappings.Add({FName(Axis.GetValue()), FName(Key.GetValue()), Scale.GetValue()});
                        return {};
                    });
    if (!Axes)
    {
        return Axes.GetError();
    }
    // This is the one reader that uses Index, because a channel's number comes from its position.
    // It has to run before the profiles are read.
    const FContentStatus Channels = ReadEntries(File, Root, "CollisionChannels", Top, {"Name", "DefaultResponse"},
                                                [&](const FJson& Entry, const FJsonPlace& Place, size_t Index)
                                                { return ReadCollisionChannel(File, Entry, Place, Index, Settings); });
    if (!Channels)
    {
        return Channels.GetError();
    }
    // The index is dropped here, as profiles are stored by name.
    const FContentStatus Profiles =
        ReadEntries(File, Root, "CollisionProfiles", Top,
                    {"Name", "CollisionEnabled", "ObjectType", "DefaultResponse", "Responses"},
                    [&](const FJson& Entry, const FJsonPlace& Place, size_t)
                    { return ReadCollisionProfile(File, Entry, Place, Settings); });
    if (!Profiles)
    {
        return Profiles.GetError();
    }

    return Settings;
}
