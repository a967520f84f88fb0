#pragma once

#include <QUndoCommand>

#include <cstdint>
#include <memory>
#include <vector>

class RecordRows;

// New upload stamps of the picture rows as one step of the history: the
// rows' values before and after, one per record row; redo writes the new
// ones, undo the old.
class SetRowStampsEdit : public QUndoCommand {
public:
    SetRowStampsEdit(RecordRows& rows, std::vector<std::uint32_t> before, std::vector<std::uint32_t> after,
                     const QString& text);

    // What a publisher wrote into the rows since `before` was read, taken
    // back out of them: the rows hold `before` again, and the edit's first
    // redo writes the new stamps.
    static std::unique_ptr<SetRowStampsEdit> TakeBack(RecordRows& rows, std::vector<std::uint32_t> before,
                                                      const QString& text);
    // The rows' values now, one per record row.
    static std::vector<std::uint32_t> ReadStamps(const RecordRows& rows);
    // False when before and after are the same.
    bool HasChanges() const { return m_before != m_after; }

    void redo() override;
    void undo() override;

private:
    static void Write(RecordRows& rows, const std::vector<std::uint32_t>& values);

    RecordRows& m_rows;
    std::vector<std::uint32_t> m_before;
    std::vector<std::uint32_t> m_after;
};
