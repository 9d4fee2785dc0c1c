#pragma once

// The Users tab of the settings page: every person of the database in one list sorted by last and
// first name, with the role flags, the user name, the hour cost and the e-mail; buttons to edit a
// person, create one and change a login password (the person dialogs do the work and the saving);
// and per row two copy icons: the server string the login form reads, and, when a web client is
// configured, the web client's sealed login link.
//
// Rights (SettingsRights.h): "New User" for administrators and service logins; "Edit User" and
// "Change Password" also for the row of the logged-in person (never a password for an imaginary
// person); each click asks again. The double click opens the edit dialog for every row (the
// dialog itself is read-only for others). The web-client icon shows only with a configured host
// and key material, and only to administrators and the person.
//
// Reached by: the settings page (Populate once, UpdateUserList on every selection, FillUserList
// after a reload). Main thread only; the scroll to the selected row is queued with the page as
// context.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "settings/page/TSettingsPageServices.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace quillon {

class INorvaneDataStore;
class INorvanePersonsItem;
class TNorvaneDataModule;
class TNorvaneProjectTree;
class TQuillonUserSettingsFrame;

class TUserListBoxItem final : public QWidget {
  Q_OBJECT

 public:
  TUserListBoxItem(TQuillonUserSettingsFrame& Page, std::shared_ptr<INorvanePersonsItem> PersonItem, QWidget* Parent);
  const std::shared_ptr<INorvanePersonsItem>& PersonItem() const { return personItem_; }
  void Update(INorvaneDataStore& DR, bool WebClientConfigured);
  QToolButton* CopyIcon() const { return copyIcon_; }
  QToolButton* OnlineIcon() const { return onlineIcon_; }
  QString CostText() const;
  // The Cost column's width in pixels; the page widens it to the longest cost of the list.
  void SetCostWidth(int Width);
  // What the Cost text needs to show whole, in pixels.
  int CostTextWidth() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TQuillonUserSettingsFrame& page_;
  std::shared_ptr<INorvanePersonsItem> personItem_;
  std::vector<QLabel*> labels_;
  std::vector<QWidget*> flags_;
  QToolButton* copyIcon_ = nullptr;
  QToolButton* onlineIcon_ = nullptr;
};

class TQuillonUserSettingsFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonUserSettingsFrame(TSettingsPageServices Services, QWidget* Parent = nullptr);

  void Populate(std::shared_ptr<TNorvaneDataModule> ADM, std::shared_ptr<INorvaneDataStore> DR,
                std::shared_ptr<TNorvaneProjectTree> APTree);
  void FillUserList();
  void UpdateUserList();
  void UpdateButtonAvailability();

  void bEditClick();
  void lbUsersDblClick();
  void bCreateNewClick();
  void bChangePasswordClick();
  // The two copy icons of a row; true when something was put on the clipboard.
  bool HandleCopyClick(TUserListBoxItem& Row);
  bool HandleCopyOnlineClick(TUserListBoxItem& Row);

  QListWidget* List() const { return lbUsers; }
  TUserListBoxItem* RowAt(int Index) const;
  TUserListBoxItem* RowOfPerson(int32_t PersonId) const;
  bool WebClientConfigured() const;

 private:
  std::shared_ptr<INorvanePersonsItem> SelectedRowPerson() const;

  TSettingsPageServices services_;
  std::shared_ptr<TNorvaneDataModule> adm_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::shared_ptr<INorvanePersonsItem> selectedPerson_;
  QListWidget* lbUsers = nullptr;
  QPushButton* bEdit = nullptr;
  QPushButton* bCreateNew = nullptr;
  QPushButton* bChangePassword = nullptr;
  // The "Cost" caption above the rows, as wide as the rows' Cost column.
  QLabel* costCaption_ = nullptr;
  // The page's least width with the Cost column at its specified 120 pixels.
  int baseMinimumWidth_ = 0;
};

}  // namespace quillon
