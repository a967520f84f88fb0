#include "list/KindIcons.h"

#include "model/RecordKind.h"

#include <array>

static void InitKindIconResources()
{
    // The icons live in a static library, so its resources are named once here.
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

namespace {

// In kind order, so the index is the kind.
constexpr std::array<const char*, RecordKind::Last + 1> kIconNames = {
    "end_mark",     "jpeg_picture", "gif_picture",  "gif_animation", "png_picture", "color_black",  "color_white",
    "color_gray",   "color_silver", "color_maroon", "color_red",     "color_olive", "color_yellow", "color_green",
    "color_lime",   "color_teal",   "color_aqua",   "color_navy",    "color_blue",  "color_purple", "color_fuchsia",
    "custom_color", "fade_in",      "fade_out",     "cross_fade",    "wipe_right",  "wipe_left",    "wipe_up",
    "wipe_down",    "push_right",   "push_left",    "push_up",       "push_down",   "animate",
};

} // namespace

QString KindIconPath(int kind)
{
    if (kind < 0 || kind > RecordKind::Last)
        return QString();
    InitKindIconResources();
    return QStringLiteral(":/kinds/%1.svg").arg(QLatin1String(kIconNames[static_cast<std::size_t>(kind)]));
}

QIcon KindIcon(int kind)
{
    // Made once per kind: the list asks for an icon on every paint.
    static std::array<QIcon, RecordKind::Last + 1> icons;
    const QString path = KindIconPath(kind);
    if (path.isEmpty())
        return QIcon();
    QIcon& icon = icons[static_cast<std::size_t>(kind)];
    if (icon.isNull())
        icon = QIcon(path);
    return icon;
}
