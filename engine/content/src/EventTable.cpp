/*
 * Turns JSON tables into handlers for events of a content class. Each table is checked and its
 * answers are read in full before its handler is installed, so a call only computes an index and
 * copies a value. The first error ends the reading, and handlers installed for earlier tables stay
 * on the class.
 */
#include "EventTable.h"

#include "PropertyReader.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <memory>
#include <vector>

namespace
{
FContentStatus ReadEventTable(FContentLoader& Loader, const FContentFile& File, const FJson& Table,
                              const FJsonPlace& Place, UContentClass* Class, const FString& EventName)
{
    const UFunction* Event = Class->FindFunctionByName(FName(EventName));
    if (!Event || !Event->HasAnyFunctionFlags(FUNC_BlueprintEvent))
    {
        return File.Error(Place, FString::Printf("%s is no event of the class", *EventName));
    }
    // The result property serves twice: it tells the reader what type each answer must have, and
    // it locates the value inside both the stored blocks and the caller's parameters.
    const FProperty* Result = Event->GetReturnProperty();
    if (!Result)
    {
        return File.Error(Place, FString::Printf("%s answers nothing to select", *EventName));
    }
    if (FContentStatus Status = File.ExpectObject(Table, Place, {"select", "options", "default"}); !Status)
    {
        return Status;
    }
    const TContentResult<FString> SelectName = File.ReadString(Table, "select", Place, true);
    if (!SelectName)
    {
        return SelectName.GetError();
    }
    // Stays null when no parameter has the name and also when the named one is not an int32, so
    // one error covers both cases.
    const FIntProperty* Selector = nullptr;
    for (const FProperty* Parameter : Event->GetParameters())
    {
        if (Parameter->GetFName() == FName(SelectName.GetValue()))
        {
            Selector = dynamic_cast<const FIntProperty*>(Parameter);
        }
    }
    if (!Selector)
    {
        return File.Error(Place / "select",
                          FString::Printf("%s has no int32 parameter %s", *EventName, *SelectName.GetValue()));
    }
    const auto Options = Table.find("options");
    const auto Default = Table.find("default");
    if (Options == Table.end() || Default == Table.end())
    {
        return File.Error(Place, "expected both \"options\" and \"default\"");
    }
    if (FContentStatus Status = File.ExpectArray(*Options, Place / "options"); !Status)
    {
        return Status;
    }
    // Each answer is kept in a parameter block of its own, so that it is copied out exactly as
    // the event's result slot holds it. The default comes last.
    FPropertyReader Reader(Loader, File, EPropertyScope::Defaults);
    // The handler captures this pointer by value, so the blocks live on after this function
    // returns, for as long as the handler or a copy of it exists.
    auto Answers = std::make_shared<std::vector<std::shared_ptr<void>>>();
    const auto ReadAnswer = [&](const FJson& Json, const FJsonPlace& AnswerPlace) -> FContentStatus
    {
        std::shared_ptr<void> Block = Event->MakeParms();
        if (FContentStatus Status =
                Reader.ReadValue(Result, Result->ContainerPtrToValuePtr(Block.get()), Json, AnswerPlace);
            !Status)
        {
            return Status;
        }
        Answers->push_back(std::move(Block));
        return {};
    };
    for (size_t Index = 0; Index < Options->size(); ++Index)
    {
        if (FContentStatus Status = ReadAnswer((*Options)[Index], Place / "options" / Index); !Status)
        {
            return Status;
        }
    }
    // Must follow the loop over the options, because the handler takes the last block for the
    // default.
    if (FContentStatus Status = ReadAnswer(*Default, Place / "default"); !Status)
    {
        return Status;
    }
    Class->SetEventImplementation(
        FName(EventName),
        [Answers, Selector, Result](UObject*, void* Parms)
        {
            const int32 Choice = Selector->GetValue(Selector->ContainerPtrToValuePtr(Parms));
            // With three options there are four blocks and Last is 3: a choice of 1 copies block
            // 1, while -1, 3 or 7 copies block 3, the default. With no options Last is 0, so the
            // default answers every call.
            const int32 Last = static_cast<int32>(Answers->size()) - 1;
            const size_t Index = static_cast<size_t>(Choice >= 0 && Choice < Last ? Choice : Last);
            Result->CopyCompleteValue(Result->ContainerPtrToValuePtr(Parms),
                                      Result->ContainerPtrToValuePtr((*Answers)[Index].get()));
        });
    return {};
}
} // namespace

FContentStatus ReadEventTables(FContentLoader& Loader, const FContentFile& File, const FJson& Events,
                               const FJsonPlace& Place, UContentClass* Class)
{
    if (!Events.is_object())
    {
        return File.Error(Place, "expected an object of event names and tables");
    }
    for (const auto& Item : Events.items())
    {
        if (FContentStatus Status =
                ReadEventTable(Loader, File, Item.value(), Place / Item.key(), Class, FString(Item.key().c_str()));
            !Status)
        {
            return Status;
        }
    }
    return {};
}
