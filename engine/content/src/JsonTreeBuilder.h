// FJsonTreeBuilder: turns the parser's events into a JSON tree, with a bound on nesting so that no
// text can make the tree (or the code that walks it) deeper than the content ever needs. The
// parser itself does not recurse; a refused text is abandoned at the first event beyond the bound.
// It knows the JSON pointer of each value as it arrives, so a number beyond what a double holds is
// reported where it stands.
#pragma once

#include "Content/ContentResult.h"
#include "JsonPlace.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

using FJson = nlohmann::ordered_json;

class FJsonTreeBuilder
{
public:
    static constexpr size_t MaxDepth = 64;

    // The tree of Text, or the error of its first fault; FileName names the file in errors.
    static TContentResult<FJson> Build(std::string_view Text, const FString& FileName);

    // The parser's events.
    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool Value) { return Add(Value) != nullptr; }
    bool number_integer(FJson::number_integer_t Value) { return Add(Value) != nullptr; }
    bool number_unsigned(FJson::number_unsigned_t Value) { return Add(Value) != nullptr; }
    bool number_float(FJson::number_float_t Value, const FJson::string_t&) { return Add(Value) != nullptr; }
    bool string(FJson::string_t& Value) { return Add(std::move(Value)) != nullptr; }
    bool binary(FJson::binary_t& Value) { return Add(FJson::binary(std::move(Value))) != nullptr; }
    bool start_object(size_t) { return Open(FJson::object()); }
    bool key(FJson::string_t& Key);
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(FJson::array()); }
    bool end_array() { return Close(); }
    bool parse_error(size_t Position, const std::string& LastToken, const nlohmann::detail::exception& Exception);

private:
    explicit FJsonTreeBuilder(const FString& InFileName) : FileName(InFileName) {}

    struct FOpenContainer
    {
        FJson* Value;
        std::string Key;
    };

    // Places Value where the text has reached: the root, the pending key of the innermost object,
    // or the end of the innermost array.
    FJson* Add(FJson Value);
    bool Open(FJson Container);
    bool Close();
    FJsonPlace CurrentPlace() const;

    FString FileName;
    FJson Root;
    std::vector<FOpenContainer> Stack;
    std::optional<FContentError> Error;
};
