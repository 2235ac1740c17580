/*
 * Builds a text listing of a package's types, one line each, sorted by name. DescribePackage
 * gathers the objects whose outer is the package, and DescribeType tries a cast per kind to choose
 * the formatter, with a plain line for anything that fits none. The formatters share the same
 * padded name and base columns so that their lines align.
 */
#include "PackageReport.h"

#include "UObject/CoreUObject.h"

#include <algorithm>

namespace
{
// The comma goes in front of each word once Joined has text, so "placeable" and "abstract" give
// "placeable, abstract" and an empty array gives an empty string.
FString JoinWords(const TArray<FString>& Words)
{
    FString Joined;
    for (const FString& Word : Words)
    {
        Joined += Joined.IsEmpty() ? Word : FString(", ") + Word;
    }
    return Joined;
}

FString DescribeClass(const UClass* Class)
{
    TArray<FString> Specifiers;
    if (Class->HasAnyClassFlags(CLASS_Config))
    {
        Specifiers.Add(FString::Printf("config=%s", *Class->ClassConfigName.ToString()));
    }
    Specifiers.Add(Class->HasAnyClassFlags(CLASS_NotPlaceable) ? "notplaceable" : "placeable");
    if (Class->HasAnyClassFlags(CLASS_Abstract))
    {
        Specifiers.Add("abstract");
    }
    if (Class->HasAnyClassFlags(CLASS_Transient))
    {
        Specifiers.Add("transient");
    }
    if (Class->HasAnyClassFlags(CLASS_MinimalAPI))
    {
        Specifiers.Add("minimalapi");
    }
    const UClass* Super = Class->GetSuperClass();
    // The widths are minimums: a name longer than 40 characters is not cut but pushes the rest of
    // its line to the right. A class without a superclass shows "none".
    return FString::Printf("class    %-40s base %-28s %s", *Class->GetName(), Super ? *Super->GetName() : "none",
                           *JoinWords(Specifiers));
}

FString DescribeStruct(const UScriptStruct* Struct)
{
    return FString::Printf("struct   %-40s base %-28s native, %d bytes", *Struct->GetName(), "none",
                           Struct->PropertiesSize);
}

FString DescribeEnum(const UEnum* Enum)
{
    TArray<FString> Names;
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
    {
        Names.Add(Enum->GetNameStringByIndex(Index));
    }
    return FString::Printf("enum     %-40s base %-28s %s", *Enum->GetName(), "none", *JoinWords(Names));
}

FString DescribeFunction(const UFunction* Function)
{
    const bool bPublic = Function->HasAnyFunctionFlags(FUNC_Public);
    return FString::Printf("delegate %-40s base %-28s %s", *Function->GetName(), "none",
                           bPublic ? "public" : "private");
}

FString DescribeType(const UObject* Type)
{
    if (const UClass* Class = Cast<UClass>(Type))
    {
        return DescribeClass(Class);
    }
    if (const UScriptStruct* Struct = Cast<UScriptStruct>(Type))
    {
        return DescribeStruct(Struct);
    }
    if (const UEnum* Enum = Cast<UEnum>(Type))
    {
        return DescribeEnum(Enum);
    }
    if (const UFunction* Function = Cast<UFunction>(Type))
    {
        return DescribeFunction(Function);
    }
    return FString::Printf("object   %s", *Type->GetName());
}
} // namespace

TArray<FString> DescribePackage(const UPackage* Package)
{
    TArray<UObject*> Types = GetObjectsWithOuter(Package);
    // Sorting by name keeps the report independent of the order in which the objects were found.
    std::sort(Types.begin(), Types.end(),
              [](const UObject* A, const UObject* B) { return A->GetName() < B->GetName(); });
    TArray<FString> Lines;
    for (const UObject* Type : Types)
    {
        // A class's default object also has the package as its outer but is not a type, so it is
        // left out.
        if (!Type->HasAnyFlags(RF_ClassDefaultObject))
        {
            Lines.Add(DescribeType(Type));
        }
    }
    return Lines;
}
