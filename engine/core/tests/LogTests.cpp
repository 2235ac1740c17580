/*
 * Checks the logging path from the UE_LOG macro to the finished line: its layout, which lines are
 * suppressed at run time or compile time, and the abort on Fatal. The tests read lines back
 * through FLogCapture, which sees what the shared engine logger receives. Verbosity names are
 * tested apart, without the fixture.
 */
#include "Logging/LogCapture.h"
#include "Logging/LogMacros.h"

#include <gtest/gtest.h>

DEFINE_LOG_CATEGORY_STATIC(LogTest, Log, All);
// Wide open at run time but bounded at Warning at compile time, so only the compile-time bound can
// drop a Display line.
DEFINE_LOG_CATEGORY_STATIC(LogTestCompiledOut, All, Warning);

namespace
{
// The category and the global override outlive a test, so both are put back after each one;
// otherwise results would depend on the order of the tests.
class LogTest_Fixture : public testing::Test
{
protected:
    void TearDown() override
    {
        FLogCategoryBase::ResetGlobalVerbosity();
        LogTest.SetVerbosity(ELogVerbosity::Log);
    }
};
} // namespace

TEST_F(LogTest_Fixture, LinesNameCategoryAndVerbosityExceptDisplay)
{
    // Must exist before the first UE_LOG, as a capture holds only lines logged during its
    // lifetime.
    FLogCapture Capture;
    UE_LOG(LogTest, Error, "%s: %d", "file.json", 3);
    UE_LOG(LogTest, Display, "shown as is");
    UE_LOG(LogTest, Log, "no arguments");
    const TArray<FString> Lines = Capture.GetLines();
    ASSERT_EQ(Lines.Num(), 3);
    EXPECT_EQ(Lines[0], FString("LogTest: Error: file.json: 3"));
    EXPECT_EQ(Lines[1], FString("LogTest: shown as is"));
    EXPECT_EQ(Lines[2], FString("LogTest: Log: no arguments"));
}

TEST_F(LogTest_Fixture, CategoryAndGlobalVerbosityDecideWhatIsSuppressed)
{
    struct FCase
    {
        ELogVerbosity::Type Category;
        int Global; // -1: no override
        ELogVerbosity::Type Line;
        bool bSuppressed;
    };
    // A line is suppressed when its verbosity is numerically above the level in force: Display is
    // 4 and Warning is 3, so a Warning category drops Display. Fatal passes even under NoLogging.
    const FCase Cases[] = {
        {ELogVerbosity::Log, -1, ELogVerbosity::Log, false},
        {ELogVerbosity::Log, -1, ELogVerbosity::Verbose, true},
        {ELogVerbosity::Warning, -1, ELogVerbosity::Display, true},
        {ELogVerbosity::Warning, -1, ELogVerbosity::Error, false},
        {ELogVerbosity::NoLogging, -1, ELogVerbosity::Error, true},
        {ELogVerbosity::NoLogging, -1, ELogVerbosity::Fatal, false},
        // The global level replaces the category's, both ways.
        {ELogVerbosity::Log, ELogVerbosity::Error, ELogVerbosity::Warning, true},
        {ELogVerbosity::Log, ELogVerbosity::VeryVerbose, ELogVerbosity::VeryVerbose, false},
        {ELogVerbosity::Error, ELogVerbosity::Log, ELogVerbosity::Log, false},
    };
    for (const FCase& Case : Cases)
    {
        LogTest.SetVerbosity(Case.Category);
        if (Case.Global >= 0)
        {
            FLogCategoryBase::SetGlobalVerbosity(static_cast<ELogVerbosity::Type>(Case.Global));
        }
        else
        {
            // Clears the override left by an earlier case, so that the category's own level
            // decides.
            FLogCategoryBase::ResetGlobalVerbosity();
        }
        EXPECT_EQ(LogTest.IsSuppressed(Case.Line), Case.bSuppressed)
            << ToString(Case.Category) << " " << Case.Global << " " << ToString(Case.Line);
    }
}

TEST_F(LogTest_Fixture, MacroRespectsSuppressionAndCompileTimeBound)
{
    FLogCapture Capture;
    LogTest.SetVerbosity(ELogVerbosity::Warning);
    UE_LOG(LogTest, Log, "suppressed");
    UE_LOG(LogTest, Warning, "kept");
    // Above the compile-time bound nothing is written, whatever the run-time verbosity says.
    UE_LOG(LogTestCompiledOut, Display, "compiled out");
    UE_LOG(LogTestCompiledOut, Warning, "compiled in");
    const TArray<FString> Lines = Capture.GetLines();
    ASSERT_EQ(Lines.Num(), 2);
    EXPECT_EQ(Lines[0], FString("LogTest: Warning: kept"));
    EXPECT_EQ(Lines[1], FString("LogTestCompiledOut: Warning: compiled in"));
}

TEST_F(LogTest_Fixture, FatalStopsTheProcessEvenWhenSilenced)
{
    LogTest.SetVerbosity(ELogVerbosity::NoLogging);
    // The statement runs in a child process, whose stderr must match the text. The engine logger
    // writes there, so this proves both that the line got out and that the process died.
    EXPECT_DEATH(UE_LOG(LogTest, Fatal, "cannot go on"), "LogTest: Fatal: cannot go on");
}

TEST(LogVerbosityTest, ParsesNamesWithoutCase)
{
    EXPECT_EQ(ParseLogVerbosity("warning"), ELogVerbosity::Warning);
    EXPECT_EQ(ParseLogVerbosity("VeryVerbose"), ELogVerbosity::VeryVerbose);
    EXPECT_EQ(ParseLogVerbosity("nologging"), ELogVerbosity::NoLogging);
    EXPECT_EQ(ParseLogVerbosity("loud"), std::nullopt);
    EXPECT_EQ(ParseLogVerbosity(""), std::nullopt);
    // Round trip over the whole enum: a name missing from the table or out of place would fail to
    // parse back to its own value.
    for (int Verbosity = ELogVerbosity::NoLogging; Verbosity <= ELogVerbosity::All; ++Verbosity)
    {
        const auto Type = static_cast<ELogVerbosity::Type>(Verbosity);
        EXPECT_EQ(ParseLogVerbosity(ToString(Type)), Type);
    }
}
