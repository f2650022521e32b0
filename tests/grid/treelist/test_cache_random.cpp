// The display-order cache against a plain walk of the tree: random adds, deletes, expands,
// collapses and moves, outside and inside update brackets; after every step each cache answer
// (absolute index, node at an index, next and previous visible node, count) must equal what a
// walk of the tree gives.

#include <random>

#include "tests/grid/treelist/TreeListFixture.h"

using namespace tltest;

namespace {

// Display order by walking: pre-order, children only under expanded nodes.
void Walk(TdxTreeListNode* n, std::vector<TdxTreeListNode*>& out) {
    // Each node is pushed before its children, so the output is in pre-order; a collapsed node
    // still appears itself but adds none of its descendants.
    out.push_back(n);
    if (n->GetExpanded())
        for (int i = 0; i < n->Count(); ++i) Walk(n->Items(i), out);
}

// Roots are always shown, so each root starts a subtree walk; an empty tree gives an empty vector,
// which the checks below take as no visible rows.
std::vector<TdxTreeListNode*> Reference(const TCustomdxTreeList& tree) {
    std::vector<TdxTreeListNode*> out;
    for (int i = 0; i < tree.Count(); ++i) Walk(tree.Items(i), out);
    return out;
}

// Every node in pre-order by recursion over Items, collapsed subtrees included.
void WalkAll(TdxTreeListNode* n, std::vector<TdxTreeListNode*>& out) {
    out.push_back(n);
    for (int i = 0; i < n->Count(); ++i) WalkAll(n->Items(i), out);
}

// Unlike WalkAll, this follows the tree's own GetNext chain from GetFirstNode, so comparing the
// two checks GetNext against plain recursion over Items.
std::vector<TdxTreeListNode*> AllNodes(const TCustomdxTreeList& tree) {
    std::vector<TdxTreeListNode*> out;
    for (TdxTreeListNode* n = tree.GetFirstNode(); n; n = n->GetNext()) out.push_back(n);
    return out;
}

// An ASSERT failure returns only from this helper, so the random test checks HasFatalFailure
// afterwards to stop.
void ExpectCacheMatches(const TCustomdxTreeList& tree, int step) {
    const std::vector<TdxTreeListNode*> ref = Reference(tree);
    ASSERT_EQ(tree.GetAbsoluteCount(), int(ref.size())) << "step " << step;
    for (int i = 0; i < int(ref.size()); ++i) {
        ASSERT_EQ(tree.GetAbsoluteNode(i), ref[size_t(i)]) << "step " << step << " index " << i;
        ASSERT_EQ(tree.GetNodeAbsoluteIndex(ref[size_t(i)]), i) << "step " << step;
        // For the last row the expected next is null, and for row 0 the expected previous is null.
        ASSERT_EQ(ref[size_t(i)]->GetNextVisible(), i + 1 < int(ref.size()) ? ref[size_t(i) + 1] : nullptr)
            << "step " << step << " index " << i;
        ASSERT_EQ(ref[size_t(i)]->GetPrevVisible(), i > 0 ? ref[size_t(i) - 1] : nullptr) << "step " << step;
    }
    // One past the last display index must give null.
    ASSERT_EQ(tree.GetAbsoluteNode(int(ref.size())), nullptr);
    for (TdxTreeListNode* n : AllNodes(tree)) {
        // A node under a collapsed ancestor has no display index and must report -1.
        if (!n->IsVisible()) {
            ASSERT_EQ(tree.GetNodeAbsoluteIndex(n), -1) << "step " << step;
        }
    }
    ASSERT_EQ(tree.GetLastNode(), ref.empty() ? nullptr : ref.back());
    std::vector<TdxTreeListNode*> all;
    for (int i = 0; i < tree.Count(); ++i) WalkAll(tree.Items(i), all);
    ASSERT_EQ(AllNodes(tree), all) << "step " << step;  // GetNext
    std::vector<TdxTreeListNode*> backward;
    // GetPrev from the last pre-order node must give exactly the reversed list.
    for (TdxTreeListNode* n = all.empty() ? nullptr : all.back(); n; n = n->GetPrev()) backward.push_back(n);
    ASSERT_EQ(std::vector<TdxTreeListNode*>(all.rbegin(), all.rend()), backward) << "step " << step;
    // With at least one visible row the tree must keep a focused node and a top node; on an empty
    // tree neither is checked.
    if (!ref.empty()) {
        ASSERT_NE(tree.GetFocusedNode(), nullptr) << "step " << step;
        ASSERT_NE(tree.GetTopVisibleNode(), nullptr) << "step " << step;
    }
}

}  // namespace

TEST(TreeListCache, RandomChangesAgreeWithAWalk) {
    TLogTreeList tree;
    tree.OnChangeTopVisibleNode = nullptr;
    std::mt19937 rng(20261211);
    // pick draws a uniform index into its vector; it is reached only when all is nonempty, because
    // the first branch catches all.empty().
    auto pick = [&](const std::vector<TdxTreeListNode*>& v) {
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
    };
    int depth = 0;  // open brackets
    for (int step = 0; step < 3000; ++step) {
        const std::vector<TdxTreeListNode*> all = AllNodes(tree);
        // op picks the action by range: 0–11 root add or insert, 12–39 child add or insert, 40–51
        // delete, 52–67 expand, 68–77 collapse, 78–81 Expand, 82–87 move, 88–93 open a bracket,
        // 94–99 close one. For example op 37 gives AddChild, since 37 % 3 is 1.
        const int op = std::uniform_int_distribution<int>(0, 99)(rng);
        SCOPED_TRACE("op " + std::to_string(op) + " brackets " + std::to_string(depth));
        if (all.empty() || op < 12) {
            const int roots = tree.Count();
            // An odd op inserts a new root before a randomly chosen root; an even op, or a tree
            // with no roots, appends one.
            if (roots && op % 2) tree.Insert(tree.Items(std::uniform_int_distribution<int>(0, roots - 1)(rng)));
            else tree.Add();
        } else if (op < 40) {
            TdxTreeListNode* parent = pick(all);
            // InsertChild before the first child is used only when the parent already has
            // children; otherwise the child is appended.
            if (op % 3 == 0 && parent->Count()) parent->InsertChild(parent->Items(0));
            else parent->AddChild();
        } else if (op < 52) {
            // Deletion runs only while more than three nodes exist; the picked node may carry a
            // whole subtree.
            if (all.size() > 3) pick(all)->Delete();
        } else if (op < 68) {
            pick(all)->SetExpanded(true);
        } else if (op < 78) {
            pick(all)->SetExpanded(false);
        } else if (op < 82) {
            // Expand's argument follows the op's parity: op 80 passes true, op 79 false.
            pick(all)->Expand(op % 2 == 0);
        } else if (op < 88) {
            // Source and target are drawn independently, and the attach mode cycles through op %
            // 5, so op 82 uses mode 2.
            pick(all)->MoveTo(pick(all), TdxTreeListNodeAttachMode(op % 5));
        } else if (op < 94) {
            // Brackets nest at most three deep; depth counts the closing calls still owed.
            if (depth < 3) {
                tree.BeginUpdate();
                ++depth;
            }
        } else if (depth > 0) {
            // Closing alternates between EndUpdate and UnlockUpdate by parity, and the cache must
            // match the walk while brackets are still open too.
            if (op % 2) tree.EndUpdate();
            else tree.UnlockUpdate();
            --depth;
        }
        ExpectCacheMatches(tree, step);
        if (::testing::Test::HasFatalFailure()) return;
    }
    while (depth-- > 0) tree.EndUpdate();
    // Step -1 marks the final check, made after every open bracket has been closed.
    ExpectCacheMatches(tree, -1);
}

TEST(TreeListCache, DeletingAnExpandedSubtreeKeepsNoFreedRows) {
    TLogTreeList tree;
    tree.OnChangeTopVisibleNode = nullptr;
    TdxTreeListNode* big = tree.Add();
    // Each of the 50 children gets one grandchild, so big's subtree holds 101 nodes.
    for (int i = 0; i < 50; ++i) big->AddChild()->AddChild();
    tree.Add();
    // Expanding big with recursion shows all 101 rows; the second root makes 102.
    big->Expand(true);
    ASSERT_EQ(tree.GetAbsoluteCount(), 102);
    // Focus sits deep inside the subtree about to go, so the deletion must move it off the freed
    // nodes; it is expected on the remaining root.
    tree.SetFocusedNode(big->Items(10)->Items(0));
    big->Delete();
    ExpectCacheMatches(tree, 0);
    EXPECT_EQ(tree.GetAbsoluteCount(), 1);
    EXPECT_EQ(tree.GetFocusedNode(), tree.GetFirstNode());
}
