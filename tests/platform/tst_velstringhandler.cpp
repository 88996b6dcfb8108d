/*
 * Checks the shortening of a string to a given number of UTF-16 units by putting three dots in its
 * middle. One table gives exact results; the other uses characters of two units and checks rules
 * that any result must keep, namely the limit, whole pairs and little wasted room.
 */
#include <VelStringHandler>

#include <QtTest>

class TestVelStringHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csqueeze_data();
    void csqueeze();
    void neverSplitsSurrogatePairs_data();
    void neverSplitsSurrogatePairs();
};

void TestVelStringHandler::csqueeze_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxlen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "short" << 40 << "short";
    QTest::newRow("exactly max") << "0123456789" << 10 << "0123456789";
    // Ten units less three for the dots leave seven, of which the head gets four and the tail
    // three: "0123" and "89A".
    QTest::newRow("one over") << "0123456789A" << 10 << "0123...89A";
    QTest::newRow("long") << "The quick brown fox jumps over the lazy dog" << 20
                          << "The quick...lazy dog";
    QTest::newRow("empty") << "" << 5 << "";
    // Two units have no room for the dots, so the text is simply cut.
    QTest::newRow("tiny limit") << "abcdef" << 2 << "ab";
    QTest::newRow("zero limit") << "abcdef" << 0 << "";
}

void TestVelStringHandler::csqueeze()
{
    QFETCH(QString, text);
    QFETCH(int, maxlen);
    QFETCH(QString, expected);
    const QString squeezed = VelStringHandler::csqueeze(text, maxlen);
    QCOMPARE(squeezed, expected);
    QVERIFY(squeezed.length() <= maxlen);
}

void TestVelStringHandler::neverSplitsSurrogatePairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxlen");
    const QString face = QString::fromUtf8("\xF0\x9F\x99\x82"); // U+1F642, two UTF-16 units
    QTest::newRow("pairs everywhere") << face.repeated(30) << 40;
    // A limit of 41 leaves 38 units, 19 for each side. Both cuts would fall inside a pair, as 19
    // is odd.
    QTest::newRow("pairs odd limit") << face.repeated(30) << 41;
    QTest::newRow("pair at head edge")
        << QStringLiteral("abcdefghijklmnopqrs") + face + QStringLiteral("x").repeated(40) << 40;
    QTest::newRow("pair at tail edge")
        << QStringLiteral("x").repeated(40) + face + QStringLiteral("abcdefghijklmnopqrs") << 40;
    QTest::newRow("tiny limit") << face.repeated(3) << 3;
}

void TestVelStringHandler::neverSplitsSurrogatePairs()
{
    QFETCH(QString, text);
    QFETCH(int, maxlen);
    const QString squeezed = VelStringHandler::csqueeze(text, maxlen);
    QVERIFY(squeezed.length() <= maxlen);
    // Looks at both halves: a high surrogate needs a low one after it, and a low one needs a high
    // one before it.
    for (int i = 0; i < squeezed.length(); ++i) {
        if (squeezed.at(i).isHighSurrogate())
            QVERIFY2(i + 1 < squeezed.length() && squeezed.at(i + 1).isLowSurrogate(),
                     qPrintable(squeezed));
        if (squeezed.at(i).isLowSurrogate())
            QVERIFY2(i > 0 && squeezed.at(i - 1).isHighSurrogate(), qPrintable(squeezed));
    }
    if (maxlen > 3) {
        QVERIFY(squeezed.contains(QStringLiteral("...")));
        // Each of the two cuts may give up one unit to keep a pair whole. With 41 that makes 18 +
        // 3 + 18 = 39, just the lowest length allowed.
        QVERIFY(squeezed.length() >= maxlen - 2);
    }
}

QTEST_GUILESS_MAIN(TestVelStringHandler)
#include "tst_velstringhandler.moc"
