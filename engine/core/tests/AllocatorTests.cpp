#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mimalloc.h>

// Linking the allocator replaces malloc only while it comes before the C library in the lookup
// order; a link change that loses it would leave everything working, only slower.
TEST(AllocatorTest, MallocAndNewAllocateFromTheEngineHeap)
{
    void* Block = std::malloc(64);
    const auto Object = std::make_unique<double>(1.0);
    EXPECT_TRUE(mi_is_in_heap_region(Block));
    EXPECT_TRUE(mi_is_in_heap_region(Object.get()));
    std::free(Block);
}
