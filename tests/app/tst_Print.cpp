#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/PrintCommands.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/SlidewrightView.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "list/ListCtrlPrinter.h"
#include "list/RecordListModel.h"
#include "list/ThumbnailCache.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <map>

using namespace Command;
namespace K = RecordKind;

namespace {

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"), {"-f", number, "-l", number, "-layout", pdf, "-"});
}

// n pictures named p001.jpg, p002.jpg, ...: with the end mark, n + 1 rows.
std::vector<CRealPixRecord> Pictures(int n)
{
    std::vector<CRealPixRecord> records;
    for (int i = 1; i <= n; ++i)
        records.push_back(MakeRecord(K::JpegPicture, 1000 * i, QString::asprintf("p%03d.jpg", i).toStdString()));
    return records;
}

// A page just high enough for the given rows per page on printer, at its
// resolution, with no margins of its own.
void SetPageForRows(QPrinter& printer, int rows)
{
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    CListCtrlPrinter probe;
    probe.Begin(printer);
    const CListCtrlPrinter::Layout& layout = probe.GetLayout();
    const int height = CListCtrlPrinter::kTopMargin + CListCtrlPrinter::kBottomMargin +
                       CListCtrlPrinter::kHeaderLines * layout.headerLineHeight +
                       CListCtrlPrinter::kFooterLines * layout.footerLineHeight + (rows + 2) * layout.rowLineHeight +
                       layout.rowLineHeight / 2;
    const double inches = double(height) / printer.resolution();
    printer.setPageSize(QPageSize(QSizeF(210, inches * 25.4), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
}

// The print dialog, answered as a user who prints into a PDF file.
void QueuePrintToPdf(const QString& pdf)
{
    UiHooks::QueueDialogFiller([pdf](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        QVERIFY(print);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        // done() keeps the printer as set here; accept() would take the dialog's fields.
        dialog.done(QDialog::Accepted);
    });
}

// The first page of a PDF as pdftoppm draws it.
QImage PageImage(const QString& pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    Run(QStringLiteral("pdftoppm"), {"-r", "60", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace

// Print, Print Preview and printing from the command line, through the real
// actions, into PDF files read back with poppler's tools.
class TestPrint : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void headerTextNamesTheProgram()
    {
        QCOMPARE(CListCtrlPrinter::ProgramHeaderText(), QString("Slidewright, ver. 1.9 (build 123)"));
    }

    // With 25 rows per page, 60 rows go on three pages; the last holds rows
    // 51 to 60 (the end mark last) and says so in its footer.
    void sixtyRowsOnThreePages()
    {
        TempDir dir;
        WriteDocument(dir.File("long.rps").string(), Pictures(59));
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(Q(dir.File("long.rps"))));
        SetPageForRows(frame.Session().Printing().Printer(), 25);

        const QString pdf = Q(dir.File("list.pdf"));
        QueuePrintToPdf(pdf);
        QVERIFY(TriggerAction(ActionOf(frame, FilePrint)));
        QCOMPARE(frame.Session().Printing().ListPrinter().GetLayout().rowsPerPage, 25);
        QCOMPARE(PageCount(pdf), 3);

        const QString first = PageText(pdf, 1);
        QVERIFY(first.contains("p001.jpg") && first.contains("p025.jpg") && !first.contains("p026.jpg"));
        QVERIFY(first.contains("Reference") && first.contains("Duration"));
        QVERIFY(first.contains("Page 1 of 3"));
        const QString last = PageText(pdf, 3);
        QVERIFY2(!last.contains("p050.jpg") && last.contains("p051.jpg") && last.contains("p059.jpg"),
                 qPrintable(last));
        QVERIFY(last.contains("Page 3 of 3"));
        // The end mark's row is the last one printed.
        QCOMPARE(last.count(QRegularExpression("p0\\d\\d\\.jpg")), 9);
        QVERIFY(last.indexOf("p059.jpg") < last.indexOf("End"));
    }

    // The header keeps the title the document was opened with, also after
    // Save As; a document without records prints one page.
    void titleAsOpenedAndEmptyDocument()
    {
        TempDir dir;
        WriteDocument(dir.File("opened.rps").string(), {});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(Q(dir.File("opened.rps"))));
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        UiHooks::QueueFileAnswer(Q(dir.File("renamed.rps")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSaveAs)));
        QCOMPARE(Q(frame.Session().Document().GetPathName()), Q(dir.File("renamed.rps")));

        const QString pdf = Q(dir.File("saved-as.pdf"));
        QueuePrintToPdf(pdf);
        QVERIFY(TriggerAction(ActionOf(frame, FilePrint)));
        const QString text = PageText(pdf, 1);
        QVERIFY2(text.contains("Slidewright, ver. 1.9 (build 123)") && text.contains("opened.rps") &&
                     !text.contains("renamed.rps"),
                 qPrintable(text));

        // New: the title is the new document's, and its one row (the end mark) fills one page.
        QVERIFY(TriggerAction(ActionOf(frame, FileNew)));
        const QString empty = Q(dir.File("empty.pdf"));
        QueuePrintToPdf(empty);
        QVERIFY(TriggerAction(ActionOf(frame, FilePrint)));
        QCOMPARE(PageCount(empty), 1);
        const QString page = PageText(empty, 1);
        QVERIFY(page.contains("Untitled") && page.contains("Page 1 of 1") && page.contains("End"));
    }

    // The printed list shows the kinds' icons whatever the list shows in
    // their place: with thumbnails on (thumbnails, placeholders, a colour's
    // swatch, a finding's badge) the page is the one printed with them off.
    void printsTheKindIconsWhateverTheListShows()
    {
        TempDir dir;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(Q(dir.File("cache"))));
        const std::string picture = SW_SOURCE_DIR "/examples/pictures/sunrise.jpg";
        // Two pictures without an effect between them: the second is a finding.
        WriteDocument(dir.File("show.rps").string(),
                      {MakeRecord(K::JpegPicture, 1000, picture), MakeRecord(K::JpegPicture, 1000, picture),
                       MakeRecord(K::JpegPicture, 1000, dir.File("gone.jpg").string()),
                       MakeRecord(K::FirstPaletteColor + 3, 1000)});
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.resize(800, 600);
        frame.show();
        QVERIFY(frame.Session().OpenDocument(Q(dir.File("show.rps"))));
        CRecordListModel& model = frame.View().Model();
        QTRY_COMPARE(model.index(1, 0).data(CRecordListModel::FindingRole).toString(), QString("warning"));
        for (const std::string& path : {picture, dir.File("gone.jpg").string()})
            QTRY_VERIFY(model.Thumbnails()->Find(QString::fromStdString(path)) != nullptr);

        std::map<bool, QImage> pages;
        for (bool thumbnails : {true, false}) {
            QCOMPARE(frame.Commands().Action(ViewThumbnails)->isChecked(), thumbnails);
            const QString pdf = Q(dir.File(thumbnails ? "on.pdf" : "off.pdf"));
            QueuePrintToPdf(pdf);
            QVERIFY(TriggerAction(ActionOf(frame, FilePrint)));
            pages[thumbnails] = PageImage(pdf);
            QVERIFY(!pages[thumbnails].isNull());
            QVERIFY(TriggerAction(ActionOf(frame, ViewThumbnails)));
        }
        QVERIFY(pages[true] == pages[false]);
    }

    // Cancel in the print dialog prints nothing.
    void cancelPrintsNothing()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        const QString pdf = Q(dir.File("none.pdf"));
        UiHooks::QueueDialogFiller([pdf](QDialog& dialog) {
            static_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(pdf);
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(frame, FilePrint)));
        QVERIFY(!QFile::exists(pdf));
    }

    // The preview shows the same pages.
    void previewShowsThePages()
    {
        TempDir dir;
        WriteDocument(dir.File("long.rps").string(), Pictures(59));
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(Q(dir.File("long.rps"))));
        SetPageForRows(frame.Session().Printing().Printer(), 25);
        int pages = -1;
        UiHooks::QueueDialogFiller([&pages](QDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            preview->updatePreview();
            pages = preview->pageCount();
            dialog.accept();
        });
        QVERIFY(TriggerAction(ActionOf(frame, FilePrintPreview)));
        QCOMPARE(pages, 3);
    }

    // The paper chosen in Print Setup is the one printed on.
    void setupChoosesThePaper()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        UiHooks::QueueDialogFiller([](QDialog& dialog) {
            auto* setup = qobject_cast<QPageSetupDialog*>(&dialog);
            QVERIFY(setup);
            setup->printer()->setPageSize(QPageSize(QPageSize::A5));
            setup->printer()->setPageOrientation(QPageLayout::Landscape);
            dialog.done(QDialog::Accepted);
        });
        QVERIFY(TriggerAction(ActionOf(frame, FilePrintSetup)));
        const QString pdf = Q(dir.File("landscape.pdf"));
        QueuePrintToPdf(pdf);
        QVERIFY(TriggerAction(ActionOf(frame, FilePrint)));
        // A5 landscape: 595 x 420 points.
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 4(19|20)")), qPrintable(info));
    }

    // The start with --print prints on the printer as set up, asking nothing.
    void printDirectly()
    {
        TempDir dir;
        WriteDocument(dir.File("show.rps").string(), Pictures(3));
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(Q(dir.File("show.rps"))));
        const QString pdf = Q(dir.File("direct.pdf"));
        frame.Session().Printing().Printer().setOutputFormat(QPrinter::PdfFormat);
        frame.Session().Printing().Printer().setOutputFileName(pdf);
        QVERIFY(frame.Session().Printing().PrintDirectly());
        QCOMPARE(PageCount(pdf), 1);
        QVERIFY(PageText(pdf, 1).contains("p003.jpg"));
    }
};

QTEST_MAIN(TestPrint)
#include "tst_Print.moc"
