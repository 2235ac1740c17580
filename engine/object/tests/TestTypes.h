// Small reflected types that the object-system tests register in their own package.
#pragma once

#include "UObject/CoreUObject.h"

enum class ETestMood : uint8
{
    Calm,
    Angry,
};
DECLARE_UENUM(ETestMood)

struct FTestLink
{
    DECLARE_USTRUCT(FTestLink);
    UObject* Target = nullptr;
    int32 Weight = 3;
};

// The delegate signature below takes a UTestThing pointer, and UTestThing in turn holds that
// delegate by value, so the class is named first and defined last.
class UTestThing;
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SIGNATURE(FOnTestThingEvent, UTestThing*)

class UTestThing : public UObject
{
    DECLARE_UCLASS(UTestThing, UObject)

public:
    using UObject::UObject;

    int32 Count = 7;
    float Speed = 1.5f;
    ETestMood Mood = ETestMood::Calm;
    UObject* Friend = nullptr;
    TArray<UObject*> Crowd;
    TArray<UObject*> OtherCrowd;
    FTestLink Link;
    TArray<FTestLink> Links;
    TSoftObjectPtr<UTestThing> Soft;
    FOnTestThingEvent OnEvent;

    // This count and ReceivedCount, like LastWhere and LastSender, are not registered as
    // properties; they record how often the handlers ran and with which last argument.
    int32 NativeCalls = 0;
    int32 ReceivedCount = 0;

    int32 Add(int32 A, int32 B) { return A + B; }
    void Greet_Implementation(const FVector& Where)
    {
        ++NativeCalls;
        LastWhere = Where;
    }
    void Greet(const FVector& Where);
    void Receive(UTestThing* Sender)
    {
        ++ReceivedCount;
        LastSender = Sender;
    }

    FVector LastWhere;
    UTestThing* LastSender = nullptr;
};
