// tesmar: starts the engine with the game module linked in and reports what it registered.
#include "CommandLine.h"
#include "Engine/EngineLoop.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "PackageReport.h"
#include "UObject/CoreUObject.h"

#include <cstdio>

namespace
{
void PrintStartup()
{
    std::printf("Project: %s\n", *FApp::GetProjectName());
    for (const FName& ModuleName : FModuleManager::Get().GetStaticallyLinkedModuleNames())
    {
        const IModuleInterface* Module = FModuleManager::Get().GetModule(ModuleName);
        std::printf("Module: %s (statically linked%s%s)\n", *ModuleName.ToString(),
                    Module && Module->IsGameModule() ? ", game module" : "", Module ? ", loaded" : "");
    }
}

int PrintPackage(const FString& PackageName)
{
    const UPackage* Package = FindObject<UPackage>(nullptr, PackageName);
    if (!Package)
    {
        std::fprintf(stderr, "tesmar: no package %s\n", *PackageName);
        return 1;
    }
    const TArray<FString> Lines = DescribePackage(Package);
    std::printf("Package %s: %d types\n", *PackageName, Lines.Num());
    for (const FString& Line : Lines)
    {
        std::printf("  %s\n", *Line);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int ExitCode = 0;
    const std::optional<FCommandLineOptions> Options = ParseCommandLine(argc, argv, ExitCode);
    if (!Options)
    {
        return ExitCode;
    }
    FEngineLoop::PreInit();
    PrintStartup();
    const int Result = PrintPackage(FString(Options->PackageName.c_str()));
    FEngineLoop::Exit();
    return Result;
}
