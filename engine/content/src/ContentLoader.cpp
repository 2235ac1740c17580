/*
 * Names found in content become live objects here: a name is looked up among the loaded objects
 * first, and a /Game path that is not found is read from its file. Loading is recursive, as a file
 * names a parent or class that may have a file of its own to load. Files are opened through
 * OpenFile, which keeps reads inside the content root and within the size limit. A project should
 * be loaded before its maps, since its settings hold the collision profiles that templates name
 * and the world settings class.
 */
#include "Content/ContentLoader.h"

#include "AssetPaths.h"
#include "AssetReader.h"
#include "ClassReader.h"
#include "ContentFile.h"
#include "Engine/Engine.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "MapReader.h"
#include "ProjectReader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace
{
// Far above any real content file, far below what would hurt to hold in memory.
constexpr std::uintmax_t MaxFileSize = 4u << 20;

// The empty File marks the error for FContentFile::Locate, which fills in the file and place that
// named the thing.
FContentError Unattributed(const FString& Reason)
{
    return FContentError{"", "", Reason};
}

FString NotAnAssetPath(const FString& Path)
{
    return Path + FString(" is not an asset path (/Game/Folder/Name)");
}

const char* DescribeFileType(std::filesystem::file_type Type)
{
    switch (Type)
    {
    case std::filesystem::file_type::directory:
        return "a directory";
    case std::filesystem::file_type::character:
        return "a character device";
    case std::filesystem::file_type::block:
        return "a block device";
    case std::filesystem::file_type::fifo:
        return "a pipe";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        return "not a regular file";
    }
}

// Whole path components are compared, not characters: with Folder /data/content, the path
// /data/content-old/A.json differs at "content-old" and is outside. Both paths must be canonical,
// as ".." and symlinks are not resolved here.
bool IsInside(const std::filesystem::path& Path, const std::filesystem::path& Folder)
{
    const auto [FolderEnd, PathAt] = std::mismatch(Folder.begin(), Folder.end(), Path.begin(), Path.end());
    return FolderEnd == Folder.end();
}
} // namespace

FContentLoader::FContentLoader(std::filesystem::path InContentRoot) : ContentRoot(std::move(InContentRoot))
{
}

TContentResult<FContentFile> FContentLoader::OpenFile(const std::string& RelativePath,
                                                      const FContentError& IfMissing) const
{
    const FString Name(RelativePath);
    const auto Refuse = [&Name](const FString& Reason) -> TContentResult<FContentFile> {
        return FContentError{Name, "", Reason};
    };
    std::error_code Error;
    // The root is resolved too, because files are compared in resolved form; a root reached
    // through a symlink would otherwise seem to contain none of them.
    const std::filesystem::path Root = std::filesystem::canonical(ContentRoot, Error);
    if (Error)
    {
        return Refuse(
            FString::Printf("the content root %s cannot be read: %s", ContentRoot.c_str(), Error.message().c_str()));
    }
    const std::filesystem::path Path = ContentRoot / RelativePath;
    // symlink_status looks at the link itself, so a dangling link is not taken for a missing file
    // but fails at canonical below with its own message. IfMissing comes from the caller, as some
    // errors should name this file and others the file that refers to it.
    if (std::filesystem::symlink_status(Path, Error).type() == std::filesystem::file_type::not_found)
    {
        return IfMissing;
    }
    // Symlinks are followed, but only to files that are part of the content.
    const std::filesystem::path Resolved = std::filesystem::canonical(Path, Error);
    if (Error)
    {
        return Refuse(FString("cannot resolve the path: ") + FString(Error.message()));
    }
    if (!IsInside(Resolved, Root))
    {
        return Refuse(FString::Printf("resolves to %s, outside the content root", Resolved.c_str()));
    }
    // The type is checked before the file is opened, since opening a pipe can block and a device
    // may have no end.
    const std::filesystem::file_type Type = std::filesystem::status(Resolved, Error).type();
    if (Type != std::filesystem::file_type::regular)
    {
        return Refuse(FString("not a regular file: ") + DescribeFileType(Type));
    }
    const std::uintmax_t Size = std::filesystem::file_size(Resolved, Error);
    // The limit is inclusive: 4u << 20 is 4194304 bytes, which is accepted, while 4194305 is
    // refused. Checking first also bounds the buffer allocated below.
    if (Error || Size > MaxFileSize)
    {
        return Refuse(Error
                          ? FString("cannot read the file: ") + FString(Error.message())
                          : FString::Printf("%ju bytes, more than the %ju a content file may have", Size, MaxFileSize));
    }
    std::ifstream Stream(Resolved, std::ios::binary);
    std::string Text(static_cast<size_t>(Size), '\0');
    // Exactly the size found above is read: a file that grew since is refused, not read on.
    if (!Stream || !Stream.read(Text.data(), static_cast<std::streamsize>(Size)) || Stream.peek() != EOF)
    {
        return Refuse("cannot read the file whole");
    }
    return FContentFile::Parse(Text, Name);
}

// This works from the path alone: the file need not exist, and a malformed path gives an empty
// string.
FString FContentLoader::GetFileName(const FString& AssetPath)
{
    return FString(AssetPaths::RelativeFileOf(AssetPath.ToStdString()));
}

TContentResult<FContentFile> FContentLoader::OpenAssetFile(const FString& AssetPath, EAssetFileKind Kind) const
{
    const std::string Relative = AssetPaths::RelativeFileOf(AssetPath.ToStdString());
    if (Relative.empty())
    {
        return Unattributed(NotAnAssetPath(AssetPath));
    }
    const char* KindName = Kind == EAssetFileKind::Class ? "class" : (Kind == EAssetFileKind::Asset ? "asset" : "map");
    TContentResult<FContentFile> Opened = OpenFile(
        Relative, Unattributed(FString::Printf("unknown %s %s (no file %s)", KindName, *AssetPath, Relative.c_str())));
    if (!Opened || Kind == EAssetFileKind::Map)
    {
        return Opened;
    }
    // A class file names its parent; an asset file its class. Naming one where the other is
    // expected is the naming file's fault, so the error is left for it to place.
    const FJson& Root = Opened.GetValue().Root();
    // A "parent" key makes a file a class file, whatever else it holds. A file with neither key
    // passes for both kinds and is refused later by the checks of its reader.
    const bool bClassFile = Root.is_object() && Root.contains("parent");
    if (Kind == EAssetFileKind::Class && !bClassFile && Root.is_object() && Root.contains("class"))
    {
        return Unattributed(AssetPath + FString(" is an asset, not a class"));
    }
    if (Kind == EAssetFileKind::Asset && bClassFile)
    {
        return Unattributed(AssetPath + FString(" is a class, not an asset"));
    }
    return Opened;
}

TContentResult<const FProjectSettings*> FContentLoader::LoadProject(const FString& ProjectFile)
{
    if (!GEngine)
    {
        return Unattributed("no engine: open a machine's scope before loading content");
    }
    const TContentResult<FContentFile> Read = OpenFile(
        ProjectFile.ToStdString(),
        FContentError{ProjectFile, "", FString::Printf("no such file in the content root %s", ContentRoot.c_str())});
    if (!Read)
    {
        return Read.GetError();
    }
    const FContentFile& File = Read.GetValue();
    const TContentResult<FProjectSettings> Project = ReadProjectSettings(File);
    if (!Project)
    {
        return Project.GetError();
    }
    const FProjectSettings& Settings = Project.GetValue();
    const FJsonPlace Top;
    // The classes load with the new settings in place, since their templates may name profiles.
    const FProjectSettings Previous = GEngine->ProjectSettings;
    GEngine->ProjectSettings = Settings;
    // A failure must put the old settings back, or the engine would keep those of a project whose
    // classes did not load.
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
    // The pointer is to the engine's copy, as Settings refers to a local that ends here. A later
    // LoadProject writes to the same object, so a kept pointer then shows the new project.
    return &GEngine->ProjectSettings;
}

// The form of the name decides what happens. "/Game/Pieces/BP_Piece" is found or loaded from its
// file; "/Game/Pieces/BP_Piece.BP_Piece" and other names with a slash, such as
// "/Script/Engine.Actor", are only looked up; a bare name such as "Actor" is searched among native
// classes. Errors about the name itself carry no file, so a caller that read it from a file should
// pass them through Locate.
TContentResult<UClass*> FContentLoader::FindOrLoadClass(const FString& ClassName)
{
    const std::string Name = ClassName.ToStdString();
    if (AssetPaths::IsAssetPath(Name))
    {
        // Looking before loading lets many files name the same class while its file is read once.
        if (UObject* Existing = StaticFindObject(nullptr, nullptr, AssetPaths::ObjectPathOf(Name)))
        {
            if (UClass* Class = Cast<UClass>(Existing))
            {
                return Class;
            }
            return Unattributed(ClassName + FString(" is an asset, not a class"));
        }
        return LoadContentClass(ClassName);
    }
    if (Name.starts_with(AssetPaths::GamePrefix))
    {
        if (UClass* Class = FindObject<UClass>(nullptr, ClassName))
        {
            return Class;
        }
        const std::string Path = AssetPaths::RelativeFileOf(Name);
        return Unattributed(Path.empty() ? NotAnAssetPath(ClassName) : FString("unknown class ") + ClassName);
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
            // The callback has no way to end the scan, so !Found keeps the first match.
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

// A plain asset path is extended to its object path, so "/Game/Pieces/SM_Piece" is looked up as
// "/Game/Pieces/SM_Piece.SM_Piece". Any other path finds loaded objects only and never opens a
// file.
TContentResult<UObject*> FContentLoader::FindOrLoadObject(const FString& ObjectPath, UClass* ExpectedClass)
{
    const std::string Path = ObjectPath.ToStdString();
    UObject* Object =
        StaticFindObject(nullptr, nullptr, AssetPaths::IsAssetPath(Path) ? AssetPaths::ObjectPathOf(Path) : ObjectPath);
    if (!Object && AssetPaths::IsAssetPath(Path))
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
    // A null ExpectedClass accepts any object. Found and freshly loaded objects are checked alike,
    // and one that fails stays loaded.
    if (ExpectedClass && !Object->IsA(ExpectedClass))
    {
        return Unattributed(FString::Printf("%s is a %s, not a %s", *ObjectPath, *Object->GetClass()->GetName(),
                                            *ExpectedClass->GetName()));
    }
    return Object;
}

TContentResult<UClass*> FContentLoader::LoadContentClass(const FString& AssetPath)
{
    const std::string Key = AssetPath.ToStdString();
    // Loading holds the classes whose parents are being loaded at this moment. If A names B as its
    // parent and B names A, both are entered, and the second request for A finds it here; without
    // this the recursion would not end. The error is then placed in B's file, at /parent.
    if (Loading.count(Key))
    {
        return Unattributed(AssetPath + FString(" is its own ancestor"));
    }
    const TContentResult<FContentFile> Read = OpenAssetFile(AssetPath, EAssetFileKind::Class);
    if (!Read)
    {
        return Read.GetError();
    }
    const FContentFile& File = Read.GetValue();
    const FJsonPlace Top;
    // The keys are checked before the parent is loaded, so a misspelt key fails without loading
    // other classes.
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
    // The key is removed before the result is looked at; left in after a failure, it would make
    // the next attempt look like a cycle.
    Loading.erase(Key);
    if (!Parent)
    {
        return File.Locate(Parent.GetError(), Top / "parent");
    }
    return ReadContentClass(*this, File, AssetPath, Parent.GetValue());
}

TContentResult<UObject*> FContentLoader::LoadAsset(const FString& AssetPath)
{
    const TContentResult<FContentFile> Read = OpenAssetFile(AssetPath, EAssetFileKind::Asset);
    if (!Read)
    {
        return Read.GetError();
    }
    return ReadAsset(*this, Read.GetValue(), AssetPath);
}

TContentResult<UWorld*> FContentLoader::LoadMap(const FString& MapPath)
{
    if (!GEngine)
    {
        return Unattributed("no engine: open a machine's scope before loading content");
    }
    const std::string Key = MapPath.ToStdString();
    // Maps sit directly in the Maps folder: "/Game/Maps/Table" passes, "/Game/Maps/Old/Table" does
    // not. An empty name passes here and is refused by OpenAssetFile.
    if (!Key.starts_with(AssetPaths::MapsPrefix) || Key.find('/', AssetPaths::MapsPrefix.size()) != std::string::npos)
    {
        return Unattributed(MapPath + FString(" is not a map: maps are /Game/Maps/Name"));
    }
    // Unlike a class or an asset, a map that is already loaded is an error, not a result to share.
    if (StaticFindObject(nullptr, nullptr, AssetPaths::ObjectPathOf(Key)))
    {
        return Unattributed(MapPath + FString(" is loaded already"));
    }
    const TContentResult<FContentFile> Read = OpenAssetFile(MapPath, EAssetFileKind::Map);
    if (!Read)
    {
        return Read.GetError();
    }
    UClass* SettingsClass = AWorldSettings::StaticClass();
    if (const FString& SettingsName = GEngine->ProjectSettings.WorldSettingsClassName; !SettingsName.IsEmpty())
    {
        const TContentResult<UClass*> Found = FindOrLoadClass(SettingsName);
        // LoadProject makes the same check on this class, so the message points there instead of
        // passing on the cause.
        if (!Found || !Found.GetValue()->IsChildOf<AWorldSettings>())
        {
            return Unattributed(FString("the project's world settings class ") + SettingsName +
                                " is not loaded: load the project first");
        }
        SettingsClass = Found.GetValue();
    }
    return ReadMap(*this, Read.GetValue(), MapPath, SettingsClass);
}
