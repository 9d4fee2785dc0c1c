// A new project made from a template's project: every prerequisite checked first, then the rows
// made in the order that lets each find what it refers to (groups, items, dependencies last), then
// one blocking save. A failure after the first row removes the new project again.

#include <stdexcept>

#include "model/plan/TNorvaneDependenciesData.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/templates/TTemplateFileData.h"

namespace quillon {

namespace {

// Finds the new group for a template parent id. An id of 0 or less, or one without a record, gives
// nullptr, and the callers pass that on as "no parent group". It depends on the group loop having
// recorded the parent already.
std::shared_ptr<INorvaneActGroupsItem> GetMappedParent(int32_t ParentId, const TTemplateElementMapping& ElementMapping,
                                                      const INorvaneModelStore& DR) {
  if (ParentId <= 0 || ElementMapping.GetStatus(NPTNODE_ACTGROUP, ParentId) == TEMS_NONE) return nullptr;
  return DR.GetActGroupsItem(ElementMapping.GetMapped(NPTNODE_ACTGROUP, ParentId));
}

// Several dependency types share one node kind because ElementMapping is keyed by node kind: the
// start and the completion of an activity both lead to NPTNODE_ACT. The distinction is lost here
// and put back later through SetSourceType and SetTargetType.
TNorvanePTNodeType DependencyTypeToNodeType(TNorvaneDependencyType Type) {
  switch (Type) {
    case DEPENDENCY_ACT_COMPLETE:
    case DEPENDENCY_ACT_START: return NPTNODE_ACT;
    case DEPENDENCY_EXTACT: return NPTNODE_EXTACT;
    case DEPENDENCY_MILESTONE: return NPTNODE_MILESTONE;
    case DEPENDENCY_RISK:
    case DEPENDENCY_RISKRESOLVED:
    case DEPENDENCY_RISKFAILED: return NPTNODE_DISCRISK;
    case DEPENDENCY_NONE: throw std::runtime_error("Dependency type NONE! (Template File - DependencyTypeToNodeType)");
  }
  // Reached only by a value outside the listed ones; GetMappedItem then throws on NPTNODE_EMPTY.
  return NPTNODE_EMPTY;
}

// The new row standing for a template item, as a dependency end; not present when it was not made.
TNorvaneDependencyElement GetMappedItem(TNorvanePTNodeType NodeType, int32_t TemplateId,
                                        const TTemplateElementMapping& ElementMapping, const INorvaneModelStore& DR) {
  // The id is looked up under its node kind, so an activity and a milestone with the same template
  // id do not collide.
  const int32_t id = ElementMapping.GetMapped(NodeType, TemplateId);
  switch (NodeType) {
    case NPTNODE_ACT: return DR.GetActItem(id);
    case NPTNODE_MILESTONE: return DR.GetMilestonesItem(id);
    case NPTNODE_EXTACT: return DR.GetExtActivityItem(id);
    case NPTNODE_DISCRISK: return DR.GetDiscRiskItem(id);
    default: throw std::runtime_error("Illegal ItemType! (Template File - GetMappedItem");
  }
}

// Turns a null row from the registry into an exception, so a refusal leaves the row-making lambda
// at once and reaches the clean-up in CreateProjectFromTemplate. The text in what only completes
// the message.
template <class T>
std::shared_ptr<T> Made(std::shared_ptr<T> row, const char* what) {
  if (!row) throw std::runtime_error(std::string("The registry refused to create the template's ") + what + ".");
  return row;
}

}  // namespace

bool TTemplateProject::CreateProjectFromTemplate(TTemplateElementMapping& ElementMapping,
                                                 const std::shared_ptr<INorvanePersonsItem>& ProjectManager,
                                                 const std::shared_ptr<INorvaneCategoryItem>& ParentCategory,
                                                 INorvaneModelStore& DR, int32_t& CreatedPrjId) const {
  // Set before any check, so that a throw from the checks below leaves the caller with 0 and not
  // with an old id.
  CreatedPrjId = 0;
  // --- Everything checked before the first row exists ---
  if (!ProjectItem) throw std::runtime_error("The template holds no project.");
  if (!ProjectManager)
    throw std::runtime_error("A project template can only be imported by a person: a service login has no person to manage the project.");
  if (!ParentCategory) throw std::runtime_error("There is no category to create the project in.");
  std::shared_ptr<INorvanePersonsItem> placeholder;
  // The first match in the registry's order is taken, and that one person is given to every
  // activity.
  for (const auto& p : DR.GetPersonsList())
    if (p && !p->GetIsDeleted() && p->GetImaginary()) {
      placeholder = p;
      break;
    }
  if (!placeholder) throw std::runtime_error("Imaginary user not found!");
  // Names are checked for all kinds of item that have one before a row exists, so an empty name in
  // the last risk does not first cost a project that must be rolled back.
  auto requireName = [](const std::string& name) {
    if (name.empty()) throw std::runtime_error("The template holds an item without a name; it cannot be imported.");
  };
  requireName(ProjectItem->GetPrjName());
  for (const auto& g : ActGroupItems) requireName(g->GetGrpName());
  for (const auto& e : ExtActItems) requireName(e->GetExtActName());
  for (const auto& m : MilestoneItems) requireName(m->GetMilestoneName());
  for (const auto& r : DiscRiskItems) requireName(r->GetDiscRiskName());
  for (const auto& a : ActItems) {
    requireName(a->GetActName());
    // Tests the row and not just the mapping: a choice that points to a work type no longer in the
    // registry fails here too. The activity loop repeats this lookup without a test and relies on
    // this one.
    auto w = DR.GetWorkTypeItem(ElementMapping.GetMapped(NPTNODE_WORKTYPE, a->GetWorkTypeId()));
    if (!w)
      throw std::runtime_error("The work type of the template's activity \"" + a->GetActName() +
                               "\" is not mapped to a work type of the database.");
  }
  // Only the types can be checked this early. Whether both ends exist is known once the items have
  // been made and recorded, so that check sits in the dependency loop.
  for (const auto& d : DependencyItems)
    if (d->GetSourceType() == DEPENDENCY_NONE || d->GetTargetType() == DEPENDENCY_NONE)
      throw std::runtime_error("Dependency type NONE! (Template File - DependencyTypeToNodeType)");

  // --- The rows, inserted in one transaction (one commit for the whole project) ---
  std::shared_ptr<INorvaneProjectsItem> P;
  // P is declared outside the try so that the handler can tell whether the project was made and
  // remove it.
  try {
    DR.MakeRowsInOneTransaction([&] {
      P = Made(DR.NewProjectsItem(ProjectManager), "project");
      // Everything below hangs on P, so the project has to be the first row.
      CreatedPrjId = P->GetPrjID();
      P->SetCategory(ParentCategory->GetCategoryId());
      P->SetPrjName(ProjectItem->GetPrjName());
      P->SetDescription(ProjectItem->GetDescription());
      P->SetPrjStatus(PRJSTATUS_IDEA);
      P->SetBillable(ProjectItem->GetBillable());
      P->SetModelView_Zoom(ProjectItem->GetModelView_Zoom());
      P->SetModelView_PanX(ProjectItem->GetModelView_PanX());
      P->SetModelView_PanY(ProjectItem->GetModelView_PanY());
      ElementMapping.AddRecord(NPTNODE_PROJECT, ProjectItem->GetPrjID(), P->GetPrjID(), TEMS_ASSIGNED);

      // Each group is recorded right after it is made. A child group therefore finds its parent
      // only when the parent stands earlier in ActGroupItems; with no record for the parent it is
      // made without one.
      for (const auto& T : ActGroupItems) {
        auto G = Made(DR.NewActGroupsItem(T->GetGrpName(), P, GetMappedParent(T->GetParentId(), ElementMapping, DR)), "group");
        G->SetDescription(T->GetDescription());
        G->SetPrefix(T->GetPrefix());
        G->SetColour(T->GetColour());
        G->SetCovariation(T->GetCovariation());
        G->SetBillable(T->GetBillable());
        ElementMapping.AddRecord(NPTNODE_ACTGROUP, T->GetActGrpId(), G->GetActGrpId(), TEMS_ASSIGNED);
      }
      // Activities and the three kinds after them need the group records, but not each other, so
      // only their place between the groups and the dependencies matters.
      for (const auto& T : ActItems) {
        auto W = DR.GetWorkTypeItem(ElementMapping.GetMapped(NPTNODE_WORKTYPE, T->GetWorkTypeId()));
        auto A = Made(DR.NewActItem(P, T->GetActName(), placeholder, W, GetMappedParent(T->GetParentId(), ElementMapping, DR)),
                      "activity");
        A->SetAutoAssign(T->GetAutoAssign());
        A->SetDescription(T->GetDescription());
        A->SetPrefixNo(T->GetPrefixNo());
        A->SetBillable(T->GetBillable());
        A->SetStatus(T->GetStatus());
        // A finished activity starts again as a normal one in the new project; the other statuses
        // are kept as the template has them.
        if (A->GetStatus() == ACTSTATUS_COMPLETED || A->GetStatus() == ACTSTATUS_COMPLEBUTRISK) A->SetStatus(ACTSTATUS_NORMAL);
        A->SetTimeEst_Type(T->GetTimeEst_Type());
        A->SetTimeEst_P1(T->GetTimeEst_P1());
        A->SetTimeEst_P2(T->GetTimeEst_P2());
        A->SetTimeEst_P3(T->GetTimeEst_P3());
        A->SetPositionX(T->GetPositionX());
        A->SetPositionY(T->GetPositionY());
        ElementMapping.AddRecord(NPTNODE_ACT, T->GetActId(), A->GetActId(), TEMS_ASSIGNED);
      }
      for (const auto& T : ExtActItems) {
        auto E = Made(DR.NewExtActivityItem(P, ProjectManager, T->GetExtActName(),
                                            GetMappedParent(T->GetParentId(), ElementMapping, DR)),
                      "external activity");
        E->SetDescription(T->GetDescription());
        E->SetTimeEst_Type(T->GetTimeEst_Type());
        E->SetTimeEst_P1(T->GetTimeEst_P1());
        E->SetTimeEst_P2(T->GetTimeEst_P2());
        E->SetTimeEst_P3(T->GetTimeEst_P3());
        E->SetPositionX(T->GetPositionX());
        E->SetPositionY(T->GetPositionY());
        ElementMapping.AddRecord(NPTNODE_EXTACT, T->GetExtActId(), E->GetExtActId(), TEMS_ASSIGNED);
      }
      for (const auto& T : MilestoneItems) {
        auto M = Made(DR.NewMilestonesItem(P, T->GetMilestoneName(), GetMappedParent(T->GetParentId(), ElementMapping, DR)),
                      "milestone");
        M->SetDescription(T->GetDescription());
        M->SetPriopoint(T->GetPriopoint());
        M->SetTollgate(T->GetTollgate());
        M->SetStartpoint(T->GetStartpoint());
        M->SetDeadline(T->GetDeadline());
        // The date is carried over as it stands in the template, not shifted to the day of the
        // import.
        M->SetDeadlineDate(T->GetDeadlineDate());
        // No person ids are mapped from the template, so the project manager takes the roles that
        // need a person: here the toll authority, below the risk manager.
        M->SetTollAuthority(ProjectManager->GetPersonID());
        M->SetPositionX(T->GetPositionX());
        M->SetPositionY(T->GetPositionY());
        ElementMapping.AddRecord(NPTNODE_MILESTONE, T->GetMilestoneId(), M->GetMilestoneId(), TEMS_ASSIGNED);
      }
      for (const auto& T : DiscRiskItems) {
        auto R = Made(DR.NewDiscRiskItem(P, ProjectManager, T->GetDiscRiskName(),
                                         GetMappedParent(T->GetParentId(), ElementMapping, DR)),
                      "risk");
        R->SetRiskManager(ProjectManager->GetPersonID());
        R->SetDescription(T->GetDescription());
        R->SetRiskProbability(T->GetRiskProbability());
        R->SetRiskType(T->GetRiskType());
        R->SetPositionX(T->GetPositionX());
        R->SetPositionY(T->GetPositionY());
        ElementMapping.AddRecord(NPTNODE_DISCRISK, T->GetDiscRiskId(), R->GetDiscRiskId(), TEMS_ASSIGNED);
      }
      // Has to come last: each end is found through the record its own loop added.
      for (const auto& T : DependencyItems) {
        const auto source = GetMappedItem(DependencyTypeToNodeType(T->GetSourceType()), T->GetSourceId(), ElementMapping, DR);
        const auto target = GetMappedItem(DependencyTypeToNodeType(T->GetTargetType()), T->GetTargetId(), ElementMapping, DR);
        // One missing end gives up the whole project, not just this dependency, because the
        // exception leaves the transaction.
        if (!source.IsPresent() || !target.IsPresent())
          throw std::runtime_error("A dependency of the template names an item the template does not hold.");
        auto D = Made(DR.NewDependenciesItem(source, target), "dependency");
        D->SetTargetOffset(T->GetTargetOffset());
        D->SetSourceOffset(T->GetSourceOffset());
        // The rows passed to NewDependenciesItem do not say which aspect of an item is meant, for
        // example the start or the completion of an activity, so the exact types are copied too.
        D->SetTargetType(T->GetTargetType());
        D->SetSourceType(T->GetSourceType());
        ElementMapping.AddRecord(NPTNODE_DEPENDENCY, T->GetDependencyId(), D->GetDependencyId(), TEMS_ASSIGNED);
      }
    });
  } catch (...) {
    // No half project: the rows' transaction was rolled back; the registry lets go of the new
    // project and every row made in it, and the records of those rows go too, so that a retry never
    // maps onto a removed row. The work-type choices stay.
    try {
      // P is null when the project row itself was refused, and then there is nothing to remove. An
      // exception from the removal is swallowed, so that the throw at the end still passes on the
      // first failure, which tells the user the cause.
      if (P) DR.DeleteProjectsItem(P);
    } catch (...) {
    }
    ElementMapping.KeepOnly(NPTNODE_WORKTYPE);
    CreatedPrjId = 0;
    throw;
  }
  // Stands outside the try, so a false result undoes nothing and leaves CreatedPrjId set; the
  // caller has to look at the result as well as the id.
  return DR.SaveToStorageBlocking();
}

}  // namespace quillon
