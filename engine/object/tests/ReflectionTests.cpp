/*
 * Checks what the type descriptions of a test class say against the class itself, and that
 * properties, functions and delegates work when reached through them. UTestThing is the native
 * side; UContentClass objects made in the test package add event implementations and default
 * values on top. NewObject runs the native constructor and then applies the content overrides, so
 * a test sets those up before it makes the object that should have them. Event implementations may
 * follow later, as they are looked up when called.
 */
#include "ObjectTestFixture.h"

TEST_F(ObjectTest, ClassIsFoundByPathWithItsSpecifiersAndProperties)
{
    UClass* Class = FindObject<UClass>(nullptr, "/Script/EngineTests.TestThing");
    ASSERT_EQ(Class, UTestThing::StaticClass());
    EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
    EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Native | CLASS_Config));
    EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_NotPlaceable));
    EXPECT_EQ(Class->ClassConfigName, FName("Game"));

    FProperty* Count = Class->FindPropertyByName("Count");
    ASSERT_NE(Count, nullptr);
    EXPECT_EQ(Count->GetCPPType(), FString("int32"));
    EXPECT_TRUE(Count->HasAllPropertyFlags(CPF_Net | CPF_RepNotify | CPF_Edit));
    EXPECT_EQ(Count->RepNotifyFunc, FName("OnRep_Count"));
    auto* Default = Class->GetDefaultObject<UTestThing>();
    // The offset counts from the start of the object, so the default object's address plus it must
    // be the address of Count.
    EXPECT_EQ(reinterpret_cast<char*>(Default) + Count->GetOffset(), reinterpret_cast<char*>(&Default->Count));
    EXPECT_EQ(Class->FindPropertyByName("Links")->GetCPPType(), FString("TArray<FTestLink>"));
    // A class goes by its reflected name, without the U, while the struct above keeps its F.
    EXPECT_EQ(Class->FindPropertyByName("Soft")->GetCPPType(), FString("TSoftObjectPtr<TestThing>"));

    UEnum* Mood = StaticEnum<ETestMood>();
    EXPECT_EQ(Mood->GetNameByValue(1), FName("ETestMood::Angry"));
    EXPECT_EQ(Mood->GetValueByNameString("Angry"), 1);
    EXPECT_EQ(FindObject<UEnum>(nullptr, "/Script/EngineTests.ETestMood"), Mood);
}

TEST_F(ObjectTest, DefaultObjectHoldsConstructorDefaults)
{
    auto* Default = UTestThing::StaticClass()->GetDefaultObject<UTestThing>();
    ASSERT_NE(Default, nullptr);
    EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
    EXPECT_EQ(Default->Count, 7);
    // The name joins Default__ and the class name, and the script package is its outer.
    EXPECT_EQ(Default->GetPathName(), FString("/Script/EngineTests.Default__TestThing"));
}

TEST_F(ObjectTest, FunctionsCallThroughReflectionWithNamedParameters)
{
    auto* Thing = NewObject<UTestThing>(Package);
    UFunction* Add = Thing->FindFunction("Add");
    ASSERT_NE(Add, nullptr);
    EXPECT_TRUE(Add->HasAllFunctionFlags(FUNC_Native | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Final));
    // The int32 result is not among the parameters, which are the two inputs alone.
    ASSERT_EQ(Add->GetParameters().size(), 2u);
    EXPECT_EQ(Add->GetParameters()[1]->GetFName(), FName("b"));
    EXPECT_EQ(Thing->CallFunctionByName<int32>("Add", 2, 40), 42);

    UFunction* Greet = Thing->FindFunction("Greet");
    EXPECT_TRUE(Greet->HasAllFunctionFlags(FUNC_Event | FUNC_BlueprintEvent | FUNC_Native));
    EXPECT_TRUE(Greet->GetParameters()[0]->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
}

TEST_F(ObjectTest, EventRunsContentImplementationElseNativeDefaultElseNothing)
{
    UContentClass* Content = UContentClass::Create(Package, "BP_Thing_C", UTestThing::StaticClass());
    auto* Native = NewObject<UTestThing>(Package);
    auto* FromContent = NewObject<UTestThing>(Package, Content);
    EXPECT_TRUE(FromContent->IsA<UTestThing>());
    EXPECT_EQ(Cast<UTestThing>(FromContent), FromContent);

    Native->Greet(FVector(1.f, 2.f, 3.f));
    EXPECT_EQ(Native->NativeCalls, 1);
    EXPECT_EQ(Native->LastWhere, FVector(1.f, 2.f, 3.f));

    FVector Seen;
    // Parms points to a tuple of the arguments in order, here one FVector; the cast has to name
    // the same types as the event. FromContent already exists, so the implementation is found at
    // call time through its class.
    Content->SetEventImplementation("Greet", [&Seen](UObject*, void* Parms)
                                    { Seen = std::get<0>(*static_cast<std::tuple<FVector>*>(Parms)); });
    FromContent->Greet(FVector(4.f, 5.f, 6.f));
    EXPECT_EQ(FromContent->NativeCalls, 0);
    EXPECT_EQ(Seen, FVector(4.f, 5.f, 6.f));

    // An implementable event without a content implementation does nothing.
    Native->CallFunctionByName("Poke");
    int32 Pokes = 0;
    Content->SetEventImplementation("Poke", [&Pokes](UObject*, void*) { ++Pokes; });
    FromContent->CallFunctionByName("Poke");
    // One and not two: the earlier call on Native, which has no content class, adds nothing.
    EXPECT_EQ(Pokes, 1);
}

TEST_F(ObjectTest, ContentDefaultsOverrideNativeDefaultsByPropertyName)
{
    UContentClass* Content = UContentClass::Create(Package, "BP_Fast_C", UTestThing::StaticClass());
    auto* Defaults = Content->GetDefaultObject<UTestThing>();
    FProperty* Speed = Content->FindPropertyByName("Speed");
    *Speed->ContainerPtrToValuePtr<float>(Defaults) = 9.f;
    // Writing to the default object is not enough; ApplyContentDefaults copies just the properties
    // listed here.
    Content->AddDefaultOverride(Speed);

    auto* Thing = NewObject<UTestThing>(Package, Content);
    EXPECT_EQ(Thing->Speed, 9.f);
    // Count is not listed, so the constructor's 7 stays.
    EXPECT_EQ(Thing->Count, 7);
    EXPECT_EQ(Thing->GetClass()->GetNativeClass(), UTestThing::StaticClass());
    EXPECT_EQ(FindObject<UClass>(nullptr, "/Game/Test.BP_Fast_C"), Content);
}

TEST_F(ObjectTest, MulticastDelegateCallsBindingsByFunctionName)
{
    auto* Sender = NewObject<UTestThing>(Package);
    auto* Listener = NewObject<UTestThing>(Package);
    Sender->OnEvent.AddDynamic(Listener, &UTestThing::Receive);
    Sender->OnEvent.Broadcast(Sender);
    EXPECT_EQ(Listener->ReceivedCount, 1);
    EXPECT_EQ(Listener->LastSender, Sender);

    Listener->MarkPendingKill();
    Sender->OnEvent.Broadcast(Sender);
    // A marked listener is passed over at once, without a collection and without unbinding it.
    EXPECT_EQ(Listener->ReceivedCount, 1);
}

TEST_F(ObjectTest, ADelegateCopiedThroughItsPropertyKeepsBindingsOfItsOwn)
{
    auto* Sender = NewObject<UTestThing>(Package);
    auto* Copy = NewObject<UTestThing>(Package);
    auto* Listener = NewObject<UTestThing>(Package);
    FProperty* OnEvent = UTestThing::StaticClass()->FindPropertyByName("OnEvent");
    EXPECT_TRUE(OnEvent->Identical(&Sender->OnEvent, &Copy->OnEvent)) << "two delegates never bound";

    Sender->OnEvent.AddDynamic(Listener, &UTestThing::Receive);
    EXPECT_FALSE(OnEvent->Identical(&Sender->OnEvent, &Copy->OnEvent));
    OnEvent->CopyCompleteValue(&Copy->OnEvent, &Sender->OnEvent);
    EXPECT_TRUE(OnEvent->Identical(&Sender->OnEvent, &Copy->OnEvent));
    Copy->OnEvent.Broadcast(Copy);
    // Running total from here: 1 from the copy, then 1 from the sender's single binding makes 2,
    // then 2 from the copy's two bindings make 4.
    EXPECT_EQ(Listener->ReceivedCount, 1);
    EXPECT_EQ(Listener->LastSender, Copy);

    // A binding added to the copy is not the original's.
    Copy->OnEvent.AddDynamic(Listener, &UTestThing::Receive);
    Sender->OnEvent.Broadcast(Sender);
    EXPECT_EQ(Listener->ReceivedCount, 2);
    Copy->OnEvent.Broadcast(Copy);
    EXPECT_EQ(Listener->ReceivedCount, 4);

    // Copying an unbound delegate over a bound one unbinds it.
    OnEvent->CopyCompleteValue(&Copy->OnEvent, &Listener->OnEvent);
    // Listener's own OnEvent was never bound, so the copy now has nothing to call and the total
    // stays 4.
    Copy->OnEvent.Broadcast(Copy);
    EXPECT_EQ(Listener->ReceivedCount, 4);
}

TEST_F(ObjectTest, UniqueNamesAndPaths)
{
    auto* First = NewObject<UTestThing>(Package);
    auto* Second = NewObject<UTestThing>(Package);
    EXPECT_NE(First->GetFName(), Second->GetFName());
    auto* Inner = NewObject<UTestThing>(First, FName("Inner"));
    EXPECT_EQ(Inner->GetPathName(), First->GetPathName() + FString(":Inner"));
    auto* Deeper = NewObject<UTestThing>(Inner, FName("Deeper"));
    EXPECT_EQ(Deeper->GetPathName(), Inner->GetPathName() + FString(".Deeper"));
    EXPECT_EQ(FindObject<UTestThing>(nullptr, Deeper->GetPathName()), Deeper);
    // The outer's path and separator go in front of the name, whose case does not matter.
    EXPECT_EQ(FindObject<UTestThing>(Inner, "deeper"), Deeper);
    EXPECT_EQ(FindObject<UTestThing>(nullptr, Deeper->GetPathName().ToLower()), Deeper);
    // First lies directly in a package, so a colon must follow it; the dot leads nowhere.
    EXPECT_EQ(FindObject<UTestThing>(nullptr, First->GetPathName() + FString(".Inner.Deeper")), nullptr);
}

TEST_F(ObjectTest, EveryPropertyListGrowsWithTheTypesAbove)
{
    UContentClass* Parent = UContentClass::Create(Package, FName("Parent"), UTestThing::StaticClass());
    UContentClass* Child = UContentClass::Create(Package, FName("Child"), Parent);
    // Copied, so that it keeps the old length while the list in Child grows.
    const std::vector<FProperty*> Before = Child->GetAllProperties();
    EXPECT_EQ(Before, UTestThing::StaticClass()->GetAllProperties());

    // Child's list has been asked for already, so it must take in a property that its parent gains
    // afterwards.
    FClassBuilder(Parent).Property("Extra", &UTestThing::Speed);
    const std::vector<FProperty*>& After = Child->GetAllProperties();
    ASSERT_EQ(After.size(), Before.size() + 1);
    EXPECT_EQ(After.back(), Parent->FindPropertyByName("Extra"));
}
