#pragma once

#include <QImage>
#include <QString>

// Frames compared with the PNGs kept in tests/preview/golden: equal sizes,
// and no channel of any pixel further off than tolerance. Otherwise false,
// with why naming the first pixel that differs.
bool MatchesGolden(const QImage& actual, const QImage& golden, int tolerance, QString* why);

// The folder of the golden frames and of the pictures their scripts show.
QString GetGoldenFolder();
QString GetPreviewDataFolder();

// With SW_UPDATE_GOLDEN=1 in the environment the tests write their frames
// as the new golden ones instead of comparing.
bool UpdatingGoldens();
