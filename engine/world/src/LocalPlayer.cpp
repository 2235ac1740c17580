/*
 * Registers ULocalPlayer as transient and exposes its viewport client to reflection.
 */
#include "Engine/LocalPlayer.h"

IMPLEMENT_UCLASS(ULocalPlayer, "/Script/Engine");

void ULocalPlayer::RegisterReflection(FClassBuilder& Class)
{
    Class.Transient();
    Class.Property("ViewportClient", &ULocalPlayer::ViewportClient, CPF_Transient);
}
