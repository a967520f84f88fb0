#pragma once

#include "base/EditorSettings.h"
#include "model/RecordRowsObserver.h"
#include "script/SequenceCheck.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

class Profile;
class RecordRows;
class ThumbnailCache;

// The record rows as a Qt table: Type (with the kind's icon), Duration,
// Reference and Link, and picture information as the tooltip of a picture
// row, read off the window's thread ("Reading..." until it comes; the
// information of the last picture asked for is kept until ForgetTip). It
// keeps nothing else of its own: every answer is read from the rows, and
// the rows' announcements go straight to the begin/end calls, so an
// ordinary insert or removal never resets the view. With thumbnails on, a
// picture row shows its thumbnail (from a ThumbnailCache, badged with the
// kind's icon) and a colour row its colour. A record the script's sequence
// check reports carries a warning or error badge on its icon, with the
// report's text first in its tooltip; the check runs off the window's
// thread, once per turn of the event loop after edits.
class CRecordListModel : public QAbstractTableModel, private RecordRowsObserver {
    Q_OBJECT

public:
    enum Column { TypeColumn, DurationColumn, ReferenceColumn, LinkColumn, ColumnCount };
    // The longest tooltip shown; longer picture information is cut.
    static constexpr int kTipCapacity = 1023;
    // The sequence check's finding of a row: "error", "warning" or nothing.
    static constexpr int FindingRole = Qt::UserRole + 1;
    // The kind's plain icon in the Type column, whatever the list shows
    // there (a thumbnail, a swatch, a finding's badge): what is printed.
    static constexpr int KindIconRole = Qt::UserRole + 2;

    // A column's width on the screen in pixels, kept in the editor's
    // settings (EditorSettings: its default until one is stored, and never
    // wider than kWidestColumn).
    static constexpr int EditorSettings::*kColumnWidths[ColumnCount] = {
        &EditorSettings::widthType, &EditorSettings::widthDuration, &EditorSettings::widthReference,
        &EditorSettings::widthLink};
    static int StoredColumnWidth(const Profile& profile, int column);

    explicit CRecordListModel(RecordRows& rows, QObject* parent = nullptr);
    ~CRecordListModel() override;

    RecordRows& Rows() const { return m_rows; }

    // Thumbnails side pixels square (for a screen of ratio device pixels to
    // a pixel) in place of the kind icons, or the kind icons again (off).
    void ShowThumbnails(bool on, int side, qreal ratio);
    bool ThumbnailsShown() const { return m_thumbnails != nullptr; }
    ThumbnailCache* Thumbnails() const { return m_thumbnails; }
    // Only the rows first..last are in sight: pictures asked for other rows
    // are no longer waited for.
    void KeepThumbnailsFor(int first, int last);

    // How many times the sequence check has run.
    unsigned CheckRuns() const { return m_checkRun; }
    // What a picture's tip says while its information is read.
    static QString ReadingText();
    // The next tip reads its picture anew (the pointer came to another row).
    void ForgetTip();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The rows' current row is now row (-1 for none).
    void currentRowChanged(int row);
    // The row set is about to change / has changed (insert, removal, reset):
    // what a view sees of its selection in between is not the user's doing.
    void rowsChanging();
    void rowsChangeDone();
    // The sequence check's findings for the rows as they are now arrived.
    void sequenceChecked();

private:
    void RowsAboutToBeInserted(int first, int last) override;
    void RowsInserted(int first, int last) override;
    void RowsAboutToBeRemoved(int first, int last) override;
    void RowsRemoved(int first, int last) override;
    void RowsAboutToBeMoved(int first, int last, int to) override;
    void RowsMoved(int first, int last, int to) override;
    void RowChanged(int row) override;
    void RowsAboutToBeReset() override;
    void RowsReset() override;
    void CurrentRowChanged(int row) override;

    QVariant Text(int row, int column) const;
    QVariant ToolTip(int row) const;
    // The picture's information, or ReadingText() while it is being read.
    QString PictureTipInfo(const std::string& reference) const;
    void TakePictureInfo(unsigned run, const QString& path, const std::string& info);
    QVariant Decoration(int row) const;
    QVariant PlainDecoration(int row) const;
    QVariant ThumbnailOf(int row) const;
    void OnThumbnailReady(const QString& path);
    const SequenceFinding* FindingOf(int row) const;
    void ScheduleCheck();
    void RunCheck();
    void TakeFindings(std::vector<SequenceFinding> findings);

    RecordRows& m_rows;
    ThumbnailCache* m_thumbnails = nullptr;
    int m_thumbnailSide = 0;
    qreal m_ratio = 1.0;
    std::vector<SequenceFinding> m_findings;
    bool m_checkPending = false;
    unsigned m_checkRun = 0; // the newest run; older results are dropped
    // The picture information of the tips: the last picture asked for.
    struct PictureTip {
        QString path;
        QString info;
        bool ready = false;
    };
    mutable PictureTip m_tip;
    mutable unsigned m_tipRun = 0; // the newest read; older answers are dropped
};
