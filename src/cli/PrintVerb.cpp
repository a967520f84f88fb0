#include "base/SaveFile.h"
#include "base/ui/CoreText.h"
#include "cli/CliPrompt.h"
#include "cli/CliVerbs.h"
#include "cli/VerbDocument.h"
#include "list/ListCtrlPrinter.h"
#include "list/RecordListModel.h"
#include "model/SlidewrightDoc.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// The pages are laid out as on a 600 dpi printer with A4 paper.
constexpr int kResolution = 600;

// Fonts and icons need a QGuiApplication; the tool shows no window, so it
// runs on the offscreen platform unless told otherwise. Made once and kept
// until the program ends.
bool EnsureGuiApplication(CliContext& context)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    if (QCoreApplication::instance()) {
        context.err << "slidewright-cli: printing needs the graphical part of Qt, which this program lacks\n";
        return false;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "slidewright-cli";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // NOLINT: lives as long as the program
    return true;
}

// The columns as the editor shows them, with the widths kept in the profile.
std::vector<CListCtrlPrinter::Column> StoredColumns(const Profile& profile)
{
    std::vector<CListCtrlPrinter::Column> columns;
    for (int i = 0; i < CRecordListModel::ColumnCount; ++i)
        columns.push_back({i, CRecordListModel::StoredColumnWidth(profile, i)});
    return columns;
}

Result WritePdf(CSlidewrightDoc& document, const Profile& profile, const QString& output)
{
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return Result::Failure(ToCoreText(file.errorString()));
    CRecordListModel model(document.GetRows());
    CListCtrlPrinter printer;
    printer.SetHeaderText(CListCtrlPrinter::ProgramHeaderText());
    printer.SetTitleText(FromCoreText(document.GetTitle()));
    printer.SetList(&model, StoredColumns(profile), QFontMetrics(QGuiApplication::font()).averageCharWidth());
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(FromCoreText(document.GetTitle()));
        writer.setCreator(CListCtrlPrinter::ProgramHeaderText());
        if (!printer.Print(writer))
            return Result::Failure("the pages could not be drawn");
    }
    if (!file.commit())
        return Result::Failure(ToCoreText(file.errorString()));
    return Result::Ok();
}

} // namespace

// Prints a document's record list into a PDF file, page for page as the
// editor prints it.
int RunPrintVerb(const CliOptions& options, CliContext& context)
{
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "print", "expected one document");
    if (!options.Has("-o"))
        return CliUsage(context, "print", "expected -o LIST.pdf");
    if (Result usable = CheckSaveTarget(options.Get("-o")); !usable)
        return CliFail(context, usable.GetMessage());
    if (!EnsureGuiApplication(context))
        return kExitFailure;

    CliPrompt prompt(context.err, false);
    CSlidewrightDoc document(prompt);
    std::string path;
    if (Result opened = OpenVerbDocument(options.GetPositional().front(), document, path); !opened)
        return CliFail(context, opened.GetMessage());

    const std::string output = options.Get("-o");
    if (Result written = WritePdf(document, context.profile, FromCoreText(output)); !written)
        return CliFail(context, "cannot write '" + output + "': " + written.GetMessage());
    return kExitSuccess;
}
