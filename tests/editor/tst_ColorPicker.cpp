#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "gui/HookCleanup.h"
#include "model/ui/ColorPicker.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>

#include <optional>

namespace {

constexpr ColorValue kRed = 0x0000FF;
constexpr ColorValue kNavy = 0x800000;
constexpr ColorValue kWhite = 0xFFFFFF;
const QString kWhites = QString(",16777215").repeated(16);

std::optional<std::string> Entry(const MemoryProfile& profile)
{
    if (!profile.Contains("Settings", "Color"))
        return std::nullopt;
    return profile.GetProfileString("Settings", "Color", "");
}

// The user's part in the real colour dialog: what it opened with, and what
// was changed before OK or Cancel.
struct Seen {
    QColor opened;
    QColor firstBox;
};

void Answer(Seen& seen, QColor choose, QColor fourthBox, bool ok)
{
    UiHooks::QueueDialogFiller([&seen, choose, fourthBox, ok](QDialog& d) {
        auto& dialog = static_cast<QColorDialog&>(d);
        seen.opened = dialog.currentColor();
        seen.firstBox = QColorDialog::customColor(0);
        if (fourthBox.isValid())
            QColorDialog::setCustomColor(3, fourthBox);
        dialog.setCurrentColor(choose);
        ok ? dialog.accept() : dialog.reject();
    });
}

} // namespace

// The colour picker over Qt's dialog: the opening colour, the sixteen custom
// boxes kept in the profile between uses, and who stores them.
class TestColorPicker : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // How each caller uses the picker. "define" callers (Insert Custom Color,
    // Define) set a colour, load before and save after OK; the player's
    // Select button leaves the colour unset or sets it and does neither.
    void callers_data()
    {
        QTest::addColumn<QString>("entry"); // null: no entry
        QTest::addColumn<int>("before");    // current colour before
        QTest::addColumn<bool>("callerLoads");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("firstBox");
        QTest::addColumn<QString>("after"); // null: no entry

        const QString stored = "65280,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
        // After OK the fourth box holds what the user put there (99, 0, 0).
        const QString boxes99 = kWhites.left(27) + ",99" + kWhites.mid(36);
        // clang-format off
        QTest::addRow("first use opens on black, OK stores") << QString() << kNoColor << false << true
            << 0 << kWhite << "255" + boxes99;
        QTest::addRow("an entry of one number") << "255" << kNoColor << false << true
            << kRed << 0 << "255,0,0,0,99" + QString(",0").repeated(12);
        QTest::addRow("unset takes the stored colour") << stored << kNoColor << false << true
            << 65280 << 1 << "255,1,2,3,99,5,6,7,8,9,10,11,12,13,14,15,16";
        QTest::addRow("define on navy skips the stored colour") << stored << kNavy << true << true
            << kNavy << 1 << "255,1,2,3,99,5,6,7,8,9,10,11,12,13,14,15,16";
        QTest::addRow("define without an entry opens on black") << QString() << kNavy << true << true
            << 0 << kWhite << "255" + boxes99;
        QTest::addRow("player colour set: white boxes, nothing stored") << stored << kNavy << false << true
            << kNavy << kWhite << stored;
        QTest::addRow("cancel stores nothing") << stored << kNoColor << false << false
            << 65280 << 1 << stored;
        // clang-format on
    }

    void callers()
    {
        QFETCH(QString, entry);
        QFETCH(int, before);
        QFETCH(bool, callerLoads);
        QFETCH(bool, ok);
        QFETCH(int, opened);
        QFETCH(int, firstBox);
        QFETCH(QString, after);

        MemoryProfile profile;
        if (!entry.isNull())
            profile.WriteProfileString("Settings", "Color", entry.toStdString());
        CColorPicker picker(profile);
        picker.current = before;
        if (callerLoads)
            picker.LoadColors();
        Seen seen;
        Answer(seen, Qt::red, QColor(99, 0, 0), ok);
        QCOMPARE(picker.DoModal(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (ok && callerLoads)
            picker.SaveColors();

        QCOMPARE(FromQColor(seen.opened), opened);
        QCOMPARE(FromQColor(seen.firstBox), firstBox);
        if (ok)
            QCOMPARE(picker.current, kRed);
        const std::optional<std::string> stored = Entry(profile);
        QCOMPARE(stored.has_value(), !after.isNull());
        if (stored)
            QCOMPARE(QString::fromStdString(*stored), after);
    }

    // The define callers store what the dialog ended with: the chosen colour
    // and the box the user changed.
    void defineStoresChosenColourAndBoxes()
    {
        MemoryProfile profile;
        CColorPicker picker(profile);
        picker.current = kNavy;
        picker.LoadColors();
        Seen seen;
        Answer(seen, Qt::red, QColor(0, 0, 7), true);
        QCOMPARE(picker.DoModal(), int(QDialog::Accepted));
        picker.SaveColors();
        QCOMPARE(QString::fromStdString(Entry(profile).value()),
                 "255,16777215,16777215,16777215,458752" + kWhites.mid(9 * 4));
    }

    // Kept between runs: a second picker opens with the boxes the first stored.
    void customColoursKeptBetweenRuns()
    {
        MemoryProfile profile;
        {
            CColorPicker first(profile);
            Seen seen;
            Answer(seen, QColor(1, 2, 3), QColor(10, 20, 30), true);
            QCOMPARE(first.DoModal(), int(QDialog::Accepted));
        }
        // Qt's own boxes are reset, as in a new run of the program.
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, Qt::black);
        CColorPicker second(profile);
        QVERIFY(second.LoadColors());
        QCOMPARE(second.current, FromQColor(QColor(1, 2, 3)));
        QCOMPARE(second.custom[3], FromQColor(QColor(10, 20, 30)));
        Seen seen;
        UiHooks::QueueDialogFiller([&seen](QDialog& d) {
            seen.firstBox = QColorDialog::customColor(3);
            seen.opened = static_cast<QColorDialog&>(d).currentColor();
            d.reject();
        });
        CColorPicker third(profile);
        QCOMPARE(third.DoModal(), int(QDialog::Rejected));
        QCOMPARE(seen.opened, QColor(1, 2, 3));
        QCOMPARE(seen.firstBox, QColor(10, 20, 30));
    }

    // Damaged text reads as 0 where no number stands; nothing is shown.
    void damagedEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("box0");
        QTest::addColumn<int>("box1");
        QTest::addColumn<int>("box2");
        QTest::addColumn<int>("box15");
        // clang-format off
        QTest::addRow("letters")        << "abc,12x,,-5"        << 0       << 12      << 0 << -5 << 0;
        QTest::addRow("blanks, signs")  << " +7, 8 ,\t9"        << 7       << 8       << 9 << 0  << 0;
        QTest::addRow("too large")      << "99999999999,-99999999999" << 2147483647 << int(0x80000000u) << 0 << 0 << 0;
        QTest::addRow("no commas")      << "1 2 3"              << 1       << 0       << 0 << 0  << 0;
        QTest::addRow("extra numbers")  << "1" + QString(",2").repeated(20) << 1 << 2  << 2 << 2  << 2;
        // clang-format on
    }

    void damagedEntries()
    {
        QFETCH(QString, entry);
        MemoryProfile profile;
        profile.WriteProfileString("Settings", "Color", entry.toStdString());
        CColorPicker picker(profile);
        QVERIFY(picker.LoadColors());
        QTEST(picker.current, "current");
        QTEST(picker.custom[0], "box0");
        QTEST(picker.custom[1], "box1");
        QTEST(picker.custom[2], "box2");
        QTEST(picker.custom[15], "box15");
    }

    // Test answers: a colour is OK with it, an invalid colour is Cancel; the
    // caption is the caller's.
    void queuedAnswersAndCaption()
    {
        MemoryProfile profile;
        CColorPicker picker(profile);
        UiHooks::QueueColorAnswer(QColor());
        QCOMPARE(picker.DoModal(), int(QDialog::Rejected));
        QVERIFY(!Entry(profile));
        UiHooks::QueueColorAnswer(QColor(0, 0, 128));
        QCOMPARE(picker.DoModal(), int(QDialog::Accepted));
        QCOMPARE(picker.current, kNavy);

        picker.caption = "Insert Custom Color";
        QString title;
        UiHooks::QueueDialogFiller([&title](QDialog& d) {
            title = d.windowTitle();
            d.reject();
        });
        picker.DoModal();
        QCOMPARE(title, QString("Insert Custom Color"));
    }
};

QTEST_MAIN(TestColorPicker)
#include "tst_ColorPicker.moc"
