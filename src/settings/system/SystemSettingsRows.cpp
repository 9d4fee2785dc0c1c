/*
 * Shows one setting per row, with its name, description and value control, and carries a changed
 * value back to where it is stored. A system setting is written in two steps: a change hands the
 * value to the row's update handler in Take mode and enables the save button, and only the button
 * writes it through the registry services. A user preference has no button and is saved to the
 * local configuration as soon as its choice changes. Both kinds hold a flag while they fill their
 * control, so that showing a value is not mistaken for an edit.
 */
#include "settings/system/SystemSettingsRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "settings/data/SettingsRights.h"
#include "settings/system/SystemSettingRules.h"

namespace quillon {

namespace {

constexpr int kSystemRowHeight = 52;
constexpr int kSystemValueWidth = 240;

// Creates a painter on the row itself, so it may only be called from that row's paintEvent. The
// half-pixel inset puts the one-pixel border on pixel centres, which keeps it sharp under
// antialiasing: a row 300 by 52 is outlined from 0.5 to 299.5 and from 0.5 to 51.5.
void PaintRow(QWidget& Row) {
  QPainter p(&Row);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0xFFD0D0D6));
  p.setBrush(Row.palette().color(QPalette::Base));
  p.drawRoundedRect(QRectF(Row.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

// Name on top, the value control at the right, the description below.
QGridLayout* RowLayout(QWidget* Row, const QString& Name, const QString& Description) {
  auto* grid = new QGridLayout(Row);
  grid->setContentsMargins(8, 3, 6, 3);
  grid->setVerticalSpacing(0);
  auto* name = new QLabel(Name, Row);
  name->setObjectName(QStringLiteral("lName"));
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  auto* description = new QLabel(Description, Row);
  description->setObjectName(QStringLiteral("lDescription"));
  QFont italic = description->font();
  italic.setItalic(true);
  description->setFont(italic);
  description->setToolTip(Description);
  grid->addWidget(name, 0, 0);
  grid->addWidget(description, 1, 0, 1, 3);
  // Column 0 takes all spare width, which pushes the controls that the callers put into columns 1
  // and 2 to the right edge.
  grid->setColumnStretch(0, 1);
  return grid;
}

}  // namespace

TQuillon_SystemSettingsItem::TQuillon_SystemSettingsItem(QWidget* Parent, INorvaneDataRegistryServices& DR,
                                                         TNorvaneSystemConfigNamedValue Setting, const QString& Name,
                                                         const QString& Description, const QStringList& Values,
                                                         TUpdateHandler UpdateHandler, bool Editable)
    : QWidget(Parent), dr_(DR), configValue_(Setting), updateHandler_(std::move(UpdateHandler)), editable_(Editable) {
  const TNorvaneSystemConfigValue& value = SystemConfigValue(Setting);
  setObjectName(QStringLiteral("SystemSetting_") + QString::fromStdString(value.Name));
  setMinimumHeight(kSystemRowHeight);
  QGridLayout* grid = RowLayout(this, Name, Description);
  QWidget* control = nullptr;
  // A row has either a combo box or a line edit, never both; the update handler and the
  // connections below tell the kind by which pointer is set.
  if (!Values.isEmpty()) {
    cbValue = new QComboBox(this);
    cbValue->setObjectName(QStringLiteral("cbValue"));
    cbValue->addItems(Values);
    control = cbValue;
  } else {
    eValue = new QLineEdit(this);
    eValue->setObjectName(QStringLiteral("eValue"));
    control = eValue;
  }
  control->setFixedWidth(kSystemValueWidth);
  control->setEnabled(editable_);
  gSave = new QToolButton(this);
  gSave->setObjectName(QStringLiteral("gSave"));
  gSave->setText(QStringLiteral("\u2714"));
  gSave->setToolTip(QStringLiteral("Save change"));
  gSave->setAccessibleName(QStringLiteral("Save change"));
  gSave->setFixedSize(24, 24);
  gSave->setAutoRaise(true);
  grid->addWidget(control, 0, 1);
  grid->addWidget(gSave, 0, 2);
  // The handler fills the control before any signal is connected, so this first fill cannot mark
  // the row as changed. The flag makes OnChangeHandler return early as well, should it be reached
  // during the fill.
  showing_ = true;
  if (updateHandler_) updateHandler_(TSystemSettingMode::Show, *this);
  showing_ = false;
  SetNeedsToBeSaved(false);
  if (cbValue != nullptr)
    connect(cbValue, &QComboBox::currentIndexChanged, this, [this] { OnChangeHandler(); });
  // editingFinished also comes when the field merely loses focus, so the modified flag filters out
  // visits without typing. It is cleared before the handler runs, so that Return followed by
  // leaving the field counts as one change.
  if (eValue != nullptr)
    connect(eValue, &QLineEdit::editingFinished, this, [this] {
      if (eValue->isModified()) {
        eValue->setModified(false);
        OnChangeHandler();
      }
    });
  connect(gSave, &QToolButton::clicked, this, [this] { OnClickSaveHandler(); });
}

// Keeps the flag and the button in step; gSave must exist before the first call.
void TQuillon_SystemSettingsItem::SetNeedsToBeSaved(bool Needs) {
  needsToBeSaved_ = Needs;
  gSave->setEnabled(Needs);
}

void TQuillon_SystemSettingsItem::OnChangeHandler() {
  // The right is asked for at every change, not just when the row is built, because it may differ
  // by then.
  if (showing_ || !MayChangeSettings()) return;
  SetNeedsToBeSaved(true);
  if (updateHandler_) updateHandler_(TSystemSettingMode::Take, *this);
}

void TQuillon_SystemSettingsItem::OnClickSaveHandler() {
  if (!MayChangeSettings()) return;
  SetNeedsToBeSaved(false);
  // The value is taken again at the click, so text typed since the last editingFinished is saved
  // too.
  if (updateHandler_) updateHandler_(TSystemSettingMode::Take, *this);
  if (!SaveSystemConfigValue(configValue_, dr_, true)) {
    LogPrint("Saving a system setting failed", LogPrintLevel_Error);
    // A failed save enables the button again, so the user can retry with the value still in the
    // control.
    SetNeedsToBeSaved(true);
  }
}

void TQuillon_SystemSettingsItem::paintEvent(QPaintEvent*) { PaintRow(*this); }

// --- Preferences ---

namespace {

// Second is the text at index 1, which stands for a stored true, or for Sunday in the case of the
// first day of the week.
struct TPreferenceText {
  const char* Name;
  const char* Description;
  const char* First;
  const char* Second;
};

TPreferenceText PreferenceText(TQuillon_SystemSettingsUserPreferenceType Preference) {
  switch (Preference) {
    case QZKUP_FirstDayOfWeek:
      return {"First day of week is", "What day is to be shown as first day of week.", "Monday", "Sunday"};
    case QZKUP_ZephraDarkMode:
      return {"Zephra view background", "Background color for the Zephra view.", "White", "Dark"};
    case QZKUP_ZephraSymbolStyleMind:
      return {"Zephra view symbol style", "Symbol style for the Zephra view.", "Wide text", "Inscribed text"};
    case QZKUP_TimerDisablePulseAnimation:
      return {"Report Time timer pulse animation", "Enable or disable timer pulse animation for active timer.",
              "Enabled", "Disabled"};
  }
  // A preference outside the cases above gets empty texts rather than null pointers, so the row is
  // still built.
  return {"", "", "", ""};
}

}  // namespace

TQuillon_SystemSettingsUserPreferenceItem::TQuillon_SystemSettingsUserPreferenceItem(
    QWidget* Parent, TNorvaneLocalConfig* LocalConfig, TQuillon_SystemSettingsUserPreferenceType Preference)
    : QWidget(Parent), localConfig_(LocalConfig), preference_(Preference) {
  const TPreferenceText text = PreferenceText(Preference);
  setObjectName(QStringLiteral("Preference_%1").arg(int(Preference)));
  setMinimumHeight(kSystemRowHeight);
  QGridLayout* grid = RowLayout(this, QString::fromLatin1(text.Name), QString::fromLatin1(text.Description));
  cbValue = new QComboBox(this);
  cbValue->setObjectName(QStringLiteral("cbValue"));
  cbValue->setFixedWidth(kSystemValueWidth);
  grid->addWidget(cbValue, 0, 1);
  // Runs before the connection is made and needs cbValue. Without a local configuration the row
  // shows its first choice and stores nothing.
  Update();
  connect(cbValue, &QComboBox::currentIndexChanged, this, [this] { OnChangeHandler(); });
}

void TQuillon_SystemSettingsUserPreferenceItem::Update() {
  const TPreferenceText text = PreferenceText(preference_);
  // clear() and addItems() both move the current index and emit currentIndexChanged. Without the
  // flag a later call would overwrite the setting: with ZephraDarkMode true, addItems() selects
  // index 0, OnChangeHandler stores false, and the switch below then reads that false.
  blockSave_ = true;
  cbValue->clear();
  cbValue->addItems({QString::fromLatin1(text.First), QString::fromLatin1(text.Second)});
  bool second = false;
  if (localConfig_ != nullptr) {
    switch (preference_) {
      // Only 7 selects "Sunday"; every other stored number shows "Monday".
      case QZKUP_FirstDayOfWeek: second = localConfig_->UsedFirstDayOfWeek == 7; break;
      case QZKUP_ZephraDarkMode: second = localConfig_->ZephraDarkMode; break;
      case QZKUP_ZephraSymbolStyleMind: second = localConfig_->ZephraSymbolStyleMind; break;
      case QZKUP_TimerDisablePulseAnimation: second = localConfig_->TimerDisablePulseAnimation; break;
    }
  }
  cbValue->setCurrentIndex(second ? 1 : 0);
  blockSave_ = false;
}

void TQuillon_SystemSettingsUserPreferenceItem::OnChangeHandler() {
  if (blockSave_ || localConfig_ == nullptr || cbValue->currentIndex() < 0) return;
  const bool second = cbValue->currentIndex() == 1;
  switch (preference_) {
    case QZKUP_FirstDayOfWeek:
      localConfig_->UsedFirstDayOfWeek = FirstDayOfWeekValue(second);
      // The global state is set together with the stored field, so the two agree without a reload:
      // choosing "Sunday" stores 7 and sets the state to true.
      SetGlobalState(NorvaneGlobalState_FIRSTDAYOFWEEK, second);
      break;
    case QZKUP_ZephraDarkMode: localConfig_->ZephraDarkMode = second; break;
    case QZKUP_ZephraSymbolStyleMind: localConfig_->ZephraSymbolStyleMind = second; break;
    case QZKUP_TimerDisablePulseAnimation:
      localConfig_->TimerDisablePulseAnimation = second;
      SetGlobalState(NorvaneGlobalState_TIMERPULSEANIMATION, second);
      break;
  }
  // Writes the configuration on every change. If that fails, the error is logged and the new value
  // stays in memory and in the combo box.
  const TNorvaneLocalConfigSaveResult saved = localConfig_->Save();
  if (!saved.Ok) LogPrint("The user preferences could not be saved: " + saved.Error, LogPrintLevel_Error);
}

void TQuillon_SystemSettingsUserPreferenceItem::paintEvent(QPaintEvent*) { PaintRow(*this); }

}  // namespace quillon
