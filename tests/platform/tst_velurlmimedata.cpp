/*
 * Checks how URL lists and metadata are stored in a QMimeData and read back. An item can carry two
 * lists, the original URLs and local ones for the same files, and the reader chooses which it
 * prefers. The tests write through the setters, or by hand as another program would, and compare
 * what comes out.
 */
#include <VelUrlMimeData>

#include <QMimeData>
#include <QtTest>

class TestVelUrlMimeData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainUrlList();
    void originalAndLocalUrls();
    void handWrittenUriList();
    void metaData();
    void nothing();
};

void TestVelUrlMimeData::plainUrlList()
{
    QMimeData mime;
    const QList<QUrl> urls { QUrl(QStringLiteral("http://a/x%20y")),
                             QUrl(QStringLiteral("file:///tmp/b")) };
    // With no local list the same URLs must come back under either preference, and through
    // QMimeData itself.
    VelUrlMimeData::setUrls(urls, QList<QUrl>(), &mime);
    QCOMPARE(mime.urls(), urls);
    QCOMPARE(VelUrlMimeData::urlsFromMimeData(&mime), urls);
    QCOMPARE(VelUrlMimeData::urlsFromMimeData(&mime, VelUrlMimeData::PreferVelUrls), urls);
}

void TestVelUrlMimeData::originalAndLocalUrls()
{
    QMimeData mime;
    const QList<QUrl> original { QUrl(QStringLiteral("sftp://host/file")) };
    const QList<QUrl> local { QUrl::fromLocalFile(QStringLiteral("/tmp/file")) };
    VelUrlMimeData::setUrls(original, local, &mime);
    // The standard list holds the local URLs, so a program that knows only QMimeData gets paths it
    // can open.
    QCOMPARE(mime.urls(), local);
    QCOMPARE(VelUrlMimeData::urlsFromMimeData(&mime, VelUrlMimeData::PreferLocalUrls), local);
    QCOMPARE(VelUrlMimeData::urlsFromMimeData(&mime, VelUrlMimeData::PreferVelUrls), original);
    for (const QString &format : VelUrlMimeData::mimeDataTypes())
        QVERIFY2(mime.hasFormat(format), qPrintable(format));
}

void TestVelUrlMimeData::handWrittenUriList()
{
    QMimeData mime;
    // Mixes both line endings with a comment and a blank line, which are no URLs and must be
    // skipped. With no original list present, the preference for it falls back to this one.
    mime.setData(QStringLiteral("text/uri-list"),
                 "# a comment\r\nhttp://a/\r\n\r\nhttp://b/%C3%A9\n");
    QCOMPARE(VelUrlMimeData::urlsFromMimeData(&mime, VelUrlMimeData::PreferVelUrls),
             (QList<QUrl> { QUrl(QStringLiteral("http://a/")),
                            QUrl(QStringLiteral("http://b/\u00e9")) }));
}

void TestVelUrlMimeData::metaData()
{
    QMimeData mime;
    VelUrlMimeData::MetaDataMap in;
    in.insert(QStringLiteral("title"), QStringLiteral("A page"));
    // A key with an empty value must survive the trip and not be dropped.
    in.insert(QStringLiteral("empty"), QString());
    VelUrlMimeData::setMetaData(in, &mime);
    VelUrlMimeData::MetaDataMap out;
    // Called only for the map it fills; no URLs were set, and the metadata must be read all the
    // same.
    VelUrlMimeData::urlsFromMimeData(&mime, VelUrlMimeData::PreferLocalUrls, &out);
    QCOMPARE(out, in);
}

void TestVelUrlMimeData::nothing()
{
    QMimeData mime;
    mime.setText(QStringLiteral("not a url list"));
    // Plain text alone is not taken for a URL.
    QVERIFY(VelUrlMimeData::urlsFromMimeData(&mime, VelUrlMimeData::PreferVelUrls).isEmpty());
}

QTEST_GUILESS_MAIN(TestVelUrlMimeData)
#include "tst_velurlmimedata.moc"
