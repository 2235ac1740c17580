// The object system: objects, reflection, references, delegates and registration.
#pragma once

#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Reflection.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/SubclassOf.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"
