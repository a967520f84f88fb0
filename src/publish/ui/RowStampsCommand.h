#pragma once

#include <QUndoCommand>

#include <cstdint>
#include <vector>

class RecordRows;

// New upload stamps of the picture rows as one step of the history: the
// rows' values before and after. The rows already hold the new values when
// the step is pushed; undo and redo write one set back.
class RowStampsCommand : public QUndoCommand {
public:
    RowStampsCommand(RecordRows& rows, std::vector<std::uint32_t> before, const QString& text);

    // The rows' values now, one per record row.
    static std::vector<std::uint32_t> ReadValues(const RecordRows& rows);
    // False when the rows hold these values still.
    bool HasChanges() const { return m_before != m_after; }

    void redo() override;
    void undo() override;

private:
    void Write(const std::vector<std::uint32_t>& values);

    RecordRows& m_rows;
    std::vector<std::uint32_t> m_before;
    std::vector<std::uint32_t> m_after;
};
