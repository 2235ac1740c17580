// Fuzz target: what one client sends to a listen server playing the default map.
#include "Engine/EngineLoop.h"
#include "FuzzMachine.h"
#include "Net/ServerNetDriver.h"
#include "PacketFuzzer.h"

namespace
{
FPacketFuzzer* Fuzzer = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FEngineLoop::PreInit();
    Fuzzer = new FPacketFuzzer(NM_ListenServer, [](FFuzzMachine& Server, std::unique_ptr<INetTransport> Transport)
                               { return std::make_unique<FServerNetDriver>(Server.GetWorld(), std::move(Transport)); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    Fuzzer->Play(Data, Size);
    return 0;
}
