// FRecordingTransport: a transport that passes everything through to another and keeps a copy of
// every packet that arrives, in arrival order.
#pragma once

#include "Net/NetTransport.h"

#include <memory>

class FRecordingTransport final : public INetTransport
{
public:
    FRecordingTransport(std::unique_ptr<INetTransport> InInner, std::vector<std::vector<uint8>>& InReceived)
        : Inner(std::move(InInner)), Received(InReceived)
    {
    }

    void Send(FNetPeerId Peer, const std::vector<uint8>& Data, ENetDelivery Delivery) override
    {
        Inner->Send(Peer, Data, Delivery);
    }
    void Disconnect(FNetPeerId Peer) override { Inner->Disconnect(Peer); }
    bool Poll(FNetEvent& OutEvent) override;

private:
    std::unique_ptr<INetTransport> Inner;
    std::vector<std::vector<uint8>>& Received;
};
