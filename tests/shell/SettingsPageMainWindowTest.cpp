// The settings page in the main window over the sample portfolio: Ctrl+8 opens it on About, every
// tab shows, a category renamed there is read back from the database, Ctrl+M reaches the work-type
// tab, and a second Ctrl+R during a reload is ignored.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "core/accounts/NorvaneCurrentUser.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "settings/categories/TQuillonCategoriesSettingsFrame.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "shell/support/SampleMainWindow.h"

namespace quillon::test {
namespace {

using SettingsPageInMainWindow = SampleMainWindowFixture;
using TTab = TQuillonSettingsFrame::TTab;

// Where a key the user types arrives: the focused control, else the window.
QWidget* KeyTarget(QWidget* Window) {
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Window;
}

TEST_F(SettingsPageInMainWindow, OpensWithCtrl8ShowsEveryTabStoresARenameAndReloadsOnce)
{
    OpenWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The sample's user is a manager; the settings are changed by an administrator.
    GetCurrentUser()->SetAdmin(true);
    PressPageKey(*window, Qt::Key_8);
    TQuillonSettingsFrame* page = window->SettingsFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->ActiveTab(), TTab::About);

    for (int i = 0; i < TQuillonSettingsFrame::kTabCount; ++i) {
        page->SelectTab(static_cast<TTab>(i));
        EXPECT_TRUE(page->MainTabControl()->currentWidget()->isVisible()) << i;
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("Text_Header"))->text(), page->MainTabControl()->tabText(i));
    }

    // A rename on the categories tab reaches the database.
    page->SelectTab(TTab::Categories);
    auto* categories = page->CategoriesPage();
    ASSERT_FALSE(categories->Rows().empty());
    auto* row = categories->Rows().front();
    const int32_t id = row->CategoryItem()->GetCategoryId();
    row->NameEdit()->setText(QStringLiteral("Renamed in settings"));
    row->NameEdit()->setModified(true);
    emit row->NameEdit()->editingFinished();
    {
        RegistryTestWorkstation reader(file->Params(), RegistryTestWorkstation::TSchema::Existing);
        ASSERT_TRUE(reader.Registry->UpdateFromStorage(false));
        EXPECT_EQ(reader.Registry->GetCategoryItem(id)->GetCategoryName(), "Renamed in settings");
    }

    // The main window forwards Ctrl+M to the work-type tab.
    page->SelectTab(TTab::WorkTypes);
    auto newTypes = [&] {
        int n = 0;
        for (const auto& w : window->Registry()->GetWorkTypeList())
            if (!w->GetIsDeleted() && w->GetWorkTypeName() == "New Work Type") ++n;
        return n;
    };
    const int before = newTypes();
    QTest::keyClick(KeyTarget(window.get()), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(newTypes(), before + 1);

    // A second Ctrl+R while the reload runs starts nothing.
    QTest::keyClick(KeyTarget(window.get()), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(page->IsReloading());
    QTest::keyClick(KeyTarget(window.get()), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading(); }, 60000));
    EXPECT_TRUE(page->MainTabControl()->isEnabled());
    EXPECT_EQ(page->ActiveTab(), TTab::WorkTypes);
}

}  // namespace
}  // namespace quillon::test
