#pragma once
// The stored column layout of a list view: which columns exist, their captions, widths, display
// order, content type and sort direction, and the column the list is sorted by. The layouts
// live in the shell settings record, which loads them at start and saves them at exit; the list
// views edit them in place while the studio runs.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

enum TListColumnType { LCT_IconText = 0, LCT_Text = 1, LCT_Icon = 2 };

struct CListColumnInfo {
    int ColumnId = 0;                  // passed to the row's column text; part of the key names
    TObj::CUnicodeString Caption;
    int HeaderImage = -1;              // index into the view's row images, -1 for none
    int ColumnIndex = 0;               // position in the list control, equal to the position here
    int Width = 0;                     // pixels
    int DefaultWidth = 0;              // the default column's width (AddColumn sets it when 0)
    int DisplayOrder = 0;              // columns are shown by ascending order
    bool IsExcluded = false;           // left out of the display order and the row texts
    TListColumnType Type = LCT_IconText;
    bool IsSortAscending = true;
    bool IsTextOnDemand = false;       // the view supplies the text when the list paints it
};

class CColumnsLayout {
public:
    explicit CColumnsLayout(bool isClassifierVariant = false) : m_isClassifierVariant(isClassifierVariant) {}
    virtual ~CColumnsLayout() = default;

    // Appends a copy; its column index becomes its position.
    void AddColumn(const CListColumnInfo& column);
    TObj::CArray<CListColumnInfo>& Columns() { return m_columns; }
    const TObj::CArray<CListColumnInfo>& Columns() const { return m_columns; }
    // Position (not id) of the sort column.
    int GetSortColumn() const { return m_sortColumn; }
    void SetSortColumn(int column) { m_sortColumn = column; }
    // The sort column's record; a layout without columns is an internal error.
    const CListColumnInfo& GetSortColumnInfo() const;
    CListColumnInfo& GetSortColumnInfo();
    bool IsClassifierVariant() const { return m_isClassifierVariant; }

    // Rebuilds the default columns and reads the stored values over them.
    virtual void Load() = 0;
    virtual void Save() const = 0;

protected:
    // The stored form shared by every list: a sort key and, per column, its width (a stored 0
    // keeps the default), display order, type (when `typeKey` is given) and sort direction,
    // each key followed by the column id in decimal.
    struct CKeys {
        TObj::CUnicodeString Section;
        TObj::CUnicodeString SortBy;
        TObj::CUnicodeString Width;
        TObj::CUnicodeString Order;
        TObj::CUnicodeString Type; // empty: the type is not stored
        TObj::CUnicodeString Ascending;
    };
    // Reads the per-column values; a sort column out of range falls back to the first column.
    void loadColumns(const CKeys& keys);
    void keepSortColumnInRange();
    void saveColumns(const CKeys& keys) const;
    // The same with the sort column under its plain (not cached) key: the sort column, the
    // defaults, then the stored columns over them.
    void loadWithSortKey(const CKeys& keys);
    void saveWithSortKey(const CKeys& keys) const;
    virtual void SetDefaultColumns() = 0;

    TObj::CArray<CListColumnInfo> m_columns;
    int m_sortColumn = 0;
    bool m_isClassifierVariant;
};

// The batch view's layouts: the ordinary one and the one of classifier projects.
class CBatchColumnsLayout : public CColumnsLayout {
public:
    using CColumnsLayout::CColumnsLayout;
    TObj::CUnicodeString GetSection() const;
    void SetDefaultColumns() override;
    void Load() override;
    void Save() const override;

private:
    CKeys keys() const;
};

// The two draft lists of training mode: references (variant clear) and fields (variant set).
class CDraftColumnsLayout : public CColumnsLayout {
public:
    using CColumnsLayout::CColumnsLayout;
    TObj::CUnicodeString GetKeyPrefix() const;
    void SetDefaultColumns() override;
    void Load() override;
    void Save() const override;

private:
    CKeys keys() const;
};

// The list of template alternatives in training.
class CTemplateChoiceColumnsLayout : public CColumnsLayout {
public:
    CTemplateChoiceColumnsLayout() : CColumnsLayout(false) {}
    void SetDefaultColumns() override;
    void Load() override;
    void Save() const override;

private:
    static CKeys keys();
};
