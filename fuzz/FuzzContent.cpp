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
const char* const FuzzedName = "Fuzzed";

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
    std::ofstream(Root() / (std::string(FuzzedName) + ".json"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    const FString AssetPath = FString("/Game/") + FuzzedName;
    ReadOnFreshMachine([](FContentLoader& Loader) { (void)Loader.LoadProject(FString(FuzzedName) + ".json"); });
    ReadOnFreshMachine(
        [&AssetPath](FContentLoader& Loader)
        {
            (void)Loader.LoadProject();
            (void)Loader.FindOrLoadClass(AssetPath);
        });
    ReadOnFreshMachine(
        [&AssetPath](FContentLoader& Loader)
        {
            (void)Loader.LoadProject();
            (void)Loader.FindOrLoadObject(AssetPath, UObject::StaticClass());
        });
    ReadOnFreshMachine(
        [&AssetPath](FContentLoader& Loader)
        {
            (void)Loader.LoadProject();
            (void)Loader.LoadMap(AssetPath);
        });
    return 0;
}
