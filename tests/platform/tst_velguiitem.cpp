/*
 * Checks a value type that bundles a text, an icon name, a tooltip and a help text, and the static
 * function that puts such a bundle on a button. The tests read the fields back directly, then
 * through a QPushButton, and last through copies. An empty field is a value like the others:
 * assigning it clears what the button had.
 */
#include <VelGuiItem>

#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QTest>

#include <icontheme.h>

class TestVelGuiItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields();
    void assignGivesTextIconAndHelp();
    void emptyIconNameClearsTheButtonIcon();
    void copiesAreIndependent();

private:
    // A member, so it lives as long as the test object and the icon name resolves in each test
    // function.
    const VelTest::IconTheme m_theme { { QStringLiteral("bookmark-new") } };
};

void TestVelGuiItem::fields()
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
    // The icon follows the name: with the name emptied, hasIcon() turns false and icon() gives a
    // null icon, although one was there before.
    item.setIconName(QString());
    item.setToolTip(QString());
    item.setWhatsThis(QStringLiteral("more"));
    QCOMPARE(item.text(), QStringLiteral("Other"));
    QVERIFY(!item.hasIcon());
    QVERIFY(item.icon().isNull());
    QVERIFY(item.toolTip().isEmpty());
    QCOMPARE(item.whatsThis(), QStringLiteral("more"));
}

void TestVelGuiItem::assignGivesTextIconAndHelp()
{
    QPushButton button(QStringLiteral("old"));
    // The button starts with a text of its own, so the comparison shows that it was overwritten.
    VelGuiItem::assign(&button,
                       VelGuiItem(QStringLiteral("&Add"), QStringLiteral("bookmark-new"),
                                  QStringLiteral("Adds it"), QStringLiteral("Adds the page")));
    QCOMPARE(button.text(), QStringLiteral("&Add"));
    QCOMPARE(button.icon().name(), QStringLiteral("bookmark-new"));
    QVERIFY(!button.icon().isNull());
    QCOMPARE(button.toolTip(), QStringLiteral("Adds it"));
    QCOMPARE(button.whatsThis(), QStringLiteral("Adds the page"));
}

void TestVelGuiItem::emptyIconNameClearsTheButtonIcon()
{
    QPushButton button;
    // The button first gets an icon and a tooltip, for otherwise the checks for empty ones below
    // would pass without assign() doing anything.
    button.setIcon(QIcon::fromTheme(QStringLiteral("bookmark-new")));
    button.setToolTip(QStringLiteral("old tip"));
    QVERIFY(!button.icon().isNull());

    // Only the text is given, so the item's icon name and tooltip are empty and must replace the
    // old ones.
    VelGuiItem::assign(&button, VelGuiItem(QStringLiteral("Update")));
    QCOMPARE(button.text(), QStringLiteral("Update"));
    QVERIFY(button.icon().isNull());
    QVERIFY(button.toolTip().isEmpty());
}

void TestVelGuiItem::copiesAreIndependent()
{
    VelGuiItem original(QStringLiteral("One"), QStringLiteral("one"));
    // Here the copy is changed and the original must stay as it was.
    VelGuiItem copy(original);
    copy.setText(QStringLiteral("Two"));
    copy.setIconName(QStringLiteral("two"));
    QCOMPARE(original.text(), QStringLiteral("One"));
    QCOMPARE(original.iconName(), QStringLiteral("one"));
    QCOMPARE(copy.text(), QStringLiteral("Two"));

    VelGuiItem assigned;
    // The other direction: after an assignment the original is changed, and the assigned item must
    // keep its empty tooltip.
    assigned = original;
    original.setToolTip(QStringLiteral("tip"));
    QVERIFY(assigned.toolTip().isEmpty());
    QCOMPARE(assigned.text(), QStringLiteral("One"));
}

// QPushButton is a widget and needs a QApplication, so the main function without a GUI would not
// do.
QTEST_MAIN(TestVelGuiItem)
#include "tst_velguiitem.moc"
