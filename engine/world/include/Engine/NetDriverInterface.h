// INetDriverInterface: what the world layer asks of the network layer while a world plays over a
// network. The net layer's driver implements it and registers itself with its world; the world
// does not own it.
#pragma once

class AActor;
class UFunction;

class INetDriverInterface
{
public:
    virtual ~INetDriverInterface() = default;
    // Sends a server call made on this client; false when it could not be sent.
    virtual bool ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms) = 0;
};
