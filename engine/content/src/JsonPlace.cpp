/*
 * Builds places by value: each step copies the place and changes the copy, so one parent can serve
 * many children and a label carries over to them.
 */
#include "JsonPlace.h"

namespace
{
// Keeps a slash inside a key from reading as a separator: the key a/b~c becomes a~1b~0c.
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
    // The root has an empty pointer, which is shown as a slash.
    const FString Path(Pointer.empty() ? std::string("/") : Pointer);
    return Label.IsEmpty() ? Path : Path + FString(" (") + Label + FString(")");
}
