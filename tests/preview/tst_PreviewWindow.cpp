// The preview window through its own actions, offscreen: play, pause, loop,
// full screen, and a scrub that shows the frame `render --at` writes.
#include "GoldenSupport.h"
#include "gui/ActionTrigger.h"

#include "base/MemoryProfile.h"
#include "preview/ui/PreviewDisplay.h"
#include "preview/ui/PreviewWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The timeline the tests below count on: the first picture fades in until 1000 ms, the push runs
// from 1000 to 2500 ms, and the show ends at 3000 ms. One arg() fills both %1 marks, giving the
// pictures full paths although the script itself is saved in a temporary folder.
QByteArray MakeScript()
{
    const QString data = GetPreviewDataFolder();
    return QStringLiteral(
               "<imfl>\n<head width=\"80\" height=\"60\" duration=\"3000\" bitrate=\"1\" "
               "timeformat=\"milliseconds\" background-color=\"navy\"/>\n"
               "<image handle=\"1\" name=\"%1/sunrise.jpg\"/>\n<image handle=\"2\" name=\"%1/meadow.jpg\"/>\n"
               "<fadein start=\"0\" duration=\"1000\" target=\"1\"/>\n"
               "<wipe type=\"push\" direction=\"left\" start=\"1000\" duration=\"1500\" target=\"2\" "
               "url=\"https://example.org/meadow\"/>\n"
               "</imfl>\n")
        .arg(data)
        .toUtf8();
}

// The name is the action's object name, not its visible text. findChild gives null when nothing
// bears it, and the callers use the result directly.
QAction* Action(QWidget& window, const char* name)
{
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

// Qt Test runs init and cleanup around every test function, and around each data row, so each
// starts with a new window that has no script open. The folder lasts for the whole run, and init
// writes the script into it again each time.
class PreviewWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandsWaitForAScript();
    void playsAndPauses();
    void scrubShowsTheFrameRenderWrites();
    void loopsBackToTheStart();
    void fullScreenAndBack();
    void refusesWhatIsNoScript();
    void scrubBarHasRoomAtTheOpeningSize();
    void clickOnTheScrubBarJumpsThere();
    void escapeAndCtrlWClose_data();
    void escapeAndCtrlWClose();
    void opensCentredThenWhereItWasLeft();
    void saysWhyAPictureIsAPlaceholder();

private:
    QTemporaryDir m_folder;
    CPreviewWindow* m_window = nullptr;
    // Owned by m_window as its child and looked up again in init; it must not be deleted here.
    PreviewDisplay* m_display = nullptr;
    QString m_script;
};

void PreviewWindow::init()
{
    m_script = m_folder.filePath("show.rp");
    QFile file(m_script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(MakeScript());
    // Closing flushes the text to disk before a test has the window read it.
    file.close();
    m_window = new CPreviewWindow;
    m_display = m_window->findChild<PreviewDisplay*>();
    QVERIFY(m_display);
    m_window->show();
    // Showing is asynchronous, so the tests wait until the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void PreviewWindow::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void PreviewWindow::commandsWaitForAScript()
{
    // init opens no script, so all four commands must still be disabled here.
    for (const char* name : {"previewPlay", "previewPause", "previewLoop", "previewFullScreen"})
        QVERIFY(!Action(*m_window, name)->isEnabled());
    const Result opened = m_window->OpenScript(m_script);
    QVERIFY2(opened, opened.GetMessage().c_str());
    QVERIFY(Action(*m_window, "previewPlay")->isEnabled());
    QVERIFY(!Action(*m_window, "previewPause")->isEnabled());
    // Frames reach the display through the event loop, after OpenScript has returned. QTRY_COMPARE
    // keeps that loop running until the time matches or the wait runs out.
    QTRY_COMPARE(m_display->GetFrameTime(), 0);
    QCOMPARE(m_display->toolTip(), QString()); // no link before the wipe
}

void PreviewWindow::playsAndPauses()
{
    QVERIFY(m_window->OpenScript(m_script));
    QVERIFY(TriggerAction(Action(*m_window, "previewPlay")));
    QTRY_VERIFY(m_display->GetFrameTime() > 100);
    QVERIFY(!Action(*m_window, "previewPlay")->isEnabled());
    QVERIFY(TriggerAction(Action(*m_window, "previewPause")));
    // The last frame asked for arrives: the one at the scrub bar's time.
    const auto* scrub = m_window->findChild<QSlider*>("previewScrub");
    QTRY_COMPARE(m_display->GetFrameTime(), scrub->value());
    const int stopped = m_display->GetFrameTime();
    // Events go on being handled during this wait, so a clock still running would move the display
    // on by some 300 ms.
    QTest::qWait(300);
    QCOMPARE(m_display->GetFrameTime(), stopped);
    QVERIFY(Action(*m_window, "previewPlay")->isEnabled());

    // Starting at 2500 leaves half a second to play. The display must end on exactly 3000, not on
    // the last frame that happened to be drawn before it.
    m_window->PlayFrom(2500);
    QTRY_VERIFY(m_display->GetFrameTime() >= 2500);
    QTRY_COMPARE(m_display->GetFrameTime(), 3000); // plays to the end and stops
    QTRY_VERIFY(Action(*m_window, "previewPlay")->isEnabled());
}

void PreviewWindow::scrubShowsTheFrameRenderWrites()
{
    QVERIFY(m_window->OpenScript(m_script));
    auto* scrub = m_window->findChild<QSlider*>("previewScrub");
    // Down, move and release send the signals a user's drag would, without mouse positions that
    // depend on the slider's width.
    scrub->setSliderDown(true);
    scrub->setSliderPosition(1750);
    scrub->setSliderDown(false);
    // 1750 ms is halfway through the push, (1750 - 1000) / 1500, so parts of both pictures are in
    // view and a frame from another time would differ.
    QTRY_COMPARE(m_display->GetFrameTime(), 1750);
    QCOMPARE(m_window->findChild<QLabel*>("previewTime")->text(), QStringLiteral("0:01.750 / 0:03.000"));
    QCOMPARE(m_display->toolTip(), QStringLiteral("https://example.org/meadow")); // the wipe's link
    QCOMPARE(m_display->cursor().shape(), Qt::PointingHandCursor);

    const QString frame = m_folder.filePath("frame.png");
    QProcess render;
    // The command line program must have been built first, in the folder the build passes as
    // SW_BINARY_DIR. It reads the same script file, and "0:01.75" is the same 1750 ms.
    render.start(QStringLiteral(SW_BINARY_DIR "/src/slidewright-cli"),
                 {"render", m_script, "--at", "0:01.75", "-o", frame});
    // This is false if the program could not start, so a missing binary fails here and not at the
    // exit code.
    QVERIFY(render.waitForFinished());
    QCOMPARE(render.exitCode(), 0);
    QString why;
    // No tolerance: both frames are drawn on the same machine, and PNG loses nothing on the way
    // through the file.
    QVERIFY2(MatchesGolden(m_display->GetFrame(), QImage(frame), 0, &why), qPrintable(why));
}

void PreviewWindow::loopsBackToTheStart()
{
    QVERIFY(m_window->OpenScript(m_script));
    QVERIFY(TriggerAction(Action(*m_window, "previewLoop")));
    // With 200 ms left to play, a time below 1000 can only come from a jump back to the start.
    // Pause being enabled afterwards shows that the window plays on.
    m_window->PlayFrom(2800);
    QTRY_VERIFY(m_display->GetFrameTime() >= 2800);
    QTRY_VERIFY(m_display->GetFrameTime() < 1000);
    QVERIFY(Action(*m_window, "previewPause")->isEnabled());
}

void PreviewWindow::fullScreenAndBack()
{
    QVERIFY(m_window->OpenScriptText(MakeScript(), m_folder.path()));
    QVERIFY(TriggerAction(Action(*m_window, "previewFullScreen")));
    QTRY_VERIFY(m_window->isFullScreen());
    QVERIFY(Action(*m_window, "previewFullScreen")->isChecked());
    // Escape in full screen only leaves it; escapeAndCtrlWClose covers the same key in a normal
    // window, where it closes. The action's check mark has to follow although the action itself
    // was not triggered.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!m_window->isFullScreen());
    QVERIFY(!Action(*m_window, "previewFullScreen")->isChecked());
}

void PreviewWindow::refusesWhatIsNoScript()
{
    // Text without the right root is refused with a message naming "imfl", and a path to no file
    // is refused as well. After both, Play must still be disabled.
    Result error = m_window->OpenScriptText("<html/>", m_folder.path());
    QVERIFY(!error);
    QVERIFY(QString::fromStdString(error.GetMessage()).contains("imfl"));
    error = m_window->OpenScript(m_folder.filePath("none.rp"));
    QVERIFY(!error);
    QVERIFY(!Action(*m_window, "previewPlay")->isEnabled());
}

// At the size the window opens with, the scrub bar is the widest control.
void PreviewWindow::scrubBarHasRoomAtTheOpeningSize()
{
    QVERIFY(m_window->OpenScript(m_script));
    // adjustSize takes the window to its size hint, and handling the pending events lets the
    // layout settle before widths are measured.
    m_window->adjustSize();
    QCoreApplication::processEvents();
    const auto* scrub = m_window->findChild<QSlider*>("previewScrub");
    // The cast makes the list one of QWidget pointers, so controls of other classes can be added
    // to it.
    for (const QWidget* control : {static_cast<QWidget*>(m_window->findChild<QLabel*>("previewTime"))})
        QVERIFY2(scrub->width() > control->width(), qPrintable(QString::number(scrub->width())));
    QVERIFY2(scrub->width() >= m_window->width() / 3, qPrintable(QString::number(scrub->width())));
}

// A click on the scrub bar's groove shows the frame at the point clicked,
// three quarters in, not a page step from where it was.
void PreviewWindow::clickOnTheScrubBarJumpsThere()
{
    QVERIFY(m_window->OpenScript(m_script));
    auto* scrub = m_window->findChild<QSlider*>("previewScrub");
    QTRY_COMPARE(m_display->GetFrameTime(), 0);
    QTest::mouseClick(scrub, Qt::LeftButton, {}, QPoint(scrub->width() * 3 / 4, scrub->height() / 2));
    // With a maximum of 3000 a quarter is 750, so the click should land near 2250 and anything
    // less than 150 away passes. The margin leaves room for the handle's width, which keeps value
    // and pixel from matching exactly.
    const int quarter = scrub->maximum() / 4;
    QVERIFY2(qAbs(scrub->value() - 3 * quarter) < quarter / 5, qPrintable(QString::number(scrub->value())));
    QTRY_COMPARE(m_display->GetFrameTime(), scrub->value());
}

void PreviewWindow::escapeAndCtrlWClose_data()
{
    // Key and modifiers travel as int, the type QFETCH must name as well, and are cast back for
    // keyClick.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
}

void PreviewWindow::escapeAndCtrlWClose()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(m_window->OpenScript(m_script));
    // Window shortcuts are matched in the active window, so the key must wait for activation.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Closing hides the window but must not delete it, since it is still asked here and cleanup
    // deletes it.
    QTRY_VERIFY(!m_window->isVisible());
}

// The first time over the middle of the window it belongs to; later where
// and as large as the user left it, from "Editor"/"PreviewGeometry".
void PreviewWindow::opensCentredThenWhereItWasLeft()
{
    // Both preview windows use this one profile, which is how the second learns where the first
    // was. It is declared first so that it outlives them.
    MemoryProfile profile;
    QWidget main;
    main.setGeometry(100, 80, 700, 500);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* first = new CPreviewWindow(profile, &main);
    // The flag makes the child a window of its own, with a position on the screen. It is set
    // before show() because changing window flags hides a widget.
    first->setWindowFlag(Qt::Window);
    first->show();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    const QPoint offCentre = first->frameGeometry().center() - main.frameGeometry().center();
    // Two pixels in all, across and down together, allow for the rounding when odd sizes are
    // halved.
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    first->setGeometry(40, 50, 520, 380);
    first->close();
    delete first;
    // The order is x, y, width, height, without the window's frame. It is read after the first
    // window is closed and gone, so the value must have been stored by then.
    QCOMPARE(profile.GetProfileString("Editor", "PreviewGeometry", ""), std::string("40,50,520,380"));

    CPreviewWindow again(profile, &main);
    again.setWindowFlag(Qt::Window);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry(), QRect(40, 50, 520, 380));
}

// A picture no decoder reads is a placeholder, and the display says why:
// in its tooltip and on a band along its bottom.
void PreviewWindow::saysWhyAPictureIsAPlaceholder()
{
    // The file exists but holds no picture, so it is the decoding that fails. Opening the script
    // must succeed all the same.
    QFile broken(m_folder.filePath("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const QByteArray script = "<imfl>\n<head width=\"80\" height=\"60\" duration=\"3000\" bitrate=\"1\" "
                              "timeformat=\"milliseconds\"/>\n<image handle=\"1\" name=\"broken.jpg\"/>\n"
                              "<fadein start=\"0\" duration=\"0\" target=\"1\"/>\n</imfl>\n";
    QVERIFY(m_window->OpenScriptText(script, m_folder.path()));
    QTRY_COMPARE(m_display->GetFrameTime(), 0);
    // fileName() gives the path the QFile was made with, so the message must hold the full path;
    // more text may follow it.
    QVERIFY2(m_display->toolTip().startsWith("cannot read picture " + broken.fileName()),
             qPrintable(m_display->toolTip()));
    // The grab holds what the widget paints, band included, which GetFrame() need not show. One
    // sample lies off the centre, 10 pixels right and 20 up, the other 3 pixels above the bottom
    // edge.
    const QImage shot = m_display->grab().toImage();
    // The placeholder's grey above, the darker band at the bottom.
    QCOMPARE(QColor(shot.pixel(m_display->width() / 2 + 10, m_display->height() / 2 - 20)), QColor(128, 128, 128));
    QVERIFY(qGray(shot.pixel(m_display->width() / 2 + 10, m_display->height() - 3)) < 80);
}

QTEST_MAIN(PreviewWindow)
#include "tst_PreviewWindow.moc"
