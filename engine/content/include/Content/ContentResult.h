// Results of content loading. Loading never throws: each operation answers its value or the
// error that stopped it, naming the file, the place in it (a JSON pointer, an actor or a property)
// and the reason.
#pragma once

#include "CoreMinimal.h"

#include <utility>
#include <variant>

struct FContentError
{
    FString File;
    FString Place;
    FString Reason;

    // "Maps/Table.json: /actors/2/properties/ResourceID: expected an integer, found a string".
    FString ToString() const;
};

template <typename T> class [[nodiscard]] TContentResult
{
public:
    TContentResult(T InValue) : State(std::move(InValue)) {}
    TContentResult(FContentError InError) : State(std::move(InError)) {}

    bool IsOk() const { return State.index() == 0; }
    explicit operator bool() const { return IsOk(); }
    const T& GetValue() const { return std::get<0>(State); }
    T TakeValue() && { return std::move(std::get<0>(State)); }
    const FContentError& GetError() const { return std::get<1>(State); }

private:
    std::variant<T, FContentError> State;
};

// The result of a step that has no value of its own.
class [[nodiscard]] FContentStatus
{
public:
    FContentStatus() = default;
    FContentStatus(FContentError InError) : Error(std::move(InError)), bFailed(true) {}

    bool IsOk() const { return !bFailed; }
    explicit operator bool() const { return IsOk(); }
    const FContentError& GetError() const { return Error; }

private:
    FContentError Error;
    bool bFailed = false;
};
