/*
 * Registers with the rows for the watcher's own lifetime, so the rows must outlive it.
 */
#include "editor/RowChangeWatcher.h"

#include "model/RecordRows.h"

RowChangeWatcher::RowChangeWatcher(RecordRows& rows, std::function<void()> changed)
    : m_rows(rows), m_changed(std::move(changed))
{
    m_rows.AddObserver(this);
}

RowChangeWatcher::~RowChangeWatcher()
{
    m_rows.RemoveObserver(this);
}
