#pragma once

#include <QProxyStyle>

// The scrub bar's style: a click on its groove jumps to the point clicked
// (and a drag goes on from there), as a player's time bar does, rather
// than stepping a page towards it.
class ScrubBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
