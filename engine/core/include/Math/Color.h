// FColor: 8-bit sRGB colour with alpha. FLinearColor: linear floating-point colour; the
// conversion from FColor decodes sRGB for red, green and blue and divides alpha by 255.
#pragma once

#include "CoreTypes.h"

struct FColor
{
    uint8 R = 0;
    uint8 G = 0;
    uint8 B = 0;
    uint8 A = 0;

    constexpr FColor() = default;
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : R(InR), G(InG), B(InB), A(InA) {}

    static const FColor White;
    static const FColor Black;

    constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
};

struct FLinearColor
{
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 0.f;

    constexpr FLinearColor() = default;
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}
    FLinearColor(const FColor& Color);

    // The 8-bit colour: red, green and blue clamped to 0..1 and sRGB-encoded when bSRGB (else
    // scaled), alpha scaled; each rounded to the nearest byte.
    FColor ToFColor(bool bSRGB) const;

    constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
};
