// One content file, parsed, with the helpers that read its JSON values and phrase errors that
// name the file and the place of the value.
#pragma once

#include "Content/ContentResult.h"
#include "JsonPlace.h"
#include "JsonTreeBuilder.h"

#include <initializer_list>
#include <string_view>

class FContentFile
{
public:
    // Parses Text, the contents of the file that errors call Name.
    static TContentResult<FContentFile> Parse(std::string_view Text, const FString& Name);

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
    // Value (a number, or an array of numbers) as floats: refused where a number is beyond a
    // float's range, at the place of that number.
    FContentStatus ExpectFloats(const FJson& Value, const FJsonPlace& Place) const;
    TContentResult<float> ReadFloat(const FJson& Object, const char* Key, const FJsonPlace& Place, float Default) const;
    // Object[Key] as [X, Y, Z]; Default when absent.
    TContentResult<FVector> ReadVector(const FJson& Object, const char* Key, const FJsonPlace& Place,
                                       const FVector& Default) const;

private:
    FString Name;
    FJson Json;
};

// The first of several reads that failed; ok when all of them succeeded.
FContentStatus FirstFailure(std::initializer_list<const TContentResult<FString>*> Reads);

// "a string", "an object": the kind of a JSON value, for messages.
const char* DescribeJsonKind(const FJson& Value);
