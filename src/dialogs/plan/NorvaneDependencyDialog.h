#pragma once

// The dependency dialogs and the procedures the planning board shares with them: putting a
// dependency into words, the picture of a dependency between two activities, the two messages with
// which the board refuses a connection, and the question asked before a dependency is made at an
// activity marked as unscheduled ongoing work.
//
// A dependency joins two plan items of one project: its source is the item depended on, its target
// the dependent item. Offsets are hours of work (see TNorvaneDependencyType.h for what each end
// type means with an offset).
//
// The edit dialog writes offsets into the row while it is open (each field as it is finished, so the
// picture and the sentence follow); OK saves (blocking, on the main thread) and recomputes the
// project's time distribution, Cancel puts the opening offsets back. A failed save is logged by the
// registry and leaves the row marked changed, so the next save sends it again.
//
// Reloads: both dialogs close without saving when the registry replaces its rows while they are open
// (TNorvaneObjectDialog::CloseOnReload) and say so.
//
// Threads: main thread only; the Show procedures are modal.

#include <cstdint>
#include <functional>
#include <memory>

class QString;

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;
class INorvanePTDependencyNode;
class INorvanePTNode;
enum class TNorvaneDependencyType : uint8_t;

// The edit dialog of an existing dependency. User may be null (a service login, which may edit).
// Without the right to edit the project (and without administrator rights) the dialog is read-only.
// With AllowDelete the dialog offers Delete, which deletes the dependency after a confirmation.
void NorvaneDependencyDialog_ShowEditDialog(const std::shared_ptr<INorvanePTDependencyNode>& DependencyNode,
                                            const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                            const INorvanePersonsItem* User, bool AllowDelete);

// The create dialog of a new dependency from SourceNode to TargetNode (the target depends on the
// source), opened by the planning board once it has checked the connection. Between two activities
// the user builds the dependency from two sentences; between other kinds the dialog states what the
// dependency will mean. RiskFailed: the source end is a discrete risk's failure; RiskFailureHandled:
// the target end is the handling of a risk's failure. Silent: create with the defaults without
// showing the dialog. User may be null (a service login). Nothing is created or changed when the
// user may not edit the project, answers No to the unscheduled-work question or cancels. On Create
// the row is made, the project's time distribution recomputed and the registry saved (blocking);
// OnNodeAdded sees the new dependency node.
void NorvaneDependencyDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                              const std::shared_ptr<INorvanePTNode>& TargetNode,
                                              const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                              const INorvanePersonsItem* User,
                                              const std::function<void(const std::shared_ptr<INorvanePTNode>&)>& OnNodeAdded,
                                              bool RiskFailed, bool RiskFailureHandled, bool Silent);

// The resource name of the picture of a stored dependency: "Dependency_" + source code (E, EO, SO) +
// target code (S, SO, EO) + "_png".
QString NorvaneDependencyDialog_PictureName(TNorvaneDependencyType TargetType, TNorvaneDependencyType SourceType,
                                            double TargetOffset, double SourceOffset);
// The Qt resource path of a picture named as above, or "DependencyLoop_png" or "PrioFailure_png";
// the name's case does not matter. An empty text for a name that names no picture.
QString NorvaneDependencyDialog_PictureResource(const QString& PictureName);

// The names of a dependency's two ends ("ERROR" for an end that is not an activity, milestone,
// external activity or discrete risk, or that is missing).
void NorvaneDependencyDialog_GetEndNames(const INorvanePTDependencyNode& DependencyNode, QString& TargetName,
                                         QString& SourceName);
// The one-sentence explanation of a dependency; offsets in hours, shown rounded with the user's
// digit grouping.
QString NorvaneDependencyDialog_ExplainDependency(const QString& TargetName, TNorvaneDependencyType TargetType,
                                                  const QString& SourceName, TNorvaneDependencyType SourceType,
                                                  double TargetOffset, double SourceOffset);

// The planning board's refusals: a dependency that would close a loop, a priority point on the
// failure side of a discrete risk. Modal, with a picture and a Cancel button.
void NorvaneDependencyDialog_ShowLoopError();
void NorvaneDependencyDialog_ShowRiskFailPrioPointError();

// True when a dependency may be made between the two items. An end that is an activity marked as
// unscheduled ongoing work needs the user's consent (a Yes/No question) to become scheduled work;
// without a model store the answer is false without a question. Nothing is changed here: the
// caller turns the ends into scheduled work with ..._ScheduleOngoingEnds once the dependency is
// really made, so a cancelled creation changes nothing.
bool NorvaneDependencyDialog_CheckUnscheduledOngoingWork(const INorvanePTNode* SourceNode,
                                                         const INorvanePTNode* TargetNode,
                                                         const INorvaneModelStore* ModelStore);
// Sets every end that is an activity marked as unscheduled ongoing work to scheduled work (in
// memory; the caller saves).
void NorvaneDependencyDialog_ScheduleOngoingEnds(const INorvanePTNode* SourceNode, const INorvanePTNode* TargetNode);

}  // namespace quillon
