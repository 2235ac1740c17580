// FJsonPlace: the place of a value in its content file, a JSON pointer, with an optional label for
// readers ("/actors/3/properties/ResourceID (actor Piece_L)").
#pragma once

#include "Containers/UnrealString.h"

#include <string>
#include <string_view>

class FJsonPlace
{
public:
    FJsonPlace operator/(std::string_view Key) const;
    FJsonPlace operator/(size_t Index) const;
    FJsonPlace WithLabel(const FString& InLabel) const;
    FString ToString() const;

private:
    std::string Pointer;
    FString Label;
};
