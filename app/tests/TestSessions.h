// Sessions for the app's tests: the project's default map from the content of the tree that
// TESMAR_ROOT names (the working directory without it), with no automatic player, so that each
// test decides who plays.
#pragma once

#include "MatchSession.h"

#include <cstdlib>
#include <memory>

inline std::unique_ptr<FMatchSession> StartTestSession(FMatchSettings Settings, FString& OutError)
{
    Settings.bAutoPlayer = false;
    const char* Root = std::getenv("TESMAR_ROOT");
    return FMatchSession::Start(Settings, std::filesystem::path(Root ? Root : ".") / "content", OutError);
}
