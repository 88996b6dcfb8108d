#include <VelCharsets>

#include "testsupport.h"

#include <QtTest>

class TestVelCharsets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyHtml4Entity();
    void resolves_data();
    void resolves();
    void leavesMalformedAsWritten_data();
    void leavesMalformedAsWritten();
    void noReferenceGivesSameText();
    void longTextResolvesEveryReference();
};

static QString fromCodePoints(std::initializer_list<char32_t> cps)
{
    QString s;
    for (char32_t cp : cps) {
        const uint u = cp;
        s += QString::fromUcs4(&u, 1);
    }
    return s;
}

void TestVelCharsets::everyHtml4Entity()
{
    QFile file(VelTest::testDataDir() + QStringLiteral("/html4-entities.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int count = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        QCOMPARE(parts.size(), 2);
        bool ok = false;
        const char32_t cp = parts.at(1).toUInt(&ok, 16);
        QVERIFY(ok);
        const QString reference = QLatin1Char('&') + parts.at(0) + QLatin1Char(';');
        const QString resolved
            = VelCharsets::resolveEntities(QStringLiteral("x") + reference + QStringLiteral("y"));
        QVERIFY2(resolved == QStringLiteral("x") + fromCodePoints({ cp }) + QStringLiteral("y"),
                 qPrintable(reference));
        ++count;
    }
    QCOMPARE(count, 253);
}

void TestVelCharsets::resolves_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("markup") << QStringLiteral("&lt;b&gt; &amp; &quot;q&quot; &apos;a&apos;")
                            << QStringLiteral("<b> & \"q\" 'a'");
    QTest::newRow("nbsp") << QStringLiteral("a&nbsp;b") << fromCodePoints({ 'a', 0xA0, 'b' });
    QTest::newRow("accents") << QStringLiteral("caf&eacute; &Auml;rger &ntilde;")
                             << QString::fromUtf8("café Ärger ñ");
    QTest::newRow("case matters") << QStringLiteral("&Eacute;&eacute;") << QString::fromUtf8("Éé");
    QTest::newRow("symbols") << QStringLiteral("&copy;&euro;&hellip;&mdash;&frac12;&sup2;")
                             << QString::fromUtf8("©€…—½²");
    QTest::newRow("later addition")
        << QStringLiteral("&check;&bigstar;") << fromCodePoints({ 0x2713, 0x2605 });
    QTest::newRow("upper-case AMP") << QStringLiteral("&AMP;") << QStringLiteral("&");
    QTest::newRow("two characters") << QStringLiteral("&NotNestedGreaterGreater;&fjlig;")
                                    << fromCodePoints({ 0x2AA2, 0x338, 'f', 'j' });
    QTest::newRow("above BMP by name") << QStringLiteral("&Afr;") << fromCodePoints({ 0x1D504 });
    QTest::newRow("no double decoding")
        << QStringLiteral("&amp;lt; &amp;amp;") << QStringLiteral("&lt; &amp;");
    QTest::newRow("adjacent") << QStringLiteral("&lt;&lt;&#65;&#x42;") << QStringLiteral("<<AB");
    QTest::newRow("decimal") << QStringLiteral("&#65;&#0065;&#9;") << QStringLiteral("AA\t");
    QTest::newRow("hex") << QStringLiteral("&#x41;&#X41;&#x00e9;") << QString::fromUtf8("AAé");
    QTest::newRow("above BMP") << QStringLiteral("&#x1F600;&#128512;")
                               << fromCodePoints({ 0x1F600, 0x1F600 });
    QTest::newRow("last code point")
        << QStringLiteral("&#x10FFFF;") << fromCodePoints({ 0x10FFFF });
    QTest::newRow("zero") << QStringLiteral("a&#0;b") << fromCodePoints({ 'a', 0xFFFD, 'b' });
    QTest::newRow("surrogate") << QStringLiteral("&#xD800;&#57343;")
                               << fromCodePoints({ 0xFFFD, 0xFFFD });
    QTest::newRow("out of range") << QStringLiteral("&#x110000;") << fromCodePoints({ 0xFFFD });
    QTest::newRow("huge number wraps nothing")
        << QStringLiteral("&#4294967361;&#x100000041;") << fromCodePoints({ 0xFFFD, 0xFFFD });
    QTest::newRow("windows-1252 range")
        << QStringLiteral("&#150;&#x92;&#128;") << fromCodePoints({ 0x2013, 0x2019, 0x20AC });
    QTest::newRow("unassigned windows-1252")
        << QStringLiteral("&#x81;") << fromCodePoints({ 0x81 });
    QTest::newRow("surrogate pairs in text kept")
        << QString::fromUtf8("😀 &amp; 😀") << QString::fromUtf8("😀 & 😀");
}

void TestVelCharsets::resolves()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(VelCharsets::resolveEntities(input), expected);
}

void TestVelCharsets::leavesMalformedAsWritten_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("lone ampersand") << QStringLiteral("AT&T & co &");
    QTest::newRow("empty name") << QStringLiteral("&;");
    QTest::newRow("no semicolon") << QStringLiteral("&amp &lt");
    QTest::newRow("semicolon later") << QStringLiteral("&amp b;");
    QTest::newRow("unknown name") << QStringLiteral("&unknown; &Amp; &AMPX;");
    QTest::newRow("space inside") << QStringLiteral("& amp; &am p;");
    QTest::newRow("name too long") << QStringLiteral("&abcdefghijklmnopqrstuvwxyzabcdefghij;");
    QTest::newRow("numeric without digits") << QStringLiteral("&#; &#x; &#X;");
    QTest::newRow("numeric without semicolon") << QStringLiteral("&#65 &#x41");
    QTest::newRow("numeric bad digits") << QStringLiteral("&#xZZ; &#12a; &#-1; &#+1;");
    QTest::newRow("hex digits in decimal") << QStringLiteral("&#1F;");
    QTest::newRow("non-ASCII name") << QString::fromUtf8("&éacute;");
    QTest::newRow("at end") << QStringLiteral("text&#");
}

void TestVelCharsets::leavesMalformedAsWritten()
{
    QFETCH(QString, input);
    QCOMPARE(VelCharsets::resolveEntities(input), input);
}

void TestVelCharsets::noReferenceGivesSameText()
{
    QCOMPARE(VelCharsets::resolveEntities(QString()), QString());
    const QString plain = QString::fromUtf8("Plain title; with semicolons # and 中文");
    QCOMPARE(VelCharsets::resolveEntities(plain), plain);
}

void TestVelCharsets::longTextResolvesEveryReference()
{
    QString input;
    QString expected;
    for (int i = 0; i < 20000; ++i) {
        input += QStringLiteral("x&amp;&#x3C;");
        expected += QStringLiteral("x&<");
    }
    QCOMPARE(VelCharsets::resolveEntities(input), expected);
}

QTEST_GUILESS_MAIN(TestVelCharsets)
#include "tst_velcharsets.moc"
