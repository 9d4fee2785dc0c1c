/*
 * Builds the tab's two columns once in the constructor and fills them with rows in Populate. Each
 * system row comes from a TSystemRowDef, which pairs a setting with its choices and a handler that
 * moves the value between the row's control and the shared configuration table, in the direction
 * the mode names. The row's texts come separately from SystemRowTexts, so a new setting needs an
 * entry in both places. System rows are discarded and rebuilt on each Populate, as they refer to
 * the current store; preference rows are created once and refreshed afterwards.
 */
#include "settings/system/TQuillonSystemSettingsFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/registry/INorvaneModelStore.h"
#include "settings/data/SettingsRights.h"
#include "settings/page/SettingsTabParts.h"
#include "settings/system/SystemSettingRules.h"

namespace quillon {

namespace {

using TMode = TSystemSettingMode;
using TRow = TQuillon_SystemSettingsItem;

// The order matters: BooleanHandler treats index 0 as false and index 1 as true.
const QStringList kFalseTrue{QStringLiteral("False"), QStringLiteral("True")};

// A boolean setting shown as "False" / "True".
TRow::TUpdateHandler BooleanHandler(TNorvaneSystemConfigNamedValue Setting) {
  // The setting is captured by value because the handler outlives this call inside the row. The
  // table entry is looked up again on each run, so no reference to it is kept between runs.
  return [Setting](TMode Mode, TRow& Row) {
    TNorvaneSystemConfigValue& value = SystemConfigValue(Setting);
    if (Mode == TMode::Show) {
      Row.ComboBox()->setCurrentIndex(value.ValueAsBoolean ? 1 : 0);
    } else {
      // Only index 1 counts as true; a box with nothing selected has index -1 and gives false.
      value.ValueAsBoolean = Row.ComboBox()->currentIndex() == 1;
      ResetSystemConfigValue(Setting);
    }
  };
}

// An empty Values goes with a handler that works on Edit(); handlers of rows with choices work on
// ComboBox(). The two must agree, since a handler uses its control without checking the pointer.
struct TSystemRowDef {
  TNorvaneSystemConfigNamedValue Setting;
  QStringList Values;
  TRow::TUpdateHandler Handler;
};

// The name and description each row shows.
std::pair<const char*, const char*> SystemRowTexts(TNorvaneSystemConfigNamedValue Setting) {
  // The literals live as long as the program, so returning bare pointers is fine. Populate reads
  // them as Latin-1, so other characters would need a different conversion there. A setting
  // without a case gets two empty texts and a row without a caption.
  switch (Setting) {
    case NSCV_UseBillable:
      return {"Use Billable Flag", "Allow users to flag if a reported time entry is explicitly billable or not."};
    case NSCV_Currency: return {"Currency", "Currency used, max three letters."};
    case NSCV_CurrencyAsPrefix: return {"Currency is prefix", "True if currency symbol is placed before value."};
    case NSCV_CurrencyDecimals: return {"Currency decimals", "Decimals used for currency values."};
    case NSCV_DayStartTime:
      return {"Start of a typical work day",
              "The scheduler uses this to determine how much of today is remaining and can be scheduled."};
    case NSCV_ActivityReferenceSize:
      return {"Activity Reference Size",
              "Defines the reference size for activities when drawn proportionally in Zephra. Default is 40 h"};
    case NSCV_UseLongPlan:
      return {"Enable Long Plans", "Extends the maximum schedule length from 1024 to 2048 days (> 5 years)."};
    default: return {"", ""};
  }
}

// The order of the entries is the order of the rows on screen, because Populate appends them to
// the layout one after the other.
std::vector<TSystemRowDef> SystemRowDefs() {
  std::vector<TSystemRowDef> defs;
  defs.push_back({NSCV_UseBillable, kFalseTrue, BooleanHandler(NSCV_UseBillable)});
  defs.push_back({NSCV_Currency, {}, [](TMode Mode, TRow& Row) {
                    TNorvaneSystemConfigValue& value = SystemConfigValue(NSCV_Currency);
                    if (Mode == TMode::Show) {
                      Row.Edit()->setText(QString::fromStdString(value.Value));
                    } else {
                      // The shortened text goes back into the field before it is stored, so the
                      // user sees exactly what the setting now holds. The setting is itself a
                      // text, so Value is written directly, whereas the other handlers set a typed
                      // member and then call ResetSystemConfigValue.
                      const QString cut = CutCurrencyText(Row.Edit()->text());
                      Row.Edit()->setText(cut);
                      value.Value = cut.toStdString();
                    }
                  }});
  defs.push_back({NSCV_CurrencyAsPrefix, kFalseTrue, BooleanHandler(NSCV_CurrencyAsPrefix)});
  // Here the index is the value itself: choosing "2" gives index 2 and stores 2 decimals. The list
  // therefore has to start at 0 and go up in steps of one; a choice that breaks this needs a
  // conversion such as the next two rows use.
  defs.push_back({NSCV_CurrencyDecimals,
                  {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                  [](TMode Mode, TRow& Row) {
                    TNorvaneSystemConfigValue& value = SystemConfigValue(NSCV_CurrencyDecimals);
                    if (Mode == TMode::Show) {
                      Row.ComboBox()->setCurrentIndex(CurrencyDecimalsChoiceOf(value.ValueAsInt));
                    } else {
                      value.ValueAsInt = Row.ComboBox()->currentIndex();
                      ResetSystemConfigValue(NSCV_CurrencyDecimals);
                    }
                  }});
  // The choice list, DayStartChoiceOf and DayStartOfChoice have to share one order, because only
  // the index passes between the control and the stored double.
  defs.push_back({NSCV_DayStartTime, DayStartChoices(), [](TMode Mode, TRow& Row) {
                    TNorvaneSystemConfigValue& value = SystemConfigValue(NSCV_DayStartTime);
                    if (Mode == TMode::Show) {
                      Row.ComboBox()->setCurrentIndex(DayStartChoiceOf(value.ValueAsDouble));
                    } else {
                      value.ValueAsDouble = DayStartOfChoice(Row.ComboBox()->currentIndex());
                      ResetSystemConfigValue(NSCV_DayStartTime);
                    }
                  }});
  // The same index rule holds for ReferenceSizeChoices and its two conversions, here with an
  // integer as the stored value.
  defs.push_back({NSCV_ActivityReferenceSize, ReferenceSizeChoices(), [](TMode Mode, TRow& Row) {
                    TNorvaneSystemConfigValue& value = SystemConfigValue(NSCV_ActivityReferenceSize);
                    if (Mode == TMode::Show) {
                      Row.ComboBox()->setCurrentIndex(ReferenceSizeChoiceOf(value.ValueAsInt));
                    } else {
                      value.ValueAsInt = ReferenceSizeOfChoice(Row.ComboBox()->currentIndex());
                      ResetSystemConfigValue(NSCV_ActivityReferenceSize);
                    }
                  }});
  defs.push_back({NSCV_UseLongPlan, kFalseTrue, BooleanHandler(NSCV_UseLongPlan)});
  return defs;
}

}  // namespace

TQuillonSystemSettingsFrame::TQuillonSystemSettingsFrame(TSettingsPageServices Services, QWidget* Parent)
    : QWidget(Parent), services_(std::move(Services)) {
  setObjectName(QStringLiteral("TQuillonSystemSettingsFrame"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(18);
  // Called twice below, once per column. Content and Layout are references to members, so each
  // call also leaves behind the widget and the layout that Populate later adds rows to.
  auto column = [this, outer](const QString& Title, const QString& Hint, const char* Name, QWidget*& Content,
                              QVBoxLayout*& Layout) {
    auto* box = new QVBoxLayout;
    QLabel* header = MakeSettingsHeader(this, Title);
    header->setToolTip(Hint);
    box->addWidget(header);
    auto* titles = new QHBoxLayout;
    titles->setContentsMargins(8, 0, 0, 0);
    titles->addWidget(MakeSettingsColumnTitle(this, QStringLiteral("Setting Name")), 1);
    // Above the value controls at the rows' right edge.
    titles->addWidget(MakeSettingsColumnTitle(this, QStringLiteral("Value"), 280));
    box->addLayout(titles);
    QScrollArea* area = MakeSettingsScrollColumn(this, Name, Content);
    area->setMinimumWidth(420);
    area->setMaximumWidth(600);
    // The cast is unchecked: it relies on MakeSettingsScrollColumn giving the content widget a
    // QVBoxLayout.
    Layout = static_cast<QVBoxLayout*>(Content->layout());
    box->addWidget(area, 1);
    auto* boxWidget = new QWidget(this);
    box->setContentsMargins(0, 0, 0, 0);
    boxWidget->setLayout(box);
    boxWidget->setMinimumWidth(420);
    boxWidget->setMaximumWidth(600);
    outer->addWidget(boxWidget, 1);
  };
  column(QStringLiteral("List of System Settings"), QStringLiteral("System wide settings affecting all users."),
         "SystemSettingsScrollBox", systemContent_, systemLayout_);
  column(QStringLiteral("List of User Preferences"), QStringLiteral("Local settings affecting only this computer."),
         "UserPreferencesScrollBox", preferenceContent_, preferenceLayout_);
  outer->addStretch(0);
}

TQuillon_SystemSettingsItem* TQuillonSystemSettingsFrame::SystemRow(TNorvaneSystemConfigNamedValue Setting) const {
  // A linear search is enough for a handful of rows. The result is null before the first Populate
  // with a store, and it must not be kept across a Populate, which replaces the rows.
  for (auto* row : systemRows_)
    if (row->ConfigValue() == Setting) return row;
  return nullptr;
}

void TQuillonSystemSettingsFrame::Populate(std::shared_ptr<INorvaneDataStore> DR) {
  // The rows receive a plain reference to the store, so this shared pointer is what keeps it alive
  // while they are in use.
  dr_ = std::move(DR);
  // deleteLater frees a row only once control is back in the event loop. Hiding it takes it off
  // the screen at once, and clearing the list keeps SystemRow from finding it meanwhile. With a
  // null store the column then stays empty.
  for (auto* row : systemRows_) {
    row->hide();
    row->deleteLater();
  }
  systemRows_.clear();
  if (dr_) {
    // Read once per Populate, so a change of rights reaches the rows only with the next call.
    const bool editable = MayChangeSettings();
    // Holds back repainting until all seven rows are in place.
    systemContent_->setUpdatesEnabled(false);
    for (TSystemRowDef& def : SystemRowDefs()) {
      const auto [name, description] = SystemRowTexts(def.Setting);
      auto* row = new TQuillon_SystemSettingsItem(systemContent_, *dr_, def.Setting, QString::fromLatin1(name),
                                                  QString::fromLatin1(description), def.Values, std::move(def.Handler),
                                                  editable);
      systemLayout_->addWidget(row);
      systemRows_.push_back(row);
    }
    systemContent_->setUpdatesEnabled(true);
  }
  // The preferences do not depend on the store, so they appear even when it is null. Later calls
  // only reload the stored choices into the existing rows.
  if (preferenceRows_.empty()) {
    for (const auto preference : {QZKUP_FirstDayOfWeek, QZKUP_ZephraDarkMode, QZKUP_ZephraSymbolStyleMind,
                                  QZKUP_TimerDisablePulseAnimation}) {
      auto* row = new TQuillon_SystemSettingsUserPreferenceItem(preferenceContent_, services_.LocalConfig, preference);
      preferenceLayout_->addWidget(row);
      preferenceRows_.push_back(row);
    }
  } else {
    for (auto* row : preferenceRows_) row->Update();
  }
}

}  // namespace quillon
