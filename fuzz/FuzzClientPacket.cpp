// Fuzz target: what a server sends to a client playing the default map.
#include "Engine/EngineLoop.h"
#include "FuzzMachine.h"
#include "PacketFuzzer.h"

namespace
{
// Made once before the first input and shared by the inputs that follow.
FPacketFuzzer* Fuzzer = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FEngineLoop::PreInit();
    // The callback wraps the transport it is handed in a client driver, so the input reaches the
    // same decoder that reads a server's packets.
    Fuzzer = new FPacketFuzzer(NM_Client,
                               [](FFuzzMachine& Client, std::unique_ptr<INetTransport> Transport) {
                                   return std::make_unique<FClientNetDriver>(Client.GetWorld(), std::move(Transport),
                                                                             Client.MakeClassResolver());
                               });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    Fuzzer->Play(Data, Size);
    return 0;
}
