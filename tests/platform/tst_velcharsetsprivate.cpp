#include <VelCharsets>

#include "velcharsets_p.h"

#include <QTextCodec>
#include <QtTest>

// The reader's short cuts must give exactly what the codec and
// VelCharsets::resolveEntities() give, or decline.
class TestVelCharsetsPrivate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void utf8AsCodec_data();
    void utf8AsCodec();
    void inPlaceLeavesSharedCopies();
};

void TestVelCharsetsPrivate::utf8AsCodec_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("oneStep"); // whether the one-pass decoder takes it

    const QByteArray longAscii = "https://host.example.org/path/to/a/page.html?";
    QTest::newRow("ASCII") << QByteArray("plain title") << true;
    QTest::newRow("long ASCII with references")
        << longAscii + "id=1&amp;lang=de&#x41;&quot;" << true;
    // A reference at each place around the sixteen-byte steps.
    for (int at : { 0, 14, 15, 16, 17, 31, 32 }) {
        QByteArray bytes = longAscii;
        bytes.insert(at, "&lt;");
        QTest::addRow("reference at %d", at) << bytes << true;
    }
    QTest::newRow("reference cut by the end") << longAscii + "&am" << true;
    QTest::newRow("two, three and four bytes")
        << QByteArray("Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 \xd0\x9c") << true;
    QTest::newRow("non-ASCII after sixteen ASCII") << longAscii + "\xc3\xa9" << true;
    QTest::newRow("reference after non-ASCII") << QByteArray("\xc3\xa9&amp;\xc3\xa9") << true;
    QTest::newRow("non-ASCII where a name goes") << QByteArray("&\xc3\xa9;&a\xc3\xa9;") << true;
    QTest::newRow("numbers") << QByteArray("&#128512;&#150;&#0;&#xD800;&#x110000;") << true;
    QTest::newRow("names with two characters and above BMP")
        << QByteArray("&fjlig;&Afr;&nbsp;&apos;") << true;
    QTest::newRow("noncharacters")
        << QByteArray("\xef\xbf\xbe\xef\xb7\x90\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << true;

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("byte-order mark first") << QByteArray("\xef\xbb\xbftitle") << false;
    QTest::newRow("byte-order mark inside") << QByteArray("ti\xef\xbb\xbftle") << false;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << false;
    QTest::newRow("cut sequence at the end") << QByteArray("abc\xe6\x97") << false;
    QTest::newRow("cut sequence before ASCII") << QByteArray("\xe6\x97z") << false;
    QTest::newRow("overlong") << QByteArray("\xc0\xaf\xe0\x80\xaf") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("not UTF-8 at all") << QByteArray("\xff\xfe\xf8\x88") << false;
    QTest::newRow("Latin-1 after sixteen ASCII") << longAscii + "caf\xe9" << false;
}

void TestVelCharsetsPrivate::utf8AsCodec()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, oneStep);

    const QString expected
        = VelCharsets::resolveEntities(QTextCodec::codecForMib(106)->toUnicode(bytes));
    QString text = QStringLiteral("untouched");
    QCOMPARE(VelCharsetsPrivate::resolvedFromUtf8(bytes.constData(), bytes.size(), &text), oneStep);
    QCOMPARE(text, oneStep ? expected : QStringLiteral("untouched"));

    QString inPlace = QTextCodec::codecForMib(106)->toUnicode(bytes);
    VelCharsetsPrivate::resolveEntitiesInPlace(inPlace);
    QCOMPARE(inPlace, expected);
}

void TestVelCharsetsPrivate::inPlaceLeavesSharedCopies()
{
    const QString original = QStringLiteral("a &amp; b &lt;c&gt;");
    QString text = original; // shares the data
    VelCharsetsPrivate::resolveEntitiesInPlace(text);
    QCOMPARE(text, QStringLiteral("a & b <c>"));
    QCOMPARE(original, QStringLiteral("a &amp; b &lt;c&gt;"));
}

QTEST_GUILESS_MAIN(TestVelCharsetsPrivate)
#include "tst_velcharsetsprivate.moc"
