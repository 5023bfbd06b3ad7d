/*
 * Tests list-widget helpers on a fixture of three items a, b and c with user data 1, 2 and 3, plus
 * an empty list for edge cases. Items renders each row as text followed by data, so one string
 * shows both the order and which data moved with which text.
 */
#include "support/ui/list_ops.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Texts and data of every item as "a1 b2 c3".
QString Items(const QListWidget& list) {
    QStringList items;
    for (int row = 0; row < list.count(); ++row)
        items << list.item(row)->text() +
                     QString::number(list.item(row)->data(Qt::UserRole).toInt());
    return items.join(' ');
}

class ListTest : public ::testing::Test {
protected:
    ListTest() {
        // Items created with the list as parent are owned by it.
        for (int i = 0; i < 3; ++i)
            (new QListWidgetItem(QString(QChar('a' + i)), &list))->setData(Qt::UserRole, i + 1);
    }
    QListWidget list;
    QListWidget empty;
};

TEST_F(ListTest, MoveSwapsWithANeighbourOnlyWhenThereIsOne) {
    list.setCurrentRow(2);
    int rowChanges = 0; // the window loads a record on each change
    QObject::connect(&list, &QListWidget::currentRowChanged, [&] { ++rowChanges; });
    ListMoveItem(&list, 1);
    // One move changes the current row exactly once.
    EXPECT_EQ(rowChanges, 1);
    EXPECT_EQ(Items(list), "a1 c3 b2");
    // ListItemDataValue gives the data of the current item, which follows the moved c.
    EXPECT_EQ(ListItemDataValue(&list), 3);
    list.setCurrentRow(0);
    // From row 0, direction 2 moves a down one place, and the current row follows it.
    ListMoveItem(&list, 2);
    EXPECT_EQ(Items(list), "c3 a1 b2");
    EXPECT_EQ(list.currentRow(), 1);
    list.setCurrentRow(0);
    ListMoveItem(&list, 1); // nothing above the first
    list.setCurrentRow(2);
    ListMoveItem(&list, 0); // nothing below the last
    EXPECT_EQ(Items(list), "c3 a1 b2");
    // Moving in an empty list must do nothing.
    ListMoveItem(&empty, 1);
}

TEST_F(ListTest, RemoveSelectsTheNextTheNewLastOrNothing) {
    list.setCurrentRow(-1);
    ListRemoveItem(&list); // nothing selected: nothing removed
    list.setCurrentRow(0);
    list.item(0)->setSelected(false); // current but unselected: the user sees no choice
    ListRemoveItem(&list);
    // Nothing was removed, and with no item selected the value reads as 0.
    EXPECT_EQ(ListItemDataValue(&list), 0);
    list.setCurrentRow(1);
    ListRemoveItem(&list);
    EXPECT_EQ(Items(list), "a1 c3");
    // Removing the middle item selects the one that took its row, c with data 3.
    EXPECT_EQ(ListItemDataValue(&list), 3);
    ListRemoveItem(&list);
    // Removing the last row selects the new last row.
    EXPECT_EQ(list.currentRow(), 0);
    ListRemoveItem(&list);
    // Removing the only item leaves no current row, and the value reads as 0.
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(ListItemDataValue(&list), 0);
    ListRemoveItem(&list);
}

TEST_F(ListTest, SelectByDataFindsTheFirstMatchOrClears) {
    (new QListWidgetItem("twin", &list))->setData(Qt::UserRole, 2);
    ListSelectItemData(&list, 2);
    EXPECT_EQ(list.currentRow(), 1);
    ListSelectItemData(&list, 42);
    // No match clears the selection.
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(ListItemDataValue(&list), 0);
}

} // namespace
} // namespace quorvel
