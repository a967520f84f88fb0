// A click on the preview's display opens its web link through the launcher
// it was given, and nothing else.
#include "preview/ui/PreviewDisplay.h"
#include "support/RecordingLauncher.h"

#include <QTest>

#include <string>
#include <vector>

class TestPreviewDisplay : public QObject {
    Q_OBJECT
private slots:
    void ClickOpensOnlyWebLinks_data();
    void ClickOpensOnlyWebLinks();
};

void TestPreviewDisplay::ClickOpensOnlyWebLinks_data()
{
    // An empty "opened" means that the click must open nothing.
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("opened");
    QTest::newRow("web link") << "https://example.org/meadow" << int(Qt::LeftButton) << "https://example.org/meadow";
    // The blank comes out percent-encoded, so the expected text differs from the link put in.
    QTest::newRow("plain http") << "http://example.org/a b" << int(Qt::LeftButton) << "http://example.org/a%20b";
    QTest::newRow("right button") << "https://example.org/" << int(Qt::RightButton) << "";
    QTest::newRow("no link") << "" << int(Qt::LeftButton) << "";
    QTest::newRow("not a web address") << "file:///etc/passwd" << int(Qt::LeftButton) << "";
}

void TestPreviewDisplay::ClickOpensOnlyWebLinks()
{
    QFETCH(QString, link);
    QFETCH(int, button);
    QFETCH(QString, opened);
    // Declared before the display and so destroyed after it; the display never outlives the
    // launcher it was given.
    RecordingLauncher launcher;
    PreviewDisplay display;
    display.SetLauncher(launcher);
    // Twice the frame's 80 x 60 in both directions, so the shapes agree and the click at (80, 60)
    // hits the middle.
    display.resize(160, 120);
    QImage frame(80, 60, QImage::Format_RGB32);
    frame.fill(Qt::darkBlue);
    display.SetFrame(frame, 0, link);
    QTest::mouseClick(&display, Qt::MouseButton(button), Qt::NoModifier, QPoint(80, 60));
    // No link expected means an empty list, not a list holding one empty string; the comparison
    // also catches a link opened twice.
    const std::vector<std::string> expected =
        opened.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{opened.toStdString()};
    QCOMPARE(launcher.links, expected);
    QVERIFY(launcher.opened.empty());
}

QTEST_MAIN(TestPreviewDisplay)
#include "tst_PreviewDisplay.moc"
