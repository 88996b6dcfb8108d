#include <VelGuiItem>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <testsupport.h>

class tst_VelGuiItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fields();
    void assignGivesTextIconAndHelp();
    void emptyIconNameClearsTheButtonIcon();
    void copiesAreIndependent();

private:
    QTemporaryDir m_themeDir;
};

// A one-icon theme, so that theme lookups find something on any machine.
void tst_VelGuiItem::initTestCase()
{
    QVERIFY(m_themeDir.isValid());
    const QString theme = m_themeDir.filePath(QStringLiteral("veltest"));
    QVERIFY(VelTest::writeFile(theme + QStringLiteral("/index.theme"),
                               "[Icon Theme]\nName=veltest\nDirectories=16x16\n\n"
                               "[16x16]\nSize=16\nType=Fixed\n"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/16x16")));
    QVERIFY(image.save(theme + QStringLiteral("/16x16/bookmark-new.png")));
    QIcon::setThemeSearchPaths({ m_themeDir.path() });
    QIcon::setThemeName(QStringLiteral("veltest"));
}

void tst_VelGuiItem::fields()
{
    const VelGuiItem empty;
    QVERIFY(empty.text().isEmpty());
    QVERIFY(empty.iconName().isEmpty());
    QVERIFY(!empty.hasIcon());
    QVERIFY(empty.icon().isNull());

    VelGuiItem item(QStringLiteral("&Add"), QStringLiteral("bookmark-new"), QStringLiteral("tip"),
                    QStringLiteral("what"));
    QCOMPARE(item.text(), QStringLiteral("&Add"));
    QCOMPARE(item.iconName(), QStringLiteral("bookmark-new"));
    QVERIFY(item.hasIcon());
    QVERIFY(!item.icon().isNull());
    QCOMPARE(item.icon().name(), QStringLiteral("bookmark-new"));
    QCOMPARE(item.toolTip(), QStringLiteral("tip"));
    QCOMPARE(item.whatsThis(), QStringLiteral("what"));

    item.setText(QStringLiteral("Other"));
    item.setIconName(QString());
    item.setToolTip(QString());
    item.setWhatsThis(QStringLiteral("more"));
    QCOMPARE(item.text(), QStringLiteral("Other"));
    QVERIFY(!item.hasIcon());
    QVERIFY(item.icon().isNull());
    QVERIFY(item.toolTip().isEmpty());
    QCOMPARE(item.whatsThis(), QStringLiteral("more"));
}

void tst_VelGuiItem::assignGivesTextIconAndHelp()
{
    QPushButton button(QStringLiteral("old"));
    VelGuiItem::assign(&button,
                       VelGuiItem(QStringLiteral("&Add"), QStringLiteral("bookmark-new"),
                                  QStringLiteral("Adds it"), QStringLiteral("Adds the page")));
    QCOMPARE(button.text(), QStringLiteral("&Add"));
    QCOMPARE(button.icon().name(), QStringLiteral("bookmark-new"));
    QVERIFY(!button.icon().isNull());
    QCOMPARE(button.toolTip(), QStringLiteral("Adds it"));
    QCOMPARE(button.whatsThis(), QStringLiteral("Adds the page"));
}

void tst_VelGuiItem::emptyIconNameClearsTheButtonIcon()
{
    QPushButton button;
    button.setIcon(QIcon::fromTheme(QStringLiteral("bookmark-new")));
    button.setToolTip(QStringLiteral("old tip"));
    QVERIFY(!button.icon().isNull());

    VelGuiItem::assign(&button, VelGuiItem(QStringLiteral("Update")));
    QCOMPARE(button.text(), QStringLiteral("Update"));
    QVERIFY(button.icon().isNull());
    QVERIFY(button.toolTip().isEmpty());
}

void tst_VelGuiItem::copiesAreIndependent()
{
    VelGuiItem original(QStringLiteral("One"), QStringLiteral("one"));
    VelGuiItem copy(original);
    copy.setText(QStringLiteral("Two"));
    copy.setIconName(QStringLiteral("two"));
    QCOMPARE(original.text(), QStringLiteral("One"));
    QCOMPARE(original.iconName(), QStringLiteral("one"));
    QCOMPARE(copy.text(), QStringLiteral("Two"));

    VelGuiItem assigned;
    assigned = original;
    original.setToolTip(QStringLiteral("tip"));
    QVERIFY(assigned.toolTip().isEmpty());
    QCOMPARE(assigned.text(), QStringLiteral("One"));
}

QTEST_MAIN(tst_VelGuiItem)
#include "tst_velguiitem.moc"
