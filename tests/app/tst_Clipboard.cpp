#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/RecordMimeData.h"
#include "editor/SlidewrightView.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <functional>

using namespace Command;
namespace K = RecordKind;

namespace {

const QString kPictures = QStringLiteral(SW_SOURCE_DIR "/examples/pictures/");
// 2004-08-15 12:00 UTC: its packed stamp (month bits 0) unpacks to another
// month, so only a record carried as its row keeps it exactly.
constexpr TimeValue kAugust = 1092571200;

QString RowLine(CMainFrame& frame, int row)
{
    const RecordRows& rows = frame.Session().Document().GetRows();
    return QStringLiteral("%1|%2|%3|%4")
        .arg(rows.GetRowKind(row))
        .arg(rows.GetRowDuration(row))
        .arg(QString::fromStdString(rows.GetRowReference(row)))
        .arg(QString::fromStdString(rows.GetRowLink(row)));
}

bool Enabled(CMainFrame& frame, int command)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return ActionOf(frame, command)->isEnabled();
}

void SetClipboard(QMimeData* data)
{
    QGuiApplication::clipboard()->setMimeData(data);
}

QMimeData* TextData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

} // namespace

// Cut, Copy and Paste through the window's actions and keys: records go
// between windows under the editors' own type, colour text and file lists
// come in from other programs, and each Cut and Paste is one step.
class TestClipboard : public QObject {
    Q_OBJECT

    TempDir m_dir;
    std::string m_path;

    // A wipe with a link, a JPEG whose stamp does not survive packing
    // twice, a custom colour; row 1 current.
    void OpenFixture(CMainFrame& frame)
    {
        CRealPixRecord picture = MakeRecord(K::JpegPicture, 10000, (kPictures + "sunrise.jpg").toStdString());
        picture.stamp = kAugust;
        CRealPixRecord custom = MakeRecord(K::CustomColor, 2000);
        custom.value = 0x0080FF;
        WriteDocument(m_path, {MakeRecord(K::WipeUp, 4000, "http://example.com/next"), picture, custom});
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(m_path)));
        frame.Session().Document().GetRows().SetCurrentRow(1);
    }

    QString File(const char* name, const QString& copyOf = {})
    {
        const QString path = QString::fromStdString(m_dir.File(name).string());
        QFile::remove(path);
        if (copyOf.isEmpty()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(path));
            file.write("plain text\n");
        } else if (!QFile::copy(copyOf, path)) {
            qFatal("cannot copy to %s", qPrintable(path));
        }
        return path;
    }

private slots:
    void initTestCase() { m_path = m_dir.File("show.rps").string(); }
    void cleanup()
    {
        QGuiApplication::clipboard()->clear();
        QVERIFY2(AllAnswersUsed(), "an answer was left unused");
    }

    // What other programs put on the clipboard: colour text in any form the
    // colour parser reads, and a file manager's file list.
    void pasteFromOtherPrograms_data()
    {
        QTest::addColumn<std::function<QMimeData*()>>("data");
        QTest::addColumn<QString>("pasted"); // the new row; empty: Paste is disabled

        const QString png = File("a.png", kPictures + "title.png");
        const QString text = File("c.txt");
        const auto files = [](QStringList paths) {
            return [paths] {
                auto* data = new QMimeData;
                QList<QUrl> urls;
                for (const QString& path : paths)
                    urls << QUrl::fromLocalFile(path);
                data->setUrls(urls);
                return data;
            };
        };
        const auto text_ = [](QString t) { return [t] { return TextData(t); }; };
        // clang-format off
        QTest::addRow("rgb with blanks") << std::function<QMimeData*()>(text_("  RGB(0, 0, 128)  ")) << "17|10000|#000080|";
        QTest::addRow("name")            << std::function<QMimeData*()>(text_("Navy"))               << "17|10000|#000080|";
        QTest::addRow("hash")            << std::function<QMimeData*()>(text_("#123456"))            << "21|10000|#123456|";
        QTest::addRow("0x form")         << std::function<QMimeData*()>(text_("0x00FF0000"))         << "18|10000|#0000FF|";
        QTest::addRow("no colour")       << std::function<QMimeData*()>(text_("hello"))              << "";
        QTest::addRow("text and png")    << std::function<QMimeData*()>(files({text, png}))          << "4|10000|" + png + "|";
        QTest::addRow("text file only")  << std::function<QMimeData*()>(files({text}))               << "";
        // clang-format on
    }

    void pasteFromOtherPrograms()
    {
        QFETCH(std::function<QMimeData*()>, data);
        QFETCH(QString, pasted);
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        OpenFixture(frame);
        SetClipboard(data());
        QCOMPARE(Enabled(frame, EditPaste), !pasted.isEmpty());
        if (pasted.isEmpty())
            return;
        const QStringList before = RecordLines(frame);
        const QString current = RowLine(frame, 1);

        QVERIFY(TriggerAction(ActionOf(frame, EditPaste)));
        QCOMPARE(RowLine(frame, 1), pasted);
        // The new record goes above the current row, which stays current.
        QCOMPARE(frame.Session().Document().GetRows().GetCurrentRow(), 2);
        QCOMPARE(RowLine(frame, 2), current);
        QCOMPARE(frame.Session().History().UndoText(), QStringLiteral("Paste"));
        const QStringList after = RecordLines(frame);

        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(RecordLines(frame), before);
        QVERIFY(!frame.Session().Document().IsModified());
        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QCOMPARE(RecordLines(frame), after);
    }

    // A record cut in one window and pasted into another is the same record:
    // a wipe keeps its link, a picture its path and packed stamp, a custom
    // colour its value. Each side undoes and redoes its own step.
    void cutAndPasteBetweenWindows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addRow("wipe") << 0;
        QTest::addRow("picture") << 1;
        QTest::addRow("custom colour") << 2;
    }

    void cutAndPasteBetweenWindows()
    {
        QFETCH(int, row);
        MemoryProfile profile;
        CMainFrame source(profile);
        CMainFrame target(profile);
        source.show();
        target.show();
        OpenFixture(source);
        QVERIFY(TriggerAction(ActionOf(target, InsertAnimate)));
        target.Session().Document().GetRows().SetCurrentRow(0);
        const QStringList sourceBefore = RecordLines(source);
        const QStringList targetBefore = RecordLines(target);
        const CRealPixRecord carried = source.Session().Document().GetRows().GetRecord(row);
        const QString carriedRow = RowLine(source, row);

        source.Session().Document().GetRows().SetCurrentRow(row);
        QVERIFY(TriggerAction(ActionOf(source, EditCut)));
        QCOMPARE(source.Session().Document().GetRows().GetRecordCount(), 2);
        QCOMPARE(source.Session().History().UndoText(), QStringLiteral("Cut"));
        QVERIFY(Enabled(target, EditPaste));
        QVERIFY(TriggerAction(ActionOf(target, EditPaste)));
        QCOMPARE(target.Session().Document().GetRows().GetRecord(0), carried);
        QCOMPARE(RowLine(target, 0), carriedRow);
        const QStringList sourceAfter = RecordLines(source);
        const QStringList targetAfter = RecordLines(target);

        QVERIFY(TriggerAction(ActionOf(target, EditUndo)));
        QCOMPARE(RecordLines(target), targetBefore);
        QVERIFY(TriggerAction(ActionOf(source, EditUndo)));
        QCOMPARE(RecordLines(source), sourceBefore);
        QCOMPARE(source.Session().Document().GetRows().GetCurrentRow(), row);
        QVERIFY(TriggerAction(ActionOf(source, EditRedo)));
        QCOMPARE(RecordLines(source), sourceAfter);
        QVERIFY(TriggerAction(ActionOf(target, EditRedo)));
        QCOMPARE(RecordLines(target), targetAfter);
    }

    // Cutting the last record leaves the end mark current; Paste there
    // appends the record.
    void cutLastAndPasteAtTheEnd()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        OpenFixture(frame);
        RecordRows& rows = frame.Session().Document().GetRows();
        rows.SetCurrentRow(2);
        const QString last = RowLine(frame, 2);
        QVERIFY(TriggerAction(ActionOf(frame, EditCut)));
        QCOMPARE(rows.GetCurrentRow(), 2);
        QCOMPARE(rows.GetRowKind(2), int(K::EndMark));
        QVERIFY(TriggerAction(ActionOf(frame, EditPaste)));
        QCOMPARE(RowLine(frame, 2), last);
        QCOMPARE(rows.GetCurrentRow(), 3);
        QCOMPARE(frame.Session().History().Count(), 2);
    }

    // Bytes under the record type that are no record are refused with a
    // message; nothing is inserted.
    void damagedRecordIsRefused()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        OpenFixture(frame);
        auto* data = new QMimeData;
        data->setData(kRecordMimeType, QByteArray("\xFF\xFF\x02\x00\x0E\x00XRealPixRecord", 20));
        SetClipboard(data);
        const QStringList before = RecordLines(frame);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, EditPaste)));
        QCOMPARE(RecordLines(frame), before);
        QCOMPARE(frame.Session().History().Count(), 0);
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().contains("XRealPixRecord"), qPrintable(shown.front()));
    }

    // A record no editor makes, or one the document reader would refuse
    // (a 20 MB link, as another program may offer), is refused with the
    // reason; nothing goes in, and the document still saves and opens.
    void unusableRecordsAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length"); // of the link
        QTest::addColumn<QString>("reason");
        QTest::newRow("20 MB link") << int(K::WipeUp) << (20 << 20)
                                    << "a link of 20971520 bytes, more than the 64 KB a record's text may hold";
        QTest::newRow("kind 999") << 999 << 4 << "kind 999";
    }

    void unusableRecordsAreRefused()
    {
        QFETCH(int, kind);
        QFETCH(int, length);
        QFETCH(QString, reason);
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        OpenFixture(frame);
        SetClipboard(MakeRecordMimeData(MakeRecord(kind, 3000, std::string(std::size_t(length), 'h'))));
        const QStringList before = RecordLines(frame);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, EditPaste)));
        QCOMPARE(UiHooks::TakeShownMessages(),
                 QStringList{"Nothing was pasted: the clipboard holds a record Slidewright cannot use: " + reason});
        QCOMPARE(RecordLines(frame), before);
        QCOMPARE(frame.Session().History().Count(), 0);

        frame.Session().Document().SetModifiedFlag();
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        CMainFrame again(profile);
        QVERIFY(again.Session().OpenDocument(QString::fromStdString(m_path)));
        QCOMPARE(RecordLines(again), before);
    }

    // The clipboard keys reach the commands and nothing else: on the end
    // mark, where Copy is disabled, Ctrl+C and Ctrl+Ins leave the clipboard
    // as it was; on a record they copy it, and Shift+Ins pastes it.
    void keys()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        OpenFixture(frame);
        RecordRows& rows = frame.Session().Document().GetRows();
        QWidget* list = frame.View().viewport();
        SetClipboard(TextData("unchanged"));
        rows.SetCurrentRow(3);
        QVERIFY(!Enabled(frame, EditCopy));
        for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}) {
            QTest::keySequence(list, keys);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("unchanged"));
            QVERIFY(!HasRecordMimeData(QGuiApplication::clipboard()->mimeData()));
        }

        rows.SetCurrentRow(0);
        QTest::keySequence(list, QKeySequence(Qt::CTRL | Qt::Key_Insert));
        QVERIFY(HasRecordMimeData(QGuiApplication::clipboard()->mimeData()));
        QTest::keySequence(list, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
        QCOMPARE(rows.GetRecordCount(), 4);
        QCOMPARE(RowLine(frame, 0), RowLine(frame, 1));
        QTest::keySequence(list, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
        QCOMPARE(rows.GetRecordCount(), 3);
        QCOMPARE(frame.Session().History().Count(), 2);
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_Clipboard.moc"
