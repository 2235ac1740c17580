/*
 * Grows the tree in place while the parser runs. Stack holds the open containers from the root
 * inward: Add puts a value into the innermost one, Open adds a container and pushes it, and Close
 * pops it. A handler that returns false stops the parse, and Build then returns the recorded
 * Error.
 */
#include "JsonTreeBuilder.h"

namespace
{
// nlohmann's code for a number that does not fit a double.
constexpr int NumberOverflow = 406;
} // namespace

TContentResult<FJson> FJsonTreeBuilder::Build(std::string_view Text, const FString& FileName)
{
    FJsonTreeBuilder Builder(FileName);
    if (!FJson::sax_parse(Text, &Builder))
    {
        return Builder.Error.value_or(FContentError{FileName, "", "malformed JSON"});
    }
    return std::move(Builder.Root);
}

bool FJsonTreeBuilder::key(FJson::string_t& Key)
{
    // Kept until the value arrives and Add stores it; until the next key, CurrentPlace uses it as
    // well.
    Stack.back().Key = Key;
    return true;
}

bool FJsonTreeBuilder::parse_error(size_t, const std::string& LastToken, const nlohmann::detail::exception& Exception)
{
    if (Exception.id == NumberOverflow)
    {
        Error = FContentError{FileName, CurrentPlace().ToString(),
                              FString(LastToken) + " is out of range (a number holds at most 1.8e308)"};
        return false;
    }
    // The parser's message carries the line and column; its "[json.exception...]" prefix is noise.
    const std::string Message = Exception.what();
    const size_t Start = Message.find("] ");
    Error = FContentError{FileName, "",
                          FString("malformed JSON: ") +
                              FString(Start == std::string::npos ? Message : Message.substr(Start + 2))};
    return false;
}

FJson* FJsonTreeBuilder::Add(FJson Value)
{
    if (Stack.empty())
    {
        Root = std::move(Value);
        return &Root;
    }
    FOpenContainer& Innermost = Stack.back();
    if (Innermost.Value->is_object())
    {
        // A repeated key finds the slot it already has, so the later value replaces the earlier
        // one.
        FJson& Slot = (*Innermost.Value)[Innermost.Key];
        Slot = std::move(Value);
        return &Slot;
    }
    // Growing the array may move its earlier elements, but those are closed by now, so no pointer
    // in Stack refers to them.
    Innermost.Value->push_back(std::move(Value));
    return &Innermost.Value->back();
}

bool FJsonTreeBuilder::Open(FJson Container)
{
    // Tested before Add, so the 65th nested container is refused without entering the tree, and
    // the error names the place it would have taken.
    if (Stack.size() >= MaxDepth)
    {
        Error = FContentError{FileName, CurrentPlace().ToString(),
                              FString::Printf("nested deeper than %zu levels", MaxDepth)};
        return false;
    }
    FJson* Slot = Add(std::move(Container));
    Stack.push_back({Slot, std::string()});
    return true;
}

bool FJsonTreeBuilder::Close()
{
    Stack.pop_back();
    return true;
}

FJsonPlace FJsonTreeBuilder::CurrentPlace() const
{
    FJsonPlace Place;
    for (size_t Level = 0; Level < Stack.size(); ++Level)
    {
        const FJson& Container = *Stack[Level].Value;
        if (Container.is_object())
        {
            Place = Place / Stack[Level].Key;
            continue;
        }
        // An outer array's open element is its last; the innermost one's is the next to come.
        const bool bInnermost = Level + 1 == Stack.size();
        // After the text [1, [2, the outer array has two elements and the inner one has one, which
        // gives /1/1 for the value to come.
        Place = Place / (bInnermost ? Container.size() : Container.size() - 1);
    }
    return Place;
}
