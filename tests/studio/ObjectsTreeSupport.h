/*
 * Records what an objects tree does to its pane, so that a test can read it back. Inserts and
 * deletes go into one map from a parent row to its ordered child rows, with the null key for the
 * top level, while selections, expansions and refreshes go into plain public fields. The parent is
 * asked of the item itself, so an item must know its parent when it is inserted and still know it
 * when it is deleted. After a change, a test calls ExpectRowsMatch on the root node to compare the
 * map with the node tree.
 */
#pragma once
// A stand-in for the objects tree pane: it keeps the rows the model inserts as a plain tree, so
// that tests can compare what a pane would show with the node tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Project/CTemplateObjectPres.h"
#include "Project/IObjectsTreeView.h"
#include "Project/ObjectsTreeRules.h"

class CRecordingTreeView : public IObjectsTreeView, public IObjectsTreeDropHost {
public:
    // ---- ITreeItemView ----
    void DeleteItem(CTreeItem* item) override
    {
        auto& siblings = m_rows[parentRow(item)];
        const auto at = std::find(siblings.begin(), siblings.end(), item);
        ASSERT_NE(at, siblings.end()) << "deleting a row that is not shown";
        siblings.erase(at);
        // The subtree goes with the row; otherwise its rows would stay in the map under a parent
        // that is no longer shown.
        forget(item);
    }
    void UpdateItem(CTreeItem* item) override
    {
        EXPECT_TRUE(isShown(item)) << "updating a row that is not shown";
        ++Updates;
    }
    void InsertItem(CTreeItem* item, CTreeItem* after, bool) override
    {
        auto& siblings = m_rows[parentRow(item)];
        // A null `after`, or one that is not among the siblings, leaves the iterator at the end,
        // so the row is appended.
        auto at = after ? std::find(siblings.begin(), siblings.end(), after) : siblings.end();
        if (at != siblings.end()) ++at;
        siblings.insert(at, item);
    }
    void InsertItemBefore(CTreeItem* item, CTreeItem* before, bool) override
    {
        auto& siblings = m_rows[parentRow(item)];
        // A null `before` means the first place; one that is not found gives the end.
        auto at = before ? std::find(siblings.begin(), siblings.end(), before) : siblings.begin();
        siblings.insert(at, item);
    }
    void InsertRootItem(CTreeItem* item) override { m_rows[nullptr].push_back(item); }
    void SelectItem(CTreeItem* item) override { Selected = item; }
    bool ExpandItem(CTreeItem* item) override
    {
        Expanded.push_back(item);
        return true;
    }
    bool CollapseItem(CTreeItem*) override { return true; }
    void RefreshAllItems() override { ++Refreshes; }

    // ---- IObjectsTreeView ----
    void SetTreePresentation(CObjectTreePres* tree) override { Tree = tree; }
    void Clear() override
    {
        m_rows.clear();
        Tree = nullptr;
    }
    void SetCaption(const TObj::CUnicodeString& caption) override { Caption = caption; }
    void ActivateTab() override { ++Activations; }

    // ---- IObjectsTreeDropHost ----
    void ClearClipboard() override { ++ClipboardClears; }
    void RefreshAlternativeMarks() override {}
    void SelectNode(CTemplateObjectPres* node) override { Selected = node; }
    void InvalidateAll() override {}

    // The rows under `parent` (null: the top level), in order.
    const std::vector<CTreeItem*>& RowsUnder(CTreeItem* parent) { return m_rows[parent]; }
    int RowCount() const
    {
        size_t count = 0;
        for (const auto& entry : m_rows) count += entry.second.size();
        return static_cast<int>(count);
    }
    // The rows shown under `node` are exactly its child nodes, at every depth.
    void ExpectRowsMatch(CTemplateObjectPres* node)
    {
        // The reference stays valid while the recursion adds keys, since std::map does not move
        // its elements.
        const auto& rows = m_rows[node];
        // ASSERT leaves this level on a count mismatch, so rows[i] is not read past the end.
        ASSERT_EQ(static_cast<int>(rows.size()), node->GetChildCount()) << node->GetText().ToUtf8();
        for (int i = 0; i < node->GetChildCount(); i++) {
            EXPECT_EQ(rows[i], node->GetChildPres(i)) << node->GetText().ToUtf8() << " row " << i;
            ExpectRowsMatch(node->GetChildPres(i));
        }
    }

    CObjectTreePres* Tree = nullptr;
    TObj::CUnicodeString Caption;
    CTreeItem* Selected = nullptr;
    std::vector<CTreeItem*> Expanded;
    int Updates = 0, Refreshes = 0, Activations = 0, ClipboardClears = 0;

private:
    std::map<CTreeItem*, std::vector<CTreeItem*>> m_rows;

    CTreeItem* parentRow(CTreeItem* item)
    {
        CTreeItem* parent = item->GetParent();
        // EXPECT records the failure and goes on, so such a row joins the top level.
        EXPECT_NE(parent, nullptr) << "a row without a parent row";
        return parent;
    }
    bool isShown(CTreeItem* item)
    {
        for (const auto& entry : m_rows)
            if (std::find(entry.second.begin(), entry.second.end(), item) != entry.second.end()) return true;
        return false;
    }
    void forget(CTreeItem* item)
    {
        const auto found = m_rows.find(item);
        if (found == m_rows.end()) return;
        // Copied because erasing the entry destroys the vector that the loop would walk.
        const std::vector<CTreeItem*> children = found->second;
        m_rows.erase(found);
        for (CTreeItem* child : children) forget(child);
    }
};
