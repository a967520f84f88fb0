#pragma once

#include <QByteArray>
#include <QString>

class CSlidewrightDoc;
class Profile;

// The script publishing locally would write now, from the rows as they are.
QByteArray CurrentScript(const CSlidewrightDoc& document, const Profile& profile);
// The folder the script's picture names are read from: the document's, or
// the current folder for a document never saved.
QString ScriptFolder(const CSlidewrightDoc& document);
