/*
 * Shows the database's persons as a list of custom-drawn rows and lets the user edit them, create
 * them, change passwords and copy login links. Populate hands in the data, FillUserList builds one
 * TUserListBoxItem per person, and each row reads its person in Update and sends its icon clicks
 * back to the page. The dialogs come from outside through services_. After a dialog the whole list
 * is rebuilt, so the selection is carried across by selectedPerson_ and no row pointer may be kept
 * over a refill. Rights are asked for when the buttons are set and again when a click is handled.
 */
#include "settings/users/TQuillonUserSettingsFrame.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/sealing/SodiumBox.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/data/SettingsRights.h"
#include "settings/users/UserListRules.h"
#include "widgets/MessageService.h"
#include "widgets/QuillonServerString.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon {

namespace {

// Used for the row widget and for its list item's size hint; the two have to agree or rows overlap
// or leave gaps.
constexpr int kUserRowHeight = 24;

// One table drives both the header captions and the row cells, which keeps them in the same order
// and width. Caption also serves as the cell's object name, so changing one means changing the
// matching lookup in Update.
struct TColumn {
  const char* Caption;
  int Width;
  const char* Hint;
};

// The columns after the symbol, left to right.
constexpr TColumn kColumns[] = {
    {"Initials", 40, nullptr},
    {"Last Name", 120, nullptr},
    {"First Name", 120, nullptr},
    {"Dev", 30, "Developer: User can be scheduled and assigned to activities."},
    {"Man", 30, "Manager: User can be assigned to and manage projects."},
    {"Adm", 30, "Administrator: User can manage system settings, updates and delete data."},
    {"Vac", 30, "Vacant: Account not connected to a real person."},
    {"Team", 30, nullptr},
    {"Regular", 50, nullptr},
    {"UserName", 120, "Log in user name. Blank if user can not log in."},
    {"Cost", 120, nullptr},
    {"e-mail", 300, nullptr},
};
// No widget stands in this space; the rows leave it free as a left margin and paintEvent draws the
// symbol there.
constexpr int kSymbolWidth = 30;

// The icon's short feedback after a copy: it fades in from transparent; the effect goes afterwards.
void FlashCopyIcon(QWidget* Icon) {
  // The icon takes ownership of the effect and deletes the one set before, and the animation is a
  // child of its effect. A second click during a fade therefore drops the old fade and starts a
  // new one.
  auto* effect = new QGraphicsOpacityEffect(Icon);
  Icon->setGraphicsEffect(effect);
  auto* animation = new QPropertyAnimation(effect, "opacity", effect);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(300);
  QObject::connect(animation, &QPropertyAnimation::finished, Icon, [Icon] { Icon->setGraphicsEffect(nullptr); });
  animation->start();
}

// Hex digits need no escaping in a link, unlike the +, / and = of Base64. "AQI=" is the bytes 01
// 02 and becomes "0102".
QString HexOfBase64(const std::string& Base64) {
  return QString::fromLatin1(QByteArray::fromBase64(QByteArray::fromStdString(Base64)).toHex());
}

}  // namespace

// --- Row ---

TUserListBoxItem::TUserListBoxItem(TQuillonUserSettingsFrame& Page, std::shared_ptr<INorvanePersonsItem> PersonItem,
                                   QWidget* Parent)
    : QWidget(Parent), page_(Page), personItem_(std::move(PersonItem)) {
  // The cells are made empty here; Update fills them and has to run before the row is of use.
  setObjectName(QStringLiteral("TUserListBoxItem"));
  setFixedHeight(kUserRowHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kSymbolWidth + 4, 0, 4, 0);
  layout->setSpacing(4);
  for (const TColumn& column : kColumns) {
    const QString caption = QString::fromLatin1(column.Caption);
    // A width of 30 is what makes a column a check box, with "Regular" the one exception. Giving a
    // text column that width, or a flag column another, makes the wrong kind of widget, and
    // Update's typed findChild then finds nothing.
    const bool flag = column.Width == 30 || caption == QLatin1String("Regular");
    if (flag) {
      auto* box = new QCheckBox(this);
      box->setObjectName(caption);
      box->setFixedWidth(column.Width);
      // The check boxes only show the flags.
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      box->setFocusPolicy(Qt::NoFocus);
      flags_.push_back(box);
      layout->addWidget(box);
    } else {
      auto* label = new QLabel(this);
      label->setObjectName(caption);
      label->setFixedWidth(column.Width);
      labels_.push_back(label);
      layout->addWidget(label);
    }
  }
  layout->addStretch(1);
  copyIcon_ = new QToolButton(this);
  copyIcon_->setObjectName(QStringLiteral("CopyIcon"));
  copyIcon_->setIcon(QIcon(QStringLiteral(":/widgets/icons/Copy.svg")));
  copyIcon_->setToolTip(QStringLiteral("Copy application login link to clippboard."));
  copyIcon_->setAccessibleName(QStringLiteral("Copy application login link to clippboard."));
  onlineIcon_ = new QToolButton(this);
  onlineIcon_->setObjectName(QStringLiteral("OnlineIcon"));
  onlineIcon_->setIcon(QIcon(QStringLiteral(":/widgets/icons/OpenExternal.svg")));
  onlineIcon_->setToolTip(QStringLiteral("Copy login link for The Quillon Online login link to clippboard."));
  onlineIcon_->setAccessibleName(QStringLiteral("Copy login link for The Quillon Online login link to clippboard."));
  for (QToolButton* icon : {copyIcon_, onlineIcon_}) {
    icon->setFixedSize(20, 20);
    icon->setAutoRaise(true);
    layout->addWidget(icon);
  }
  // The row holds the page by reference. That works because rows are children of the page's list
  // and so do not outlive the page.
  connect(copyIcon_, &QToolButton::clicked, this, [this] { page_.HandleCopyClick(*this); });
  connect(onlineIcon_, &QToolButton::clicked, this, [this] { page_.HandleCopyOnlineClick(*this); });
}

QString TUserListBoxItem::CostText() const { return findChild<QLabel*>(QStringLiteral("Cost"))->text(); }

void TUserListBoxItem::SetCostWidth(int Width) { findChild<QLabel*>(QStringLiteral("Cost"))->setFixedWidth(Width); }

// The width the label needs to show its text uncut: the text's advance, the contents margins, the
// label's own margin on both sides and 2 pixels to spare. Meaningful only after Update has set the
// text.
int TUserListBoxItem::CostTextWidth() const {
  const QLabel* cost = findChild<QLabel*>(QStringLiteral("Cost"));
  const QMargins margins = cost->contentsMargins();
  return cost->fontMetrics().horizontalAdvance(cost->text()) + margins.left() + margins.right() + 2 * cost->margin() + 2;
}

// Copies the person's present values into the cells. The names given to the two helpers must be
// captions from kColumns, as the found widget is used without a null test.
void TUserListBoxItem::Update(INorvaneDataStore& DR, bool WebClientConfigured) {
  const INorvanePersonsItem& p = *personItem_;
  auto text = [this](const char* Name, const std::string& Value) {
    findChild<QLabel*>(QString::fromLatin1(Name))->setText(QString::fromStdString(Value));
  };
  auto flag = [this](const char* Name, bool Value) { findChild<QCheckBox*>(QString::fromLatin1(Name))->setChecked(Value); };
  text("Initials", p.GetInitials());
  text("Last Name", p.GetLastName());
  text("First Name", p.GetFirstName());
  flag("Dev", p.GetDeveloper());
  flag("Man", p.GetManager());
  flag("Adm", p.GetAdmin());
  flag("Vac", p.GetVacant());
  flag("Team", p.GetTeam());
  flag("Regular", p.GetRegular());
  text("UserName", p.GetUserName());
  text("e-mail", p.GetEMail());
  // Stays empty when the person has no hour cost (an id below 1) and when the registry does not
  // know the id. UserCostText receives the id as well, so it can tell these cases apart.
  std::optional<std::pair<QString, QString>> cost;
  if (p.GetHourCostId() >= 1)
    if (const auto item = DR.GetHourCostItem(p.GetHourCostId()))
      cost = std::make_pair(QString::fromStdString(item->GetCostCategory()),
                            QString::fromStdString(FormatCurrencyValue(true, float(item->GetHourCost()))));
  QLabel* costLabel = findChild<QLabel*>(QStringLiteral("Cost"));
  costLabel->setText(UserCostText(p.GetHourCostId(), cost));
  costLabel->setToolTip(costLabel->text());
  const bool hasUserName = !p.GetUserName().empty();
  copyIcon_->setVisible(hasUserName);
  onlineIcon_->setVisible(ShowsWebClientLink(WebClientConfigured, hasUserName, CurrentSettingsViewer(), p.GetPersonID()));
  // The symbol is painted from the person and not held in a child widget, so a changed colour or
  // shape shows only after a repaint.
  update();
}

void TUserListBoxItem::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // With a row height of 24 this is 24 wide and 20 high; a corner radius of half the height, 10,
  // gives it round ends.
  const QRectF symbol(4, 2, kSymbolWidth - 6, height() - 4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(NorvaneZephraSymbolHelper_PersonColour(*personItem_)));
  p.drawRoundedRect(symbol, symbol.height() / 2, symbol.height() / 2);
  if (const auto path = NorvaneZephraSymbolHelper_PersonPath(personItem_.get())) {
    const QRectF bounds = path->boundingRect();
    // An empty path would mean a division by zero in the scale below.
    if (bounds.width() > 0 && bounds.height() > 0) {
      // The smaller ratio keeps the proportions and fits both ways: for a 36 by 16 path,
      // min(18/36, 16/16) = 0.5 draws it 18 by 8.
      const double scale = std::min((symbol.width() - 6) / bounds.width(), (symbol.height() - 4) / bounds.height());
      // The painter applies these to the path in reverse: its centre goes to the origin, it is
      // scaled there, then moved to the symbol's centre.
      p.translate(symbol.center());
      p.scale(scale, scale);
      p.translate(-bounds.center());
      // Black at about half opacity, so the figure appears as a darker shade of whatever colour
      // the person has.
      p.setBrush(QColor::fromRgba(0x80000000));
      p.drawPath(*path);
    }
  }
}

// --- Page ---

TQuillonUserSettingsFrame::TQuillonUserSettingsFrame(TSettingsPageServices Services, QWidget* Parent)
    : QWidget(Parent), services_(std::move(Services)) {
  setObjectName(QStringLiteral("TQuillonUserSettingsFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  bEdit = new QPushButton(QStringLiteral("Edit User"), this);
  bEdit->setObjectName(QStringLiteral("bEdit"));
  bCreateNew = new QPushButton(QStringLiteral("New User"), this);
  bCreateNew->setObjectName(QStringLiteral("bCreateNew"));
  bChangePassword = new QPushButton(QStringLiteral("Change Password"), this);
  bChangePassword->setObjectName(QStringLiteral("bChangePassword"));
  for (QPushButton* b : {bEdit, bCreateNew, bChangePassword}) {
    b->setFixedWidth(120);
    bar->addWidget(b);
  }
  layout->addLayout(bar);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(kSymbolWidth + 8, 0, 4, 0);
  header->setSpacing(4);
  for (const TColumn& column : kColumns) {
    auto* caption = new QLabel(QString::fromLatin1(column.Caption), this);
    caption->setFixedWidth(column.Width);
    // Kept because FillUserList widens this caption together with the Cost cells.
    if (QLatin1String(column.Caption) == QLatin1String("Cost")) costCaption_ = caption;
    if (column.Hint != nullptr) caption->setToolTip(QString::fromLatin1(column.Hint));
    header->addWidget(caption);
  }
  header->addStretch(1);
  layout->addLayout(header);
  // Wide enough for every column; a narrower window scrolls the page.
  int columnsWidth = kSymbolWidth + 8 + 2 * 24 + 24;
  for (const TColumn& column : kColumns) columnsWidth += column.Width + 4;
  baseMinimumWidth_ = columnsWidth;
  setMinimumWidth(columnsWidth);
  lbUsers = new QListWidget(this);
  lbUsers->setObjectName(QStringLiteral("lbUsers"));
  lbUsers->setAlternatingRowColors(true);
  lbUsers->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(lbUsers, 1);

  connect(bEdit, &QPushButton::clicked, this, [this] { bEditClick(); });
  connect(bCreateNew, &QPushButton::clicked, this, [this] { bCreateNewClick(); });
  connect(bChangePassword, &QPushButton::clicked, this, [this] { bChangePasswordClick(); });
  connect(lbUsers, &QListWidget::itemDoubleClicked, this, [this] { lbUsersDblClick(); });
  connect(lbUsers, &QListWidget::currentRowChanged, this, [this] { UpdateButtonAvailability(); });
  // Needed beside currentRowChanged, which is not emitted for a click on the row that is already
  // current.
  connect(lbUsers, &QListWidget::itemClicked, this, [this] { UpdateButtonAvailability(); });
}

// Takes over the data sources and builds the list. Until dr_ is set the list stays empty, and the
// handlers that open a dialog do nothing that needs it.
void TQuillonUserSettingsFrame::Populate(std::shared_ptr<TNorvaneDataModule> ADM, std::shared_ptr<INorvaneDataStore> DR,
                                         std::shared_ptr<TNorvaneProjectTree> APTree) {
  adm_ = std::move(ADM);
  dr_ = std::move(DR);
  tree_ = std::move(APTree);
  FillUserList();
  UpdateButtonAvailability();
}

// The order matters: the key function is tested before it is called, and it is not called at all
// without a host.
bool TQuillonUserSettingsFrame::WebClientConfigured() const {
  return !services_.WebClientHost.isEmpty() && services_.WebClientKeyMaterial &&
         services_.WebClientKeyMaterial().IsValid();
}

void TQuillonUserSettingsFrame::FillUserList() {
  lbUsers->setUpdatesEnabled(false);
  lbUsers->clearSelection();
  // Removes the items along with their row widgets, so any TUserListBoxItem pointer taken before
  // this call must not be used afterwards.
  lbUsers->clear();
  if (dr_) {
    auto persons = dr_->GetPersonsList();
    // Has to come before the sort, whose comparison dereferences both persons.
    persons.erase(std::remove(persons.begin(), persons.end(), nullptr), persons.end());
    // Stable, so persons for whom UserRowLess sees no difference keep the registry's order.
    std::stable_sort(persons.begin(), persons.end(), [](const auto& a, const auto& b) {
      return UserRowLess(QString::fromStdString(a->GetLastName()), QString::fromStdString(a->GetFirstName()),
                         QString::fromStdString(b->GetLastName()), QString::fromStdString(b->GetFirstName()));
    });
    // Asked once for the whole fill, since each call may fetch the key material.
    const bool web = WebClientConfigured();
    for (const auto& person : persons) {
      auto* item = new QListWidgetItem(lbUsers);
      item->setSizeHint(QSize(0, kUserRowHeight));
      auto* row = new TUserListBoxItem(*this, person, lbUsers);
      row->Update(*dr_, web);
      lbUsers->setItemWidget(item, row);
      // Deleted persons get a hidden row instead of none. They still count in the list's indexes,
      // and their cost text counts towards the column width below.
      item->setHidden(person->GetIsDeleted());
    }
  }
  // The Cost column is as wide as its longest text ("Senior engineer (¤ 1,000.00)"), never below
  // its 120 pixels; the caption and the page's least width follow it.
  constexpr int kCostWidth = 120;
  // Two passes are needed because the width is known only after every row has been measured.
  // Starting from the constant makes a column widened by an earlier fill shrink again.
  int costWidth = kCostWidth;
  for (int i = 0; i < lbUsers->count(); ++i)
    if (const TUserListBoxItem* row = RowAt(i)) costWidth = std::max(costWidth, row->CostTextWidth());
  for (int i = 0; i < lbUsers->count(); ++i)
    if (TUserListBoxItem* row = RowAt(i)) row->SetCostWidth(costWidth);
  if (costCaption_ != nullptr) costCaption_->setFixedWidth(costWidth);
  // Worked out from the fixed base and not from the current minimum, so repeated fills do not add
  // up: a Cost column of 180 gives 1178 + 60 = 1238.
  setMinimumWidth(baseMinimumWidth_ + costWidth - kCostWidth);
  lbUsers->setUpdatesEnabled(true);
}

// Accepts any index: -1, which currentRow returns without a current row, and one past the end both
// give nullptr. The cast holds because FillUserList sets no other kind of item widget.
TUserListBoxItem* TQuillonUserSettingsFrame::RowAt(int Index) const {
  QListWidgetItem* item = Index >= 0 ? lbUsers->item(Index) : nullptr;
  return item != nullptr ? static_cast<TUserListBoxItem*>(lbUsers->itemWidget(item)) : nullptr;
}

TUserListBoxItem* TQuillonUserSettingsFrame::RowOfPerson(int32_t PersonId) const {
  for (int i = 0; i < lbUsers->count(); ++i)
    if (TUserListBoxItem* row = RowAt(i); row != nullptr && row->PersonItem()->GetPersonID() == PersonId) return row;
  return nullptr;
}

// Rebuilds the list and makes selectedPerson_ current again. Persons are compared by id, because
// the rows are new; without a selectedPerson_ or a match the index stays -1 and no row is current.
void TQuillonUserSettingsFrame::UpdateUserList() {
  FillUserList();
  int index = -1;
  for (int i = 0; i < lbUsers->count(); ++i) {
    TUserListBoxItem* row = RowAt(i);
    if (row != nullptr && selectedPerson_ && row->PersonItem()->GetPersonID() == selectedPerson_->GetPersonID())
      index = i;
  }
  lbUsers->setCurrentRow(index);
  if (index >= 0) {
    lbUsers->scrollToItem(lbUsers->item(index));
    // Once more after the list has laid itself out.
    QPointer<QListWidget> list(lbUsers);
    // Since this runs later from the event loop, the list may be gone or shorter by then. The
    // QPointer and the count test cover both.
    QTimer::singleShot(0, lbUsers, [list, index] {
      if (list && index < list->count()) {
        list->setCurrentRow(index);
        list->scrollToItem(list->item(index));
      }
    });
  }
  UpdateButtonAvailability();
}

// Returns a shared pointer by value, so the person stays alive in the handlers while
// UpdateUserList destroys the row it came from.
std::shared_ptr<INorvanePersonsItem> TQuillonUserSettingsFrame::SelectedRowPerson() const {
  TUserListBoxItem* row = RowAt(lbUsers->currentRow());
  return row != nullptr ? row->PersonItem() : nullptr;
}

// Without a selected row the rule gets nullopt for the person and false for imaginary, and decides
// from the viewer alone. This only enables or disables; the click handlers make their own checks.
void TQuillonUserSettingsFrame::UpdateButtonAvailability() {
  const auto person = SelectedRowPerson();
  const TUserButtons buttons =
      UserButtonAvailability(CurrentSettingsViewer(), person ? std::optional<int32_t>(person->GetPersonID()) : std::nullopt,
                             person && person->GetImaginary());
  bCreateNew->setEnabled(buttons.NewUser);
  bEdit->setEnabled(buttons.EditUser);
  bChangePassword->setEnabled(buttons.ChangePassword);
}

// Stricter than a double click: the button goes on only for someone who may edit the person, while
// lbUsersDblClick opens the dialog for any row.
void TQuillonUserSettingsFrame::bEditClick() {
  const auto person = SelectedRowPerson();
  if (!person || !MayEditPerson(CurrentSettingsViewer(), person->GetPersonID())) return;
  lbUsersDblClick();
}

void TQuillonUserSettingsFrame::lbUsersDblClick() {
  const auto person = SelectedRowPerson();
  if (!person || !dr_) return;
  // The dialog opens for every row; it is read-only for anyone but the person and administrators.
  if (services_.EditPerson) services_.EditPerson(person, *dr_, adm_, GetCurrentUser());
  // Must be set before UpdateUserList, which reads it to find the row again. The refresh and the
  // PERSONCHANGED state follow whatever the dialog did, as no result is looked at.
  selectedPerson_ = person;
  UpdateUserList();
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
}

void TQuillonUserSettingsFrame::bCreateNewClick() {
  if (!dr_ || !MayChangeSettings()) return;
  if (services_.CreatePerson) services_.CreatePerson(*dr_, adm_, GetCurrentUser());
  // Forgets the earlier selection, so the list comes back with no current row.
  selectedPerson_.reset();
  UpdateUserList();
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
}

// The demo edition is answered first, so its message appears even without a selected row.
// Imaginary persons are passed over, and unlike editing this leaves PERSONCHANGED alone.
void TQuillonUserSettingsFrame::bChangePasswordClick() {
  if (services_.DemoEdition) {
    ShowOkMessage(TQuillonMessageKind::Information, QStringLiteral("Not possible to change password in demo."), this);
    return;
  }
  const auto person = SelectedRowPerson();
  if (!person || !dr_ || person->GetImaginary()) return;
  if (!MayEditPerson(CurrentSettingsViewer(), person->GetPersonID())) return;
  if (services_.ChangePassword) services_.ChangePassword(person, *dr_, adm_, GetCurrentUser());
  selectedPerson_ = person;
  UpdateUserList();
}

// Puts a server string for this person's login on the clipboard. Without a connection the server,
// port and database are left unset but the string is still made. False means that the clipboard
// was not touched.
bool TQuillonUserSettingsFrame::HandleCopyClick(TUserListBoxItem& Row) {
  QClipboard* clipboard = QApplication::clipboard();
  if (clipboard == nullptr || Row.PersonItem()->GetUserName().empty()) return false;
  TQuillonServerSetting setting;
  if (adm_ && adm_->GetConnection()) {
    const auto& params = adm_->GetConnection()->Params();
    setting.Server = QString::fromStdString(params.host);
    setting.Port = QString::fromStdString(params.port);
    setting.DatabaseName = QString::fromStdString(params.database);
  }
  setting.UserName = QString::fromStdString(Row.PersonItem()->GetUserName());
  setting.Service = false;
  clipboard->setText(MakeQuillonServerString(setting));
  FlashCopyIcon(Row.CopyIcon());
  return true;
}

bool TQuillonUserSettingsFrame::HandleCopyOnlineClick(TUserListBoxItem& Row) {
  QClipboard* clipboard = QApplication::clipboard();
  const auto& person = Row.PersonItem();
  // Checked again although the icon is hidden when the link does not apply: its visibility dates
  // from the row's last Update, and the configuration or the viewer may have changed since.
  if (clipboard == nullptr || !WebClientConfigured() || person->GetUserName().empty() ||
      !MayEditPerson(CurrentSettingsViewer(), person->GetPersonID()))
    return false;
  const TSettingsWebClientKeys keys = services_.WebClientKeyMaterial();
  QString server;
  QString port;
  if (adm_ && adm_->GetConnection()) {
    server = QString::fromStdString(adm_->GetConnection()->Params().host);
    port = QString::fromStdString(adm_->GetConnection()->Params().port);
  }
  const QString payload = WebClientPayload(keys.DBKey, server, port, QString::fromStdString(person->GetUserName()));
  TSodiumBox box;
  // On failure the method returns before the clipboard is written, so the user keeps what was
  // there and the icon does not flash.
  if (!SodiumBoxEncrypt(box, keys.ReceiverPublicKey, keys.SenderPublicKey, keys.SenderSecretKey, payload.toStdString())) {
    LogPrint("The web client's login link could not be sealed", LogPrintLevel_Error);
    return false;
  }
  // The nonce travels with the sealed message because the receiver cannot open the box without it.
  clipboard->setText(
      WebClientLoginLink(services_.WebClientHost, keys.DBKey, HexOfBase64(box.CryptoMessage), HexOfBase64(box.Nonce)));
  FlashCopyIcon(Row.OnlineIcon());
  return true;
}

}  // namespace quillon
