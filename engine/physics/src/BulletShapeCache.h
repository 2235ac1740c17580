// FBulletShapeCache: one FBulletShape for every body of the same parts, bit for bit, so that a
// thousand pieces of one class share one compound instead of each building its own. A shape
// leaves the cache when its last body lets it go; the cache must outlive every shape it made.
#pragma once

#include "BulletShape.h"

#include <memory>
#include <unordered_map>
#include <vector>

class FBulletShapeCache
{
public:
    FBulletShapeCache() = default;
    ~FBulletShapeCache();
    FBulletShapeCache(const FBulletShapeCache&) = delete;
    FBulletShapeCache& operator=(const FBulletShapeCache&) = delete;

    // Parts must not be empty.
    std::shared_ptr<const FBulletShape> FindOrMake(bool bDynamic, const std::vector<FBulletBodyPart>& Parts);

private:
    // Views the parts of a shape in the cache, or of the body asking for one.
    struct FKey
    {
        bool bDynamic;
        const std::vector<FBulletBodyPart>* Parts;

        bool operator==(const FKey& Other) const;
    };
    struct FKeyHash
    {
        size_t operator()(const FKey& Key) const;
    };

    void Forget(const FBulletShape* Shape);

    std::unordered_map<FKey, std::weak_ptr<const FBulletShape>, FKeyHash> Shapes;
};
