/*
 * Answers run-time questions about reflected types: what they derive from, which properties and
 * functions they have, and how enumerators map to names. Lookups by property or function name
 * start at the type itself and climb SuperStruct, so the most derived match wins. Adding a
 * property bumps one shared counter, which makes every cached property list out of date. Default
 * objects are built parent first, and content classes borrow their parent's constructor and size
 * while keeping their own overrides and event implementations.
 */
#include "UObject/Class.h"

#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Tells a struct whether its list of every property may have grown since it was made.
uint64 NumPropertiesAdded = 0;
} // namespace

bool IsChildOfClass(const UClass* Class, const UClass* Base)
{
    return Class && Class->IsChildOf(Base);
}

// A type counts as a child of itself, and a null Base gives false because Struct is never null
// inside the loop.
bool UStruct::IsChildOf(const UStruct* Base) const
{
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        if (Struct == Base)
        {
            return true;
        }
    }
    return false;
}

// Inherited properties come first: a parent with A and B and a child with C give A, B, C. The
// reference points at the cached list, which a later call refills once any struct has gained a
// property, so do not hold it across AddProperty. Only added properties trigger the refill, so
// SuperStruct must be set before the first call.
const std::vector<FProperty*>& UStruct::GetAllProperties() const
{
    if (AllPropertiesMadeAt == NumPropertiesAdded)
    {
        return AllProperties;
    }
    AllProperties.clear();
    if (SuperStruct)
    {
        const std::vector<FProperty*>& Inherited = SuperStruct->GetAllProperties();
        AllProperties.assign(Inherited.begin(), Inherited.end());
    }
    for (const auto& Property : Properties)
    {
        AllProperties.push_back(Property.get());
    }
    AllPropertiesMadeAt = NumPropertiesAdded;
    return AllProperties;
}

FProperty* UStruct::FindPropertyByName(FName Name) const
{
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        for (const auto& Property : Struct->Properties)
        {
            if (Property->GetFName() == Name)
            {
                return Property.get();
            }
        }
    }
    return nullptr;
}

FProperty* UStruct::AddProperty(std::unique_ptr<FProperty> Property)
{
    // The search climbs to the parents, so a name already used by an inherited property is refused
    // too.
    checkf(!FindPropertyByName(Property->GetFName()), *(FString("duplicate property ") + Property->GetName()));
    Properties.push_back(std::move(Property));
    ++NumPropertiesAdded;
    // The vector holds owning pointers, so this raw pointer stays good when the vector grows.
    return Properties.back().get();
}

void UStruct::VisitReferences(void* Container, const FReferenceVisitor& Visit) const
{
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        for (const auto& Property : Struct->Properties)
        {
            Property->VisitReferences(Property->ContainerPtrToValuePtr(Container), Visit);
        }
    }
}

// Only registered properties are compared, inherited ones included. A member that was never
// registered cannot make two values differ, and a struct without properties compares equal.
bool UScriptStruct::CompareScriptStruct(const void* A, const void* B) const
{
    for (FProperty* Property : GetAllProperties())
    {
        if (!Property->Identical(Property->ContainerPtrToValuePtr(A), Property->ContainerPtrToValuePtr(B)))
        {
            return false;
        }
    }
    return true;
}

bool UFunction::InvokeNative(UObject* Context, void* Parms) const
{
    if (!NativeFunc)
    {
        return false;
    }
    NativeFunc(Context, Parms);
    return true;
}

bool UFunction::Validate(const UObject* Context, void* Parms) const
{
    return !ValidateFunc || ValidateFunc(Context, Parms);
}

FProperty* UFunction::GetReturnProperty() const
{
    for (const auto& Property : GetOwnProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            return Property.get();
        }
    }
    return nullptr;
}

std::vector<FProperty*> UFunction::GetParameters() const
{
    std::vector<FProperty*> Result;
    for (const auto& Property : GetOwnProperties())
    {
        if (!Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            Result.push_back(Property.get());
        }
    }
    return Result;
}

std::shared_ptr<void> UFunction::MakeParms() const
{
    // A void pointer cannot be deleted by type, so DestroyParms travels with the block as its
    // deleter and runs when the last shared owner lets go.
    return std::shared_ptr<void>(ConstructParms(), DestroyParms);
}

FName UEnum::GetNameByValue(int64 Value) const
{
    for (const auto& [Name, EnumValue] : Names)
    {
        if (EnumValue == Value)
        {
            return Name;
        }
    }
    return NAME_None;
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
    return Names[static_cast<size_t>(Index)].first.ToString();
}

// Cuts after the last "::", so EColor::Red becomes Red; a name without one is returned whole.
FString UEnum::GetShortNameByValue(int64 Value) const
{
    const std::string Full = GetNameByValue(Value).ToString().ToStdString();
    const size_t Colons = Full.rfind("::");
    return FString(Colons == std::string::npos ? Full : Full.substr(Colons + 2));
}

// Accepts the full name or, ignoring case, the short one: for EColor::Red both EColor::Red and red
// match. Returns INDEX_NONE when nothing matches.
int64 UEnum::GetValueByNameString(const FString& Name) const
{
    for (const auto& [EnumName, Value] : Names)
    {
        if (EnumName == FName(Name) || GetShortNameByValue(Value).Equals(Name, ESearchCase::IgnoreCase))
        {
            return Value;
        }
    }
    return INDEX_NONE;
}

UClass* UClass::GetNativeClass() const
{
    const UClass* Class = this;
    while (Class && !Class->IsNative())
    {
        Class = Class->GetSuperClass();
    }
    return const_cast<UClass*>(Class);
}

UFunction* UClass::FindFunctionByName(FName Name) const
{
    for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
    {
        if (const auto Found = Class->Functions.find(Name); Found != Class->Functions.end())
        {
            return Found->second;
        }
    }
    return nullptr;
}

// Only this class's own table is checked, so a function may reuse an inherited name;
// FindFunctionByName then meets the derived one first.
UFunction* UClass::AddFunction(UFunction* Function)
{
    checkf(!Functions.count(Function->GetFName()), *(FString("duplicate function ") + Function->GetName()));
    Functions.emplace(Function->GetFName(), Function);
    return Function;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
    if (ClassDefaultObject || !bCreateIfNeeded)
    {
        return ClassDefaultObject;
    }
    UClass* Super = GetSuperClass();
    if (Super)
    {
        // The parent's default object must exist first: building it also sets the offsets of the
        // inherited properties, which the loop below leaves out.
        Super->GetDefaultObject(true);
    }
    const FName DefaultName(FString("Default__") + GetName());
    UObject* Default =
        StaticConstructObject(this, GetOuter(), DefaultName, RF_ClassDefaultObject | RF_Public | RF_ArchetypeObject);
    ClassDefaultObject = Default;
    for (const auto& Property : GetOwnProperties())
    {
        // The offset is measured on a real instance: an object at 1000 whose value lies at 1048
        // gives 48.
        const auto* Value = static_cast<const char*>(Property->ContainerPtrToValuePtr(static_cast<void*>(Default)));
        Property->SetOffset(int32(Value - reinterpret_cast<const char*>(Default)));
    }
    return Default;
}

UContentClass* UContentClass::Create(UPackage* Package, FName Name, UClass* Parent)
{
    checkf(Parent, "a content class needs a parent class");
    UContentClass* Class = NewObject<UContentClass>(Package, Name, RF_Public);
    Class->SuperStruct = Parent;
    Class->ClassFlags = (Parent->ClassFlags & (CLASS_Inherit | CLASS_Abstract)) | CLASS_CompiledFromBlueprint;
    Class->ClassFlags &= ~CLASS_Abstract;
    Class->ClassConfigName = Parent->ClassConfigName;
    // Instances are built by the parent's constructor, so they also have the parent's size.
    Class->ClassConstructor = Parent->ClassConstructor;
    Class->PropertiesSize = Parent->PropertiesSize;
    return Class;
}

void UContentClass::AddDefaultOverride(FProperty* Property)
{
    for (FProperty* Existing : DefaultOverrides)
    {
        if (Existing == Property)
        {
            return;
        }
    }
    DefaultOverrides.push_back(Property);
}

void UContentClass::SetEventImplementation(FName FunctionName, FEventImplementation Implementation)
{
    EventImplementations[FunctionName] = std::move(Implementation);
}

const UContentClass::FEventImplementation* UContentClass::FindEventImplementation(FName FunctionName) const
{
    const auto Found = EventImplementations.find(FunctionName);
    return Found == EventImplementations.end() ? nullptr : &Found->second;
}
