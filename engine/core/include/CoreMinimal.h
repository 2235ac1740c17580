// The engine's core: integer types, containers, text, names and maths.
#pragma once

#include "Containers/Array.h"
#include "Containers/IndirectArray.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/Color.h"
#include "Math/Quat.h"
#include "Math/RandomStream.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Misc/App.h"
#include "Misc/AssertionMacros.h"
#include "UObject/NameTypes.h"
