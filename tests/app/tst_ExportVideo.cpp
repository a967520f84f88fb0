#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/VideoCommands.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <filesystem>

using namespace Command;
namespace K = RecordKind;
namespace fs = std::filesystem;

namespace {

const std::string kPictures = SW_SOURCE_DIR "/examples/pictures/";
constexpr int kWaitMs = 120'000;

// What ffprobe reads of a video's first stream: "frames,width,height".
QString ProbeVideo(const fs::path& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=nb_read_frames,width,height", "-of", "csv=p=0", QString::fromStdString(path.string())});
    if (!probe.waitForFinished(kWaitMs))
        return QStringLiteral("ffprobe did not finish");
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed() +
           QString::fromUtf8(probe.readAllStandardError()).trimmed();
}

// A document of a picture faded in, then a colour, lasting seconds in all,
// opened in frame, with a player of size (96 x 64 unless given).
void OpenShow(CMainFrame& frame, const TempDir& dir, int seconds, QSize size = {96, 64})
{
    const std::string document = dir.File("show.rps").string();
    WriteDocument(document,
                  {MakeRecord(K::JpegPicture, 1000, kPictures + "sunrise.jpg"), MakeRecord(K::FadeIn, 1000, ""),
                   MakeRecord(K::FirstPaletteColor + 1, (seconds - 2) * 1000, "")});
    QVERIFY(frame.Session().OpenDocument(QString::fromStdString(document)));
    PlayerSettings player = frame.Session().Document().GetPlayer();
    player.width = size.width();
    player.height = size.height();
    frame.Session().Document().SetPlayer(player);
}

// Starts File > Export > Video into path, at the frame rate the options
// step shows unless fps is given (-1: no options step comes); the export
// runs on once this returns.
void StartExport(CMainFrame& frame, const fs::path& path, int fps = 0)
{
    UiHooks::QueueFileAnswer(QString::fromStdString(path.string()));
    if (fps >= 0)
        UiHooks::QueueDialogFiller([fps](QDialog& dialog) {
            auto* rate = dialog.findChild<QSpinBox*>("FramesPerSecond");
            QVERIFY(rate);
            // make screenshot photographs the options for the user guide.
            const QString folder = qEnvironmentVariable("SW_SCREENSHOT_DIR");
            if (!folder.isEmpty())
                QVERIFY(dialog.grab().save(QDir(folder).filePath("dialog-video-options.png")));
            if (fps)
                rate->setValue(fps);
            dialog.accept();
        });
    QVERIFY(TriggerAction(ActionOf(frame, FileExportVideo)));
}

// What the command-line tool printed and ended with.
struct Tool {
    int exitCode = -1;
    QString out;
    QString err;
};

Tool RunTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(SW_CLI_PROGRAM), arguments);
    Tool result;
    if (!tool.waitForFinished(kWaitMs))
        return result;
    result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    result.out = QString::fromUtf8(tool.readAllStandardOutput());
    result.err = QString::fromUtf8(tool.readAllStandardError());
    return result;
}

Tool RunTool(std::initializer_list<std::string> arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    return RunTool(list);
}

} // namespace

class TestExportVideo : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // A 3-second presentation at 10 frames a second (the first rate
    // offered) is 30 frames of the player's size in each format; the folder
    // and the rate chosen are remembered.
    void writesVideo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fps");
        QTest::addColumn<QString>("probed");
        QTest::newRow("mp4") << "show.mp4" << 0 << "96,64,30";
        QTest::newRow("webm at 5") << "show.webm" << 5 << "96,64,15";
        QTest::newRow("gif") << "show.gif" << 0 << "96,64,30";
    }

    void writesVideo()
    {
        QFETCH(QString, name);
        QFETCH(int, fps);
        QFETCH(QString, probed);
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        OpenShow(frame, dir, 3);
        QSignalSpy finished(&frame.Session().Video(), &VideoCommands::exportFinished);
        StartExport(frame, dir.File(name.toStdString()), fps);
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(finished.front().front().toBool(), true);
        QVERIFY2(UiHooks::TakeShownMessages().isEmpty(), "a message was shown");
        QCOMPARE(ProbeVideo(dir.File(name.toStdString())), probed);
        QCOMPARE(profile.GetProfileString("Settings", "VideoFile", ""), "1," + dir.Path().string());
        QCOMPARE(profile.GetProfileInt("Video", "FramesPerSecond", 0), fps ? fps : 10);
        QVERIFY(!frame.Session().Video().ProgressDialog());
    }

    // A camera's photo (6000 x 4000) as the first picture of a show without
    // a player size: the published script names that size, which the tool
    // reads without a warning; a still is drawn smaller in the same shape
    // (and the tool says so), and a video is 1620 x 1080 unless another
    // size is asked for, from the editor and from the tool alike.
    void aCamerasPhotoFirst()
    {
        TempDir dir;
        const fs::path photo = dir.File("photo.jpg");
        WriteJpeg(photo, 6000, 4000);
        const std::string document = dir.File("show.rps").string();
        WriteDocument(document, {MakeRecord(K::JpegPicture, 1000, photo.string()), MakeRecord(K::FadeIn, 1000, ""),
                                 MakeRecord(K::JpegPicture, 1000, kPictures + "sunrise.jpg")});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(document)));
        const std::string script = dir.File("show.rp").string();
        UiHooks::QueueFileAnswer(QString::fromStdString(script));
        QVERIFY(TriggerAction(ActionOf(frame, PublishLocally)));
        QXmlStreamReader xml(QByteArray::fromStdString(ReadFileText(script)));
        while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"head")) {
        }
        QCOMPARE(xml.attributes().value("width").toString() + "x" + xml.attributes().value("height").toString(),
                 QString("6000x4000"));

        const Tool lint = RunTool({"lint", script});
        QCOMPARE(lint.exitCode, 0);
        QCOMPARE(lint.out + lint.err, QString());

        const fs::path still = dir.File("still.png");
        const Tool render = RunTool({"render", script, "--at", "0", "-o", still.string()});
        QCOMPARE(render.exitCode, 0);
        const QSize drawn = QImage(QString::fromStdString(still.string())).size();
        QCOMPARE(drawn.width() * 2, drawn.height() * 3);
        QVERIFY(drawn.width() * drawn.height() <= 4096 * 4096);
        QVERIFY2(render.err.contains(QString("the display of 6000 x 4000 is drawn at %1 x %2, its shape kept")
                                         .arg(drawn.width())
                                         .arg(drawn.height())),
                 qPrintable(render.err));

        QSignalSpy finished(&frame.Session().Video(), &VideoCommands::exportFinished);
        QSize offered;
        UiHooks::QueueFileAnswer(QString::fromStdString(dir.File("editor.mp4").string()));
        UiHooks::QueueDialogFiller([&offered](QDialog& dialog) {
            offered = QSize(dialog.findChild<QSpinBox*>("VideoWidth")->value(),
                            dialog.findChild<QSpinBox*>("VideoHeight")->value());
            dialog.findChild<QSpinBox*>("FramesPerSecond")->setValue(2);
            dialog.accept();
        });
        QVERIFY(TriggerAction(ActionOf(frame, FileExportVideo)));
        QVERIFY(finished.wait(kWaitMs));
        QVERIFY2(UiHooks::TakeShownMessages().isEmpty(), "a message was shown");
        QCOMPARE(offered, QSize(1620, 1080));
        QCOMPARE(ProbeVideo(dir.File("editor.mp4")), QString("1620,1080,6"));

        for (const auto& [size, probed] :
             {std::pair{QString(), QString("1620,1080,6")}, std::pair{QString("640x480"), QString("640,480,6")}}) {
            QStringList arguments = {"render",  QString::fromStdString(script),
                                     "--video", QString::fromStdString(dir.File("tool.mp4").string()),
                                     "--fps",   "2"};
            if (!size.isEmpty())
                arguments << "--size" << size;
            const Tool video = RunTool(arguments);
            QCOMPARE(video.exitCode, 0);
            QCOMPARE(ProbeVideo(dir.File("tool.mp4")), probed);
        }
    }

    // Cancel while frames are being written: the earlier file stays byte for
    // byte and nothing else is left in its folder.
    void cancelKeepsEarlierFile()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        // Large frames, so that the export is still running when Cancel comes.
        OpenShow(frame, dir, 600, {1280, 720});
        const fs::path video = dir.WriteText("show.mp4", "the earlier video");
        QSignalSpy finished(&frame.Session().Video(), &VideoCommands::exportFinished);
        StartExport(frame, video);
        QProgressDialog* progress = frame.Session().Video().ProgressDialog();
        QVERIFY(progress);
        QCOMPARE(progress->maximum(), 6000);
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 5, kWaitMs);
        // make screenshot photographs the progress dialog for the user guide.
        const QString folder = qEnvironmentVariable("SW_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(progress->grab().save(QDir(folder).filePath("dialog-export-video.png")));
        QPushButton* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(finished.front().front().toBool(), false);
        QVERIFY2(UiHooks::TakeShownMessages().isEmpty(), "Cancel is no failure");
        QCOMPARE(ReadFileText(video), std::string("the earlier video"));
        QCOMPARE(FolderNames(dir.Path()), (std::vector<std::string>{"show.mp4", "show.rps"}));
    }

    // The window keeps handling events while the frames are drawn: the
    // command returns at once, and a timer firing every 50 ms is served
    // throughout (its worst lateness is printed: a loaded machine delays
    // timers, so it is a measurement, not a pass mark).
    void eventLoopRunsDuringExport()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        OpenShow(frame, dir, 30, {640, 480});
        QSignalSpy finished(&frame.Session().Video(), &VideoCommands::exportFinished);
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 worst = 0;
        int ticks = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            worst = std::max(worst, now - last - 50);
            last = now;
            ++ticks;
        });
        clock.start();
        timer.start(50);
        StartExport(frame, dir.File("show.mp4"));
        QVERIFY(frame.Session().Video().IsExporting());
        last = clock.elapsed();
        ticks = 0;
        const qint64 start = last;
        QVERIFY(finished.wait(kWaitMs));
        timer.stop();
        const qint64 runMs = clock.elapsed() - start;
        qInfo("the worst lateness of a 50 ms timer during the export: %lld ms over %d ticks in %lld ms", worst, ticks,
              runMs);
        QCOMPARE(finished.front().front().toBool(), true);
        QVERIFY2(ticks >= std::max<qint64>(1, runMs / 500), qPrintable(QString::number(ticks)));
    }

    // A failure is a message, and an earlier file stays as it was.
    void failureKeepsEarlierFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withoutFfmpeg");
        QTest::addColumn<QString>("message");
        QTest::newRow("no ffmpeg") << "show.mp4" << true << "ffmpeg was not found on the PATH";
        QTest::newRow("unknown format") << "show.avi" << false << "an .mp4, .webm or .gif file";
    }

    void failureKeepsEarlierFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, withoutFfmpeg);
        QFETCH(QString, message);
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        OpenShow(frame, dir, 3);
        const fs::path video = dir.WriteText(name.toStdString(), "the earlier video");
        const QByteArray path = qgetenv("PATH");
        if (withoutFfmpeg)
            qputenv("PATH", dir.Path().string().c_str());
        QSignalSpy finished(&frame.Session().Video(), &VideoCommands::exportFinished);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        StartExport(frame, video, withoutFfmpeg ? 0 : -1);
        if (frame.Session().Video().IsExporting())
            QVERIFY(finished.wait(kWaitMs));
        qputenv("PATH", path);
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().contains(message), qPrintable(shown.front()));
        QCOMPARE(ReadFileText(video), std::string("the earlier video"));
        QCOMPARE(FolderNames(dir.Path()).size(), 2u);
    }

    // A full disk (a link to /dev/full, which ffmpeg writes in place) is a
    // message with ffmpeg's own reason.
    void fullDiskIsShown()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        OpenShow(frame, dir, 3);
        fs::create_symlink("/dev/full", dir.File("show.mp4"));
        QSignalSpy finished(&frame.Session().Video(), &VideoCommands::exportFinished);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        StartExport(frame, dir.File("show.mp4"));
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(finished.front().front().toBool(), false);
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().contains("No space left on device"), qPrintable(shown.front()));
    }
};

QTEST_MAIN(TestExportVideo)
#include "tst_ExportVideo.moc"
