#pragma once

#include <QIcon>

// The icon of a record kind: 0 the end mark, 1..33 the records. Drawn as SVG,
// so they stay sharp at 16 px, 32 px and on high-density screens. A null
// icon for any other number (a damaged record shows no icon).
QIcon KindIcon(int kind);

// The resource path of a kind's SVG (":/kinds/fade_in.svg"), empty for any
// other number: for widgets that draw the picture themselves.
QString KindIconPath(int kind);
