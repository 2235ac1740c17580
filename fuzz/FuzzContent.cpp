// Fuzz target: one content file, read as each kind of file the loader reads (the project file, a
// class, an asset, a map), in a copy of the shipped content so that whatever it names can load.
#include "Content/ContentLoader.h"
#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "FuzzMachine.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace
{
// The input's file under the content root, and the asset path that names it: in the maps'
// folder, where a map must be and any other asset may be.
const char* const FuzzedFile = "Maps/Fuzzed.json";
const char* const FuzzedAsset = "/Game/Maps/Fuzzed";

std::filesystem::path& Root()
{
    static std::filesystem::path Path;
    return Path;
}

void RemoveRoot()
{
    std::error_code Ignored;
    std::filesystem::remove_all(Root(), Ignored);
}

// Each reading starts from a machine of its own, so that nothing one made is found by the next.
void ReadOnFreshMachine(const std::function<void(FContentLoader&)>& Read)
{
    FMachine Machine("Content");
    FMachine::FScope Scope(Machine);
    FContentLoader Loader(Root());
    Read(Loader);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FEngineLoop::PreInit();
    Root() = std::filesystem::temp_directory_path() / ("tesmar-fuzz-content-" + std::to_string(getpid()));
    RemoveRoot();
    std::filesystem::copy(FFuzzMachine::ContentRoot(), Root(), std::filesystem::copy_options::recursive);
    std::atexit(RemoveRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    std::ofstream(Root() / FuzzedFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    ReadOnFreshMachine([](FContentLoader& Loader) { (void)Loader.LoadProject(FuzzedFile); });
    const std::function<void(FContentLoader&)> ReadsInTheProject[] = {
        [](FContentLoader& Loader) { (void)Loader.FindOrLoadClass(FuzzedAsset); },
        [](FContentLoader& Loader) { (void)Loader.FindOrLoadObject(FuzzedAsset, UObject::StaticClass()); },
        [](FContentLoader& Loader) { (void)Loader.LoadMap(FuzzedAsset); },
    };
    for (const std::function<void(FContentLoader&)>& Read : ReadsInTheProject)
    {
        ReadOnFreshMachine(
            [&Read](FContentLoader& Loader)
            {
                (void)Loader.LoadProject();
                Read(Loader);
            });
    }
    return 0;
}
