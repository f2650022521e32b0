// The unit's start-up: the cursors in the screen's table under their numbers, the column classes
// found by name for stored forms, and a use count that makes repeated calls harmless.

#include <gtest/gtest.h>

#include <QtGui/QCursor>

#include "grid/treelist/dxTLColumn.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/gui/Application.h"
#include "platform/gui/TestKit.h"

TEST(TreeListUnit, StartUpInstallsCursorsAndClasses) {
    TestKit::EnsureApplication();
    dxTLStartup();
    dxTLStartup();
    for (int index : {crdxTLDelete, crdxTLFullScroll, crdxTLHorScroll, crdxTLVerScroll, crdxTLUpScroll,
             crdxTLRightScroll, crdxTLDownScroll, crdxTLLeftScroll, crdxTLDragCopy, crdxTLMultiDragCopy}) {
        const QCursor cursor = Screen->GetCursors(index);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << index;
    }
    EXPECT_EQ(Screen->GetCursors(-1130).shape(), Screen->GetCursors(crDefault).shape()) << "no such slot";
    EXPECT_EQ(FindClass("TdxTreeListMaskColumn"), TdxTreeListMaskColumn::StaticClass());
    EXPECT_EQ(FindClass("TdxTreeListColumn"), TdxTreeListColumn::StaticClass());
    dxTLShutdown();
    EXPECT_TRUE(dxTLStarted()) << "the second start-up only counted";
    dxTLShutdown();
    EXPECT_FALSE(dxTLStarted());
    dxTLShutdown();
    EXPECT_FALSE(dxTLStarted());
}
