// FPacketFuzzer: what the packet decoders' fuzz targets share. One machine plays the default map
// in a net mode for the whole run; each input gets a fresh driver that hears one scripted peer:
// the peer connects, each packet of the input arrives in a net tick of its own, and the peer
// leaves. Then every actor the input brought is destroyed and collected, so that the next input
// finds the world as it was and the driver hands out the same net ids as in the captured
// traffic. What the packets changed in the match itself stays, as on a server that outlives
// its clients.
#pragma once

#include "CoreTypes.h"
#include "Engine/EngineTypes.h"
#include "Net/NetTransport.h"

#include <cstddef>
#include <functional>
#include <memory>

class FFuzzMachine;
class FNetDriver;

class FPacketFuzzer
{
public:
    using FDriverMaker = std::function<std::unique_ptr<FNetDriver>(FFuzzMachine&, std::unique_ptr<INetTransport>)>;

    // Aborts when the shipped content does not load: without it nothing is tested.
    FPacketFuzzer(ENetMode NetMode, FDriverMaker InMakeDriver);
    ~FPacketFuzzer();
    FPacketFuzzer(const FPacketFuzzer&) = delete;
    FPacketFuzzer& operator=(const FPacketFuzzer&) = delete;

    void Play(const uint8* Data, size_t Size);

private:
    std::unique_ptr<FFuzzMachine> Machine;
    FDriverMaker MakeDriver;
};
