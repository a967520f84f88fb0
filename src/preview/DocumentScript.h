#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>

// The script a document (.rps) would publish into a local folder, with the
// writer's default settings: pictures named by file:// URL.
Result MakeDocumentScript(const QString& path, QByteArray& script);
