// Putting a dependency into words, naming its picture, and the board's refusals and question.

#include <QString>
#include <string>

#include "core/FormatSettings.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/framework/TNorvaneObjectImageElement.h"
#include "dialogs/plan/NorvaneDependencyDialog.h"
#include "dialogs/plan/NorvaneDependencyDialogSupport.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/plan/TNorvaneDependencyType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

// An hour count as the offset fields show it: rounded, with the user's digit grouping.
QString OffsetHours(double Value) {
  return QString::fromStdString(FormatFloat(Value, 0, DigitGrouping::Thousands, *GetFormatSettings()));
}

// Gives the display name for the four kinds that can be an end of a dependency. A null end or
// another kind yields the literal ERROR, so a broken end shows up in the sentence instead of
// leaving a gap.
QString EndName(const std::shared_ptr<INorvanePTNode>& End) {
  if (End) {
    switch (End->GetNodeType()) {
      case NPTNODE_ACT:
      case NPTNODE_MILESTONE:
      case NPTNODE_EXTACT:
      case NPTNODE_DISCRISK:
        return QString::fromStdString(GetNodeDisplayName(End.get()));
      default:
        break;
    }
  }
  return QStringLiteral("ERROR");
}

// The activity of an activity node marked as unscheduled ongoing work, else null.
INorvaneActItem* OngoingActivity(const INorvanePTNode* Node) {
  if (Node == nullptr || Node->GetNodeType() != NPTNODE_ACT) return nullptr;
  auto* act = dynamic_cast<INorvaneActItem*>(Node->GetNodeItem().get());
  return act != nullptr && act->GetStatus() == ACTSTATUS_ONGOING ? act : nullptr;
}

// Shows a modal picture with a text and a single ABORT button. There is nothing to decide, so the
// result of exec is not used.
void ShowRuleMessage(const QString& Title, const QString& PictureName, const QString& Text) {
  TNorvaneObjectDialog dialog;
  dialog.setWindowTitle(Title);
  dialog.AddStdButtons({TNorvaneObjectDialogStdButtons::NODStdButton_ABORT});
  dialog.AddElement(new TNorvaneObjectImageElement(&dialog, NorvaneDependencyDialog_PictureResource(PictureName)));
  dialog.AddElement(new TNorvaneObjectDialogInfoTextElement(&dialog, Text));
  // A message: as high as the picture and the text need, not as an edit dialog.
  constexpr int kMessageHeight = 320;
  dialog.resize(dialog.width(), kMessageHeight);
  dialog.exec();
}

}  // namespace

void NorvaneDependencyDialog_GetEndNames(const INorvanePTDependencyNode& DependencyNode, QString& TargetName,
                                         QString& SourceName) {
  TargetName = EndName(DependencyNode.GetTarget());
  SourceName = EndName(DependencyNode.GetSource());
}

// Joins three parts: a lead about the target, a condition about the source, and a tail. Starting
// "Paint" with offset 0 after the completion of "Build" with offset 0 gives: To start work with
// "Paint", "Build" needs to be completed. With 4 hours on the target and 8 hours from the start of
// the source it becomes: After 4 hours of work with "Paint", at least 8 hours of work on "Build"
// must be done, before work can continue.
QString NorvaneDependencyDialog_ExplainDependency(const QString& TargetName, TNorvaneDependencyType TargetType,
                                                  const QString& SourceName, TNorvaneDependencyType SourceType,
                                                  double TargetOffset, double SourceOffset) {
  const QString T = NorvaneDependencyDialog_Quoted(TargetName);
  const QString S = NorvaneDependencyDialog_Quoted(SourceName);
  QString lead;
  QString tail = QStringLiteral(".");
  switch (TargetType) {
    case DEPENDENCY_ACT_COMPLETE:
      lead = "When there is less than " + OffsetHours(TargetOffset) + " hours of work left with " + T + ", ";
      tail = QStringLiteral(", before work can continue.");
      break;
    case DEPENDENCY_ACT_START:
      // With no hours before the dependency takes hold there is no work to interrupt, so the plain
      // full stop stays as tail. A negative offset is treated like zero.
      if (TargetOffset <= 0) {
        lead = "To start work with " + T + ", ";
      } else {
        lead = "After " + OffsetHours(TargetOffset) + " hours of work with " + T + ", ";
        tail = QStringLiteral(", before work can continue.");
      }
      break;
    case DEPENDENCY_EXTACT: lead = "To start " + T + ", "; break;
    case DEPENDENCY_MILESTONE: lead = "Before " + T + " can be reached, "; break;
    case DEPENDENCY_RISK: lead = "Before " + T + " can be resolved, "; break;
    case DEPENDENCY_RISKRESOLVED: lead = "To resolve Risk " + T + ", "; break;
    case DEPENDENCY_RISKFAILED: lead = "Risk " + T + " failed as taret ERROR, "; break;
    // An unknown target type has no lead, and its tail is cleared too; if the source type is
    // unknown as well, the result is an empty string.
    default: tail.clear(); break;
  }

  QString condition;
  // The source offset counts from opposite sides: for DEPENDENCY_ACT_COMPLETE it is the work that
  // may still be left, for DEPENDENCY_ACT_START the work that must be done already.
  switch (SourceType) {
    case DEPENDENCY_ACT_COMPLETE:
      condition = SourceOffset <= 0
                      ? S + " needs to be completed"
                      : "there can be no more than " + OffsetHours(SourceOffset) + " hours of work left on " + S;
      break;
    case DEPENDENCY_ACT_START:
      condition = SourceOffset <= 0
                      ? "work on " + S + ", must have started"
                      : "at least " + OffsetHours(SourceOffset) + " hours of work on " + S + " must be done";
      break;
    case DEPENDENCY_EXTACT: condition = S + " needs to be completed"; break;
    case DEPENDENCY_MILESTONE: condition = S + " needs to be reached"; break;
    case DEPENDENCY_RISK: condition = "risk " + S + " ??error??"; break;
    case DEPENDENCY_RISKRESOLVED: condition = "risk " + S + " needs to be resolved to ok"; break;
    case DEPENDENCY_RISKFAILED: condition = "risk " + S + " needs to be have failed"; break;
    default: break;
  }
  return lead + condition + tail;
}

// The name is put together as source part, then target part, although the target comes first in
// the parameters. E and S stand alone when the offset is zero or less, and an O is added for a
// positive one. A completed source without offset and a target start without offset give
// "Dependency_ES_png"; a source start and a target completion give "Dependency_SOEO_png" whatever
// the offsets are.
QString NorvaneDependencyDialog_PictureName(TNorvaneDependencyType TargetType, TNorvaneDependencyType SourceType,
                                            double TargetOffset, double SourceOffset) {
  QString target = QStringLiteral("EO");
  if (TargetType == DEPENDENCY_ACT_START) target = TargetOffset > 0 ? QStringLiteral("SO") : QStringLiteral("S");
  QString source = QStringLiteral("SO");
  if (SourceType != DEPENDENCY_ACT_START) source = SourceOffset > 0 ? QStringLiteral("EO") : QStringLiteral("E");
  return "Dependency_" + source + target + "_png";
}

// Turns a picture name into a resource path, ignoring case: "DependencyLoop_png" becomes
// ":/dialogs/dependency/dependencyloop.svg". A name without the suffix or outside the list yields
// an empty string. The list holds all nine combinations PictureName can build plus the two
// pictures of the rule messages, so a new picture has to be entered here as well.
QString NorvaneDependencyDialog_PictureResource(const QString& PictureName) {
  static const QString kSuffix = QStringLiteral("_png");
  const QString name = PictureName.toLower();
  if (!name.endsWith(kSuffix)) return {};
  static const char* const kKnown[] = {"dependency_es",   "dependency_eso",  "dependency_eeo",
                                       "dependency_eos",  "dependency_eoso", "dependency_eoeo",
                                       "dependency_sos",  "dependency_soso", "dependency_soeo",
                                       "dependencyloop",  "priofailure"};
  const QString stem = name.left(name.size() - kSuffix.size());
  for (const char* known : kKnown) {
    if (stem == QLatin1String(known)) return ":/dialogs/dependency/" + stem + ".svg";
  }
  return {};
}

void NorvaneDependencyDialog_ShowLoopError() {
  ShowRuleMessage(QStringLiteral("DEPENDENCY LOOP ERROR "), QStringLiteral("DependencyLoop_png"),
                  QStringLiteral("You are not allowed to create dependencies that would form a dependency loop!"));
}

void NorvaneDependencyDialog_ShowRiskFailPrioPointError() {
  ShowRuleMessage(QStringLiteral("RISK FAIL PRIOPOINT ERROR "), QStringLiteral("PrioFailure_png"),
                  QStringLiteral("You are not allowed to have PrioPoints in the failure side of a discrete risk!"));
}

// Returns true when the caller may go on: either neither end is unscheduled ongoing work, or the
// user agreed to change it. It only asks; NorvaneDependencyDialog_ScheduleOngoingEnds makes the
// change later. One question covers both ends, and without a store the answer is false as soon as
// an end is ongoing.
bool NorvaneDependencyDialog_CheckUnscheduledOngoingWork(const INorvanePTNode* SourceNode,
                                                         const INorvanePTNode* TargetNode,
                                                         const INorvaneModelStore* ModelStore) {
  if (OngoingActivity(SourceNode) == nullptr && OngoingActivity(TargetNode) == nullptr) return true;
  if (ModelStore == nullptr) return false;
  return AskYesNo(TQuillonMessageKind::Confirmation, "You are creating dependencies for an activity marked as " +
                                                         NorvaneDependencyDialog_Quoted("Unscheduled ongoing work") +
                                                         ". Do you want to change it to " +
                                                         NorvaneDependencyDialog_Quoted("Scheduled Work") + "?");
}

// Tests each end again, so it can be called after every successful check: an end that is no
// activity or is not ongoing keeps its status.
void NorvaneDependencyDialog_ScheduleOngoingEnds(const INorvanePTNode* SourceNode, const INorvanePTNode* TargetNode) {
  for (const INorvanePTNode* end : {SourceNode, TargetNode}) {
    if (INorvaneActItem* act = OngoingActivity(end)) act->SetStatus(ACTSTATUS_NORMAL);
  }
}

}  // namespace quillon
