// How asset paths ("/Game/Pieces/BP_Piece") name their objects and files.
#pragma once

#include "Containers/UnrealString.h"

#include <string>

namespace AssetPaths
{
inline const std::string GamePrefix = "/Game/";
inline const std::string MapsPrefix = "/Game/Maps/";

// "/Game/Pieces/BP_Piece" -> "BP_Piece".
std::string AssetNameOf(const std::string& AssetPath);
// The path of the object an asset file makes: "/Game/Pieces/BP_Piece.BP_Piece".
FString ObjectPathOf(const std::string& AssetPath);
bool IsAssetPath(const std::string& Path);
// The file under the content root that holds an asset ("Pieces/BP_Piece.json"), or empty for a
// path that could reach outside it.
std::string RelativeFileOf(const std::string& AssetPath);
} // namespace AssetPaths
