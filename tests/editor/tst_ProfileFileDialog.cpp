/*
 * Runs the file dialog against an in-memory profile and checks what it remembers from one use to
 * the next. Memory is a pair of keys: one holds a 1-based file type number, a comma and the
 * folder, the other, ending in "Ref", holds the file name. A generic pair, "File", stands beside
 * one pair per purpose. A test seeds the profile, queues a filler or an answer, and only then
 * calls DoModal, which uses up what was queued; afterwards it compares the keys. DoModal itself
 * stores the generic pair, while the purpose's pair is stored by SaveFolderSettings after an
 * accepted dialog.
 */
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "gui/HookCleanup.h"
#include "pictures/ui/ProfileFileDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kFilter = "Bitmaps (*.bmp);;All files (*)";

// What the dialog showed when it opened.
struct Opened {
    // Filled in by the filler while the dialog is open, so it can be compared after DoModal has
    // returned. The filter counts from 1, and 0 means that the selected type was not in the list.
    QString folder;
    int filter = 0;
    QString name;
};

} // namespace

// The folder, file type and name memory per purpose, through the real
// dialog: a filler looks at what it opened with and chooses as a user would.
class TestProfileFileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;

    // {A}, {B} and {C} stand for three folders that exist.
    QString Place(QString text) const
    {
        // Null stands for a key that is not stored and has to stay null, because Store skips only
        // null texts.
        if (text.isNull())
            return text;
        text.replace("{A}", m_temp.filePath("a"));
        text.replace("{B}", m_temp.filePath("b"));
        return text.replace("{C}", m_temp.filePath("c,with,commas"));
    }

    // Writes nothing for a null value, so a data row can leave a key out altogether. An empty but
    // non-null text would be written as an empty value.
    static void Store(MemoryProfile& profile, const std::string& key, const QString& value)
    {
        if (!value.isNull())
            profile.WriteProfileString("Settings", key, value.toStdString());
    }

    QString Stored(const MemoryProfile& profile, const std::string& key) const
    {
        // Asks for the key first, since GetProfileString with "" as its default gives the same
        // text for a missing key and an empty one.
        if (!profile.Contains("Settings", key))
            return QString();
        return QString::fromStdString(profile.GetProfileString("Settings", key, ""));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        // The third folder has commas in its name, to show that a stored value is split at its
        // first comma only. The choices in the data rows name files made here.
        for (const QString folder : {"a", "b", "c,with,commas"}) {
            QVERIFY(QDir(m_temp.path()).mkdir(folder));
            for (const QString name : {"x.bmp", "y.txt"}) {
                QFile file(m_temp.filePath(folder + "/" + name));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
    }

    // Runs after each data row as well, so a filler that no dialog took is reported at its own row
    // and not met by the next one.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // One use for the purpose "SrcImg": the stored memory before, what the
    // dialog opens with, the user's choice (empty: Cancel) with the file
    // type selected at the end, and the memory after. A null text is a key
    // that is not stored; an opened folder "" is not looked at.
    void memory_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fileRef");
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<QString>("purposeRef");
        // Null makes memory() call LoadFolderSettings; a folder here is put into the dialog
        // directly and nothing is loaded.
        QTest::addColumn<QString>("callerFolder");
        QTest::addColumn<QString>("openedFolder");
        QTest::addColumn<int>("openedFilter");
        QTest::addColumn<QString>("openedName");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("choiceFilter");
        QTest::addColumn<QString>("purposeAfter");
        QTest::addColumn<QString>("purposeRefAfter");
        QTest::addColumn<QString>("fileAfter");
        const QString none;
        // clang-format off
        QTest::addRow("fresh profile: the generic memory, then both")
            << none << none << none << none << none
            << "" << 1 << ""
            << "{A}/x.bmp" << 1 << "1,{A}" << "x.bmp" << "1,{A}";
        // The name opens without its extension, "beach" for beach.bmp. Choosing type 2 turns
        // "1,{A}" into "2,{A}", while "File" stays at "2,{B}".
        QTest::addRow("purpose found: generic neither read nor changed")
            << "2,{B}" << "y.txt" << "1,{A}" << "beach.bmp" << none
            << "{A}" << 1 << "beach"
            << "{A}/x.bmp" << 2 << "2,{A}" << "x.bmp" << "2,{B}";
        QTest::addRow("purpose empty: the generic memory opens")
            << "2,{B}" << "old.txt" << none << none << none
            << "{B}" << 2 << "old"
            << "{B}/y.txt" << 2 << "2,{B}" << "y.txt" << "2,{B}";
        QTest::addRow("a last name without extension stays whole")
            << none << none << "1,{A}" << "README" << none
            << "{A}" << 1 << "README"
            << "{A}/x.bmp" << 1 << "1,{A}" << "x.bmp" << none;
        // Without a comma the purpose counts as not found, so its 2 is dropped and the dialog
        // opens on type 1. The accepted choice then goes to the generic key too: "1,{B}" in both.
        QTest::addRow("a value without comma has no folder")
            << none << none << "2" << none << none
            << "" << 1 << ""
            << "{B}/x.bmp" << 1 << "1,{B}" << "x.bmp" << "1,{B}";
        QTest::addRow("a folder with commas survives")
            << none << none << "2,{C}" << "x.bmp" << none
            << "{C}" << 2 << "x"
            << "{C}/y.txt" << 2 << "2,{C}" << "y.txt" << none;
        // The filter list has two entries, so 9 selects none of them; accepting with the first
        // stores 1 over the 9.
        QTest::addRow("a type number out of range shows the first")
            << none << none << "9,{A}" << none << none
            << "{A}" << 1 << ""
            << "{A}/x.bmp" << 1 << "1,{A}" << "x.bmp" << none;
        QTest::addRow("cancel stores nothing")
            << "2,{B}" << "y.txt" << "1,{A}" << "x.bmp" << none
            << "{A}" << 1 << "x"
            << "" << 1 << "1,{A}" << "x.bmp" << "2,{B}";
        // "File" holds type 2 and folder {B}, yet the dialog opens on type 1 in {A}, and "File" is
        // unchanged after the choice.
        QTest::addRow("a folder given by the caller: no generic memory")
            << "2,{B}" << "y.txt" << none << none << "{A}"
            << "{A}" << 1 << ""
            << "{A}/x.bmp" << 1 << "1,{A}" << "x.bmp" << "2,{B}";
        // clang-format on
    }

    void memory()
    {
        QFETCH(QString, callerFolder);
        QFETCH(QString, choice);
        QFETCH(int, choiceFilter);
        MemoryProfile profile;
        QFETCH(QString, file);
        QFETCH(QString, fileRef);
        QFETCH(QString, purpose);
        QFETCH(QString, purposeRef);
        Store(profile, "File", Place(file));
        Store(profile, "FileRef", Place(fileRef));
        Store(profile, "SrcImg", Place(purpose));
        Store(profile, "SrcImgRef", Place(purposeRef));

        CProfileFileDialog dialog(profile, true, "bmp", "", kFilter);
        dialog.title = "Select Source File";
        if (callerFolder.isNull())
            dialog.LoadFolderSettings("SrcImg");
        else
            dialog.folder = Place(callerFolder);
        Opened opened;
        QString title;
        const QString path = Place(choice);
        // Runs inside DoModal, while the locals it captures by reference are still alive. It
        // records what the dialog shows before it changes anything.
        UiHooks::QueueDialogFiller([&](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            title = files.windowTitle();
            opened.folder = files.directory().absolutePath();
            // indexOf counts from 0 and gives -1 for no match, so adding 1 yields the stored
            // numbering, with 0 for no match.
            opened.filter = int(files.nameFilters().indexOf(files.selectedNameFilter())) + 1;
            opened.name = files.findChild<QLineEdit*>("fileNameEdit")->text();
            // An empty choice is Cancel; returning here leaves type and file untouched.
            if (path.isEmpty())
                return d.reject();
            files.selectNameFilter(files.nameFilters().value(choiceFilter - 1));
            files.selectFile(path);
            d.accept();
        });
        const int result = dialog.DoModal();
        QCOMPARE(result, path.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted));
        // Saved only after an accepted dialog, so the cancel row also shows that DoModal alone
        // leaves the stored keys as they were.
        if (result == QDialog::Accepted) {
            QCOMPARE(dialog.GetPathName(), path);
            dialog.SaveFolderSettings("SrcImg");
        }

        QCOMPARE(title, QString("Select Source File"));
        QFETCH(QString, openedFolder);
        if (!openedFolder.isEmpty())
            QCOMPARE(opened.folder, Place(openedFolder));
        QTEST(opened.filter, "openedFilter");
        QTEST(opened.name, "openedName");
        QFETCH(QString, purposeAfter);
        QFETCH(QString, purposeRefAfter);
        QFETCH(QString, fileAfter);
        QCOMPARE(Stored(profile, "SrcImg"), Place(purposeAfter));
        QCOMPARE(Stored(profile, "SrcImgRef"), Place(purposeRefAfter));
        QCOMPARE(Stored(profile, "File"), Place(fileAfter));
    }

    // The file type is remembered by its place in the list, even where two
    // types read the same: the third opens on the third, and choosing the
    // first of two alike stores the first.
    void fileTypeByPlace()
    {
        // Entries 1 and 3 have the same text, so looking a type up by its text would find the
        // first of them. This test therefore reads and sets the position in the combo box.
        const QString twice = "Bitmaps (*.bmp);;All files (*);;Bitmaps (*.bmp)";
        MemoryProfile profile;
        Store(profile, "SrcImg", Place("3,{A}"));
        // The first round stores 3 again and the second starts from that, so both open on 3; the
        // second then stores 1.
        for (const int chosen : {3, 1}) {
            CProfileFileDialog dialog(profile, true, "bmp", "", twice);
            dialog.LoadFolderSettings("SrcImg");
            int opened = 0;
            UiHooks::QueueDialogFiller([&](QDialog& d) {
                auto* types = d.findChild<QComboBox*>("fileTypeCombo");
                opened = types->currentIndex() + 1;
                types->setCurrentIndex(chosen - 1);
                // Qt emits activated only for a user's choice, not for setCurrentIndex, so the
                // signal is sent by hand.
                emit types->activated(chosen - 1); // as a click on the entry
                static_cast<QFileDialog&>(d).selectFile(Place("{A}/x.bmp"));
                d.accept();
            });
            QCOMPARE(dialog.DoModal(), int(QDialog::Accepted));
            dialog.SaveFolderSettings("SrcImg");
            QCOMPARE(opened, 3); // stored by the first round too
            QCOMPARE(Stored(profile, "SrcImg"), Place(QString("%1,{A}").arg(chosen)));
        }
    }

    // Reading the memory alone: the leading number, the text after the first
    // comma, the name.
    void loadFolderSettings_data()
    {
        QTest::addColumn<QString>("value");
        // Whether a comma was there, not whether anything was read: "2" gives false but still sets
        // the filter to 2, and "x,/pics" gives true with filter 0.
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("folder");
        // clang-format off
        QTest::addRow("index and folder") << "2,/pics/holiday" << true  << 2 << "/pics/holiday";
        QTest::addRow("no comma")         << "2"               << false << 2 << "";
        QTest::addRow("no number")        << "x,/pics"         << true  << 0 << "/pics";
        QTest::addRow("missing")          << QString()         << false << 0 << "";
        QTest::addRow("commas in folder") << "1,/a,b,c"        << true  << 1 << "/a,b,c";
        // clang-format on
    }

    void loadFolderSettings()
    {
        QFETCH(QString, value);
        MemoryProfile profile;
        Store(profile, "TrgImg", value);
        // Stored for each row, so the name is expected even where the value is missing or has no
        // comma.
        profile.WriteProfileString("Settings", "TrgImgRef", "beach.bmp");
        CProfileFileDialog dialog(profile, false, "jpg", "", "JPEG (*.jpg)");
        // Has to come first: it fills the fields compared below.
        QTEST(dialog.LoadFolderSettings("TrgImg"), "found");
        QTEST(dialog.filterIndex, "filter");
        QTEST(dialog.folder, "folder");
        QCOMPARE(dialog.lastName, QString("beach.bmp"));
    }

    // A queued answer is the file chosen without a dialog; an empty one is Cancel.
    void queuedAnswers()
    {
        MemoryProfile profile;
        CProfileFileDialog cancelled(profile, false, "rp", "", "Scripts (*.rp)");
        UiHooks::QueueFileAnswer("");
        QCOMPARE(cancelled.DoModal(), int(QDialog::Rejected));
        QVERIFY(!profile.Contains("Settings", "File"));

        // Shares the profile with the cancelled dialog, which left "File" unset, so the values
        // below come from this choice.
        CProfileFileDialog chosen(profile, false, "rp", "", "Scripts (*.rp)");
        UiHooks::QueueFileAnswer(m_temp.filePath("a/show.rp"));
        QCOMPARE(chosen.DoModal(), int(QDialog::Accepted));
        QCOMPARE(chosen.GetPathName(), m_temp.filePath("a/show.rp"));
        QCOMPARE(chosen.folder, m_temp.filePath("a"));
        // LoadFolderSettings and SaveFolderSettings are not called here, so DoModal itself stored
        // the generic pair; with a single file type the number is 1.
        QCOMPARE(Stored(profile, "File"), "1," + m_temp.filePath("a"));
        QCOMPARE(Stored(profile, "FileRef"), QString("show.rp"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so moc's output is included below it; without that
// its meta-object would be missing.
QTEST_MAIN(TestProfileFileDialog)
#include "tst_ProfileFileDialog.moc"
