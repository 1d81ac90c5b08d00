#pragma once
// Blocks: the regions of a layout that the capture product reads (text, barcodes, checkmarks,
// pictures, tables, groups). A block's region comes, per layout alternative, from a source
// element or from a region expression.
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class CElementReference;

namespace MorvathStudio {

class ICodeSectionSupport;
class IErrors;
class ITemplateObject;

// Where a block's region comes from in one layout alternative.
class IBlockAlternativeSource : public virtual TObj::IObject {
public:
    virtual bool IsSourceElementUsed() const = 0;                                    // slot 0
    virtual void SetSourceElementUsed(bool used) = 0;                                // slot 1
    virtual CElementReference GetSourceElement() const = 0;                          // slot 2
    virtual void SetSourceElement(const CElementReference& element) = 0;             // slot 3
    virtual const ICodeSectionSupport* GetRegionExpression() const = 0;              // slot 4
    virtual ICodeSectionSupport* GetRegionExpression() = 0;                          // slot 5
    // Errors of the source (an unreachable element, a bad expression).
    virtual IErrors* GetErrors() const = 0;                                          // slot 6
};

class IBlock : public virtual TObj::IObject {
public:
    virtual TObj::CUnicodeString GetComment() const = 0;                             // slot 0
    virtual void SetComment(const TObj::CUnicodeString& comment) = 0;                // slot 1
    virtual int GetBlockType() const = 0;                                            // slot 2; TBlockType
    // The region expression a source stands for when it holds no text of its own, for the
    // block with the repeatable option set or clear.
    virtual TObj::CUnicodeString GetDefaultRegionExpression(bool repeatable) const = 0; // slot 3
    virtual bool GetBlockOption(int option) const = 0;                               // slot 4; TBlockOption
    virtual void SetBlockOption(int option, bool value) = 0;                         // slot 5
    // Order in which the instances of a repeatable block are read.
    virtual int GetReadingOrder() const = 0;                                         // slot 6; TReadingOrder
    virtual void SetReadingOrder(int order) = 0;                                     // slot 7
    // The source of the block's region in alternative `alternative`.
    virtual const IBlockAlternativeSource* GetAlternativeSource(int alternative) const = 0; // slot 8
    virtual IBlockAlternativeSource* GetAlternativeSource(int alternative) = 0;      // slot 9
};

// A list of blocks: the template's blocks container and the group blocks (types 6 and 9).
// A checkmark group holds only checkmark blocks.
class IBlocks : public virtual TObj::IObject {
public:
    // Creates a block at `index` (-1 or past the end appends).
    virtual IBlock* CreateBlock(int blockType, bool repeatable, int index) = 0;
    // Moves `block` (from anywhere in the template) to `index`, counted before the move.
    virtual void MoveBlock(IBlock* block, int index) = 0;
    virtual IBlock* CopyBlock(IBlock* block, int index) = 0;
};

// A column of a table block. Its name is the template object's name.
class ITableColumn : public virtual TObj::IObject {
public:
    // The kind of block the column's cells are: TBlockType 3, 4, 5, 7 or 10.
    virtual int GetColumnType() const = 0;
    virtual void SetColumnType(int type) = 0;
};

// A table block: its columns are its items.
class ITableBlock : public virtual TObj::IObject {
public:
    virtual bool CheckColumnName(const TObj::CUnicodeString& name, TObj::CUnicodeString& error) const = 0;
    // Whether two column names count as the same (letter case does not matter).
    virtual bool AreColumnNamesEqual(const TObj::CUnicodeString& a, const TObj::CUnicodeString& b) const = 0;
    virtual ITableColumn* CreateColumn(int columnType, int index) = 0;
    virtual void MoveColumn(ITableColumn* column, int index) = 0;
};

} // namespace MorvathStudio
