// A change of the system's number and currency settings reaches the grid: its currency
// columns take the locale's new format unless they have their own, also while a cell is
// being edited.

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include "tests/grid/dbgrid/DBGridFixture.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

using namespace dbgtest;

namespace {
// What the platform passes on when the desktop's regional settings change.
void SystemSettingsChanged() {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    TestKit::ProcessEvents();
}
}  // namespace

TEST_F(DBGridFixture, ASystemSettingsChangeReachesTheCurrencyColumnsAndEditor) {
    Fill(FiveCards());
    Col("Jmeno");
    auto* money = static_cast<TdxDBGridCurrencyColumn*>(Col("Body", nullptr, TdxDBGridCurrencyColumn::StaticClass()));
    auto* own = static_cast<TdxDBGridCurrencyColumn*>(Col("Body", nullptr, TdxDBGridCurrencyColumn::StaticClass()));
    own->SetDisplayFormat("0.0 Kč");
    OpenLoadAll();
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    // The money cell of the third card, opened by a click.
    TRect r;
    Grid->GetCellRect(Grid->Items(2), Grid->GetVisibleIndex(money->GetIndex()), r);
    TestKit::Click(Grid, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    if (!Grid->IsEditorShowing()) TestKit::Key(Qt::Key_Return);
    TestKit::ProcessEvents();
    auto* editor = dynamic_cast<TdxInplaceCurrencyEdit*>(Grid->GetInplaceEdit());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(Grid->IsEditorShowing());
    EXPECT_NE(money->GetDisplayFormat().find("Kč"), std::string::npos) << money->GetDisplayFormat();

    TRollback<std::string> currency(FormatSettings().CurrencyString, std::string("EUR"));
    EXPECT_EQ(money->GetDisplayFormat().find("EUR"), std::string::npos) << "nothing told it yet";
    SystemSettingsChanged();
    EXPECT_NE(money->GetDisplayFormat().find("EUR"), std::string::npos) << money->GetDisplayFormat();
    EXPECT_TRUE(Grid->IsEditorShowing()) << "the edit goes on";
    EXPECT_EQ(own->GetDisplayFormat(), "0.0 Kč") << "its own format stays";
}
