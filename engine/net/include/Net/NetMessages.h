// The messages of the net protocol, one serialise function per type that both writes and reads
// (the stream decides). Every packet starts with its type; the server sends spawn, update and
// destroy packets, a client sends server calls. Property values and call parameters follow their
// headers and are read with the properties that the header names (NetPropertySerialization.h).
#pragma once

#include "Net/NetStream.h"

#include <vector>

enum class ENetMessageType : uint8
{
    SpawnActors = 1,
    UpdateActors = 2,
    DestroyActors = 3,
    ServerCall = 4,
};

namespace NetProtocol
{
constexpr uint32 MaxActorsPerPacket = 4096;
constexpr uint32 MaxClassPathBytes = 1024;
constexpr uint32 MaxFunctionNameBytes = 256;
// A client's packet is one server call; anything longer is not one.
constexpr size_t MaxClientPacketBytes = 64 * 1024;
constexpr size_t MaxServerPacketBytes = 16 * 1024 * 1024;
} // namespace NetProtocol

// What a connection learns of an actor besides its properties.
struct FNetActorHeader
{
    uint32 NetId = 0;
    // The owner's net id on this connection, 0 when it has none the connection knows.
    uint32 OwnerNetId = 0;
    // Owned by the receiving connection: an autonomous proxy there.
    bool bOwnedByReceiver = false;
};

struct FNetSpawnRecord
{
    FNetActorHeader Header;
    FString ClassPath;
};

template <typename TStream> void SerializeHeader(TStream& Stream, FNetActorHeader& Header)
{
    Stream.SerializeUInt32(Header.NetId);
    Stream.SerializeUInt32(Header.OwnerNetId);
    uint8 Flags = Header.bOwnedByReceiver ? 1 : 0;
    Stream.SerializeUInt8(Flags);
    if constexpr (TStream::bIsLoading)
    {
        if (Flags > 1)
        {
            Stream.Fail("unknown actor flags");
        }
        if (Header.NetId == 0)
        {
            Stream.Fail("net id 0");
        }
        Header.bOwnedByReceiver = Flags == 1;
    }
}

// A counted list of at most one packet's actors, each element through SerializeElement.
template <typename TStream, typename T, typename TSerializeElement>
void SerializeActorList(TStream& Stream, std::vector<T>& Elements, TSerializeElement SerializeElement)
{
    uint32 Count = static_cast<uint32>(Elements.size());
    Stream.SerializeCount(Count, NetProtocol::MaxActorsPerPacket);
    if constexpr (TStream::bIsLoading)
    {
        Elements.resize(Stream.IsOk() ? Count : 0);
    }
    for (T& Element : Elements)
    {
        SerializeElement(Element);
    }
}

template <typename TStream> void SerializeSpawnActors(TStream& Stream, std::vector<FNetSpawnRecord>& Records)
{
    SerializeActorList(Stream, Records,
                       [&Stream](FNetSpawnRecord& Record)
                       {
                           SerializeHeader(Stream, Record.Header);
                           Stream.SerializeString(Record.ClassPath, NetProtocol::MaxClassPathBytes);
                       });
}

template <typename TStream> void SerializeDestroyActors(TStream& Stream, std::vector<uint32>& NetIds)
{
    SerializeActorList(Stream, NetIds, [&Stream](uint32& NetId) { Stream.SerializeUInt32(NetId); });
}

// The head of one actor's update; PropertyCount pairs of (property index, value) follow.
struct FNetUpdateHead
{
    FNetActorHeader Header;
    uint32 PropertyCount = 0;
};

template <typename TStream> void SerializeUpdateHead(TStream& Stream, FNetUpdateHead& Head, uint32 MaxProperties)
{
    SerializeHeader(Stream, Head.Header);
    Stream.SerializeCount(Head.PropertyCount, MaxProperties);
}

// The head of a server call; the function's parameters follow in order.
struct FNetServerCallHead
{
    uint32 NetId = 0;
    FString FunctionName;
};

template <typename TStream> void SerializeServerCallHead(TStream& Stream, FNetServerCallHead& Head)
{
    Stream.SerializeUInt32(Head.NetId);
    Stream.SerializeString(Head.FunctionName, NetProtocol::MaxFunctionNameBytes);
}
