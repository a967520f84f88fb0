#include "base/MemoryProfile.h"
#include "base/ui/JobPool.h"
#include "editor/CommandTable.h"
#include "editor/EditCommands.h"
#include "editor/EditHistory.h"
#include "editor/FileDrops.h"
#include "editor/SlidewrightView.h"
#include "list/RecordListModel.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "model/TimeStamp.h"
#include "support/RecordingPrompt.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QToolTip>
#include <functional>

namespace {

const QString kPictures = QStringLiteral(SW_SOURCE_DIR "/examples/pictures/");
// A one-frame GIF of one pixel.
const QByteArray kStillGif = QByteArray::fromHex("4749463839610100010080000000ffffff00000021f90401000000002c00000000"
                                                 "010001000002024401003b");

void AddFades(RecordRows& rows, int count)
{
    for (int i = 0; i < count; ++i)
        rows.InsertRecordRow(RecordKind::FadeIn, 10000, "", kNoColor, std::to_string(i), DefaultStamp(), -1);
}

QStringList References(const RecordRows& rows)
{
    QStringList texts;
    for (int i = 0; i < rows.GetRowCount(); ++i)
        texts << QString::fromStdString(rows.GetRowReference(i) + rows.GetRowLink(i)).section('/', -1);
    return texts;
}

int SelectedRow(const CSlidewrightView& view)
{
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

// Drops files on the list at a point of its viewport, as the window system does.
void DropFiles(CSlidewrightView& view, const QStringList& paths, const QPoint& at)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    QVERIFY(drop.isAccepted());
}

// The pictures of a drop of files go in when the type tests answer.
void WaitForFiles(QSignalSpy& handled)
{
    QVERIFY(handled.wait());
}

// The commands the window gives the list: Delete, Delete All and the drops.
struct ListCommands {
    EditHistory history;
    CCommandTable table;
    EditCommands edit;
    FileDrops drops;

    ListCommands(RecordRows& rows, const Profile& profile, CSlidewrightView& view, CSlidewrightDoc* doc = nullptr)
        : history(profile, doc), edit(rows, history, table, view.Selection()), drops(rows, history, profile)
    {
        QObject::connect(&view, &CSlidewrightView::filesDropped, &drops, &FileDrops::Drop);
    }
};

QPoint RowPoint(const CSlidewrightView& view, int row)
{
    return view.visualRect(view.model()->index(row, 2)).center();
}

// Drops whose type tests wait on a pool of one worker, held until Release.
struct HeldDrops {
    RecordRows rows;
    MemoryProfile profile;
    EditHistory history{profile, nullptr};
    QSemaphore gate;
    JobPool pool;
    FileDrops drops{rows, history, profile, nullptr, &pool};
    QSignalSpy handled{&drops, &FileDrops::filesHandled};

    HeldDrops()
    {
        pool.setMaxThreadCount(1);
        pool.start([this] { gate.acquire(); });
    }
    ~HeldDrops() { Release(); }
    void Release()
    {
        if (!released)
            gate.release();
        released = true;
    }
    bool released = false;
};

} // namespace

// The record list: selection and current row, keys and mouse, drops, the
// commands it owns, its column widths, and the document's hints.
class TestRecordListView : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;

    QString Copy(const QString& from, const QString& name)
    {
        const QString to = m_temp.filePath(name);
        QFile::remove(to);
        return QFile::copy(from, to) ? to : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        QFile gif(m_temp.filePath("A.gif"));
        QVERIFY(gif.open(QIODevice::WriteOnly));
        gif.write(kStillGif);
        gif.close();
        QFile text(m_temp.filePath("c.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("text\n");
        Copy(kPictures + "hills.jpg", "b.jpg");
        Copy(kPictures + "bounce.gif", "moving.gif");
        Copy(kPictures + "title.png", "d.png");
    }

    // Both ways: the rows' current row is the one selected, and choosing a
    // row with the mouse or the keys makes it the rows' current row.
    void selectionIsTheCurrentRow()
    {
        RecordRows rows;
        MemoryProfile profile;
        CSlidewrightView view(rows, profile);
        QCOMPARE(SelectedRow(view), 0); // a new list: the end mark, selected
        AddFades(rows, 3);
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(SelectedRow(view), 3);

        rows.SetCurrentRow(1);
        QCOMPARE(SelectedRow(view), 1);
        QCOMPARE(view.currentIndex().row(), 1);

        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, RowPoint(view, 2));
        QCOMPARE(rows.GetCurrentRow(), 2);
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(rows.GetCurrentRow(), 1);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(rows.GetCurrentRow(), 3);
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(rows.GetCurrentRow(), 0);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(rows.GetCurrentRow(), 3);

        // Neither a Ctrl+click on the selected row nor a click below the
        // rows leaves the current row unmarked.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, RowPoint(view, 3));
        QCOMPARE(SelectedRow(view), 3);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, view.viewport()->height() - 5));
        QCOMPARE(rows.GetCurrentRow(), 3);
        QCOMPARE(SelectedRow(view), 3);

        rows.SetCurrentRow(-1);
        QCOMPARE(SelectedRow(view), -1);
    }

    // Inserting with the end mark current puts each record above it, and the
    // end mark stays current and selected; at row 2 the former row 2 moves
    // to 3 and stays current.
    void insertsKeepTheCurrentRow()
    {
        RecordRows rows;
        MemoryProfile profile;
        CSlidewrightView view(rows, profile);
        AddFades(rows, 2);
        QCOMPARE(References(rows), QStringList({"0", "1", ""}));
        QCOMPARE(SelectedRow(view), 2);
        AddFades(rows, 1);
        rows.SetCurrentRow(2);
        AddFades(rows, 1);
        QCOMPARE(References(rows), QStringList({"0", "1", "0", "0", ""}));
        QCOMPARE(rows.GetCurrentRow(), 3);
        QCOMPARE(SelectedRow(view), 3);
    }

    // Delete takes the current record and the next row becomes current; on
    // the last record that is the end mark, which Delete leaves alone.
    // Delete All leaves the end mark, selected.
    void deleteAndDeleteAll()
    {
        RecordingPrompt prompt;
        CSlidewrightDoc doc(prompt);
        MemoryProfile profile;
        CSlidewrightView view(doc.GetRows(), profile);
        RecordRows& rows = doc.GetRows();
        ListCommands commands(rows, profile, view, &doc);
        AddFades(rows, 3);
        doc.SetModifiedFlag(false);
        rows.SetCurrentRow(1);
        commands.edit.Delete();
        QCOMPARE(References(rows), QStringList({"0", "2", ""}));
        QCOMPARE(SelectedRow(view), 1);
        QVERIFY(doc.IsModified());

        commands.edit.Delete();
        QCOMPARE(rows.GetCurrentRow(), 1);
        QCOMPARE(rows.GetRowKind(1), RecordKind::EndMark);
        QCOMPARE(SelectedRow(view), 1);
        commands.edit.Delete();
        QCOMPARE(rows.GetRowCount(), 2);

        commands.edit.DeleteAll();
        QCOMPARE(rows.GetRowCount(), 1);
        QCOMPARE(SelectedRow(view), 0);
        doc.SetModifiedFlag(false);
        commands.edit.DeleteAll();
        QVERIFY(!doc.IsModified());
    }

    // Dropped files are sorted without regard to case and inserted at the
    // row under the drop point, by their type; other files are skipped. The
    // row below the last one inserted is current.
    void drops_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("dropRow"); // -1: below the rows
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("modified");
        // clang-format off
        QTest::addRow("b.jpg, A.gif, c.txt onto row 2") << QStringList({"b.jpg", "A.gif", "c.txt"}) << 2
            << QStringList({"0", "1", "A.gif", "b.jpg", "2", ""}) << QList<int>({22, 22, 2, 1, 22, 0}) << 4 << true;
        QTest::addRow("below the last row: above the end mark") << QStringList({"d.png", "moving.gif"}) << -1
            << QStringList({"0", "1", "2", "d.png", "moving.gif", ""}) << QList<int>({22, 22, 22, 4, 3, 0}) << 5 << true;
        QTest::addRow("onto the end mark") << QStringList({"b.jpg"}) << 3
            << QStringList({"0", "1", "2", "b.jpg", ""}) << QList<int>({22, 22, 22, 1, 0}) << 4 << true;
        QTest::addRow("only other files change nothing") << QStringList({"c.txt"}) << 0
            << QStringList({"0", "1", "2", ""}) << QList<int>({22, 22, 22, 0}) << 1 << false;
        // clang-format on
    }

    void drops()
    {
        QFETCH(QStringList, files);
        QFETCH(int, dropRow);
        RecordingPrompt prompt;
        CSlidewrightDoc doc(prompt);
        MemoryProfile profile;
        CSlidewrightView view(doc.GetRows(), profile);
        RecordRows& rows = doc.GetRows();
        ListCommands commands(rows, profile, view, &doc);
        AddFades(rows, 3);
        rows.SetCurrentRow(dropRow == 2 ? 2 : 1);
        doc.SetModifiedFlag(false);
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QStringList paths;
        for (const QString& file : files)
            paths << m_temp.filePath(file);
        const QPoint at = dropRow < 0 ? QPoint(20, view.viewport()->height() - 5) : RowPoint(view, dropRow);
        QSignalSpy handled(&commands.drops, &FileDrops::filesHandled);
        DropFiles(view, paths, at);
        WaitForFiles(handled);

        QTEST(References(rows), "after");
        QList<int> kinds;
        for (int i = 0; i < rows.GetRowCount(); ++i)
            kinds << rows.GetRowKind(i);
        QTEST(kinds, "kinds");
        QTEST(rows.GetCurrentRow(), "current");
        QTEST(SelectedRow(view), "current");
        QTEST(doc.IsModified(), "modified");
        for (int i = 0; i < rows.GetRecordCount(); ++i) {
            if (IsPictureKind(rows.GetRowKind(i))) {
                QCOMPARE(rows.GetRowDuration(i), 10000); // the Picture default duration
                QCOMPARE(rows.GetRowStamp(i), 0u);
            }
        }
    }

    // One document, in any letter case, is opened rather than inserted; two
    // are files like any other.
    void droppedDocuments()
    {
        RecordRows rows;
        MemoryProfile profile;
        CSlidewrightView view(rows, profile);
        ListCommands commands(rows, profile, view);
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy opened(&commands.drops, &FileDrops::documentDropped);
        QSignalSpy handled(&commands.drops, &FileDrops::filesHandled);
        DropFiles(view, {m_temp.filePath("Show.RPS")}, RowPoint(view, 0));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), m_temp.filePath("Show.RPS"));
        DropFiles(view, {m_temp.filePath("a.rps"), m_temp.filePath("b.jpg")}, RowPoint(view, 0));
        WaitForFiles(handled);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(References(rows), QStringList({"b.jpg", ""}));
    }

    // The type tests of a drop run off the window's thread: while the worker
    // is held the window's timers are served, and the large animation goes in
    // once it answers.
    void dropKeepsTheWindowResponsive()
    {
        // Header and colour table of the one-pixel GIF, then its frame (from
        // its graphic control to the end of its picture) 350000 times:
        // about 8 MB.
        const QByteArray frame = kStillGif.mid(20, kStillGif.size() - 21);
        QByteArray gif = kStillGif.left(19);
        gif.reserve(gif.size() + frame.size() * 350000 + 1);
        for (int i = 0; i < 350000; ++i)
            gif += frame;
        gif += ';';
        const QString path = m_temp.filePath("large.gif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size());
        file.close();

        HeldDrops held;
        held.drops.Drop({path}, 0);

        QTimer timer;
        QSignalSpy ticks(&timer, &QTimer::timeout);
        timer.start(10);
        QVERIFY(ticks.wait());
        QCOMPARE(held.handled.size(), 0);
        QCOMPARE(held.rows.GetRecordCount(), 0);
        held.Release();
        WaitForFiles(held.handled);
        QCOMPARE(References(held.rows), QStringList({"large.gif", ""}));
        QCOMPARE(held.rows.GetRowKind(0), int(RecordKind::GifAnimation));
        QCOMPARE(held.history.Count(), 1);
    }

    // A drop still being read when New or Open clears the history puts
    // nothing into the document that came after it.
    void dropPendingAtANewDocumentPutsNothingIn()
    {
        const QString path = m_temp.filePath("still.gif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kStillGif) == kStillGif.size());
        file.close();

        HeldDrops held;
        held.drops.Drop({path}, 0);
        held.history.Clear();
        held.Release();
        held.pool.waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(held.rows.GetRecordCount(), 0);
        QCOMPARE(held.history.Count(), 0);
        // A drop after it goes in as before.
        held.drops.Drop({path}, 0);
        WaitForFiles(held.handled);
        QCOMPARE(held.rows.GetRecordCount(), 1);
    }

    // The rows may change while a drop's files are read: its pictures go in
    // above the record it was dropped on (fade "2"), wherever that is now,
    // or above the row that took its place when it went.
    void dropFollowsTheRecordDroppedOn_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("insert above") << 0 << QStringList{"x", "0", "1", "d.png", "2", "3", ""};
        QTest::newRow("moved up") << 1 << QStringList{"d.png", "2", "0", "1", "3", ""};
        QTest::newRow("moved down") << 2 << QStringList{"0", "1", "3", "d.png", "2", ""};
        QTest::newRow("row above moved below") << 3 << QStringList{"1", "d.png", "2", "0", "3", ""};
        QTest::newRow("removed") << 4 << QStringList{"0", "1", "d.png", "3", ""};
        QTest::newRow("removed with the end") << 5 << QStringList{"0", "1", "d.png", ""};
    }

    void dropFollowsTheRecordDroppedOn()
    {
        QFETCH(int, change);
        QFETCH(QStringList, after);
        HeldDrops held;
        AddFades(held.rows, 4);
        held.drops.Drop({m_temp.filePath("d.png")}, 2);
        const std::function<void(RecordRows&)> changes[] = {
            [](RecordRows& rows) {
                rows.InsertRecordRow(RecordKind::FadeOut, 1000, "", kNoColor, "x", DefaultStamp(), 0);
            },
            [](RecordRows& rows) { rows.MoveRows(2, 1, 0); },
            [](RecordRows& rows) { rows.MoveRows(2, 1, 4); },
            [](RecordRows& rows) { rows.MoveRows(0, 1, 3); },
            [](RecordRows& rows) { rows.RemoveRows(2, 1); },
            [](RecordRows& rows) { rows.RemoveRows(2, 2); },
        };
        changes[change](held.rows);
        held.Release();
        WaitForFiles(held.handled);
        QCOMPARE(References(held.rows), after);
    }

    // Resting on a picture row, the tip says "Reading..." at once and shows
    // the picture's information where it stands once that is read.
    void tipShowsThePictureInformationWhenRead()
    {
        RecordRows rows;
        MemoryProfile profile;
        CSlidewrightView view(rows, profile);
        view.resize(600, 300);
        view.show();
        rows.InsertRecordRow(RecordKind::FadeIn, 1000, "", kNoColor, "", DefaultStamp(), -1);
        rows.InsertRecordRow(RecordKind::JpegPicture, 1000, (kPictures + "sunrise.jpg").toStdString(), kNoColor, "",
                             DefaultStamp(), -1);
        // Once the window is active: its activation would close a tip shown before.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        const QPoint at = RowPoint(view, 1);
        QHelpEvent rest(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &rest);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), CRecordListModel::ReadingText());
        QTRY_VERIFY2(QToolTip::text().startsWith("Dimensions: 320 x 240\n"), qPrintable(QToolTip::text()));
        QToolTip::hideText();
    }

    void sortFileNames()
    {
        QStringList names = {"b.jpg", "A.gif", "a.GIF", "C.png", "a.gif"};
        FileDrops::SortFileNames(names);
        QCOMPARE(names, QStringList({"A.gif", "a.GIF", "a.gif", "b.jpg", "C.png"}));
    }

    // Files dropped at the current row (-1) go in there, sorted, with the
    // Picture duration of the moment.
    void insertAtTheCurrentRow()
    {
        RecordRows rows;
        MemoryProfile profile;
        profile.WriteProfileInt("Duration", "Picture", 2500);
        CSlidewrightView view(rows, profile);
        ListCommands commands(rows, profile, view);
        AddFades(rows, 2);
        rows.SetCurrentRow(1);
        QSignalSpy handled(&commands.drops, &FileDrops::filesHandled);
        commands.drops.Drop({m_temp.filePath("d.png"), m_temp.filePath("b.jpg")}, -1);
        WaitForFiles(handled);
        QCOMPARE(References(rows), QStringList({"0", "b.jpg", "d.png", "1", ""}));
        QCOMPARE(rows.GetRowDuration(1), 2500);
        QCOMPARE(rows.GetCurrentRow(), 3);
    }

    // Enter and a double click on a row ask for the record's dialog; a
    // double click below the rows does not.
    void editRequests()
    {
        RecordRows rows;
        MemoryProfile profile;
        CSlidewrightView view(rows, profile);
        AddFades(rows, 2);
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy edits(&view, &CSlidewrightView::editRequested);
        QTest::keyClick(&view, Qt::Key_Return);
        // The window system sends a press before the double click.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, RowPoint(view, 1));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, RowPoint(view, 1));
        QCOMPARE(edits.size(), 2);
        QCOMPARE(rows.GetCurrentRow(), 1);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, view.viewport()->height() - 5));
        QCOMPARE(edits.size(), 2);
    }

    // The widths come from "Editor" (or the defaults) and go back there when
    // the view goes; a damaged width is held within reason. A wider Type
    // column takes its room from the Reference column.
    void columnWidths()
    {
        MemoryProfile profile;
        profile.WriteProfileInt("Editor", "Thumbnails", 0);
        profile.WriteProfileInt("Editor", "WidthRef", 300);
        profile.WriteProfileInt("Editor", "WidthLink", 999999);
        RecordRows rows;
        {
            CSlidewrightView view(rows, profile);
            QCOMPARE(view.header()->sectionSize(0), 130);
            QCOMPARE(view.header()->sectionSize(1), 58);
            QCOMPARE(view.header()->sectionSize(2), 300);
            QVERIFY(view.header()->sectionSize(3) <= 4000);
            view.resize(700, 300);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            const int reference = view.header()->sectionSize(2);
            view.header()->resizeSection(0, 150);
            QCOMPARE(view.header()->sectionSize(2), reference - 20);
        }
        QCOMPARE(profile.GetProfileInt("Editor", "WidthType", 0), 150);
        QCOMPARE(profile.GetProfileInt("Editor", "WidthDur", 0), 58);
    }

    // The Link column keeps what its links need, at least its heading; the
    // Reference column takes the rest of the list's width, so a long path
    // shows whole where the window has room for it.
    void referenceTakesTheWidthLinksDoNotNeed()
    {
        MemoryProfile profile;
        profile.WriteProfileInt("Editor", "Thumbnails", 0);
        RecordRows rows;
        const std::string path = "/home/ann/Pictures/Holidays 2026/The harbour at dawn, from the hill.jpg";
        rows.InsertRecordRow(RecordKind::JpegPicture, 1000, path, kNoColor, "", DefaultStamp(), -1);
        CSlidewrightView view(rows, profile);
        view.resize(1000, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QHeaderView& columns = *view.header();
        const auto sum = [&columns] {
            return columns.sectionSize(0) + columns.sectionSize(1) + columns.sectionSize(2) + columns.sectionSize(3);
        };
        QCOMPARE(columns.sectionSize(3), columns.sectionSizeHint(3));
        QCOMPARE(sum(), view.viewport()->width());
        QVERIFY(columns.sectionSize(2) >= view.sizeHintForIndex(view.model()->index(0, 2)).width());

        // A long link needs its room; the window made wider gives the
        // Reference column the more.
        const std::string link = "http://www.example.com/a/long/page/about/the/harbour.html";
        rows.InsertRecordRow(RecordKind::FadeIn, 1000, "", kNoColor, link, DefaultStamp(), -1);
        const int linkNeed = view.sizeHintForIndex(view.model()->index(1, 3)).width();
        QVERIFY(linkNeed > columns.sectionSizeHint(3));
        QTRY_COMPARE(columns.sectionSize(3), linkNeed);
        QCOMPARE(sum(), view.viewport()->width());
        const int reference = columns.sectionSize(2);
        view.resize(1200, 300);
        QTRY_COMPARE(columns.sectionSize(2), reference + 200);
        QCOMPARE(columns.sectionSize(3), linkNeed);
    }

    // With thumbnails the Type column keeps every kind's label whole beside
    // the thumbnail; a wider stored width stays as it is.
    void typeColumnMakesRoomForThumbnails()
    {
        RecordRows rows;
        MemoryProfile profile;
        CSlidewrightView view(rows, profile);
        const QFontMetrics metrics = view.fontMetrics();
        for (int kind = 0; kind <= RecordKind::Last; ++kind)
            QVERIFY2(view.header()->sectionSize(0) > 48 + metrics.horizontalAdvance(GetKindLabel(kind)),
                     GetKindLabel(kind));
        MemoryProfile wide;
        wide.WriteProfileInt("Editor", "WidthType", 400);
        CSlidewrightView wideView(rows, wide);
        QCOMPARE(wideView.header()->sectionSize(0), 400);
    }

    // The last column reaches the right edge of the list, however wide the
    // window, and follows it when it grows.
    void lastColumnFillsTheWidth()
    {
        MemoryProfile profile;
        RecordRows rows;
        CSlidewrightView view(rows, profile);
        for (const int width : {1000, 1400}) {
            view.resize(width, 300);
            view.show();
            QCoreApplication::processEvents();
            const int last = CRecordListModel::ColumnCount - 1;
            QCOMPARE(view.header()->sectionViewportPosition(last) + view.header()->sectionSize(last),
                     view.viewport()->width());
        }
    }

    // A new document leaves the end mark, and new records fill the list
    // with row 0 current; what the list shows is what is saved and read back.
    void documentFillsTheList()
    {
        RecordingPrompt prompt;
        CSlidewrightDoc doc(prompt);
        MemoryProfile profile;
        CSlidewrightView view(doc.GetRows(), profile);
        AddFades(doc.GetRows(), 2);
        doc.GetRows().InsertRecordRow(RecordKind::JpegPicture, 10000, m_temp.filePath("b.jpg").toStdString(), kNoColor,
                                      "", DefaultStamp(), -1);
        const QString path = m_temp.filePath("show.rps");
        QVERIFY(doc.OnSaveDocument(path.toStdString()));
        doc.OnNewDocument();
        QCOMPARE(view.model()->rowCount(), 1);
        QCOMPARE(SelectedRow(view), 0);

        QVERIFY(doc.OnOpenDocument(path.toStdString()));
        QCOMPARE(view.model()->rowCount(), 4);
        QCOMPARE(SelectedRow(view), 0);
        QCOMPARE(view.model()->index(2, 2).data().toString(), m_temp.filePath("b.jpg"));
        QCOMPARE(view.model()->index(1, 3).data().toString(), QString("1"));
        doc.GetRows().SetCurrentRow(3);
        doc.SetRecords(doc.GetRecords());
        QCOMPARE(SelectedRow(view), 0);
        QCOMPARE(view.model()->rowCount(), 4);
    }
};

QTEST_MAIN(TestRecordListView)
#include "tst_RecordListView.moc"
