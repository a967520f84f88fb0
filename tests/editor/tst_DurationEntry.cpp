#include "editor/DurationEntry.h"

#include <QTest>

// Durations typed in seconds and tenths, as Set Duration, the transitions
// dialog and the Duration cell read them.
class TestDurationEntry : public QObject {
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms"); // -1: refused as no duration, -2: as out of range
        // clang-format off
        QTest::addRow("whole seconds")   << "4"         << 4000;
        QTest::addRow("tenths")          << "4.5"       << 4500;
        QTest::addRow("blanks around")   << " 12.3 "    << 12300;
        QTest::addRow("point, no tenth") << "4."        << 4000;
        QTest::addRow("tenth alone")     << ".5"        << 500;
        QTest::addRow("zero")            << "0"         << 0;
        QTest::addRow("largest")         << "2147483.6" << 2147483600;
        QTest::addRow("empty")           << ""          << -1;
        QTest::addRow("blank")           << "   "       << -1;
        QTest::addRow("hundredths")      << "4.55"      << -1;
        QTest::addRow("negative")        << "-1"        << -1;
        QTest::addRow("comma")           << "2,5"       << -1;
        QTest::addRow("words")           << "four"      << -1;
        QTest::addRow("just past")       << "2147483.7" << -2;
        QTest::addRow("many digits")     << "99999999999999999999" << -2;
        // clang-format on
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(int, ms);
        QString message;
        const std::optional<int> read = DurationEntry::Read(text, &message);
        if (ms >= 0) {
            QCOMPARE(read, std::optional<int>(ms));
            QVERIFY(message.isEmpty());
            // What the box shows for it reads back the same.
            QCOMPARE(DurationEntry::Read(DurationEntry::Text(ms)), std::optional<int>(ms));
            return;
        }
        QVERIFY(!read);
        QCOMPARE(message.contains(QStringLiteral("at most")), ms == -2);
    }
};

QTEST_MAIN(TestDurationEntry)
#include "tst_DurationEntry.moc"
