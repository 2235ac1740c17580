#include "ContentFile.h"

#include <fstream>
#include <sstream>

namespace
{
std::string EscapePointerToken(std::string_view Token)
{
    std::string Escaped;
    for (const char Character : Token)
    {
        if (Character == '~')
        {
            Escaped += "~0";
        }
        else if (Character == '/')
        {
            Escaped += "~1";
        }
        else
        {
            Escaped += Character;
        }
    }
    return Escaped;
}
} // namespace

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

FJsonPlace FJsonPlace::operator/(std::string_view Key) const
{
    FJsonPlace Child = *this;
    Child.Pointer += "/" + EscapePointerToken(Key);
    return Child;
}

FJsonPlace FJsonPlace::operator/(size_t Index) const
{
    FJsonPlace Child = *this;
    Child.Pointer += "/" + std::to_string(Index);
    return Child;
}

FJsonPlace FJsonPlace::WithLabel(const FString& InLabel) const
{
    FJsonPlace Labelled = *this;
    Labelled.Label = InLabel;
    return Labelled;
}

FString FJsonPlace::ToString() const
{
    const FString Path(Pointer.empty() ? std::string("/") : Pointer);
    return Label.IsEmpty() ? Path : Path + FString(" (") + Label + FString(")");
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
    case FJson::value_t::number_integer:
    case FJson::value_t::number_unsigned:
        return "an integer";
    case FJson::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

TContentResult<FContentFile> FContentFile::Read(const std::filesystem::path& Path, const FString& Name)
{
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream)
    {
        return FContentError{Name, "", "cannot read the file"};
    }
    std::ostringstream Text;
    Text << Stream.rdbuf();
    FContentFile File;
    File.Name = Name;
    try
    {
        File.Json = FJson::parse(Text.str());
    }
    catch (const FJson::parse_error& ParseError)
    {
        // The parser's message carries the line and column; its "[json.exception...]" prefix is noise.
        const std::string Message = ParseError.what();
        const size_t Start = Message.find("] ");
        return FContentError{Name, "",
                             FString("malformed JSON: ") +
                                 FString(Start == std::string::npos ? Message : Message.substr(Start + 2))};
    }
    return File;
}

FContentError FContentFile::Error(const FJsonPlace& Place, const FString& Reason) const
{
    return FContentError{Name, Place.ToString(), Reason};
}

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
            return Error(Place, FString("missing \"") + Key + FString("\""));
        }
        return FString();
    }
    if (!Found->is_string())
    {
        return Error(Place / Key, FString("expected a string, found ") + DescribeJsonKind(*Found));
    }
    return FString(Found->get<std::string>());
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
    if (!Found->is_array() || Found->size() != 3 || !(*Found)[0].is_number() || !(*Found)[1].is_number() ||
        !(*Found)[2].is_number())
    {
        return Error(Place / Key, "expected three numbers");
    }
    return FVector((*Found)[0].get<float>(), (*Found)[1].get<float>(), (*Found)[2].get<float>());
}
