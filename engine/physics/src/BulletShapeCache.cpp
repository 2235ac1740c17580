/*
 * Shares shapes between bodies through weak entries, so the cache itself keeps none alive. The
 * last owner's release runs a deleter that removes the entry and frees the shape.
 */
#include "BulletShapeCache.h"

#include <algorithm>

FBulletShapeCache::~FBulletShapeCache()
{
    check(Shapes.empty());
}

std::shared_ptr<const FBulletShape> FBulletShapeCache::FindOrMake(bool bDynamic,
                                                                  const std::vector<FBulletBodyPart>& Parts)
{
    if (const auto Found = Shapes.find(FKey{bDynamic, &Parts}); Found != Shapes.end())
    {
        // The entry is erased before its shape is freed, so on a single thread a found entry can
        // still be locked.
        return Found->second.lock();
    }
    std::shared_ptr<const FBulletShape> Shape(new FBulletShape(bDynamic, Parts),
                                              [this](const FBulletShape* Unused)
                                              {
                                                  // Must come before the delete, since erasing reads
                                                  // the shape's parts through the key.
                                                  Forget(Unused);
                                                  delete Unused;
                                              });
    // The key points at the shape's own copy of the parts, as the caller's list may change after
    // the call.
    Shapes.emplace(FKey{bDynamic, &Shape->GetParts()}, Shape);
    return Shape;
}

void FBulletShapeCache::Forget(const FBulletShape* Shape)
{
    Shapes.erase(FKey{Shape->IsDynamic(), &Shape->GetParts()});
}

bool FBulletShapeCache::FKey::operator==(const FKey& Other) const
{
    return bDynamic == Other.bDynamic &&
           std::equal(Parts->begin(), Parts->end(), Other.Parts->begin(), Other.Parts->end(),
                      [](const FBulletBodyPart& A, const FBulletBodyPart& B) { return A.IsIdentical(B); });
}

size_t FBulletShapeCache::FKeyHash::operator()(const FKey& Key) const
{
    size_t Hash = Key.bDynamic ? 1 : 0;
    for (const FBulletBodyPart& Part : *Key.Parts)
    {
        Hash = Hash * 31 + Part.Hash();
    }
    return Hash;
}
