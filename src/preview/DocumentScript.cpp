#include "preview/DocumentScript.h"

#include "base/ui/CoreText.h"

#include "base/SilentPrompt.h"
#include "model/SlidewrightDoc.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/ScriptDocument.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <sstream>

Result MakeDocumentScript(const QString& path, QByteArray& script)
{
    // Opening a document to play it asks nothing (a question is answered No)
    // and shows nothing.
    SilentPrompt prompt(false);
    CSlidewrightDoc document(prompt);
    const std::string file = ToCoreText(path);
    if (Result opened = document.OnOpenDocument(file); !opened)
        return Result::Failure("cannot open " + file + ": " + opened.GetMessage());
    std::ostringstream text;
    const PictureList pictures = CollectPictures(document.GetRows());
    WriteScript(text, document.GetRows(), MakeScriptDocument(document), pictures,
                RemoveExtension(GetPathFileName(file)) + ".rp", PublishMode::Local, ScriptSettings{});
    script = QByteArray::fromStdString(text.str()); // the script's bytes as written
    return Result::Ok();
}
