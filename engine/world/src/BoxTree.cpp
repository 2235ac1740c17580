/*
 * Keeps boxes in a balanced binary tree whose nodes live in one array and refer to each other by
 * index. Leaves carry the caller's data, and an inner node's box encloses both of its children.
 * Insertion and removal splice one inner node in or out, then walk up to the root, rotating and
 * refitting. The index that Insert returns stays valid through moves and rotations until Remove,
 * after which the node may be reused.
 */
#include "Engine/BoxTree.h"

#include "Math/UnrealMathUtility.h"

namespace
{
// Half the surface area: what a box costs the queries that pass through it.
float Area(const FVector& Min, const FVector& Max)
{
    // A box of 2 by 3 by 4 gives 6 + 12 + 8 = 26.
    const FVector Size = Max - Min;
    return Size.X * Size.Y + Size.Y * Size.Z + Size.Z * Size.X;
}

bool Contains(const FVector& OuterMin, const FVector& OuterMax, const FVector& Min, const FVector& Max)
{
    return OuterMin.X <= Min.X && OuterMin.Y <= Min.Y && OuterMin.Z <= Min.Z && OuterMax.X >= Max.X &&
           OuterMax.Y >= Max.Y && OuterMax.Z >= Max.Z;
}
} // namespace

int32 FBoxTree::Insert(const FVector& Min, const FVector& Max, float Margin, int32 Data)
{
    const int32 Leaf = AllocateNode();
    FNode& Node = Nodes[Leaf];
    Node.Min = Min - FVector(Margin, Margin, Margin);
    Node.Max = Max + FVector(Margin, Margin, Margin);
    Node.Data = Data;
    // Node must not be used after this call: inserting may add a node, and a growing array can
    // move its elements.
    InsertLeaf(Leaf);
    return Leaf;
}

// Returns false when the stored box, margin included, still holds the new one. With a margin of 2,
// a box from 0 to 10 is stored as -2 to 12: a move to 1 to 11 changes nothing, while 3 to 13 is
// stored anew as 1 to 15.
bool FBoxTree::Move(int32 Leaf, const FVector& Min, const FVector& Max, float Margin)
{
    FNode& Node = Nodes[Leaf];
    if (Contains(Node.Min, Node.Max, Min, Max))
    {
        return false;
    }
    Node.Min = Min - FVector(Margin, Margin, Margin);
    Node.Max = Max + FVector(Margin, Margin, Margin);
    // A box that stays within its parent's changes no other node's box: it keeps its place.
    const int32 Parent = Node.Parent;
    if (Parent != INDEX_NONE && Contains(Nodes[Parent].Min, Nodes[Parent].Max, Node.Min, Node.Max))
    {
        return true;
    }
    // The inner node freed here is the one that InsertLeaf takes again, so a move does not grow
    // the array.
    RemoveLeaf(Leaf);
    InsertLeaf(Leaf);
    return true;
}

void FBoxTree::Remove(int32 Leaf)
{
    RemoveLeaf(Leaf);
    FreeNode(Leaf);
}

int32 FBoxTree::AllocateNode()
{
    if (FreeList == INDEX_NONE)
    {
        return Nodes.Add(FNode());
    }
    // The node freed last, still in the cache.
    const int32 Index = FreeList;
    // A free node's Parent holds the next free index, so it must be read before the reset wipes
    // it.
    FreeList = Nodes[Index].Parent;
    Nodes[Index] = FNode();
    return Index;
}

void FBoxTree::FreeNode(int32 Index)
{
    Nodes[Index].Parent = FreeList;
    FreeList = Index;
}

// Needs a tree that is not empty; InsertLeaf handles the empty one itself.
int32 FBoxTree::FindSibling(const FVector& Min, const FVector& Max) const
{
    // Down the side that grows least, while a new parent lower down costs less than one here.
    int32 Index = Root;
    while (!Nodes[Index].IsLeaf())
    {
        const FNode& Node = Nodes[Index];
        const float Combined = Area(Node.Min.ComponentMin(Min), Node.Max.ComponentMax(Max));
        const float Here = 2.f * Combined;
        // Going below this node enlarges its box too, and that growth is charged to both children.
        // With an area of 10 that becomes 14, Here is 28 and Inherited is 8.
        const float Inherited = 2.f * (Combined - Area(Node.Min, Node.Max));
        const auto Descend = [&](int32 Child)
        {
            const FNode& Under = Nodes[Child];
            const float Grown = Area(Under.Min.ComponentMin(Min), Under.Max.ComponentMax(Max));
            // A leaf would need a new parent box, so its whole grown area counts; an inner child
            // adds only its growth. Continuing the example, a leaf grown to 9 costs 17 and an
            // inner child grown from 9 to 12 costs 11, so the search enters the inner child.
            return Inherited + (Under.IsLeaf() ? Grown : Grown - Area(Under.Min, Under.Max));
        };
        const float Cost0 = Descend(Node.Children[0]);
        const float Cost1 = Descend(Node.Children[1]);
        if (Here < Cost0 && Here < Cost1)
        {
            break;
        }
        Index = Cost0 < Cost1 ? Node.Children[0] : Node.Children[1];
    }
    return Index;
}

void FBoxTree::InsertLeaf(int32 Leaf)
{
    if (Root == INDEX_NONE)
    {
        Root = Leaf;
        Nodes[Leaf].Parent = INDEX_NONE;
        return;
    }
    const int32 Sibling = FindSibling(Nodes[Leaf].Min, Nodes[Leaf].Max);
    const int32 OldParent = Nodes[Sibling].Parent;
    const int32 NewParent = AllocateNode();
    Nodes[NewParent].Parent = OldParent;
    Nodes[NewParent].Children = {Sibling, Leaf};
    Nodes[Sibling].Parent = NewParent;
    Nodes[Leaf].Parent = NewParent;
    // When the sibling was the root, OldParent is INDEX_NONE and the new parent becomes the root.
    ReplaceChild(OldParent, Sibling, NewParent);
    RefitUpwards(NewParent);
}

void FBoxTree::RemoveLeaf(int32 Leaf)
{
    if (Leaf == Root)
    {
        Root = INDEX_NONE;
        return;
    }
    const int32 Parent = Nodes[Leaf].Parent;
    const int32 GrandParent = Nodes[Parent].Parent;
    const std::array<int32, 2>& Pair = Nodes[Parent].Children;
    const int32 Sibling = Pair[0] == Leaf ? Pair[1] : Pair[0];
    Nodes[Sibling].Parent = GrandParent;
    // Freeing overwrites the parent's Parent link with the free list, so the grandparent and the
    // sibling had to be read first.
    FreeNode(Parent);
    Nodes[Leaf].Parent = INDEX_NONE;
    ReplaceChild(GrandParent, Parent, Sibling);
    RefitUpwards(GrandParent);
}

void FBoxTree::ReplaceChild(int32 Parent, int32 Old, int32 New)
{
    if (Parent == INDEX_NONE)
    {
        Root = New;
        return;
    }
    std::array<int32, 2>& Children = Nodes[Parent].Children;
    Children[Children[0] == Old ? 0 : 1] = New;
}

void FBoxTree::RefitUpwards(int32 Index)
{
    while (Index != INDEX_NONE)
    {
        // A copy, because Rotate and Refit rewrite the node that it is compared with.
        const FNode Before = Nodes[Index];
        const int32 Top = Rotate(Index);
        Refit(Top);
        // Nothing above a node that kept its place, box and height changes.
        const FNode& After = Nodes[Top];
        if (Top == Index && After.Min == Before.Min && After.Max == Before.Max && After.Height == Before.Height)
        {
            return;
        }
        Index = After.Parent;
    }
}

int32 FBoxTree::Rotate(int32 Index)
{
    const FNode& Node = Nodes[Index];
    if (Node.IsLeaf())
    {
        return Index;
    }
    const int32 Balance = Nodes[Node.Children[1]].Height - Nodes[Node.Children[0]].Height;
    // Heights may differ by one: children of 1 and 2 stay, children of 1 and 3 rotate.
    if (Balance > 1)
    {
        return RotateUp(Index, 1);
    }
    if (Balance < -1)
    {
        return RotateUp(Index, 0);
    }
    return Index;
}

// The tall child takes the node's place; the node keeps its other child and the shorter of the tall
// child's children, the tall child keeps the taller.
int32 FBoxTree::RotateUp(int32 Index, int32 TallSide)
{
    // Being at least two higher than its sibling, this child is an inner node and has children to
    // hand over.
    const int32 Tall = Nodes[Index].Children[TallSide];
    const int32 Parent = Nodes[Index].Parent;
    const std::array<int32, 2> Grand = Nodes[Tall].Children;
    // With the other child at height 1 and the tall child's children at 2 and 1, the node drops to
    // 2 and the tall child ends at 3, one less than the node had before.
    const int32 TallerSide = Nodes[Grand[0]].Height > Nodes[Grand[1]].Height ? 0 : 1;
    const int32 Taller = Grand[TallerSide];
    const int32 Shorter = Grand[1 - TallerSide];

    Nodes[Tall].Parent = Parent;
    ReplaceChild(Parent, Index, Tall);
    Nodes[Tall].Children = {Index, Taller};
    Nodes[Index].Parent = Tall;
    Nodes[Index].Children[TallSide] = Shorter;
    Nodes[Shorter].Parent = Index;
    // The node comes first, since the tall child's box and height are now built from it.
    Refit(Index);
    Refit(Tall);
    return Tall;
}

// Only for inner nodes, whose children must already be up to date.
void FBoxTree::Refit(int32 Index)
{
    FNode& Node = Nodes[Index];
    const FNode& A = Nodes[Node.Children[0]];
    const FNode& B = Nodes[Node.Children[1]];
    Node.Min = A.Min.ComponentMin(B.Min);
    Node.Max = A.Max.ComponentMax(B.Max);
    Node.Height = 1 + FMath::Max(A.Height, B.Height);
}
