#pragma once
#include "utils/quantization/QuantizationAlgorithm.h"
#include "utils/quantization/WeightedColor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// An octree of depth 8 over the RGB cube: each level picks a child by one bit
// of red, green and blue (red bit x 4 + green bit x 2 + blue bit), most
// significant bits first, so every colour ends in its own leaf at depth 8 and
// the leaves, walked depth first with the children in index order, come in
// ascending octree-key order (ColorKey). T is a payload each node carries:
// QA_Octree<char> quantises and gathers distinct colours, QA_Octree<unsigned
// int> keeps a palette index per leaf.
template <class T> class QA_Octree : public QuantizationAlgorithm {
public:
    struct Node {
        Node* children[8] = {};
        int childCount = 0;
        // Sums of the 8-bit channels of the colours held by this node.
        std::uint64_t redSum = 0, greenSum = 0, blueSum = 0;
        // Colours added through this node, the node itself included.
        std::uint64_t subtreePixelCount = 0;
        // Colours whose channels are summed in this node.
        std::uint64_t pixelCount = 0;
        QA_Octree* owner = nullptr;
        T payload {};

        bool isLeaf() const { return childCount == 0; }
        // The rounded mean 0x00RRGGBB; only for a node with pixels.
        std::uint32_t meanColor() const
        {
            const double n = static_cast<double>(pixelCount);
            auto mean = [n](std::uint64_t sum) {
                return static_cast<std::uint32_t>(static_cast<double>(sum) / n + 0.5);
            };
            return (mean(redSum) << 16) | (mean(greenSum) << 8) | mean(blueSum);
        }
    };

    QA_Octree() : root_(newNode()) { }
    ~QA_Octree() override { deleteNode(root_); }
    QA_Octree(const QA_Octree&) = delete;
    QA_Octree& operator=(const QA_Octree&) = delete;

    void* addColor(unsigned int color) override { return insertColor(color); }
    void reduce(int count) override { reduceNode(count); }
    void getPalette(Palette<unsigned int>& palette) override { collectLeaves(palette); }

    Node* insertColor(unsigned int color)
    {
        Node* node = root_;
        for (int level = 0; level < depth_; ++level) {
            ++node->subtreePixelCount;
            const int index = childIndex(color, level);
            if (!node->children[index]) {
                node->children[index] = newNode();
                ++node->childCount;
            }
            node = node->children[index];
        }
        if (node->subtreePixelCount == 0)
            ++leafCount_;
        ++node->subtreePixelCount;
        ++node->pixelCount;
        node->redSum += (color >> 16) & 0xFFu;
        node->greenSum += (color >> 8) & 0xFFu;
        node->blueSum += color & 0xFFu;
        return node;
    }

    // Appends the mean of every leaf, depth first, children in index order.
    // A leaf without pixels (the root of an empty octree) appends nothing.
    void collectLeaves(Palette<unsigned int>& palette) const
    {
        forEachLeaf([&palette](const Node* leaf) {
            const std::uint32_t c = leaf->meanColor();
            palette.colors.emplace_back(
                ((c >> 16) & 0xFFu) << 8, ((c >> 8) & 0xFFu) << 8, (c & 0xFFu) << 8, 65535u);
        });
    }

    // Reduces to exactly min(count, leaf count) leaves (none for count < 1).
    // Level by level from the bottom: the nodes just above the leaves are
    // folded, least populated first (ties in octree order), each into one leaf
    // that carries its children's sums. When folding a whole node would leave
    // fewer than count leaves, only its first children (in index order) are
    // merged, into one leaf in the slot of the last of them, so that exactly
    // count remain.
    void reduceNode(int count)
    {
        if (count < 1) {
            for (Node*& child : root_->children) {
                deleteNode(child);
                child = nullptr;
            }
            *root_ = Node();
            root_->owner = this;
            leafCount_ = 0;
            return;
        }
        const std::int64_t n = count;
        for (int level = depth_ - 1; level >= 0 && leafCount_ > n; --level) {
            std::vector<Node*> nodes;
            collectInnerAt(root_, 0, level, nodes);
            std::stable_sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) {
                return a->subtreePixelCount < b->subtreePixelCount;
            });
            for (Node* node : nodes) {
                if (static_cast<std::int64_t>(leafCount_) <= n)
                    return;
                const std::int64_t c = node->childCount;
                if (static_cast<std::int64_t>(leafCount_) - (c - 1) >= n) {
                    mergeChildren(node, static_cast<int>(c));
                } else {
                    mergeChildren(
                        node, static_cast<int>(static_cast<std::int64_t>(leafCount_) - n + 1));
                    return;
                }
            }
        }
    }

    Node* root() const { return root_; }
    int depth() const { return depth_; }
    std::uint32_t leafCount() const { return leafCount_; }

    // Calls f(const Node*) for each leaf with pixels, in octree order.
    template <class F> void forEachLeaf(F f) const { visitLeaves(root_, f); }

    static int childIndex(std::uint32_t color, int level)
    {
        const int bit = 7 - level;
        return static_cast<int>((((color >> (16 + bit)) & 1u) << 2)
            | (((color >> (8 + bit)) & 1u) << 1) | ((color >> bit) & 1u));
    }

private:
    Node* newNode()
    {
        Node* node = new Node();
        node->owner = this;
        return node;
    }

    static void deleteNode(Node* node)
    {
        if (!node)
            return;
        for (Node* child : node->children)
            deleteNode(child);
        delete node;
    }

    template <class F> static void visitLeaves(const Node* node, F& f)
    {
        if (node->childCount == 0) {
            if (node->pixelCount > 0)
                f(node);
            return;
        }
        for (const Node* child : node->children)
            if (child)
                visitLeaves(child, f);
    }

    static void collectInnerAt(Node* node, int depth, int level, std::vector<Node*>& out)
    {
        if (node->childCount == 0)
            return;
        if (depth == level) {
            out.push_back(node);
            return;
        }
        for (Node* child : node->children)
            if (child)
                collectInnerAt(child, depth + 1, level, out);
    }

    // Merges the first k children (all leaves) of node into one leaf in the
    // slot of the last of them; with k = all children the node itself becomes
    // that leaf.
    void mergeChildren(Node* node, int k)
    {
        Node merged;
        int last = -1;
        int taken = 0;
        for (int i = 0; i < 8 && taken < k; ++i) {
            Node* child = node->children[i];
            if (!child)
                continue;
            merged.redSum += child->redSum;
            merged.greenSum += child->greenSum;
            merged.blueSum += child->blueSum;
            merged.pixelCount += child->pixelCount;
            merged.subtreePixelCount += child->subtreePixelCount;
            deleteNode(child);
            node->children[i] = nullptr;
            last = i;
            ++taken;
        }
        if (taken == node->childCount) {
            node->redSum += merged.redSum;
            node->greenSum += merged.greenSum;
            node->blueSum += merged.blueSum;
            node->pixelCount += merged.pixelCount;
            node->childCount = 0;
            leafCount_ -= static_cast<std::uint32_t>(taken) - 1u;
            return;
        }
        Node* leaf = newNode();
        leaf->redSum = merged.redSum;
        leaf->greenSum = merged.greenSum;
        leaf->blueSum = merged.blueSum;
        leaf->pixelCount = merged.pixelCount;
        leaf->subtreePixelCount = merged.subtreePixelCount;
        node->children[last] = leaf;
        node->childCount -= taken - 1;
        leafCount_ -= static_cast<std::uint32_t>(taken) - 1u;
    }

    Node* root_;
    int depth_ = 8;
    std::uint32_t leafCount_ = 0;
};

// One pair per leaf with pixels, in the octree's order: the leaf's rounded
// mean colour and its pixel count.
inline WeightedColorList octreeLeavesToWeightedColors(const QA_Octree<char>& octree)
{
    WeightedColorList list;
    octree.forEachLeaf([&list](const QA_Octree<char>::Node* leaf) {
        list.push_back(WeightedColor {leaf->meanColor(), leaf->pixelCount});
    });
    return list;
}
