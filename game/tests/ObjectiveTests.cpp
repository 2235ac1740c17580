/*
 * Checks how FQelvObjective starts out, how GenerateShapeCode fills ShapeCode, and what reflection
 * exposes of the struct. The shape tests build an objective, generate its code from a seed and
 * compare it with literal values, so a change in the random stream or the bit layout fails here.
 * The reflection test finds the struct by path, compares its properties with a table, then runs
 * the struct's construct, copy and destruct operations on a raw buffer. ExpectDefaults checks both
 * the plain constructor and that buffer, which keeps the two ways of making an objective equal.
 */
#include "QelvObjective.h"
#include "QelvShapeDefinition.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
constexpr int32 Max = std::numeric_limits<int32>::max();
constexpr int32 Min = std::numeric_limits<int32>::min();

void ExpectDefaults(const FQelvObjective& Objective)
{
    EXPECT_EQ(Objective.RessourceBlockCount, 5);
    EXPECT_EQ(Objective.Duration, 35.f);
    EXPECT_EQ(Objective.ResourceID, 0);
    EXPECT_EQ(Objective.ObjectiveId, 0);
    EXPECT_EQ(Objective.AddedTimestamp, -1.f);
    EXPECT_EQ(Objective.ShapeCode, 0u);
    EXPECT_EQ(Objective.LastRemainingTime, -1.f);
}

// Sets only the two inputs that shape generation takes from the objective; the other fields keep
// their defaults.
FQelvObjective MakeObjective(int32 ObjectiveId, int32 BlockCount)
{
    FQelvObjective Objective;
    Objective.ObjectiveId = ObjectiveId;
    Objective.RessourceBlockCount = BlockCount;
    return Objective;
}
} // namespace

TEST(ObjectiveTest, DefaultsBeforeAnyMachineSeesIt)
{
    ExpectDefaults(FQelvObjective());
}

TEST(ObjectiveTest, BlockCountOutsideTheGridGivesEmptyOrFullShape)
{
    struct FCase
    {
        int32 BlockCount;
        uint32 Code;
    };
    // Each block is one set bit: a single block is bit 24 (0x1000000) whatever the seed, and 25
    // blocks fill bits 0 to 24 (0x1FFFFFF). Counts below 0 act as 0 and counts above 25 act as 25.
    const FCase Cases[] = {
        {0, 0}, {-2, 0}, {Min, 0}, {1, 0x1000000}, {25, 0x1FFFFFF}, {40, 0x1FFFFFF}, {Max, 0x1FFFFFF},
    };
    // With ObjectiveId 7, the seed Max also makes the sum wrap, so the limits on the count must
    // hold there too.
    const int32 Seeds[] = {0, -3, 99, Max, Min};
    for (const FCase& Case : Cases)
    {
        for (int32 Seed : Seeds)
        {
            FQelvObjective Objective = MakeObjective(7, Case.BlockCount);
            // A junk value beforehand proves that the code is overwritten even when the result is
            // 0.
            Objective.ShapeCode = 0xDEADBEEF;
            Objective.GenerateShapeCode(Seed);
            EXPECT_EQ(Objective.ShapeCode, Case.Code) << "count " << Case.BlockCount << ", seed " << Seed;
        }
    }
}

TEST(ObjectiveTest, ShapeDependsOnlyOnTheWrappedSumOfSeedAndIdAndOnTheCount)
{
    struct FCase
    {
        int32 Seed;
        int32 ObjectiveId;
        int32 StreamSeed;
        uint32 Code;
    };
    // StreamSeed is Seed + ObjectiveId in 32-bit wrap-around: Max + 1 gives Min, Min - 1 gives
    // Max, Max + Max gives -2 and Min + Min gives 0. The four rows that sum to 0 therefore share
    // the code 0x1E40000.
    const FCase Cases[] = {
        {0, 0, 0, 0x1E40000},     {-3, 3, 0, 0x1E40000},     {3, -3, 0, 0x1E40000},    {Max, 1, Min, 0x1CA0000},
        {Min, -1, Max, 0x4E1000}, {Max, Max, -2, 0x10C4200}, {Min, Min, 0, 0x1E40000}, {-1, 0, -1, 0x10F0000},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << Case.Seed << ", id " << Case.ObjectiveId);
        FQelvObjective Objective = MakeObjective(Case.ObjectiveId, 5);
        Objective.GenerateShapeCode(Case.Seed);
        // This ties the code to the stream seed, while the literal below also catches a change
        // inside GenerateRandomShape itself, which would move both sides here alike.
        EXPECT_EQ(Objective.ShapeCode, FQelvShapeDefinition::GenerateRandomShape(Case.StreamSeed, 5).ToShapeCode());
        EXPECT_EQ(Objective.ShapeCode, Case.Code);
    }

    // The same mission gets the same shape each time it is handed out.
    FQelvObjective First = MakeObjective(4, 12);
    FQelvObjective Second = MakeObjective(4, 12);
    // Seed -4 and id 4 sum to 0; the expected 0x757F00 has twelve bits set, one for each block.
    First.GenerateShapeCode(-4);
    Second.GenerateShapeCode(-4);
    EXPECT_EQ(First.ShapeCode, 0x757F00u);
    EXPECT_EQ(Second.ShapeCode, First.ShapeCode);
}

TEST(ObjectiveTest, GeneratingTheShapeChangesNoOtherField)
{
    FQelvObjective Objective;
    // Each field gets a value other than its default, so a reset to defaults would show as well as
    // a stray write.
    Objective.RessourceBlockCount = 7;
    Objective.Duration = 12.5f;
    Objective.ResourceID = 3;
    Objective.ObjectiveId = 2;
    Objective.AddedTimestamp = 40.001f;
    Objective.LastRemainingTime = 8.25f;
    Objective.ShapeCode = 0xDEADBEEF;
    const FQelvObjective Before = Objective;

    Objective.GenerateShapeCode(-3);

    EXPECT_EQ(Objective.ShapeCode, 0x16F0000u);
    EXPECT_EQ(Objective.RessourceBlockCount, Before.RessourceBlockCount);
    EXPECT_EQ(Objective.Duration, Before.Duration);
    EXPECT_EQ(Objective.ResourceID, Before.ResourceID);
    EXPECT_EQ(Objective.ObjectiveId, Before.ObjectiveId);
    EXPECT_EQ(Objective.AddedTimestamp, Before.AddedTimestamp);
    EXPECT_EQ(Objective.LastRemainingTime, Before.LastRemainingTime);
}

TEST(ObjectiveTest, ReflectedStructIsFoundByPathWithItsFieldsInOrder)
{
    // Registers the native types, which has to happen before the lookup by path can find the
    // struct.
    ProcessNewlyLoadedUObjects();
    UScriptStruct* Struct = FindObject<UScriptStruct>(nullptr, "/Script/Tesmar.QelvObjective");
    ASSERT_NE(Struct, nullptr);
    EXPECT_EQ(Struct, FQelvObjective::StaticStruct());
    EXPECT_EQ(Struct->GetSuperStruct(), nullptr);

    struct FExpected
    {
        const char* Name;
        const char* CppType;
        uint64 Flags;
        const void* FieldOf; // the field in Probe
    };
    FQelvObjective Probe;
    const FExpected Expected[] = {
        {"RessourceBlockCount", "int32", CPF_EditAnywhere | CPF_BlueprintReadWrite, &Probe.RessourceBlockCount},
        {"Duration", "float", CPF_EditAnywhere | CPF_BlueprintReadWrite, &Probe.Duration},
        {"ResourceID", "int32", CPF_BlueprintReadWrite, &Probe.ResourceID},
        {"ObjectiveId", "int32", CPF_BlueprintReadWrite, &Probe.ObjectiveId},
        {"AddedTimestamp", "float", CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_RepSkip, &Probe.AddedTimestamp},
        {"ShapeCode", "uint32", CPF_Transient, &Probe.ShapeCode},
    };
    const auto& Properties = Struct->GetOwnProperties();
    // Stops the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(Properties.size(), std::size(Expected));
    for (size_t Index = 0; Index < Properties.size(); ++Index)
    {
        const FProperty& Property = *Properties[Index];
        SCOPED_TRACE(Expected[Index].Name);
        EXPECT_EQ(Property.GetFName(), FName(Expected[Index].Name));
        EXPECT_EQ(Property.GetCPPType(), FString(Expected[Index].CppType));
        // The flags are compared whole, so an extra specifier fails just like a missing one.
        EXPECT_EQ(uint64(Property.PropertyFlags), Expected[Index].Flags);
        // Comparing addresses inside Probe proves that the property's offset leads to the right
        // member.
        EXPECT_EQ(Property.ContainerPtrToValuePtr(static_cast<const void*>(&Probe)), Expected[Index].FieldOf);
    }
    // Each machine keeps its own remaining time: never replicated, saved or seen by content.
    EXPECT_EQ(Struct->FindPropertyByName("LastRemainingTime"), nullptr);

    // An element that content adds to an objective array starts with the defaults; copies take all seven fields.
    alignas(FQelvObjective) unsigned char Made[sizeof(FQelvObjective)];
    // The buffer is raw memory, so the object must be constructed before it is read or copied
    // over.
    Struct->Ops.Construct(Made);
    auto& Objective = *reinterpret_cast<FQelvObjective*>(Made);
    ExpectDefaults(Objective);

    FQelvObjective Source = MakeObjective(9, 3);
    Source.Duration = 20.f;
    Source.ResourceID = 4;
    Source.AddedTimestamp = 1.5f;
    Source.ShapeCode = 0x1C00000;
    Source.LastRemainingTime = 2.75f;
    // Copies over a live object. Source differs from the defaults in each field, so one that the
    // copy skips is noticed, including LastRemainingTime, which has no property.
    Struct->Ops.Copy(Made, &Source);
    EXPECT_EQ(Objective.RessourceBlockCount, 3);
    EXPECT_EQ(Objective.Duration, 20.f);
    EXPECT_EQ(Objective.ResourceID, 4);
    EXPECT_EQ(Objective.ObjectiveId, 9);
    EXPECT_EQ(Objective.AddedTimestamp, 1.5f);
    EXPECT_EQ(Objective.ShapeCode, 0x1C00000u);
    EXPECT_EQ(Objective.LastRemainingTime, 2.75f);
    // Nothing else ends this object's lifetime, because the buffer is only an array of bytes.
    Struct->Ops.Destruct(Made);
}
