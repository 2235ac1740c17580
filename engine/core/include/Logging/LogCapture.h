// FLogCapture: while it lives, every log line that is written is also kept, in order, so that a
// test can see what was reported.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <memory>

class FLogCapture
{
public:
    FLogCapture();
    ~FLogCapture();
    FLogCapture(const FLogCapture&) = delete;
    FLogCapture& operator=(const FLogCapture&) = delete;

    TArray<FString> GetLines() const;

private:
    struct FSink;
    std::shared_ptr<FSink> Sink;
};
