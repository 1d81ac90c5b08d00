/*
 * Models the blocks of a template as tree objects that also implement the public block interfaces.
 * A CBlock carries a type, a comment, options and a reading order, and keeps one source object per
 * alternative in m_sources, reached through sourceOf. Groups and tables extend CBlock: a group
 * takes on the same IBlocks interface as the template's container, and a table adds operations on
 * columns, which are model objects themselves. Blocks hold their sources by counted pointer, while
 * a source points back to its block with a raw one.
 */
#pragma once
// Blocks, their per-alternative sources, block lists (the blocks container and group blocks),
// table blocks and their columns.
#include "CCodeSection.h"
#include "CModelObject.h"
#include "MorvathStudio/IBlock.h"

class CBlock;

class CBlockAlternativeSource : public MorvathStudio::IBlockAlternativeSource {
public:
    // The block is kept as a raw pointer: a counted one would form a cycle with the block's
    // m_sources, and neither object would ever be freed.
    CBlockAlternativeSource(CBlock* block, int alternative);

    bool IsSourceElementUsed() const override { return m_sourceElementUsed; }
    // Whether nothing was set: not used, no element, no region expression.
    bool IsDefault() const { return !m_sourceElementUsed && m_sourceElement.IsEmpty() && m_regionExpression->GetText().IsEmpty(); }
    void SetSourceElementUsed(bool used) override;
    CElementReference GetSourceElement() const override { return m_sourceElement; }
    void SetSourceElement(const CElementReference& element) override;
    const MorvathStudio::ICodeSectionSupport* GetRegionExpression() const override { return m_regionExpression; }
    MorvathStudio::ICodeSectionSupport* GetRegionExpression() override { return m_regionExpression; }
    MorvathStudio::IErrors* GetErrors() const override;

    // Hands out the stored reference itself, so a change made through it does not pass through
    // SetSourceElement.
    CElementReference& SourceElement() { return m_sourceElement; }
    void CopyFrom(const CBlockAlternativeSource& other);
    void Detach();

private:
    CBlock* m_block; // the block holds this source
    bool m_sourceElementUsed = false;
    CElementReference m_sourceElement;
    // IsDefault reads through this pointer without a null test, so it must be set for the whole
    // life of the source.
    TObj::CPtr<CCodeSection> m_regionExpression;
};

class CBlock : public CModelObject, public MorvathStudio::IBlock {
public:
    explicit CBlock(int blockType);
    ~CBlock() override;

    TObj::CUnicodeString GetComment() const override { return m_comment; }
    void SetComment(const TObj::CUnicodeString& comment) override { SetValue(m_comment, comment); }
    // No setter is declared for the type; it is given to the constructor and stays with the block.
    int GetBlockType() const override { return m_blockType; }
    TObj::CUnicodeString GetDefaultRegionExpression(bool repeatable) const override;
    bool GetBlockOption(int option) const override;
    void SetBlockOption(int option, bool value) override;
    int GetReadingOrder() const override { return m_readingOrder; }
    void SetReadingOrder(int order) override;
    const MorvathStudio::IBlockAlternativeSource* GetAlternativeSource(int alternative) const override;
    MorvathStudio::IBlockAlternativeSource* GetAlternativeSource(int alternative) override;

    // Neither CGroupBlock nor CTableBlock overrides this, so groups and tables are copied through
    // here as well.
    TObj::CPtr<CModelObject> Clone() const override;
    void CollectReferences(TObj::CArray<CElementReference*>& references) override;
    // The alternatives of the sources too (a table element in one may keep this block).
    void RemapHeld(const TObjectMap& map) override;
    TObj::CUnicodeString GetDefaultName() const override;
    void CollectErrors(CErrorList& errors) const override;
    // The sources made so far, with the alternative each belongs to.
    template <class F>
    void ForEachSource(F visit) const
    {
        // The loop runs over m_sources itself, so `visit` must not cause a source to be added, for
        // instance by asking the block for an alternative that has none yet.
        for (const CSourceEntry& entry : m_sources) visit(entry.Alternative.Ptr(), entry.Source.Ptr());
    }

private:
    // Keyed by the alternative object rather than its index, so a source stays with its
    // alternative when others are inserted, moved or removed. The counted pointer also keeps that
    // alternative alive for as long as the entry exists.
    struct CSourceEntry {
        TObj::CPtr<MorvathStudio::ITemplateObject> Alternative;
        TObj::CPtr<CBlockAlternativeSource> Source;
    };
    int m_blockType;
    TObj::CUnicodeString m_comment;
    bool m_repeatable = false;
    int m_readingOrder = 0;
    // Mutable because sourceOf is const yet may have to add the entry it returns.
    mutable TObj::CArray<CSourceEntry> m_sources;

    CBlockAlternativeSource* sourceOf(int alternative) const;
};

// A new block of `blockType` (3 to 10).
TObj::CPtr<CBlock> CreateBlock(int blockType, bool repeatable);

// The blocks container of a template.
class CBlocks : public CModelObject, public MorvathStudio::IBlocks {
public:
    CBlocks();
    MorvathStudio::IBlock* CreateBlock(int blockType, bool repeatable, int index) override;
    void MoveBlock(MorvathStudio::IBlock* block, int index) override;
    MorvathStudio::IBlock* CopyBlock(MorvathStudio::IBlock* block, int index) override;
    TObj::CPtr<CModelObject> Clone() const override;
    bool IsInFullName() const override { return false; }
    TObj::CUnicodeString GetDefaultName() const override { return u"Blocks"; }
};

// A checkmark group or a group of blocks.
class CGroupBlock : public CBlock, public MorvathStudio::IBlocks {
public:
    explicit CGroupBlock(int blockType);
    // These three repeat the methods of CBlocks because a group must be a CBlock itself and shares
    // only the IBlocks interface with the container.
    MorvathStudio::IBlock* CreateBlock(int blockType, bool repeatable, int index) override;
    void MoveBlock(MorvathStudio::IBlock* block, int index) override;
    MorvathStudio::IBlock* CopyBlock(MorvathStudio::IBlock* block, int index) override;
};

class CTableColumn : public CModelObject, public MorvathStudio::ITableColumn {
public:
    explicit CTableColumn(int columnType);
    int GetColumnType() const override { return m_columnType; }
    // Unlike a block's type, a column's type can be changed after creation.
    void SetColumnType(int type) override;
    TObj::CPtr<CModelObject> Clone() const override;
    TObj::CUnicodeString GetDefaultName() const override { return u"Column"; }

private:
    int m_columnType;
};

class CTableBlock : public CBlock, public MorvathStudio::ITableBlock {
public:
    CTableBlock();
    bool CheckColumnName(const TObj::CUnicodeString& name, TObj::CUnicodeString& error) const override;
    bool AreColumnNamesEqual(const TObj::CUnicodeString& a, const TObj::CUnicodeString& b) const override;
    MorvathStudio::ITableColumn* CreateColumn(int columnType, int index) override;
    void MoveColumn(MorvathStudio::ITableColumn* column, int index) override;
};
