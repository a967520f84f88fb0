#pragma once

// Lets a view (the editor's Qt model) follow the record rows without keeping
// any state of its own. Every call comes after the change it reports.
class RecordRowsObserver {
public:
    virtual ~RecordRowsObserver() = default;
    virtual void RowInserted(int row) = 0;
    virtual void RowRemoved(int row) = 0;
    virtual void RowChanged(int row) = 0;
    // Every row was replaced (clear, show).
    virtual void RowsReset() = 0;
    virtual void CurrentRowChanged(int row) = 0;
    // An editing operation that marks the document modified happened.
    virtual void DocumentModified() = 0;
};
