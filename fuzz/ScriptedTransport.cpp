/*
 * Hands over queued events oldest first, moving each one out.
 */
#include "ScriptedTransport.h"

bool FScriptedTransport::Poll(FNetEvent& OutEvent)
{
    if (Events.empty())
    {
        return false;
    }
    OutEvent = std::move(Events.front());
    Events.pop_front();
    return true;
}
