// FBoxTree: a dynamic tree of axis-aligned boxes, each leaf carrying an int32. Leaves hold boxes a
// margin larger than what they bound, so that small moves leave the tree alone. Nodes live in one
// array and are reused, so that inserting and removing allocate nothing once the array has grown,
// and the tree rebalances itself along the path it changes (by height, as an AVL tree does):
// inserting boxes in any order keeps every query logarithmic, with no pass over other leaves.
#pragma once

#include "Containers/Array.h"
#include "Math/Vector.h"

#include <array>

class FBoxTree
{
public:
    // A new leaf holding Min..Max grown by Margin; returns its handle.
    int32 Insert(const FVector& Min, const FVector& Max, float Margin, int32 Data);
    // When Min..Max leaves the leaf's box, the leaf takes Min..Max grown by Margin and finds its
    // place again; true then.
    bool Move(int32 Leaf, const FVector& Min, const FVector& Max, float Margin);
    void Remove(int32 Leaf);

    // Calls Visit with the data of every leaf whose box touches Min..Max (faces touching count).
    template <typename FVisit> void Query(const FVector& Min, const FVector& Max, FVisit&& Visit) const
    {
        if (Root == INDEX_NONE)
        {
            return;
        }
        // A tree balanced by height is at most about 1.44 log2(leaves) deep: this never fills.
        std::array<int32, 128> Stack;
        int32 Depth = 0;
        Stack[Depth++] = Root;
        while (Depth > 0)
        {
            const FNode& Node = Nodes[Stack[--Depth]];
            if (!Touches(Node, Min, Max))
            {
                continue;
            }
            if (Node.IsLeaf())
            {
                Visit(Node.Data);
                continue;
            }
            Stack[Depth++] = Node.Children[0];
            Stack[Depth++] = Node.Children[1];
        }
    }

    // Levels below the root, 0 for a tree of one leaf or none.
    int32 GetHeight() const { return Root == INDEX_NONE ? 0 : Nodes[Root].Height; }

private:
    struct FNode
    {
        FVector Min;
        FVector Max;
        // The next free node while the node is free.
        int32 Parent = INDEX_NONE;
        std::array<int32, 2> Children{INDEX_NONE, INDEX_NONE};
        int32 Height = 0;
        int32 Data = 0;
        bool IsLeaf() const { return Children[0] == INDEX_NONE; }
    };

    static bool Touches(const FNode& Node, const FVector& Min, const FVector& Max)
    {
        return !(Max.X < Node.Min.X || Max.Y < Node.Min.Y || Max.Z < Node.Min.Z || Node.Max.X < Min.X ||
                 Node.Max.Y < Min.Y || Node.Max.Z < Min.Z);
    }

    int32 AllocateNode();
    void FreeNode(int32 Index);
    void InsertLeaf(int32 Leaf);
    void RemoveLeaf(int32 Leaf);
    // Puts New in Old's place among Parent's children, or at the root for no parent.
    void ReplaceChild(int32 Parent, int32 Old, int32 New);
    int32 FindSibling(const FVector& Min, const FVector& Max) const;
    // Refits boxes and heights from Index up to the root, rotating where a side grew too tall.
    void RefitUpwards(int32 Index);
    int32 Rotate(int32 Index);
    int32 RotateUp(int32 Index, int32 TallSide);
    void Refit(int32 Index);

    TArray<FNode> Nodes;
    int32 Root = INDEX_NONE;
    int32 FreeList = INDEX_NONE;
};
