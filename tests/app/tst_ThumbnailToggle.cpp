/*
 * Switches a window's thumbnails off through its View command and checks the list's cells, row
 * height and icon size, then builds a second window on the same profile. That window must start
 * with thumbnails off and store the choice again once they are switched on. The profile carries
 * the choice from one window to the next.
 */
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/CoreText.h"
#include "editor/CommandTable.h"
#include "editor/SlidewrightView.h"
#include "gui/ActionTrigger.h"
#include "list/KindIcons.h"
#include "list/RecordListModel.h"
#include "model/Color.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

// View > Thumbnails turns the list's thumbnails off and on, and the choice
// is kept for the next window.
class TestThumbnailToggle : public QObject {
    Q_OBJECT

private slots:
    void togglesAndKeepsTheChoice()
    {
        QTemporaryDir dir;
        // Set before the frame exists, so that whatever is cached under the XDG cache folder goes
        // to the temporary folder.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
        const QString picture = dir.filePath(QStringLiteral("a.jpg"));
        WriteJpeg(picture.toStdString(), 200, 100);
        MemoryProfile profile;
        CMainFrame frame(profile);
        CSlidewrightView& view = frame.View();
        RecordRows& rows = view.Model().Rows();
        rows.InsertRecordRow(RecordKind::JpegPicture, 5000, ToCoreText(picture), kNoColor, "", DefaultStamp(), -1);
        rows.InsertRecordRow(RecordKind::CustomColor, 1000, "", ParseColorText("#00FF00"), "", DefaultStamp(), -1);
        QAction* toggle = frame.Commands().Action(Command::ViewThumbnails);
        QVERIFY(toggle->isCheckable());
        QVERIFY(toggle->isChecked());
        // The row height expected without thumbnails, the font's height plus 4 pixels; while they
        // are on, rows must be taller.
        const int textRow = view.fontMetrics().height() + 4;
        QVERIFY(view.verticalHeader()->defaultSectionSize() > textRow);
        const QModelIndex pictureCell = view.Model().index(0, CRecordListModel::TypeColumn);
        const QModelIndex colorCell = view.Model().index(1, CRecordListModel::TypeColumn);
        // The decoration's type tells the two modes apart: a QPixmap is a thumbnail, a QIcon the
        // kind icon.
        QCOMPARE(pictureCell.data(Qt::DecorationRole).userType(), QMetaType::QPixmap);
        QCOMPARE(colorCell.data(Qt::DecorationRole).userType(), QMetaType::QPixmap);

        // Off: the rows look as they did before thumbnails, kind icons at
        // 16 pixels in rows of the text's height.
        QVERIFY(TriggerAction(toggle));
        QVERIFY(!toggle->isChecked());
        // The default is the opposite of the expected value, here and in the last check, so a key
        // that was never written fails.
        QCOMPARE(profile.GetProfileInt("Editor", "Thumbnails", 1), 0);
        QCOMPARE(view.iconSize(), QSize(16, 16));
        QCOMPARE(view.verticalHeader()->defaultSectionSize(), textRow);
        for (const QModelIndex& cell : {pictureCell, colorCell}) {
            const QVariant decoration = cell.data(Qt::DecorationRole);
            QCOMPARE(decoration.userType(), QMetaType::QIcon);
            const int kind = rows.GetRow(cell.row()).image;
            // QIcon has no comparison of its own, so both icons are drawn at 16 pixels and
            // compared as images.
            QCOMPARE(decoration.value<QIcon>().pixmap(16).toImage(), KindIcon(kind).pixmap(16).toImage());
        }

        CMainFrame next(profile);
        QVERIFY(!next.Commands().Action(Command::ViewThumbnails)->isChecked());
        QVERIFY(!next.View().ThumbnailsShown());
        QVERIFY(TriggerAction(next.Commands().Action(Command::ViewThumbnails)));
        QVERIFY(next.View().ThumbnailsShown());
        QCOMPARE(profile.GetProfileInt("Editor", "Thumbnails", 0), 1);
    }
};

QTEST_MAIN(TestThumbnailToggle)
#include "tst_ThumbnailToggle.moc"
