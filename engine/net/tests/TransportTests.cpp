#include "Net/ENetTransport.h"
#include "Net/MemoryNetwork.h"
#include "NetTestFixture.h"

#include <gtest/gtest.h>

namespace
{
std::vector<FNetEvent> Drain(INetTransport& Transport)
{
    std::vector<FNetEvent> Events;
    FNetEvent Event;
    while (Transport.Poll(Event))
    {
        Events.push_back(Event);
    }
    return Events;
}

FNetPeerId ConnectedPeer(const std::vector<FNetEvent>& Events)
{
    for (const FNetEvent& Event : Events)
    {
        if (Event.Type == ENetTransportEvent::Connected)
        {
            return Event.Peer;
        }
    }
    return 0;
}
} // namespace

TEST(MemoryNetworkTest, ReliablePacketsArriveOnceInOrderAfterTheLatencyWhateverTheWireDoes)
{
    struct FCase
    {
        const char* Name;
        FMemoryNetworkSettings Settings;
    };
    const FCase Cases[] = {
        {"clean", {0.05f, 0.f, 0.f, 0.f, 0.f, 1}},         {"jitter and reordering", {0.05f, 0.08f, 0.f, 0.f, 0.5f, 2}},
        {"loss", {0.05f, 0.02f, 0.4f, 0.f, 0.f, 3}},       {"duplicates", {0.05f, 0.02f, 0.f, 0.5f, 0.f, 4}},
        {"everything", {0.1f, 0.1f, 0.3f, 0.3f, 0.3f, 5}},
    };
    for (const FCase& Case : Cases)
    {
        FMemoryNetwork Network(Case.Settings);
        std::unique_ptr<INetTransport> Server = Network.Listen(9000);
        std::unique_ptr<INetTransport> Client = Network.Connect(9000);
        EXPECT_FALSE(Network.Listen(9000)) << Case.Name;
        Network.AdvanceTime(10.f);
        const FNetPeerId ClientPeer = ConnectedPeer(Drain(*Server));
        const FNetPeerId ServerPeer = ConnectedPeer(Drain(*Client));
        ASSERT_NE(ClientPeer, 0u) << Case.Name;
        ASSERT_NE(ServerPeer, 0u) << Case.Name;

        std::vector<uint8> Received;
        for (uint8 Each = 0; Each < 100; ++Each)
        {
            Client->Send(ServerPeer, {Each}, ENetDelivery::Reliable);
            Client->Send(ServerPeer, {uint8(200)}, ENetDelivery::Unreliable);
            Network.AdvanceTime(0.01f);
            for (const FNetEvent& Event : Drain(*Server))
            {
                ASSERT_EQ(Event.Type, ENetTransportEvent::Received);
                if (Event.Data[0] != 200)
                {
                    Received.push_back(Event.Data[0]);
                }
            }
        }
        Network.AdvanceTime(60.f);
        for (const FNetEvent& Event : Drain(*Server))
        {
            if (Event.Data[0] != 200)
            {
                Received.push_back(Event.Data[0]);
            }
        }
        ASSERT_EQ(Received.size(), 100u) << Case.Name;
        for (uint8 Each = 0; Each < 100; ++Each)
        {
            EXPECT_EQ(Received[Each], Each) << Case.Name;
        }
    }
}

TEST(MemoryNetworkTest, NothingArrivesBeforeTheLatencyAndADisconnectReachesThePeer)
{
    FMemoryNetwork Network(FMemoryNetworkSettings{0.1f, 0.f, 0.f, 0.f, 0.f, 1});
    std::unique_ptr<INetTransport> Server = Network.Listen(9000);
    std::unique_ptr<INetTransport> Client = Network.Connect(9000);
    Network.AdvanceTime(0.09f);
    EXPECT_TRUE(Drain(*Server).empty());
    Network.AdvanceTime(0.02f);
    const FNetPeerId ClientPeer = ConnectedPeer(Drain(*Server));
    ASSERT_NE(ClientPeer, 0u);
    Network.AdvanceTime(0.1f);
    ASSERT_NE(ConnectedPeer(Drain(*Client)), 0u);

    Server->Disconnect(ClientPeer);
    Server->Send(ClientPeer, {1}, ENetDelivery::Reliable);
    Network.AdvanceTime(0.2f);
    const std::vector<FNetEvent> Events = Drain(*Client);
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_EQ(Events[0].Type, ENetTransportEvent::Disconnected);

    std::unique_ptr<INetTransport> Nowhere = Network.Connect(9001);
    Network.AdvanceTime(1.f);
    const std::vector<FNetEvent> Refused = Drain(*Nowhere);
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0].Type, ENetTransportEvent::Disconnected);
}

// Server and client in one process over UDP on the loopback address, pumped until the property
// arrives or a bound of polls is reached.
TEST_F(NetTest, OverENetAClientLogsInAndAPropertyReplicates)
{
    FString Error;
    std::unique_ptr<FENetTransport> Listener;
    {
        FMachine::FScope Scope(*Server);
        Listener = FENetTransport::Listen(0, 4, Error);
    }
    if (!Listener)
    {
        GTEST_SKIP() << "no UDP socket: " << *Error;
    }
    const uint16 UdpPort = Listener->GetPort();
    ASSERT_NE(UdpPort, 0);
    ANetTestActor* Actor = nullptr;
    std::unique_ptr<FServerNetDriver> UdpServer;
    {
        FMachine::FScope Scope(*Server);
        ServerDriver.reset();
        UdpServer = std::make_unique<FServerNetDriver>(ServerWorld, std::move(Listener));
        Actor = ServerWorld->SpawnActor<ANetTestActor>(nullptr);
        Actor->Text = "over the wire";
    }
    std::unique_ptr<FENetTransport> Connection = FENetTransport::Connect("127.0.0.1", UdpPort, Error);
    ASSERT_TRUE(Connection) << *Error;
    FClient& Client = AddClient(std::move(Connection));

    auto Arrived = [&]
    {
        const uint32 NetId = UdpServer->GetNetId(Actor);
        const ANetTestActor* Copy = NetId ? Cast<ANetTestActor>(Client.Driver->FindActor(NetId)) : nullptr;
        return Copy && Copy->Text == FString("over the wire");
    };
    for (int32 Poll = 0; Poll < 20000 && !Arrived(); ++Poll)
    {
        {
            FMachine::FScope Scope(*Server);
            UdpServer->TickNet();
        }
        FMachine::FScope Scope(*Client.Machine);
        Client.Driver->TickNet();
    }
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(UdpServer->GetNumConnections(), 1);
    EXPECT_TRUE(LocalController(Client));
    FMachine::FScope Scope(*Client.Machine);
    Client.Driver.reset();
    FMachine::FScope ServerScope(*Server);
    UdpServer.reset();
}
