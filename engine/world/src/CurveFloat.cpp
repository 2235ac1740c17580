/*
 * Stores float curves as keys in time order and evaluates them between neighbouring keys. AddKey
 * keeps the order that Eval relies on. Times outside the keys return the first or last value.
 */
#include "Curves/CurveFloat.h"

IMPLEMENT_USTRUCT(FRichCurveKey, "/Script/Engine");
IMPLEMENT_USTRUCT(FRichCurve, "/Script/Engine");
IMPLEMENT_USTRUCT(FRuntimeFloatCurve, "/Script/Engine");
IMPLEMENT_UCLASS(UCurveFloat, "/Script/Engine");

void FRichCurveKey::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("Time", &FRichCurveKey::Time, CPF_EditAnywhere);
    Struct.Property("Value", &FRichCurveKey::Value, CPF_EditAnywhere);
    Struct.Property("InterpMode", &FRichCurveKey::InterpMode, CPF_EditAnywhere);
}

void FRichCurve::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("Keys", &FRichCurve::Keys, CPF_EditAnywhere);
    Struct.Property("DefaultValue", &FRichCurve::DefaultValue, CPF_EditAnywhere);
}

void FRuntimeFloatCurve::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("EditorCurveData", &FRuntimeFloatCurve::EditorCurveData, CPF_EditAnywhere);
    Struct.Property("ExternalCurve", &FRuntimeFloatCurve::ExternalCurve, CPF_EditAnywhere);
}

void UCurveFloat::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("FloatCurve", &UCurveFloat::FloatCurve, CPF_EditAnywhere);
}

void FRichCurve::AddKey(float Time, float Value, ERichCurveInterpMode Mode)
{
    int32 Index = 0;
    // Passing equal times puts a new key after existing ones: adding time 1 to keys at 0, 1, 1 and
    // 2 inserts at index 3.
    while (Index < Keys.Num() && Keys[Index].Time <= Time)
    {
        ++Index;
    }
    Keys.Insert(FRichCurveKey{Time, Value, static_cast<uint8>(Mode)}, Index);
}

float FRichCurve::Eval(float Time, float InDefaultValue) const
{
    if (Keys.IsEmpty())
    {
        // A DefaultValue equal to this literal counts as unset, so the caller's fallback is used.
        return DefaultValue != 3.402823466e+38f ? DefaultValue : InDefaultValue;
    }
    if (Time <= Keys[0].Time)
    {
        return Keys[0].Value;
    }
    if (Time >= Keys.Last().Time)
    {
        return Keys.Last().Value;
    }
    // The end checks above guarantee a later key that stops the search.
    int32 Next = 1;
    while (Keys[Next].Time < Time)
    {
        ++Next;
    }
    const FRichCurveKey& A = Keys[Next - 1];
    const FRichCurveKey& B = Keys[Next];
    const float Span = B.Time - A.Time;
    const float Alpha = Span > 0.f ? (Time - A.Time) / Span : 0.f;
    switch (A.InterpMode)
    {
    case RCIM_Constant:
        return A.Value;
    case RCIM_Cubic:
        // Eases in and out without tangents. From 0 to 10 at Alpha 0.25 this gives 1.5625, where
        // linear gives 2.5.
        return A.Value + (B.Value - A.Value) * (Alpha * Alpha * (3.f - 2.f * Alpha));
    default:
        return A.Value + (B.Value - A.Value) * Alpha;
    }
}
