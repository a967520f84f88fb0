#include "preview/DocumentScript.h"

#include "base/UserPrompt.h"
#include "model/SlidewrightDoc.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/ScriptDocument.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <sstream>

namespace {

// Opening a document to play it asks nothing and shows nothing.
class QuietPrompt : public UserPrompt {
public:
    bool AskYesNo(const std::string&) override { return false; }
    bool AskOkCancel(const std::string&) override { return false; }
    void ShowError(const std::string&) override {}
    void ShowInfo(const std::string&) override {}
};

} // namespace

bool MakeDocumentScript(const QString& path, QByteArray& script, QString* error)
{
    QuietPrompt prompt;
    CSlidewrightDoc document(prompt);
    const std::string file = path.toStdString();
    if (!document.OnOpenDocument(file)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromStdString(document.GetLastError()));
        return false;
    }
    std::ostringstream text;
    const PictureList pictures = CollectPictures(document.GetRows());
    WriteScript(text, document.GetRows(), MakeScriptDocument(document), pictures,
                RemoveExtension(GetPathFileName(file)) + ".rp", PublishMode::Local, ScriptSettings{});
    script = QByteArray::fromStdString(text.str());
    return true;
}
