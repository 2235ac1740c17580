/*
 * Copies each received packet before the caller can move its data out of the event.
 */
#include "RecordingTransport.h"

bool FRecordingTransport::Poll(FNetEvent& OutEvent)
{
    if (!Inner->Poll(OutEvent))
    {
        return false;
    }
    if (OutEvent.Type == ENetTransportEvent::Received)
    {
        Received.push_back(OutEvent.Data);
    }
    return true;
}
