#pragma once
// Records an object holds, handed out in place as IRecordList. The list tells its owner about
// inserts and removals; writes through GetAt's pointer are the caller's to announce.
#include "MorvathStudio/ICollections.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CException.h"

#include <functional>

template <class TRecord>
class CRecordList : public MorvathStudio::IRecordList<TRecord> {
public:
    int GetCount() const override { return m_records.Size(); }
    TRecord* GetAt(int index) override
    {
        TOBJ_PRESUME(index >= 0 && index < m_records.Size());
        return &m_records[index];
    }
    void InsertAt(int index, const TRecord& record) override
    {
        TOBJ_PRESUME(index >= 0 && index <= m_records.Size());
        m_records.InsertAt(index, record);
        changed();
    }
    void RemoveAt(int index) override
    {
        m_records.DeleteAt(index);
        changed();
    }
    void RemoveAll() override
    {
        if (m_records.IsEmpty()) return;
        m_records.DeleteAll();
        changed();
    }

    const TObj::CArray<TRecord>& Records() const { return m_records; }
    TObj::CArray<TRecord>& Records() { return m_records; }
    // Called after each insert or removal while the owner lives.
    void SetOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

private:
    TObj::CArray<TRecord> m_records;
    std::function<void()> m_onChanged;

    void changed()
    {
        if (m_onChanged) m_onChanged();
    }
};
