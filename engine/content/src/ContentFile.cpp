/*
 * Text is parsed into a JSON tree once, and the helpers then check and read values from it, given
 * a value and the place where it stands. A check that fails answers with an error made of the
 * file's name, that place and a reason. Readers should check an object's keys with ExpectObject
 * before they fetch them, so that a misspelt key is reported rather than taken as absent.
 */
#include "ContentFile.h"

#include <cmath>
#include <limits>

// Empty parts are left out together with their colon, so an error without file and place prints as
// its reason alone.
FString FContentError::ToString() const
{
    FString Text;
    if (!File.IsEmpty())
    {
        Text += File + FString(": ");
    }
    if (!Place.IsEmpty())
    {
        Text += Place + FString(": ");
    }
    return Text + Reason;
}

// The order of the list, not the order in which the reads ran, decides which of several errors is
// reported.
FContentStatus FirstFailure(std::initializer_list<const TContentResult<FString>*> Reads)
{
    for (const TContentResult<FString>* Read : Reads)
    {
        if (!*Read)
        {
            return Read->GetError();
        }
    }
    return {};
}

const char* DescribeJsonKind(const FJson& Value)
{
    switch (Value.type())
    {
    case FJson::value_t::null:
        return "null";
    case FJson::value_t::object:
        return "an object";
    case FJson::value_t::array:
        return "an array";
    case FJson::value_t::string:
        return "a string";
    case FJson::value_t::boolean:
        return "a boolean";
    // Signed and unsigned storage is a detail of the JSON library, so messages call both an
    // integer.
    case FJson::value_t::number_integer:
    case FJson::value_t::number_unsigned:
        return "an integer";
    case FJson::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

TContentResult<FContentFile> FContentFile::Parse(std::string_view Text, const FString& Name)
{
    TContentResult<FJson> Json = FJsonTreeBuilder::Build(Text, Name);
    if (!Json)
    {
        return Json.GetError();
    }
    FContentFile File;
    File.Name = Name;
    File.Json = std::move(Json).TakeValue();
    return File;
}

FContentError FContentFile::Error(const FJsonPlace& Place, const FString& Reason) const
{
    return FContentError{Name, Place.ToString(), Reason};
}

// An error that already names a file is passed on unchanged, so the innermost file wins. If a
// project names class A and A's file names a missing parent, A's file places the error at /parent
// and the project's own Locate leaves it there.
FContentError FContentFile::Locate(FContentError InError, const FJsonPlace& Place) const
{
    if (InError.File.IsEmpty())
    {
        InError.File = Name;
        InError.Place = Place.ToString();
    }
    return InError;
}

FContentStatus FContentFile::ExpectObject(const FJson& Value, const FJsonPlace& Place,
                                          std::initializer_list<std::string_view> Keys) const
{
    if (!Value.is_object())
    {
        return Error(Place, FString("expected an object, found ") + DescribeJsonKind(Value));
    }
    for (const auto& Item : Value.items())
    {
        bool bKnown = false;
        for (const std::string_view Key : Keys)
        {
            bKnown = bKnown || Key == Item.key();
        }
        if (!bKnown)
        {
            return Error(Place / Item.key(), FString("unknown key \"") + Item.key() + FString("\""));
        }
    }
    return {};
}

FContentStatus FContentFile::ExpectArray(const FJson& Value, const FJsonPlace& Place) const
{
    if (!Value.is_array())
    {
        return Error(Place, FString("expected an array, found ") + DescribeJsonKind(Value));
    }
    return {};
}

TContentResult<FString> FContentFile::ReadString(const FJson& Object, const char* Key, const FJsonPlace& Place,
                                                 bool bRequired) const
{
    const auto Found = Object.find(Key);
    if (Found == Object.end())
    {
        if (bRequired)
        {
            // The place is that of the object, as the missing key has none of its own.
            return Error(Place, FString("missing \"") + Key + FString("\""));
        }
        // The caller cannot tell an absent key from an explicit "".
        return FString();
    }
    if (!Found->is_string())
    {
        return Error(Place / Key, FString("expected a string, found ") + DescribeJsonKind(*Found));
    }
    return FString(Found->get<std::string>());
}

FContentStatus FContentFile::ExpectFloats(const FJson& Value, const FJsonPlace& Place) const
{
    if (Value.is_array())
    {
        for (size_t Index = 0; Index < Value.size(); ++Index)
        {
            if (FContentStatus Status = ExpectFloats(Value[Index], Place / Index); !Status)
            {
                return Status;
            }
        }
        return {};
    }
    // Integers need no check, as even a 64-bit one is far below 3.4e38. A value such as 1e39 is
    // refused because it has no finite float. Anything that is not a number passes, so callers
    // must check the kind themselves.
    if (Value.is_number_float() && std::abs(Value.get<double>()) > std::numeric_limits<float>::max())
    {
        return Error(Place,
                     FString::Printf("%g is beyond the range of a float (-3.4e38 to 3.4e38)", Value.get<double>()));
    }
    return {};
}

TContentResult<float> FContentFile::ReadFloat(const FJson& Object, const char* Key, const FJsonPlace& Place,
                                              float Default) const
{
    const auto Found = Object.find(Key);
    if (Found == Object.end())
    {
        return Default;
    }
    if (!Found->is_number())
    {
        return Error(Place / Key, FString("expected a number, found ") + DescribeJsonKind(*Found));
    }
    if (FContentStatus Status = ExpectFloats(*Found, Place / Key); !Status)
    {
        return Status.GetError();
    }
    return Found->get<float>();
}

TContentResult<FVector> FContentFile::ReadVector(const FJson& Object, const char* Key, const FJsonPlace& Place,
                                                 const FVector& Default) const
{
    const auto Found = Object.find(Key);
    if (Found == Object.end())
    {
        return Default;
    }
    // The size is tested before the elements, as indexing past the end of a const JSON array is
    // undefined.
    if (!Found->is_array() || Found->size() != 3 || !(*Found)[0].is_number() || !(*Found)[1].is_number() ||
        !(*Found)[2].is_number())
    {
        return Error(Place / Key, "expected three numbers");
    }
    // An error here names the element, such as /Location/1, not the whole vector.
    if (FContentStatus Status = ExpectFloats(*Found, Place / Key); !Status)
    {
        return Status.GetError();
    }
    return FVector((*Found)[0].get<float>(), (*Found)[1].get<float>(), (*Found)[2].get<float>());
}
