// Float curves: keys of time and value with an interpolation per key. A runtime curve holds its
// own keys and may name an external curve asset, which is then evaluated instead.
#pragma once

#include "UObject/CoreUObject.h"

enum ERichCurveInterpMode : uint8
{
    RCIM_Linear,
    RCIM_Constant,
    RCIM_Cubic,
};

struct FRichCurveKey
{
    DECLARE_USTRUCT(FRichCurveKey);
    float Time = 0.f;
    float Value = 0.f;
    uint8 InterpMode = RCIM_Linear;
};

struct FRichCurve
{
    DECLARE_USTRUCT(FRichCurve);
    TArray<FRichCurveKey> Keys;
    // Used by a curve without keys; "unset" is the largest float, as in the engine.
    float DefaultValue = 3.402823466e+38f;

    bool HasAnyData() const { return !Keys.IsEmpty() || DefaultValue != 3.402823466e+38f; }
    // The value at Time: the end keys' values outside the keys, else interpolated by the key's
    // mode (cubic keys ease with flat tangents); the default value, or InDefaultValue, without keys.
    float Eval(float Time, float InDefaultValue = 0.f) const;
    void AddKey(float Time, float Value, ERichCurveInterpMode Mode = RCIM_Linear);
};

class UCurveFloat : public UObject
{
    DECLARE_UCLASS(UCurveFloat, UObject)

public:
    using UObject::UObject;
    FRichCurve FloatCurve;
};

struct FRuntimeFloatCurve
{
    DECLARE_USTRUCT(FRuntimeFloatCurve);
    FRichCurve EditorCurveData;
    UCurveFloat* ExternalCurve = nullptr;

    const FRichCurve* GetRichCurveConst() const
    {
        return ExternalCurve ? &ExternalCurve->FloatCurve : &EditorCurveData;
    }
};
