/*
 * Tests how picture rows of a record list get their thumbnails: asked for by the model, decoded or
 * read from a folder of stored PNG files, kept in memory within a budget, and dropped when out of
 * sight. A typical test writes a picture, adds a row for it, lets a model ask for the thumbnail,
 * runs the event loop until nothing is pending, then checks both the entry in memory and the
 * stored file. The model is given no store by the tests. It shares a folder with the test's own
 * store only through the cache variable set before each test, so that has to happen before a model
 * is built.
 */
#include "base/MemoryProfile.h"
#include "base/ui/CoreText.h"
#include "editor/SlidewrightView.h"
#include "list/RecordListModel.h"
#include "list/ThumbnailCache.h"
#include "list/ThumbnailStore.h"
#include "model/Color.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "support/PictureFixtures.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include <memory>
#include <sys/stat.h>

namespace {

// At this side a picture of 400 x 200 becomes 48 x 24, and several tests spell out those numbers,
// so changing it means changing their expected sizes and the memory budget too.
constexpr int kSide = 48;

// The position -1 puts the row after those already inserted, so the first picture added is row 0.
// Tests that look rows up by number rely on this order.
void AddPicture(RecordRows& rows, int kind, const QString& path)
{
    rows.InsertRecordRow(kind, 5000, ToCoreText(path), kNoColor, "", DefaultStamp(), -1);
}

// A model over rows showing thumbnails, waited for until row's is known.
struct ListWithThumbnails {
    // The model follows the caller's rows: showsAChangedPictureWhenTheRowsAreShownAgain changes
    // them later and expects the model to notice. Declare the rows before this object so that they
    // outlive it.
    explicit ListWithThumbnails(RecordRows& rows) : model(rows) { model.ShowThumbnails(true, kSide, 1.0); }

    // Returns null when requests are still pending after QTest's default timeout, or when the
    // cache holds no entry. An entry with a null image is a different result: the picture was
    // tried and failed, and the entry's problem says why.
    const ThumbnailCache::Entry* WaitFor(int row)
    {
        const QModelIndex index = model.index(row, CRecordListModel::TypeColumn);
        // The value is thrown away; asking for the decoration is what makes the model request the
        // thumbnail. Without this the pending count could be zero before anything had been asked
        // for.
        index.data(Qt::DecorationRole);
        // The lookup uses the path as the row holds it, so it is the same text the model works
        // from.
        const QString path = FromCoreText(model.Rows().GetRowReference(row));
        // qWaitFor runs the event loop between checks, which lets finished thumbnails arrive in
        // the cache.
        if (!QTest::qWaitFor([&] { return model.Thumbnails()->PendingCount() == 0; }))
            return nullptr;
        return model.Thumbnails()->Find(path);
    }

    CRecordListModel model;
};

QImage Solid(QColor color, int width, int height)
{
    // A new QImage has undefined pixels until it is filled.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

std::filesystem::perms Mode(const QString& path)
{
    // The mask keeps the set-id and sticky bits along with the nine permission bits, so
    // comparisons are exact. A missing path has unknown permissions, which mask to 07777 and so
    // match neither 0600 nor 0700.
    return std::filesystem::status(path.toStdString()).permissions() & std::filesystem::perms::mask;
}

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsRed(QRgb pixel)
{
    // Wide limits instead of an exact value, so red that was scaled or blended at an edge still
    // counts.
    return qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

} // namespace

// Picture rows show thumbnails shared with the desktop's thumbnail cache.
class TestThumbnails : public QObject {
    Q_OBJECT

private slots:
    // Every test has a cache folder and pictures of its own.
    void init()
    {
        // Assigning a new folder destroys the previous one, and QTemporaryDir then removes it with
        // its contents. QTest calls init before each data row too, so no row sees thumbnails left
        // by the one before.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_cacheHome = m_dir->filePath(QStringLiteral("cache"));
        // Models built by the tests find their cache folder through this variable, so it must name
        // the same place as m_store on the next line. Otherwise the tests would look for stored
        // files where the model never wrote them.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheHome));
        m_store = ThumbnailStore(m_cacheHome + QStringLiteral("/thumbnails"));
    }

    void showsAThumbnailOfEachKind_data()
    {
        // The column types must match both the values streamed into the rows and the types named
        // in QFETCH, or QTest stops the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("JPEG") << RecordKind::JpegPicture << "a.jpg";
        QTest::newRow("PNG") << RecordKind::PngPicture << "a.png";
        QTest::newRow("GIF") << RecordKind::GifPicture << "a.gif";
    }

    // The row's decoration becomes the picture's thumbnail, and the stored
    // thumbnail fits 128 pixels, user-only in a user-only folder.
    void showsAThumbnailOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        const QString path = m_dir->filePath(name);
        if (kind == RecordKind::JpegPicture)
            WriteJpeg(path.toStdString(), 400, 200);
        else if (kind == RecordKind::PngPicture)
            WritePng(path.toStdString(), 400, 200);
        else
            WriteGif(path.toStdString(), 400, 200, 1);
        RecordRows rows;
        AddPicture(rows, kind, path);
        ListWithThumbnails list(rows);
        const auto* entry = list.WaitFor(0);
        QVERIFY(entry != nullptr);
        QVERIFY2(!entry->image.isNull(), qPrintable(entry->problem));
        // The longer side is fitted to 48 and the ratio kept: 400 x 200 times 0.12 is 48 x 24.
        QCOMPARE(entry->image.size(), QSize(48, 24));
        const QVariant decoration = list.model.index(0, CRecordListModel::TypeColumn).data(Qt::DecorationRole);
        QCOMPARE(decoration.userType(), QMetaType::QPixmap);
        // The entry keeps the picture's own shape, while the decoration is a full square, so every
        // picture row gets an icon of the same size.
        QCOMPARE(decoration.value<QPixmap>().size(), QSize(kSide, kSide));

        const QString stored = m_store.ThumbnailPath(path, ThumbnailStore::kNormalSide);
        // The stored size is fitted to 128, not to the size shown in the list: 400 x 200 times
        // 0.32 is 128 x 64.
        QCOMPARE(QImageReader(stored).size(), QSize(128, 64));
        using std::filesystem::perms;
        QCOMPARE(Mode(stored), perms::owner_read | perms::owner_write);
        QCOMPARE(Mode(QFileInfo(stored).absolutePath()), perms::owner_all);
        // The section drops the last two parts, the file name and the size folder, so
        // /c/thumbnails/normal/x.png gives /c/thumbnails. Since the size folder is cut off, the
        // side of 0 has no bearing on the result.
        QCOMPARE(Mode(m_store.ThumbnailPath(path, 0).section(QLatin1Char('/'), 0, -3)), perms::owner_all);
        // Exactly one file may be there; a temporary file left behind by the writing would show up
        // as a second one.
        QCOMPARE(QDir(QFileInfo(stored).absolutePath()).entryList(QDir::Files),
                 QStringList{QFileInfo(stored).fileName()});
    }

    // The name is the MD5 of the URI, with the path's bytes escaped but
    // for the characters a path keeps.
    void namesThumbnailsByTheFileUri_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("uri");
        QTest::newRow("plain") << "/home/ann/a.jpg" << QByteArray("file:///home/ann/a.jpg");
        QTest::newRow("blank and hash") << "/p/a b#1.png" << QByteArray("file:///p/a%20b%231.png");
        QTest::newRow("kept marks") << "/p/x!$&'()*+,-.:=@_~.gif" << QByteArray("file:///p/x!$&'()*+,-.:=@_~.gif");
        // The percent sign must be escaped itself, or a file named "a%20b" would get the same URI,
        // and so the same thumbnail, as one named "a b".
        QTest::newRow("escaped marks") << "/p/%;?[]{}\"" << QByteArray("file:///p/%25%3B%3F%5B%5D%7B%7D%22");
        // Each byte of a UTF-8 character is escaped on its own, so one é becomes %C3%A9. The hex
        // digits are upper case, which matters because the MD5 is taken of this text.
        QTest::newRow("UTF-8") << QString::fromUtf8("/p/\xC3\xA9t\xC3\xA9.jpg")
                               << QByteArray("file:///p/%C3%A9t%C3%A9.jpg");
    }

    void namesThumbnailsByTheFileUri()
    {
        // None of these files exists; the URI and the name come from the path's text alone.
        QFETCH(QString, path);
        QFETCH(QByteArray, uri);
        QCOMPARE(ThumbnailStore::FileUri(path), uri);
        const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
        QCOMPARE(QFileInfo(m_store.ThumbnailPath(path, 128)).fileName(), QString::fromLatin1(md5 + ".png"));
    }

    // A thumbnail already in the cache (as the file manager leaves it) is
    // shown without decoding the picture when it is of the file's time, and
    // replaced when it is older.
    void usesACurrentThumbnailAndReplacesAStaleOne_data()
    {
        // The number of seconds by which the planted thumbnail's time lies before the picture's.
        // With 0 it is used as it stands; with 100 the times differ and the picture is decoded
        // once.
        QTest::addColumn<qint64>("age");
        QTest::addColumn<int>("decodes");
        QTest::newRow("current") << qint64(0) << 0;
        QTest::newRow("older") << qint64(100) << 1;
    }

    void usesACurrentThumbnailAndReplacesAStaleOne()
    {
        QFETCH(qint64, age);
        QFETCH(int, decodes);
        const QString path = m_dir->filePath(QStringLiteral("flat.jpg"));
        WriteJpeg(path.toStdString(), 300, 300);
        const qint64 mtime = QFileInfo(path).lastModified().toSecsSinceEpoch();
        // The planted thumbnail is red and the fixture's picture is not, so colour tells later
        // whether the planted image or a decoded one was used.
        QVERIFY(m_store.Write(path, mtime - age, Solid(Qt::red, 128, 128), ThumbnailStore::kNormalSide));

        RecordRows rows;
        AddPicture(rows, RecordKind::JpegPicture, path);
        ListWithThumbnails list(rows);
        const auto* entry = list.WaitFor(0);
        QVERIFY(entry != nullptr && !entry->image.isNull());
        QCOMPARE(list.model.Thumbnails()->DecodeCount(), decodes);
        // The point (10, 10) lies inside both the 48 x 48 image shown and the 128 x 128 one
        // stored, so the same check serves for both.
        QCOMPARE(IsRed(entry->image.pixel(10, 10)), decodes == 0);
        const QImage stored(m_store.ThumbnailPath(path, ThumbnailStore::kNormalSide));
        // In the stale case this shows the file was rewritten with the picture's present time; in
        // the current case it still holds the planted time, which is the same number.
        QCOMPARE(stored.text(QStringLiteral("Thumb::MTime")), QString::number(mtime));
        QCOMPARE(IsRed(stored.pixel(10, 10)), decodes == 0);
    }

    // What one list stored, the next list (another cache in memory) reads
    // back without decoding the picture again.
    void aSecondListReadsTheStoredThumbnail()
    {
        const QString path = m_dir->filePath(QStringLiteral("b.png"));
        WritePng(path.toStdString(), 640, 480);
        RecordRows rows;
        AddPicture(rows, RecordKind::PngPicture, path);
        QImage first;
        {
            ListWithThumbnails list(rows);
            const auto* entry = list.WaitFor(0);
            QVERIFY(entry != nullptr && !entry->image.isNull());
            QCOMPARE(list.model.Thumbnails()->DecodeCount(), 1);
            // The image is copied out because the entry belongs to the list's cache, which is gone
            // at the end of this block.
            first = entry->image;
        }
        ListWithThumbnails second(rows);
        const auto* entry = second.WaitFor(0);
        QVERIFY(entry != nullptr && !entry->image.isNull());
        QCOMPARE(second.model.Thumbnails()->DecodeCount(), 0);
        // Only sizes are compared: the second image is scaled from the stored 128 x 96 thumbnail,
        // so its pixels may differ from the first.
        QCOMPARE(entry->image.size(), first.size());
    }

    // A picture changed on disk shows as it is now once the rows are shown
    // again (a document opened anew), its stored thumbnail replaced.
    void showsAChangedPictureWhenTheRowsAreShownAgain()
    {
        const QString path = m_dir->filePath(QStringLiteral("c.png"));
        WritePng(path.toStdString(), 400, 200);
        RecordRows rows;
        AddPicture(rows, RecordKind::PngPicture, path);
        ListWithThumbnails list(rows);
        QCOMPARE(list.WaitFor(0)->image.size(), QSize(48, 24));
        WritePng(path.toStdString(), 200, 400);
        QFile file(path);
        // setFileTime needs an open file, and ReadWrite opens it without cutting off the picture
        // just written, as WriteOnly would.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Thumbnail times are whole seconds, and both pictures may be written within the same one.
        // Moving the time 60 seconds ahead makes the change certain to be seen.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        // The same records are shown again with nothing altered, so a new thumbnail can only come
        // from the picture's file being checked afresh.
        const std::vector<CRealPixRecord> records = rows.GetRecords(0, rows.GetRecordCount());
        rows.ShowRecords(records);
        QCOMPARE(list.WaitFor(0)->image.size(), QSize(24, 48));
        QCOMPARE(QImage(m_store.ThumbnailPath(path, ThumbnailStore::kNormalSide)).size(), QSize(64, 128));
    }

    // Another program reads our thumbnail as a PNG of 128 pixels with the
    // URI and time in its text chunks.
    void anotherReaderSeesTheTextChunks()
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        QVERIFY2(QFileInfo::exists(python), "no /usr/bin/python3 (scripts/install-deps.sh installs it)");
        // The blank in the name makes the URI need escaping, which is checked below in the text
        // read back.
        const QString path = m_dir->filePath(QStringLiteral("wide picture.jpg"));
        WriteJpeg(path.toStdString(), 1000, 500);
        RecordRows rows;
        AddPicture(rows, RecordKind::JpegPicture, path);
        ListWithThumbnails list(rows);
        QVERIFY(list.WaitFor(0) != nullptr);
        QProcess reader;
        // With -c, Python puts the next argument in sys.argv[1], here the stored thumbnail's path.
        // The script needs the PIL module; without it the exit code is not 0 and the test fails.
        reader.start(python, {QStringLiteral("-c"),
                              QStringLiteral("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                             "print(im.format, im.size[0], im.size[1])\n"
                                             "print(im.text['Thumb::URI'])\nprint(im.text['Thumb::MTime'])"),
                              m_store.ThumbnailPath(path, ThumbnailStore::kNormalSide)});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
        // value() gives an empty string for a line that is not there, so short output fails the
        // comparison instead of reading past the list.
        QCOMPARE(lines.value(0), QStringLiteral("PNG 128 64"));
        QCOMPARE(lines.value(1), QString::fromLatin1(ThumbnailStore::FileUri(path)));
        QVERIFY(lines.value(1).contains(QLatin1String("wide%20picture.jpg")));
        QCOMPARE(lines.value(2), QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
    }

    void trapsInTheCacheAreNotUsed_data()
    {
        QTest::addColumn<QString>("trap");
        QTest::newRow("FIFO at the thumbnail's path") << "fifo";
        QTest::newRow("link at the thumbnail's path") << "file link";
        QTest::newRow("thumbnails/normal a link") << "folder link";
    }

    // A FIFO nobody writes to, or a link, where a thumbnail or its folder
    // belongs: reading it neither waits nor follows the link, and the
    // picture is decoded instead; its thumbnail is written only into the
    // real folder, never through a link. What the link names stays as it was.
    void trapsInTheCacheAreNotUsed()
    {
        QFETCH(QString, trap);
        const QString path = m_dir->filePath(QStringLiteral("trap.jpg"));
        WriteJpeg(path.toStdString(), 300, 300);
        const qint64 mtime = QFileInfo(path).lastModified().toSecsSinceEpoch();
        // A current red thumbnail elsewhere, as a link would lead to it.
        const ThumbnailStore elsewhere(m_dir->filePath(QStringLiteral("elsewhere")));
        // Its URI and time both match the picture, so it would be accepted if reached; only the
        // link can be the reason for refusing it.
        QVERIFY(elsewhere.Write(path, mtime, Solid(Qt::red, 128, 128), ThumbnailStore::kNormalSide));
        const QString planted = elsewhere.ThumbnailPath(path, ThumbnailStore::kNormalSide);
        const QString stored = m_store.ThumbnailPath(path, ThumbnailStore::kNormalSide);
        const QString folder = QFileInfo(stored).absolutePath();
        // For the folder link only the parent is made, since the folder's own name must stay free
        // for the link.
        QVERIFY(QDir().mkpath(trap == "folder link" ? QFileInfo(folder).absolutePath() : folder));
        if (trap == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(stored).constData(), 0600), 0);
        else if (trap == "file link")
            QVERIFY(QFile::link(planted, stored));
        else
            QVERIFY(QFile::link(QFileInfo(planted).absolutePath(), folder));
        const QByteArray plantedBytes = ReadAll(planted);

        // An ordinary blocking open of the FIFO would wait here for a writer. Reading through the
        // store first checks this without a list or workers involved.
        QVERIFY(m_store.Read(path, mtime, ThumbnailStore::kNormalSide).isNull());
        RecordRows rows;
        AddPicture(rows, RecordKind::JpegPicture, path);
        ListWithThumbnails list(rows);
        const auto* entry = list.WaitFor(0);
        QVERIFY(entry != nullptr && !entry->image.isNull());
        QCOMPARE(list.model.Thumbnails()->DecodeCount(), 1);
        QVERIFY(!IsRed(entry->image.pixel(10, 10)));
        // Both stores name the file alike, so a thumbnail written through either link would
        // replace the planted one and change these bytes.
        QCOMPARE(ReadAll(planted), plantedBytes);
        // QDir::System adds FIFOs and broken links to the listing, so other things left beside the
        // planted file are noticed as well.
        QCOMPARE(QDir(QFileInfo(planted).absolutePath()).entryList(QDir::Files | QDir::System),
                 QStringList{QFileInfo(planted).fileName()});
        if (trap == "folder link") {
            QVERIFY(QFileInfo(folder).isSymLink());
        } else {
            // The trap's name now holds our own thumbnail, a regular file.
            QVERIFY(!QFileInfo(stored).isSymLink());
            QCOMPARE(QImageReader(stored).size(), QSize(128, 128));
        }
    }

    void marksPicturesThatCannotShow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // An empty reason means the wording is left open: the test then asks only that some
        // problem is given.
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "gone.jpg" << QByteArray() << "the file does not exist";
        QTest::newRow("not a picture") << "text.jpg" << QByteArray("no picture here") << "";
        QTest::newRow("folder") << "folder.png" << QByteArray() << "it is not a regular file";
    }

    // A marked placeholder (a red cross) and the reason in the tooltip.
    void marksPicturesThatCannotShow()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = m_dir->filePath(name);
        if (name.startsWith(QLatin1String("folder"))) {
            // For "missing" neither branch runs, so nothing is created at the path.
            QVERIFY(QDir(m_dir->path()).mkdir(name));
        } else if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is closed, and its text written out, when it goes out of scope at the end
            // of this block, before the list reads it.
            file.write(content);
        }
        RecordRows rows;
        AddPicture(rows, RecordKind::JpegPicture, path);
        ListWithThumbnails list(rows);
        const auto* entry = list.WaitFor(0);
        QVERIFY(entry != nullptr);
        QVERIFY(entry->image.isNull());
        QVERIFY(!entry->problem.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(entry->problem, reason);
        const QModelIndex index = list.model.index(0, CRecordListModel::TypeColumn);
        // Only the start is compared, so the tooltip may go on after the reason.
        QVERIFY(index.data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("The picture cannot be shown: ") + entry->problem));
        const QImage placeholder = index.data(Qt::DecorationRole).value<QPixmap>().toImage();
        // This point lies on a stroke of the cross.
        QVERIFY(IsRed(placeholder.pixel(8, 8)));
        // A failure leaves nothing at the thumbnail's path, so a later list does not take it for a
        // stored picture.
        QVERIFY(!QFileInfo::exists(m_store.ThumbnailPath(path, ThumbnailStore::kNormalSide)));
    }

    // Colour rows show their colour, effects and the end mark keep their icons.
    void colorsAndEffects()
    {
        RecordRows rows;
        rows.InsertRecordRow(RecordKind::CustomColor, 1000, "", ParseColorText("#FF8000"), "", DefaultStamp(), -1);
        rows.InsertRecordRow(RecordKind::FadeIn, 1000, "", kNoColor, "", DefaultStamp(), -1);
        CRecordListModel model(rows);
        model.ShowThumbnails(true, kSide, 1.0);
        const QImage swatch =
            model.index(0, CRecordListModel::TypeColumn).data(Qt::DecorationRole).value<QPixmap>().toImage();
        // The colour is read at the centre, (24, 24), away from anything drawn at the edge. No
        // waiting is needed, as a colour has no file to load.
        QCOMPARE(QColor(swatch.pixel(kSide / 2, kSide / 2)), QColor(0xFF, 0x80, 0x00));
        // Only two rows were inserted; row 1 is the fade and row 2 the end mark that follows the
        // records.
        for (int row : {1, 2})
            QCOMPARE(model.index(row, CRecordListModel::TypeColumn).data(Qt::DecorationRole).userType(),
                     QMetaType::QIcon);
    }

    // The memory holds thumbnails up to its budget in bytes: of three
    // thumbnails of 48 x 24 pixels, a budget of two keeps two.
    void memoryKeepsItsBudget()
    {
        // At 4 bytes a pixel one thumbnail takes 48 * 24 * 4 = 4608 bytes, so the budget is 9216
        // and a third thumbnail would need 13824.
        ThumbnailCache cache(QSize(kSide, kSide), m_store, 2 * 48 * 24 * 4);
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            paths.append(m_dir->filePath(QStringLiteral("m%1.jpg").arg(i)));
            WriteJpeg(paths.last().toStdString(), 400, 200);
            // Find returns null for a thumbnail it does not hold and requests it, so the picture
            // must already be on disk at this point.
            QVERIFY(cache.Find(paths.last()) == nullptr);
        }
        QTRY_COMPARE(cache.PendingCount(), 0);
        int kept = 0;
        for (const QString& path : paths) {
            const ThumbnailCache::Entry* entry = cache.Find(path);
            if (entry != nullptr) {
                QCOMPARE(entry->image.size(), QSize(48, 24));
                ++kept;
            }
        }
        QCOMPARE(kept, 2);
        // The one pending request comes from the loop above, where Find missed the dropped
        // thumbnail and asked for it again.
        QCOMPARE(cache.PendingCount(), 1);
    }

    // Requests for rows out of sight are dropped and asked again when the
    // rows come back into sight.
    void rowsOutOfSightAreNotWaitedFor()
    {
        RecordRows rows;
        for (int i = 0; i < 12; ++i) {
            const QString path = m_dir->filePath(QStringLiteral("p%1.png").arg(i));
            WritePng(path.toStdString(), 800, 600);
            AddPicture(rows, RecordKind::PngPicture, path);
        }
        CRecordListModel model(rows);
        model.ShowThumbnails(true, kSide, 1.0);
        for (int row = 0; row < 12; ++row)
            model.index(row, CRecordListModel::TypeColumn).data(Qt::DecorationRole);
        // The test runs no event loop between the requests and the next two counts; both rely on
        // requests staying pending until then.
        QCOMPARE(model.Thumbnails()->PendingCount(), 12);
        model.KeepThumbnailsFor(0, 1);
        // Both ends of the range count, so rows 0 and 1 remain of the twelve.
        QCOMPARE(model.Thumbnails()->PendingCount(), 2);
        model.Thumbnails()->WaitForWorkers();
        // Waiting for the workers is not enough, since their results are taken in while this line
        // runs the event loop.
        QTRY_COMPARE(model.Thumbnails()->PendingCount(), 0);
        const QString last = FromCoreText(rows.GetRowReference(11));
        QVERIFY(model.Thumbnails()->Find(FromCoreText(rows.GetRowReference(0))) != nullptr);
        // This lookup finds nothing because the request was dropped, and it also makes the new
        // request that the next two lines count and wait for.
        QVERIFY(model.Thumbnails()->Find(last) == nullptr);
        QCOMPARE(model.Thumbnails()->PendingCount(), 1);
        QTRY_VERIFY(model.Thumbnails()->Find(last) != nullptr);
    }

    // Scrolling the list away from rows drops their requests at once.
    void theListDropsRowsScrolledAway()
    {
        RecordRows rows;
        // These files are never created. Their entries hold a problem instead of an image, which
        // is enough to follow requests and costs no decoding.
        for (int i = 0; i < 100; ++i)
            AddPicture(rows, RecordKind::JpegPicture, m_dir->filePath(QStringLiteral("gone%1.jpg").arg(i)));
        rows.SetCurrentRow(0);
        MemoryProfile profile;
        CSlidewrightView view(rows, profile);
        view.resize(600, 300);
        view.show();
        // The view asks for thumbnails when it paints, so it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ThumbnailCache* cache = view.Model().Thumbnails();
        QVERIFY(cache != nullptr);
        QTRY_COMPARE(cache->PendingCount(), 0);
        // Forgetting the entries makes the next painting ask for the rows in sight again, which
        // gives the test pending requests to watch.
        cache->Clear();
        // repaint() paints before it returns, so the requests exist when the next line counts
        // them; update() would only schedule the painting.
        view.viewport()->repaint();
        const int inSight = cache->PendingCount();
        QVERIFY(inSight > 0 && inSight < 20);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        // Zero straight after the scroll: the old rows' requests are gone, and the rows now in
        // sight have not been painted yet and so have not asked.
        QCOMPARE(cache->PendingCount(), 0);
        view.viewport()->repaint();
        QVERIFY(cache->PendingCount() > 0);
        QTRY_COMPARE(cache->PendingCount(), 0);
        QVERIFY(cache->Find(FromCoreText(rows.GetRowReference(99))) != nullptr);
        // Row 0 was asked for after Clear(), but its request was dropped before it finished, so no
        // entry exists.
        QVERIFY(cache->Find(FromCoreText(rows.GetRowReference(0))) == nullptr);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cacheHome;
    // Names no usable folder until init assigns one. Tests use it to work out where the model's
    // thumbnails belong and to plant or read them directly.
    ThumbnailStore m_store;
};

// Supplies main() with the application object that the pixmaps and the view need. The moc file is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestThumbnails)
#include "tst_Thumbnails.moc"
