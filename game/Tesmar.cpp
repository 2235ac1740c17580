// The Tesmar module: linked statically into the game, it names the project and registers itself
// with the module manager at static initialisation. It runs no code of its own at start-up or
// shut-down; its types register themselves with the package "/Script/Tesmar".
#include "Modules/ModuleManager.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Tesmar, "Tesmar");
