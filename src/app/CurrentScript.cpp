/*
 * Produces the script text in memory from the document's present rows, and names the folder that
 * goes with it. Nothing is cached: rows, pictures and settings are read again on each call.
 */
#include "app/CurrentScript.h"

#include "base/ui/CoreText.h"
#include "model/SlidewrightDoc.h"
#include "script/PictureList.h"
#include "script/ScriptDocument.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <QDir>
#include <QFileInfo>

#include <sstream>

QByteArray CurrentScript(const CSlidewrightDoc& document, const Profile& profile)
{
    std::ostringstream out;
    // Collected from the same rows that are passed to the writer below.
    const PictureList pictures = CollectPictures(document.GetRows());
    WriteScript(out, document.GetRows(), MakeScriptDocument(document), pictures, "preview.rp", PublishMode::Local,
                LoadScriptSettings(profile));
    return QByteArray::fromStdString(out.str());
}

QString ScriptFolder(const CSlidewrightDoc& document)
{
    const QString path = FromCoreText(document.GetPathName());
    return path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath();
}
