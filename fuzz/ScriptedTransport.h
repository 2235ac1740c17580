// FScriptedTransport: a transport whose arrivals its caller scripts. Poll hands out the queued
// events in order; what the driver sends goes nowhere.
#pragma once

#include "Net/NetTransport.h"

#include <deque>

class FScriptedTransport final : public INetTransport
{
public:
    void Queue(FNetEvent Event) { Events.push_back(std::move(Event)); }

    void Send(FNetPeerId, const std::vector<uint8>&, ENetDelivery) override {}
    void Disconnect(FNetPeerId) override {}
    bool Poll(FNetEvent& OutEvent) override;

private:
    std::deque<FNetEvent> Events;
};
