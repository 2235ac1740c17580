// One content file, parsed, with the helpers that read its JSON values and phrase errors that
// name the file and the place of the value.
#pragma once

#include "Content/ContentResult.h"

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

using FJson = nlohmann::ordered_json;

// The place of a value in its file: a JSON pointer, with an optional label for readers
// ("/actors/3/properties/ResourceID (actor Piece_L)").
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

class FContentFile
{
public:
    // Reads and parses the file at Path; Name is how errors call it.
    static TContentResult<FContentFile> Read(const std::filesystem::path& Path, const FString& Name);

    const FString& GetName() const { return Name; }
    const FJson& Root() const { return Json; }

    FContentError Error(const FJsonPlace& Place, const FString& Reason) const;
    // An error raised elsewhere that names no file is placed here.
    FContentError Locate(FContentError Error, const FJsonPlace& Place) const;

    // Value must be an object whose keys are all among Keys.
    FContentStatus ExpectObject(const FJson& Value, const FJsonPlace& Place,
                                std::initializer_list<std::string_view> Keys) const;
    FContentStatus ExpectArray(const FJson& Value, const FJsonPlace& Place) const;
    // Object[Key] as a string; empty when the key is absent and not required.
    TContentResult<FString> ReadString(const FJson& Object, const char* Key, const FJsonPlace& Place,
                                       bool bRequired) const;
    TContentResult<float> ReadFloat(const FJson& Object, const char* Key, const FJsonPlace& Place, float Default) const;
    // Object[Key] as [X, Y, Z]; Default when absent.
    TContentResult<FVector> ReadVector(const FJson& Object, const char* Key, const FJsonPlace& Place,
                                       const FVector& Default) const;

private:
    FString Name;
    FJson Json;
};

// "a string", "an object": the kind of a JSON value, for messages.
const char* DescribeJsonKind(const FJson& Value);
