/*
 * An asset file becomes a live object in steps: its keys are checked, its class is found or
 * loaded, the object is constructed in a package made for its path, and its properties are set.
 * The class is settled before anything is created, so only a failing property leaves objects to
 * give up.
 */
#include "AssetReader.h"

#include "AssetPaths.h"
#include "Components/ActorComponent.h"
#include "Content/ContentLoader.h"
#include "DiscardObjects.h"
#include "GameFramework/Actor.h"
#include "PropertyReader.h"

TContentResult<UObject*> ReadAsset(FContentLoader& Loader, const FContentFile& File, const FString& AssetPath)
{
    const FJsonPlace Top;
    if (FContentStatus Status = File.ExpectObject(File.Root(), Top, {"class", "properties"}); !Status)
    {
        return Status.GetError();
    }
    const TContentResult<FString> ClassName = File.ReadString(File.Root(), "class", Top, true);
    if (!ClassName)
    {
        return ClassName.GetError();
    }
    const TContentResult<UClass*> Class = Loader.FindOrLoadClass(ClassName.GetValue());
    if (!Class)
    {
        return File.Locate(Class.GetError(), Top / "class");
    }
    // Actor, component and type classes are refused here, as is an abstract class, which cannot
    // have instances.
    if (Class.GetValue()->IsChildOf<AActor>() || Class.GetValue()->IsChildOf<UActorComponent>() ||
        Class.GetValue()->IsChildOf<UStruct>() || Class.GetValue()->HasAnyClassFlags(CLASS_Abstract))
    {
        return File.Error(Top / "class", ClassName.GetValue() + FString(" is not an asset class"));
    }
    UPackage* Package = CreatePackage(AssetPath);
    UObject* Asset = StaticConstructObject(Class.GetValue(), Package,
                                           FName(AssetPaths::AssetNameOf(AssetPath.ToStdString())), RF_Public);
    if (const auto Values = File.Root().find("properties"); Values != File.Root().end())
    {
        FPropertyReader Reader(Loader, File, EPropertyScope::Defaults);
        if (FContentStatus Status = Reader.SetProperties(Asset, *Values, Top / "properties"); !Status)
        {
            // Left in place, the half-set asset would be found by its path and taken as loaded.
            DiscardObjects({Asset, Package});
            return Status.GetError();
        }
    }
    return Asset;
}
