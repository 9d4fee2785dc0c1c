/*
 * Builds and runs the modal dialogs that edit an activity group and create a new one. Both entry
 * procedures gather the colours taken by the project's groups, then pass one group row to a shared
 * builder that adds the elements. The elements share that row: Restore loads a column into its
 * control and Apply writes it back, so once the dialog closes the results are read from the row,
 * not from the controls. Editing works on the group's own row and remembers the old covariance and
 * prefix to decide what to recompute; creating fills a temporary row whose values are then copied
 * into the real group.
 */
#include "dialogs/plan/NorvaneActGroupDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/LogPrint.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/framework/TNorvaneObjectDialogColorSelectElement.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"
#include "dialogs/framework/TNorvaneObjectDialogTrackBarElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneSchedulerErrorReport.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "widgets/MessageService.h"
#include "widgets/SaveFailureMessage.h"
#include "widgets/QtTextConvert.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {

namespace {

// Valid palette indexes run from 0 to 32. The colour element fills its list and searches it with
// this same count, so a list index is also a palette index.
constexpr int kPaletteSize = 33;
// Counted in QString units (UTF-16), as is the prefix limit below, so a character outside the
// basic plane counts as two.
constexpr int kMaxDescriptionLength = 4000;
// The hint text added in NorvaneActGroupDialog_AddElements states this limit in words and has to
// change with it.
constexpr int kMaxPrefixLength = 4;
constexpr int kGroupWarningsMemoHeight = 80;

using B = TNorvaneObjectDialogStdButtons;
using TGroupItem = std::shared_ptr<INorvaneActGroupsItem>;


}  // namespace

// The group dialog's elements: each restores one column of the group row and applies it back
// when it changed.

class TNorvaneActGroupDialogNameElement final : public TNorvaneObjectDialogStringEditElement {
 public:
  TNorvaneActGroupDialogNameElement(QWidget* owner, TGroupItem item) : TNorvaneObjectDialogStringEditElement(owner),
                                                                       item_(std::move(item)) {
    setObjectName(QStringLiteral("NameElement"));
    TextLabel->setText(QStringLiteral("Group Name"));
  }
  // The dialog focuses the name again after this first load, so a proposed name stays selected.
  void Restore() override { Edit->setText(FromStd(item_->GetGrpName())); }
  // The comparison with the row keeps an unedited name away from the setter; the other elements
  // follow the same pattern for their columns.
  void Apply() override {
    const std::string name = Edit->text().toStdString();
    if (name != item_->GetGrpName()) item_->SetGrpName(name);
  }

 private:
  TGroupItem item_;
};

class TNorvaneActGroupDialogDescriptionElement final : public TNorvaneObjectDialogMDMemoElement {
 public:
  TNorvaneActGroupDialogDescriptionElement(QWidget* owner, TGroupItem item)
      : TNorvaneObjectDialogMDMemoElement(owner), item_(std::move(item)) {
    setObjectName(QStringLiteral("DescriptionElement"));
    TextLabel->setText(QStringLiteral("Description"));
    // The memo has no length limit of its own: text past the limit is cut as it is typed or pasted.
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
      const QString text = Memo->toPlainText();
      if (text.size() <= kMaxDescriptionLength) return;
      // setPlainText would signal textChanged again and re-enter this handler for text that has
      // just been cut.
      const QSignalBlocker blocker(Memo);
      Memo->setPlainText(text.left(kMaxDescriptionLength));
      // setPlainText puts the cursor at the start and clears the undo history; without this move,
      // further typing would land in front of the text.
      Memo->moveCursor(QTextCursor::End);
    });
  }
  void Restore() override {
    Memo->setPlainText(FromStd(item_->GetDescription()));
    // The base class's step comes second, so that it finds the row's text already in the memo.
    TNorvaneObjectDialogMDMemoElement::Restore();
  }
  void Apply() override {
    const std::string text = Memo->toPlainText().toStdString();
    if (text != item_->GetDescription()) item_->SetDescription(text);
  }

 private:
  TGroupItem item_;
};

class TNorvaneActGroupDialogPrefixElement final : public TNorvaneObjectDialogStringEditElement {
 public:
  TNorvaneActGroupDialogPrefixElement(QWidget* owner, TGroupItem item) : TNorvaneObjectDialogStringEditElement(owner),
                                                                         item_(std::move(item)) {
    setObjectName(QStringLiteral("PrefixElement"));
    TextLabel->setText(QStringLiteral("Prefix"));
  }
  // Empty is allowed (no prefix); more than four characters is not.
  bool Verify(bool IndicateError) override {
    const bool valid = Edit->text().size() <= kMaxPrefixLength;
    // Sets the frame in both directions: a corrected prefix clears an earlier error, and a check
    // with IndicateError false hides the frame even while the prefix is invalid. "ABCD" passes,
    // "ABCDE" does not.
    ErrorFrame->SetErrorShown(IndicateError && !valid);
    return valid;
  }
  void Restore() override { Edit->setText(FromStd(item_->GetPrefix())); }
  void Apply() override {
    const std::string prefix = Edit->text().toStdString();
    if (prefix != item_->GetPrefix()) item_->SetPrefix(prefix);
  }

 private:
  TGroupItem item_;
};

class TNorvaneActGroupDialogBillableElement final : public TNorvaneObjectDialogCheckBoxElement {
 public:
  TNorvaneActGroupDialogBillableElement(QWidget* owner, TGroupItem item) : TNorvaneObjectDialogCheckBoxElement(owner),
                                                                           item_(std::move(item)) {
    setObjectName(QStringLiteral("BillableElement"));
    TextLabel->setText(QStringLiteral("Billable"));
  }
  void Restore() override { CheckBox->setChecked(item_->GetBillable()); }
  void Apply() override {
    if (CheckBox->isChecked() != item_->GetBillable()) item_->SetBillable(CheckBox->isChecked());
  }

 private:
  TGroupItem item_;
};

// Shows the stored fraction as a slider in whole percent. StoredPercent is the one conversion from
// row to slider, used both to load the slider and to detect that it was moved, so the two can't
// disagree over rounding.
class TNorvaneActGroupDialogCovarianceTrackBarElement final : public TNorvaneObjectDialogTrackBarElement {
 public:
  TNorvaneActGroupDialogCovarianceTrackBarElement(QWidget* owner, TGroupItem item)
      : TNorvaneObjectDialogTrackBarElement(owner), item_(std::move(item)) {
    setObjectName(QStringLiteral("CovarianceElement"));
    LabelText = QStringLiteral("Group Covariance ");
    UnitString = QStringLiteral(" %");
    TrackBar->setRange(0, 100);
  }
  void Restore() override {
    TrackBar->setValue(StoredPercent());
    // setValue signals nothing when the slider already has that value, for example a stored 0 on a
    // new slider, so the handler is called directly to run in that case too.
    OnChangeHandler();
  }
  // Whole percent: a value the user did not move stays exactly as stored (a value read back from
  // the database is never quite its percentage), and only a moved value asks for a recalculation.
  void Apply() override {
    // A stored 0.3499999 gives 35; with the slider still at 35 the row keeps 0.3499999. Moved to
    // 40, it stores 40 * 0.01, about 0.4.
    if (TrackBar->value() == StoredPercent()) return;
    SetMayRequireRecalc();
    item_->SetCovariation(TrackBar->value() * 0.01);
  }

 private:
  // Rounds instead of truncating: 0.29 * 100 comes out slightly below 29 in floating point, and a
  // plain cast would give 28.
  int StoredPercent() const { return static_cast<int>(std::nearbyint(item_->GetCovariation() * 100)); }

  TGroupItem item_;
};

// Offers the palette as a numbered list and keeps the choice in colour_ as a colour value, not as
// an index. A stored colour that matches no entry therefore survives the dialog unless the user
// picks another one.
class TNorvaneActGroupDialogColorSelectElement final : public TNorvaneObjectDialogColorSelectElement {
 public:
  TNorvaneActGroupDialogColorSelectElement(QWidget* owner, TGroupItem item, const std::vector<int64_t>& usedColours)
      : TNorvaneObjectDialogColorSelectElement(owner), item_(std::move(item)) {
    setObjectName(QStringLiteral("ColorElement"));
    TextLabel->setText(QStringLiteral("Group Color"));
    // Captures the constructor's argument by reference, which holds because the lambda is not kept
    // beyond the constructor.
    auto used = [&usedColours](uint32_t c) {
      return std::find(usedColours.begin(), usedColours.end(), static_cast<int64_t>(c)) != usedColours.end();
    };
    int firstFree = -1;
    {
      const QSignalBlocker blocker(ComboBox);
      for (int i = 0; i < kPaletteSize; ++i) {
        const uint32_t c = NorvaneActGroupDialog_PaletteColor(i);
        QString text = QString::number(i);
        if (used(c)) {
          // Taken colours stay selectable and are merely labelled. If the row's own colour is
          // entry 3 and another group has entry 5, the list reads "3 (default)" and "5 (used)". A
          // new group's proposed colour is not among the used ones, so its entry has no suffix.
          text += static_cast<int64_t>(c) == item_->GetColour() ? QStringLiteral(" (default)")
                                                                : QStringLiteral(" (used)");
        } else if (firstFree < 0) {
          firstFree = i;
        }
        AddColor(c, text);
      }
    }
    // With all 33 entries taken this is -1, no selection. The handler that sets colour_ is
    // connected afterwards, so this preselection does not count as a choice; Restore then replaces
    // it with the row's colour.
    ComboBox->setCurrentIndex(firstFree);
    connect(ComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
      // Index -1 means no selection and has no palette colour, so colour_ keeps its value.
      if (index >= 0) colour_ = NorvaneActGroupDialog_PaletteColor(index);
    });
  }
  void Restore() override {
    colour_ = item_->GetColour();
    // Loading the row is not a user choice: with signals blocked, nothing connected to the box
    // reacts, and the swatch is set explicitly below.
    const QSignalBlocker blocker(ComboBox);
    int match = -1;
    for (int i = 0; i < kPaletteSize && match < 0; ++i) {
      // Compares exact colour values and stops at the first match; without one the box shows no
      // entry while colour_ still holds the stored value.
      if (static_cast<int64_t>(NorvaneActGroupDialog_PaletteColor(i)) == colour_) match = i;
    }
    ComboBox->setCurrentIndex(match);
    SetSelectedColor(QColor::fromRgba(ColorFromIndex(colour_, 0, 0.3, 0.5)));
  }
  void Apply() override {
    if (colour_ != item_->GetColour()) item_->SetColour(colour_);
  }

 private:
  TGroupItem item_;
  // The stored value the swatch shows: the row's own until the user picks an entry.
  int64_t colour_ = 0;
};

// The three fixed arguments are part of what gets stored: rows hold the resulting colour, and
// Restore finds the entry by equality. With other arguments, colours already stored would no
// longer match their entries.
uint32_t NorvaneActGroupDialog_PaletteColor(int Index) { return ColorFromIndex(Index, 0, 0.3, 0.5); }

// Walks depth first and only through groups: a null node or one of another type is skipped
// together with whatever lies below it. Colours are appended without removing duplicates, which
// the callers' std::find lookups don't mind.
void NorvaneActGroupDialog_CollectGroupColors(const TNorvanePTNodeList& Nodes, std::vector<int64_t>& UsedColours) {
  for (const auto& node : Nodes) {
    if (!node || node->GetNodeType() != NPTNODE_ACTGROUP) continue;
    if (const auto& group = static_cast<const INorvanePTActGroupNode&>(*node).GetActGroupItem()) {
      UsedColours.push_back(group->GetColour());
    }
    // Stands outside the row test, so groups nested in a group without a row are still collected.
    if (const TNorvanePTNodeList* children = node->Children()) NorvaneActGroupDialog_CollectGroupColors(*children, UsedColours);
  }
}

// Shared by both dialogs, which is why the caller decides the buttons, the title and the row. The
// elements get the dialog as owner and a shared pointer to the row; UsedColours is read just while
// the colour element is constructed and need not outlive this call.
void NorvaneActGroupDialog_AddElements(TNorvaneObjectDialog& Dialog, INorvaneModelStore&,
                                       const std::shared_ptr<INorvaneActGroupsItem>& Item, bool, bool ReadOnly,
                                       const std::vector<int64_t>& UsedColours, bool FocusName) {
  auto* name = new TNorvaneActGroupDialogNameElement(&Dialog, Item);
  name->FocusAndSelectAll = FocusName;
  name->Edit->setEnabled(!ReadOnly);
  Dialog.AddElement(name);

  auto* description = new TNorvaneActGroupDialogDescriptionElement(&Dialog, Item);
  description->Memo->setReadOnly(ReadOnly);
  // A reader who can't edit starts with the rendered Markdown, an editor with the text itself.
  description->ShowMarkdownFirst(ReadOnly);
  Dialog.AddElement(description);

  Dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(
      &Dialog, QStringLiteral("Leave prefix blank if you do not want to use a prefix for activities in the group. "
                              "Max four characters")));
  auto* prefix = new TNorvaneActGroupDialogPrefixElement(&Dialog, Item);
  prefix->Edit->setEnabled(!ReadOnly);
  Dialog.AddElement(prefix);

  // With the setting off there is no element to apply, so the row's billable value stays as it is.
  if (SystemConfigValue(NSCV_UseBillable).ValueAsBoolean) {
    Dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(
        &Dialog, QStringLiteral("Default value for the Billable property of activities in the group.")));
    auto* billable = new TNorvaneActGroupDialogBillableElement(&Dialog, Item);
    billable->CheckBox->setEnabled(!ReadOnly);
    Dialog.AddElement(billable);
  }

  Dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(
      &Dialog,
      QStringLiteral("Covariance, between 0 and 1, determines how much activities in the group effect each other. "
                     "Zero mean that they are totally independet. One that they fully covariant. If one activity in "
                     "the group takes 150% of the expected time, all activities takes 150% of their expected time.")));
  auto* covariance = new TNorvaneActGroupDialogCovarianceTrackBarElement(&Dialog, Item);
  covariance->TrackBar->setEnabled(!ReadOnly);
  Dialog.AddElement(covariance);

  auto* colour = new TNorvaneActGroupDialogColorSelectElement(&Dialog, Item, UsedColours);
  colour->ComboBox->setEnabled(!ReadOnly);
  Dialog.AddElement(colour);
}

// Runs in three stages: find the project and the user's rights, build the dialog around the
// group's own row, then act on the result. By the time exec returns Applied, the elements have
// already written the row; what remains is to update what depends on it and to save.
void NorvaneActGroupDialog_ShowEditDialog(const std::shared_ptr<INorvanePTNode>& GroupNode,
                                          const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                          const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete) {
  // The type check is what permits the static_cast on the next line.
  if (!GroupNode || !ModelStore || GroupNode->GetNodeType() != NPTNODE_ACTGROUP) return;
  const TGroupItem item = static_cast<INorvanePTActGroupNode&>(*GroupNode).GetActGroupItem();
  if (!item || item->GetIsDeleted()) return;

  // Taken before the dialog can write to the row; after OK they are the only record of the old
  // values.
  const double oldCovariation = item->GetCovariation();
  const std::string oldPrefix = item->GetPrefix();
  std::vector<int64_t> usedColours;

  // Climbs from the group past any enclosing groups. The comparison relies on the node types being
  // ordered, with those below a project having larger values; it may end on null or on something
  // above a project, hence the separate equality test.
  std::shared_ptr<INorvanePTNode> projectNode = GroupNode;
  while (projectNode && projectNode->GetNodeType() > NPTNODE_PROJECT) projectNode = projectNode->Parent();
  std::shared_ptr<INorvaneProjectsItem> projectItem;
  if (projectNode && projectNode->GetNodeType() == NPTNODE_PROJECT) {
    projectItem = static_cast<INorvanePTProjectNode&>(*projectNode).GetProjectItem();
    if (const TNorvanePTNodeList* children = projectNode->Children()) {
      NorvaneActGroupDialog_CollectGroupColors(*children, usedColours);
    }
  }

  // Stays true without a user or without a project row, since there is then nothing to check the
  // rights against.
  bool mayEdit = true;
  if (User && projectItem) mayEdit = NorvanePersonDialog_MayEditProject(*User, *projectItem);
  const bool readOnly = !mayEdit;
  if (const TNorvanePTNodeList* children = GroupNode->Children()) {
    // This can only withdraw the caller's permission, never grant it. A group without a child list
    // keeps what the caller passed.
    AllowDelete = AllowDelete && AllNodeItemsDeleted(*children);
  }

  TNorvaneObjectDialog dialog(QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("ActGroupDialog"));
  dialog.CloseOnReload(*ModelStore);
  // Kept from before editing: the titles and the message for an exception use this opening name,
  // while the save failure message reads the current one from the row.
  const QString name = FromStd(item->GetGrpName());
  if (readOnly) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({B::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("GROUP ") + name);
  } else {
    TNorvaneObjectDialogStdButtonsSet buttons{B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY,
                                              B::NODStdButton_RELOAD};
    if (AllowDelete) buttons.Include(B::NODStdButton_DELETE);
    dialog.AddStdButtons(buttons);
    dialog.setWindowTitle(QStringLiteral("EDIT GROUP ") + name);
  }
  NorvaneActGroupDialog_AddElements(dialog, *ModelStore, item, mayEdit, readOnly, usedColours, false);

  std::vector<std::string> lines;
  // The warnings element is added last and only when the report has lines, so a group without
  // scheduling messages shows no empty box.
  GetSchedulerErrorReport(GroupNode.get(), lines, *ModelStore, true, nullptr);
  if (!lines.empty()) {
    auto* warnings = new TNorvaneObjectDialogWarningsElement(&dialog, kGroupWarningsMemoHeight);
    QStringList text;
    for (const auto& line : lines) text << FromStd(line);
    warnings->Memo->setPlainText(text.join(QLatin1Char('\n')));
    dialog.AddElement(warnings);
  }

  const int result = dialog.exec();
  try {
    // Any other result, such as Cancel, falls through without deleting, recomputing or saving.
    if (result == NODResult::Delete) {
      GroupNode->Delete(*ModelStore);
    } else if (result == NODResult::Applied) {
      // Exact comparison of doubles is enough here, because the slider element leaves the stored
      // value untouched unless its whole percent changed. A move from 35 to 40 recomputes; merely
      // pressing OK does not.
      if (item->GetCovariation() != oldCovariation && projectNode) NorvaneCalcTimeDist_CalcProject(projectNode, ModelStore);
      if (item->GetPrefix() != oldPrefix) {
        if (const TNorvanePTNodeList* children = GroupNode->Children()) {
          for (const auto& child : *children) {
            // Goes through the direct children only; activities inside a nested group are not
            // renamed from here.
            if (child && child->GetNodeType() == NPTNODE_ACT) {
              static_cast<INorvanePTActNode&>(*child).UpdateNamePrefix(GroupNode.get());
            }
          }
        }
      }
      if (!ModelStore->SaveToStorage()) {
        ShowSaveFailure(*ModelStore, QStringLiteral("the group \"%1\"").arg(FromStd(item->GetGrpName())),
                        QStringLiteral("The group \"%1\" could not be saved. The changes are kept and saved again with "
                                       "the next save.")
                            .arg(FromStd(item->GetGrpName())),
                        QApplication::activeWindow());
      }
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("Group dialog: ") + e.what(), LogPrintLevel_Error);
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The group \"%1\" could not be changed:\n%2").arg(name, QString::fromUtf8(e.what())),
                  QApplication::activeWindow());
  }
}

// Nothing is created until the dialog returns Create. The elements write to a temporary row, and
// the real group is made from it afterwards, so leaving the dialog any other way adds no group.
void NorvaneActGroupDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTNode>& ProjectNode,
                                            const std::shared_ptr<INorvanePTNode>& ParentNode,
                                            const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                            const std::shared_ptr<INorvanePersonsItem>& User,
                                            const TNorvanePTOnAddNewCallback& OnNodeAdded) {
  if (!ProjectNode || !ModelStore || ProjectNode->GetNodeType() != NPTNODE_PROJECT) return;
  const auto& projectItem = static_cast<INorvanePTProjectNode&>(*ProjectNode).GetProjectItem();
  if (!projectItem) return;
  // The rule of every create dialog: only those who may edit the project add to it.
  if (User && !NorvanePersonDialog_MayEditProject(*User, *projectItem)) {
    ShowOkMessage(
        TQuillonMessageKind::Warning,
        QStringLiteral("You are not authorised to create new objects in ") + FromStd(projectItem->GetPrjName()),
        QApplication::activeWindow());
    return;
  }

  const TGroupItem item = ModelStore->GetDummyActGroupItem();
  item->SetPrjId(ProjectNode->GetNodeId());
  TGroupItem parentGroup;
  // A parent of another type, or none, leaves parentGroup null, and the group is created without a
  // parent group.
  if (ParentNode && ParentNode->GetNodeType() == NPTNODE_ACTGROUP) {
    parentGroup = static_cast<INorvanePTActGroupNode&>(*ParentNode).GetActGroupItem();
  }
  std::vector<int64_t> usedColours;
  if (const TNorvanePTNodeList* children = ProjectNode->Children()) {
    NorvaneActGroupDialog_CollectGroupColors(*children, usedColours);
  }
  // Uses the same trailing arguments as NorvaneActGroupDialog_PaletteColor, so that the proposal
  // can equal a palette entry and be shown as selected.
  item->SetColour(UnusedColorFromIndex(
      [&usedColours](uint32_t c) {
        return std::find(usedColours.begin(), usedColours.end(), static_cast<int64_t>(c)) != usedColours.end();
      },
      0, 0.3, 0.5));

  TNorvaneObjectDialog dialog(QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("ActGroupDialog"));
  dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_VERIFY, B::NODStdButton_CREATE});
  dialog.setWindowTitle(QStringLiteral("CREATE GROUP "));
  NorvaneActGroupDialog_AddElements(dialog, *ModelStore, item, true, false, usedColours, true);
  if (dialog.exec() != NODResult::Create) return;

  try {
    // Name, project and parent are given at creation; the remaining columns are copied one by one
    // below. A column added to the dialog needs its own line here, or the user's entry is lost.
    const TGroupItem created = ModelStore->NewActGroupsItem(item->GetGrpName(), projectItem, parentGroup);
    created->SetDescription(item->GetDescription());
    created->SetPrefix(item->GetPrefix());
    created->SetColour(item->GetColour());
    created->SetCovariation(item->GetCovariation());
    created->SetBillable(item->GetBillable());
    // A failed save does not end the procedure: the group exists in the registry, so the tree
    // update at the end still runs. An exception returns before it.
    if (!ModelStore->SaveToStorage()) {
      ShowSaveFailure(*ModelStore, QStringLiteral("the settings of the group \"%1\"").arg(FromStd(item->GetGrpName())),
                      QStringLiteral("The group \"%1\" was created, but its settings could not be saved. They are "
                                     "kept and saved again with the next save.")
                          .arg(FromStd(item->GetGrpName())),
                      QApplication::activeWindow());
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("Group create dialog: ") + e.what(), LogPrintLevel_Error);
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The group \"%1\" could not be created:\n%2")
                      .arg(FromStd(item->GetGrpName()), QString::fromUtf8(e.what())),
                  QApplication::activeWindow());
    return;
  }
  // Lets the project node pick up the new row and report the added node through OnNodeAdded.
  ProjectNode->UpdateFrom(*ModelStore, OnNodeAdded);
}

}  // namespace quillon
