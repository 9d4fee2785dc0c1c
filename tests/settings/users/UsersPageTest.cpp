// The users tab with real widgets over SQLite: the row order, the cost column, the copy icons and
// the copied server string, the web-client link only when configured and only for whom it may
// show, and the buttons by rights (a password change never for an imaginary person).

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

#include "core/sealing/SodiumBox.h"
#include "model/reference/NorvaneHourCost.h"
#include "settings/support/SettingsPageTestSupport.h"
#include "settings/users/TQuillonUserSettingsFrame.h"
#include "settings/users/UserListRules.h"

namespace quillon {
namespace {

using test::SettingsPageTest;
using test::TSettingsLogin;

// Adds two helpers to the shared settings fixture. The tests follow one order: add the persons,
// log in, construct the page, then Populate it, since the rows and rights under test come from the
// state at that point.
class UsersPageTest : public SettingsPageTest {
 protected:
  // Reads the rows from top to bottom as the user sees them, which is why hidden ones are left
  // out.
  std::vector<std::string> ShownLastFirst(const TQuillonUserSettingsFrame& Page) {
    std::vector<std::string> shown;
    for (int i = 0; i < Page.List()->count(); ++i) {
      if (Page.List()->item(i)->isHidden()) continue;
      auto* row = Page.RowAt(i);
      if (row->PersonItem()->GetImaginary()) continue;  // the database's own
      shown.push_back(row->PersonItem()->GetLastName() + "," + row->PersonItem()->GetFirstName());
    }
    return shown;
  }
  // Finds the row by person id because its position depends on the sorting. If no row matches, the
  // selection stays as it was.
  void SelectPerson(TQuillonUserSettingsFrame& Page, int32_t PersonId) {
    for (int i = 0; i < Page.List()->count(); ++i)
      if (Page.RowAt(i)->PersonItem()->GetPersonID() == PersonId) Page.List()->setCurrentRow(i);
  }
};

TEST_P(UsersPageTest, RowsAreOrderedByLastThenFirstNameAndDeletedOnesHide) {
  // Added in an order that differs from the expected one: Ahl must move to the front, and the two
  // Bergs are then decided by first name, Al before Bo.
  AddPerson("B2", "Bo", "Berg");
  AddPerson("A1", "Al", "Berg");
  AddPerson("C1", "Cy", "Ahl");
  auto gone = AddPerson("G1", "Gus", "Gone");
  gone->SetIsDeleted(true);
  // The expected list is exact and has no entry for a logged-in person, so this login must not
  // bring a visible row of its own.
  LoginAs(TSettingsLogin::Service);
  TQuillonUserSettingsFrame page(services_);
  page.Populate(nullptr, Store(), nullptr);
  EXPECT_EQ(ShownLastFirst(page), (std::vector<std::string>{"Ahl,Cy", "Berg,Al", "Berg,Bo"}));
}

TEST_P(UsersPageTest, CostColumnAndCopyIcons) {
  auto cost = Registry().NewHourCostItem();
  cost->SetHourCost(120);
  cost->SetCostCategory("Senior");
  auto withCost = AddPerson("WC", "With", "Cost");
  withCost->SetHourCostId(cost->GetHourCostId());
  withCost->SetUserName("with.cost");
  auto without = AddPerson("NC", "No", "Cost");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  LoginAs(TSettingsLogin::Service);
  TQuillonUserSettingsFrame page(services_);
  page.Populate(nullptr, Store(), nullptr);
  // Qt reports a child as visible only when its parents are shown, so without this call each
  // isVisible() check below would give false.
  page.show();
  TUserListBoxItem* rowWith = page.RowOfPerson(withCost->GetPersonID());
  TUserListBoxItem* rowWithout = page.RowOfPerson(without->GetPersonID());
  // Only the category and the opening bracket are compared, which keeps the test independent of
  // how the amount is formatted.
  EXPECT_TRUE(rowWith->CostText().startsWith(QStringLiteral("Senior (")));
  EXPECT_EQ(rowWithout->CostText(), QStringLiteral("-"));
  EXPECT_TRUE(rowWith->CopyIcon()->isVisible());
  EXPECT_FALSE(rowWithout->CopyIcon()->isVisible());
  // No web client configured: no link for anybody.
  EXPECT_FALSE(rowWith->OnlineIcon()->isVisible());
  EXPECT_FALSE(page.HandleCopyOnlineClick(*rowWith));
  ASSERT_TRUE(page.HandleCopyClick(*rowWith));
  // The user name is the last filled field. Empty fields keep their semicolons, so the positions
  // stay fixed.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("thequillon:TheQuillon;;;;with.cost;"));
}

TEST_P(UsersPageTest, TheWebClientLinkShowsOnlyWhenConfiguredAndToWhomItMay) {
  ASSERT_TRUE(SodiumLibraryAvailable());
  std::string receiverPublic, receiverSecret, senderPublic, senderSecret;
  // Two key pairs are needed: the page seals with the receiver's public and the sender's secret
  // key, and the test opens with the opposite halves.
  ASSERT_TRUE(SodiumBoxGenerateKeyPair(receiverPublic, receiverSecret));
  ASSERT_TRUE(SodiumBoxGenerateKeyPair(senderPublic, senderSecret));
  services_.WebClientHost = QStringLiteral("https://web.example");
  // The keys are captured by copy, so the callback does not depend on the local variables.
  services_.WebClientKeyMaterial = [=] {
    return TSettingsWebClientKeys{QStringLiteral("KEY"), receiverPublic, senderPublic, senderSecret};
  };
  auto other = AddPerson("OT", "Ot", "Her");
  // The quote and the brace would break the payload if the name were pasted into the JSON without
  // escaping.
  other->SetUserName("o\"ther}");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  for (const TSettingsLogin login : {TSettingsLogin::User, TSettingsLogin::Administrator}) {
    SCOPED_TRACE(test::LoginName(login));
    LoginAs(login);
    TQuillonUserSettingsFrame page(services_);
    page.Populate(nullptr, Store(), nullptr);
    page.show();
    TUserListBoxItem* row = page.RowOfPerson(other->GetPersonID());
    // The row belongs to somebody else, so an ordinary user gets no link, while an administrator
    // does.
    const bool mayShow = login == TSettingsLogin::Administrator;
    EXPECT_EQ(row->OnlineIcon()->isVisible(), mayShow);
    EXPECT_EQ(page.HandleCopyOnlineClick(*row), mayShow);
    // Nothing was copied for this login, so the clipboard holds no link to take apart.
    if (!mayShow) continue;
    const QUrl link(QApplication::clipboard()->text());
    EXPECT_EQ(link.path(), QStringLiteral("/online/login"));
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("DBKey")), QStringLiteral("KEY"));
    // The receiver opens the payload: JSON that keeps the quote and the brace inside the value.
    TSodiumBox box;
    // The link carries hex while the box expects base64, so the bytes are re-encoded: "ff" becomes
    // the byte 0xFF and then "/w==".
    box.Nonce = QByteArray::fromHex(query.queryItemValue(QStringLiteral("Nonce")).toLatin1()).toBase64().toStdString();
    box.CryptoMessage =
        QByteArray::fromHex(query.queryItemValue(QStringLiteral("Data")).toLatin1()).toBase64().toStdString();
    box.PublicKey = senderPublic;
    std::string plain;
    ASSERT_TRUE(SodiumBoxDecrypt(box, receiverSecret, plain));
    EXPECT_EQ(QString::fromStdString(plain), WebClientPayload(QStringLiteral("KEY"), {}, {}, QStringLiteral("o\"ther}")));
    // The literal pins the exact text, key order and escaping included. Comparing with
    // WebClientPayload alone would let a change in that function pass unnoticed.
    EXPECT_EQ(plain, R"({"DBKey":"KEY","IP":"","Port":"","User":"o\"ther}"})");
  }
}

TEST_P(UsersPageTest, ButtonsFollowTheRightsAndTheImaginaryPersonHasNoPasswordChange) {
  auto imaginary = AddPerson("IM", "Imag", "Inary");
  imaginary->SetImaginary(true);
  auto other = AddPerson("OT", "Ot", "Her");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  struct TCase {
    const char* Name;
    TSettingsLogin Login;
    const char* Selected;  // "self", "other", "imaginary"
    bool NewUser, Edit, Password;
  };
  // An ordinary user may edit only their own row and create nobody. The imaginary person can be
  // edited, but not even an administrator may change its password.
  const TCase cases[] = {
      {"AdminOnOther", TSettingsLogin::Administrator, "other", true, true, true},
      {"AdminOnImaginary", TSettingsLogin::Administrator, "imaginary", true, true, false},
      {"UserOnSelf", TSettingsLogin::User, "self", false, true, true},
      {"UserOnOther", TSettingsLogin::User, "other", false, false, false},
      {"ServiceOnImaginary", TSettingsLogin::Service, "imaginary", true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto self = LoginAs(c.Login);
    TQuillonUserSettingsFrame page(services_);
    page.Populate(nullptr, Store(), nullptr);
    const std::string selected = c.Selected;
    // Only the chosen branch is evaluated, so self is dereferenced just in the case that selects
    // "self".
    SelectPerson(page, selected == "self"    ? self->GetPersonID()
                       : selected == "other" ? other->GetPersonID()
                                             : imaginary->GetPersonID());
    // Buttons are found by object name. A renamed button would give a null pointer here, not a
    // failed expectation.
    EXPECT_EQ(page.findChild<QPushButton*>("bCreateNew")->isEnabled(), c.NewUser);
    EXPECT_EQ(page.findChild<QPushButton*>("bEdit")->isEnabled(), c.Edit);
    EXPECT_EQ(page.findChild<QPushButton*>("bChangePassword")->isEnabled(), c.Password);
    calls_.clear();
    // The handlers are called directly, past the disabled buttons, so each must check the rights
    // itself. The expected list below follows this calling order; for "UserOnOther" it is empty.
    page.bChangePasswordClick();
    page.bEditClick();
    page.bCreateNewClick();
    std::vector<std::string> expected;
    if (c.Password) expected.push_back("password");
    if (c.Edit) expected.push_back("edit person");
    if (c.NewUser) expected.push_back("create person");
    EXPECT_EQ(calls_, expected);
    // The double click opens the dialog for every row (read-only for others).
    calls_.clear();
    SelectPerson(page, other->GetPersonID());
    page.lbUsersDblClick();
    EXPECT_EQ(calls_, (std::vector<std::string>{"edit person"}));
    // The selection must still be on the same person after the dialog call.
    EXPECT_EQ(page.RowAt(page.List()->currentRow())->PersonItem()->GetPersonID(), other->GetPersonID());
  }
}

TEST_P(UsersPageTest, TheDemoProgramRefusesPasswordChangesWithItsMessage) {
  services_.DemoEdition = true;
  LoginAs(TSettingsLogin::Administrator);
  TQuillonUserSettingsFrame page(services_);
  page.Populate(nullptr, Store(), nullptr);
  // Any row will do, since the demo refuses whoever is selected.
  page.List()->setCurrentRow(0);
  page.bChangePasswordClick();
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("Not possible to change password in demo."));
  // The message replaces the password dialog, so no call may be recorded.
  EXPECT_TRUE(calls_.empty());
}

// The TEST_P cases run only through this instantiation, here for SQLite alone.
INSTANTIATE_TEST_SUITE_P(Dialects, UsersPageTest, ::testing::Values(db::Dialect::SQLite),
                         [](const auto& Info) { return test::DialectName(Info.param); });

}  // namespace
}  // namespace quillon
