#pragma once

// Lets a view (the editor's Qt model) follow the record rows without keeping
// any state of its own. Changes of the row set are announced before and after
// they happen, so a Qt item model can pass them straight on to its begin and
// end calls; the other calls come after the change. Every call has an empty
// body: an observer overrides only what it needs.
class RecordRowsObserver {
public:
    virtual ~RecordRowsObserver() = default;

    // Rows first..last (inclusive) are about to appear / have appeared.
    virtual void RowsAboutToBeInserted(int /*first*/, int /*last*/) {}
    virtual void RowsInserted(int /*first*/, int /*last*/) {}
    // Rows first..last (inclusive, old indices) are about to go / have gone.
    virtual void RowsAboutToBeRemoved(int /*first*/, int /*last*/) {}
    virtual void RowsRemoved(int /*first*/, int /*last*/) {}
    // Rows first..last are about to move / have moved to above the row that
    // was at "to" before the move (what a Qt model's beginMoveRows takes).
    virtual void RowsAboutToBeMoved(int /*first*/, int /*last*/, int /*to*/) {}
    virtual void RowsMoved(int /*first*/, int /*last*/, int /*to*/) {}
    // One or more columns of the row changed.
    virtual void RowChanged(int /*row*/) {}
    // Every row is about to be / was replaced (clear, show, delete all).
    virtual void RowsAboutToBeReset() {}
    virtual void RowsReset() {}
    // The current row is now row (-1 for none).
    virtual void CurrentRowChanged(int /*row*/) {}
    // An editing operation that marks the document modified happened.
    virtual void DocumentModified() {}
};
