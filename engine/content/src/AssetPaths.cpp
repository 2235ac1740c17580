/*
 * Asset paths become names and file names by string work alone, without touching the disk.
 */
#include "AssetPaths.h"

#include <algorithm>
#include <cctype>

namespace AssetPaths
{
std::string AssetNameOf(const std::string& AssetPath)
{
    // A path without a slash comes back whole, since npos + 1 wraps to 0.
    return AssetPath.substr(AssetPath.rfind('/') + 1);
}

FString ObjectPathOf(const std::string& AssetPath)
{
    return FString(AssetPath + "." + AssetNameOf(AssetPath));
}

bool IsAssetPath(const std::string& Path)
{
    return Path.starts_with(GamePrefix) && Path.find_first_of(".:") == std::string::npos;
}

std::string RelativeFileOf(const std::string& AssetPath)
{
    // min keeps substr in range for a path shorter than the prefix, which IsAssetPath then
    // refuses.
    const std::string Relative = AssetPath.substr(std::min(AssetPath.size(), GamePrefix.size()));
    bool bSafe = IsAssetPath(AssetPath) && !Relative.empty() && !Relative.ends_with("/");
    for (size_t Start = 0; bSafe && Start < Relative.size();)
    {
        const size_t End = std::min(Relative.find('/', Start), Relative.size());
        const std::string Segment = Relative.substr(Start, End - Start);
        // An empty segment is refused too, so "/Game/A//B" gives an empty string.
        bSafe = !Segment.empty() && Segment != "." && Segment != "..";
        for (const char Character : Segment)
        {
            bSafe =
                bSafe && (std::isalnum(static_cast<unsigned char>(Character)) || Character == '_' || Character == '-');
        }
        Start = End + 1;
    }
    return bSafe ? Relative + ".json" : std::string();
}
} // namespace AssetPaths
