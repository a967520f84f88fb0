#pragma once

#include "model/RecordRowsObserver.h"

#include <functional>

class RecordRows;

// Calls back after any change of the rows (the row set, a row, the current
// row, a modifying edit), for a window that shows their state and needs no
// more detail than "something changed".
class RowChangeWatcher : private RecordRowsObserver {
public:
    RowChangeWatcher(RecordRows& rows, std::function<void()> changed);
    ~RowChangeWatcher() override;
    RowChangeWatcher(const RowChangeWatcher&) = delete;
    RowChangeWatcher& operator=(const RowChangeWatcher&) = delete;

private:
    void RowsInserted(int, int) override { m_changed(); }
    void RowsRemoved(int, int) override { m_changed(); }
    void RowsMoved(int, int, int) override { m_changed(); }
    void RowChanged(int) override { m_changed(); }
    void RowsReset() override { m_changed(); }
    void CurrentRowChanged(int) override { m_changed(); }
    void DocumentModified() override { m_changed(); }

    RecordRows& m_rows;
    std::function<void()> m_changed;
};
