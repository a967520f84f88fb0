/*
 * Answers one style hint so that a left or middle click sets the slider to the clicked point, and
 * leaves the other hints to the base style.
 */
#include "preview/ui/ScrubBarStyle.h"

int ScrubBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
        return int(Qt::LeftButton | Qt::MiddleButton);
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
