// FContentLoader: the project's content, read from JSON files under one content root, by
// reflected names only. "/Game/Folder/Name" names the file <root>/Folder/Name.json; classes are
// named by their path ("/Script/Engine.Actor", "/Game/Pieces/BP_Piece"), or by the bare reflected
// name of a native class ("QelvWorldSettings").
//
// Everything is made in the machine whose scope is open: the project settings go to its engine,
// content classes, assets and worlds to its object store. A load that fails leaves nothing of
// itself behind: the objects it made are destroyed and collected. Only regular files inside the
// content root are read, after resolving symlinks, each of at most a few MiB and nested at most
// a few dozen levels deep.
#pragma once

#include "Content/ContentResult.h"
#include "Engine/ProjectSettings.h"

#include <filesystem>
#include <set>
#include <string>

class FContentFile;
class UWorld;

class FContentLoader
{
public:
    explicit FContentLoader(std::filesystem::path InContentRoot);

    // Reads the project file (relative to the content root) into the engine's project settings:
    // names, input mappings, collision channels and profiles; then checks that the game mode and
    // world settings classes exist. On failure the engine keeps its previous settings.
    TContentResult<const FProjectSettings*> LoadProject(const FString& ProjectFile = "Tesmar.project.json");

    // A native class, or a content class loaded on first use with its parents and every asset and
    // class its defaults name.
    TContentResult<UClass*> FindOrLoadClass(const FString& ClassName);
    // An asset ("/Game/Meshes/SM_Cube"): a static mesh, a curve, a material, loaded on first use,
    // or any object already loaded at that path. Refused unless it is of ExpectedClass.
    TContentResult<UObject*> FindOrLoadObject(const FString& ObjectPath, UClass* ExpectedClass);

    // The file under the content root that holds an asset ("Maps/Table.json"); empty when the
    // path is no asset path.
    static FString GetFileName(const FString& AssetPath);

    // A world of the project's world settings class, with the map's world settings values and its
    // placed actors. The world belongs to no world context yet: see StartPlay.
    TContentResult<UWorld*> LoadMap(const FString& MapPath);

private:
    enum class EAssetFileKind : uint8
    {
        Class,
        Asset,
        Map,
    };

    // The one way content files are read: RelativePath under the content root, refused unless,
    // with symlinks resolved, it is a regular file inside the content root and of a bounded size;
    // IfMissing when there is no such file.
    TContentResult<FContentFile> OpenFile(const std::string& RelativePath, const FContentError& IfMissing) const;
    // The file of an asset path, refused when it holds the other kind of asset file.
    TContentResult<FContentFile> OpenAssetFile(const FString& AssetPath, EAssetFileKind Kind) const;
    TContentResult<UClass*> LoadContentClass(const FString& AssetPath);
    TContentResult<UObject*> LoadAsset(const FString& AssetPath);

    std::filesystem::path ContentRoot;
    // Assets being loaded, to refuse a class that is its own ancestor.
    std::set<std::string> Loading;
};
