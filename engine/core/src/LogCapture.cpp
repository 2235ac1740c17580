/*
 * Keeps the text of engine log lines in memory while a capture object lives: the constructor adds
 * a sink to the shared logger and the destructor takes that same sink out.
 */
#include "Logging/LogCapture.h"

#include "LogSink.h"

#include <algorithm>
#include <mutex>
#include <spdlog/sinks/base_sink.h>

struct FLogCapture::FSink : spdlog::sinks::base_sink<std::mutex>
{
    TArray<FString> CopyLines()
    {
        // base_sink holds this mutex while it calls sink_it_, so Lines cannot change during the
        // copy.
        std::lock_guard<std::mutex> Lock(mutex_);
        return Lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& Message) override
    {
        Lines.Add(FString(std::string_view(Message.payload.data(), Message.payload.size())));
    }
    void flush_() override {}

private:
    TArray<FString> Lines;
};

FLogCapture::FLogCapture() : Sink(std::make_shared<FSink>())
{
    GetEngineLogger().sinks().push_back(Sink);
}

FLogCapture::~FLogCapture()
{
    auto& Sinks = GetEngineLogger().sinks();
    Sinks.erase(std::remove(Sinks.begin(), Sinks.end(), Sink), Sinks.end());
}

TArray<FString> FLogCapture::GetLines() const
{
    return Sink->CopyLines();
}
