// Writing and reading a template file: the exact "template.json" text, the section readers with
// their checks, and the archive. Reading never trusts the archive's own figures: every entry is
// counted while it is unpacked and refused beyond its limit.

#include "settings/templates/TTemplateFileData.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <stdexcept>

#include "model/plan/TNorvaneActGroupsItem.h"
#include "model/plan/TNorvaneActItem.h"
#include "model/plan/TNorvaneDependenciesItem.h"
#include "model/plan/TNorvaneDiscRiskItem.h"
#include "model/plan/TNorvaneExtActivityItem.h"
#include "model/plan/TNorvaneMilestonesItem.h"
#include "model/plan/TNorvaneProjectsItem.h"

namespace quillon {

namespace {

using Json = nlohmann::json;

// --- Writing ---

void WriteMeta(TTemplateJsonWriter& w, const TTemplateFileMeta& m) {
  // ReadMeta demands each of these keys by the same name and type, so a key renamed or dropped
  // here makes the reader refuse the whole file.
  w.BeginObject();
  w.Key("FormatVersion"); w.Int(m.FormatVersion);
  w.Key("ApplicationName"); w.String(m.ApplicationName);
  w.Key("ApplicationVersion"); w.String(m.ApplicationVersion);
  w.Key("SourceDBName"); w.String(m.SourceDBName);
  w.Key("SourceDBID"); w.String(m.SourceDBID);
  w.Key("SourceOrg"); w.String(m.SourceOrg);
  w.Key("CreatedBy"); w.String(m.CreatedBy);
  w.Key("CreationDate"); w.Date(m.CreationDate);
  w.Key("TemplateName"); w.String(m.TemplateName);
  w.Key("TemplateNote"); w.String(m.TemplateNote);
  w.EndObject();
}

template <class Item>
bool Live(const std::shared_ptr<Item>& item) {
  // The null test comes first because the lists may hold empty pointers; the writers use this one
  // test to leave out both null and deleted rows.
  return item && !item->GetIsDeleted();
}

void WriteProject(TTemplateJsonWriter& w, const TTemplateProject& p) {
  // ProjectItem must be set, as it is dereferenced without a test; GetJSON checks it before
  // calling.
  const auto& prj = *p.ProjectItem;
  w.BeginObject();
  w.Key("PrjID"); w.Int(prj.GetPrjID());
  w.Key("PrjName"); w.String(prj.GetPrjName());
  w.Key("Description"); w.String(prj.GetDescription());
  w.Key("Billable"); w.Bool(prj.GetBillable());
  // Enums are stored as their numeric values, so renumbering one changes the meaning of existing
  // files. ReadProject accepts 0 to 3 for this one.
  w.Key("Visibility"); w.Int(static_cast<int>(prj.GetVisibility()));
  w.Key("ModelView_Zoom"); w.Number(prj.GetModelView_Zoom());
  w.Key("ModelView_PanX"); w.Number(prj.GetModelView_PanX());
  w.Key("ModelView_PanY"); w.Number(prj.GetModelView_PanY());
  w.Key("Groups");
  w.BeginArray();
  for (const auto& g : p.ActGroupItems) {
    if (!Live(g)) continue;
    w.BeginObject();
    w.Key("ActGrpId"); w.Int(g->GetActGrpId());
    // Every row repeats the project's id, and ReadProject refuses the project if a row's PrjId
    // differs from PrjID above.
    w.Key("PrjId"); w.Int(g->GetPrjId());
    w.Key("ParentId"); w.Int(g->GetParentId());
    w.Key("GrpName"); w.String(g->GetGrpName());
    w.Key("Description"); w.String(g->GetDescription());
    w.Key("Prefix"); w.String(g->GetPrefix());
    // The cast makes the colour a value from 0 to 4294967295, the range ReadUInt32 accepts: a
    // stored -1 would be written as 4294967295, while a negative number in the file would be
    // refused.
    w.Key("Colour"); w.Int(static_cast<uint32_t>(g->GetColour()));
    w.Key("Covariation"); w.Number(g->GetCovariation());
    w.Key("Billable"); w.Bool(g->GetBillable());
    w.EndObject();
  }
  w.EndArray();
  w.Key("Acts");
  w.BeginArray();
  // Runs by index because CalcTimeEstP1 and CalcTimeEstP2 run parallel to ActItems. Skipped rows
  // still use up their index, so the pairing holds.
  for (size_t i = 0; i < p.ActItems.size(); ++i) {
    const auto& a = p.ActItems[i];
    if (!Live(a)) continue;
    // The size tests cover a project whose CalcTimeEstimates has not run, such as one read from a
    // file: the arrays are then shorter than the list and the stored estimates are written.
    const bool gamma = a->GetTimeEst_Type() == ACTRISKTYPE_GAMMA && i < p.CalcTimeEstP1.size() &&
                       i < p.CalcTimeEstP2.size();
    w.BeginObject();
    w.Key("ActId"); w.Int(a->GetActId());
    w.Key("PrjId"); w.Int(a->GetPrjId());
    w.Key("ParentId"); w.Int(a->GetParentId());
    w.Key("AutoAssign"); w.Bool(a->GetAutoAssign());
    w.Key("ActName"); w.String(a->GetActName());
    w.Key("DeveloperId"); w.Int(a->GetDeveloperId());
    w.Key("Description"); w.String(a->GetDescription());
    w.Key("PrefixNo"); w.Int(a->GetPrefixNo());
    w.Key("Billable"); w.Bool(a->GetBillable());
    w.Key("WorkTypeId"); w.Int(a->GetWorkTypeId());
    w.Key("Status"); w.Int(static_cast<int>(a->GetStatus()));
    w.Key("TimeEst_Type"); w.Int(static_cast<int>(a->GetTimeEst_Type()));
    // For a gamma act the calculated pair replaces the stored P1 and P2 in the text, while the
    // item itself stays unchanged. P3 comes from the item for every type.
    w.Key("TimeEst_P1"); w.Number(gamma ? static_cast<double>(p.CalcTimeEstP1[i]) : a->GetTimeEst_P1());
    w.Key("TimeEst_P2"); w.Number(gamma ? static_cast<double>(p.CalcTimeEstP2[i]) : a->GetTimeEst_P2());
    w.Key("TimeEst_P3"); w.Number(a->GetTimeEst_P3());
    w.Key("PositionX"); w.Number(a->GetPositionX());
    w.Key("PositionY"); w.Number(a->GetPositionY());
    w.EndObject();
  }
  w.EndArray();
  w.Key("ExtActs");
  w.BeginArray();
  for (const auto& e : p.ExtActItems) {
    if (!Live(e)) continue;
    w.BeginObject();
    w.Key("ExtActId"); w.Int(e->GetExtActId());
    w.Key("PrjId"); w.Int(e->GetPrjId());
    w.Key("ParentId"); w.Int(e->GetParentId());
    w.Key("ActManager"); w.Int(e->GetActManager());
    w.Key("ExtActName"); w.String(e->GetExtActName());
    w.Key("Description"); w.String(e->GetDescription());
    w.Key("TimeEst_Type"); w.Int(static_cast<int>(e->GetTimeEst_Type()));
    // External activities have no calculated arrays, so their stored estimates are written
    // whatever their type.
    w.Key("TimeEst_P1"); w.Number(e->GetTimeEst_P1());
    w.Key("TimeEst_P2"); w.Number(e->GetTimeEst_P2());
    w.Key("TimeEst_P3"); w.Number(e->GetTimeEst_P3());
    w.Key("PositionX"); w.Number(e->GetPositionX());
    w.Key("PositionY"); w.Number(e->GetPositionY());
    w.EndObject();
  }
  w.EndArray();
  w.Key("Milestones");
  w.BeginArray();
  for (const auto& m : p.MilestoneItems) {
    if (!Live(m)) continue;
    w.BeginObject();
    w.Key("MilestoneId"); w.Int(m->GetMilestoneId());
    w.Key("PrjId"); w.Int(m->GetPrjId());
    w.Key("ParentId"); w.Int(m->GetParentId());
    w.Key("MilestoneName"); w.String(m->GetMilestoneName());
    w.Key("Description"); w.String(m->GetDescription());
    w.Key("Priopoint"); w.Bool(m->GetPriopoint());
    w.Key("Tollgate"); w.Bool(m->GetTollgate());
    w.Key("Startpoint"); w.Bool(m->GetStartpoint());
    w.Key("Deadline"); w.Bool(m->GetDeadline());
    // The date is written whether or not Deadline is set, and the reader needs it in both cases: a
    // missing or unreadable date refuses the project.
    w.Key("DeadlineDate"); w.Date(m->GetDeadlineDate());
    w.Key("TollAuthority"); w.Int(m->GetTollAuthority());
    w.Key("PositionX"); w.Number(m->GetPositionX());
    w.Key("PositionY"); w.Number(m->GetPositionY());
    w.EndObject();
  }
  w.EndArray();
  w.Key("DiscRisks");
  w.BeginArray();
  for (const auto& r : p.DiscRiskItems) {
    if (!Live(r)) continue;
    w.BeginObject();
    w.Key("DiscRiskId"); w.Int(r->GetDiscRiskId());
    w.Key("PrjId"); w.Int(r->GetPrjId());
    w.Key("ParentId"); w.Int(r->GetParentId());
    w.Key("RiskManager"); w.Int(r->GetRiskManager());
    w.Key("DiscRiskName"); w.String(r->GetDiscRiskName());
    w.Key("Description"); w.String(r->GetDescription());
    w.Key("RiskProbability"); w.Number(r->GetRiskProbability());
    w.Key("RiskType"); w.Int(static_cast<int>(r->GetRiskType()));
    w.Key("PositionX"); w.Number(r->GetPositionX());
    w.Key("PositionY"); w.Number(r->GetPositionY());
    w.EndObject();
  }
  w.EndArray();
  w.Key("Dependencies");
  w.BeginArray();
  for (const auto& d : p.DependencyItems) {
    if (!Live(d)) continue;
    w.BeginObject();
    w.Key("DependencyId"); w.Int(d->GetDependencyId());
    w.Key("PrjId"); w.Int(d->GetPrjId());
    // An end is named by type and id together, since the id alone does not say which of the lists
    // above it belongs to. ReadProject looks both ends up and refuses the project if one is not
    // there.
    w.Key("SourceType"); w.Int(static_cast<int>(d->GetSourceType()));
    w.Key("SourceId"); w.Int(d->GetSourceId());
    w.Key("TargetType"); w.Int(static_cast<int>(d->GetTargetType()));
    w.Key("TargetId"); w.Int(d->GetTargetId());
    w.Key("SourceOffset"); w.Number(d->GetSourceOffset());
    w.Key("TargetOffset"); w.Number(d->GetTargetOffset());
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
}

// --- Reading ---

// Any missing key, wrong type or value out of range: the section being read is refused.
struct TBadTemplateData {};

// The result refers into obj, so the parsed root must outlive it. A find on a value that is not an
// object gives end(), which also ends in the throw.
const Json& Field(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) throw TBadTemplateData{};
  return *it;
}
// The parser stores whole numbers without a minus sign as unsigned and those with one as signed,
// hence the two branches. 2147483647 passes and 2147483648 is refused; 1.0 is a float to the
// parser and is refused too.
int32_t ReadInt(const Json& obj, const char* key) {
  const auto& v = Field(obj, key);
  // An unsigned value is compared as unsigned: 2^63 and above must not wrap to a negative.
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    if (n <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int32_t>(n);
  } else if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
    if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
  }
  throw TBadTemplateData{};
}
// Returns 64 bits so that values above INT32_MAX stay positive, such as 4294967295. A number with
// a minus sign is not unsigned to the parser and is refused.
int64_t ReadUInt32(const Json& obj, const char* key) {
  const auto& v = Field(obj, key);
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    if (n <= UINT32_MAX) return static_cast<int64_t>(n);
  }
  throw TBadTemplateData{};
}
// Whole numbers pass as well: 2 is read as 2.0.
double ReadNumber(const Json& obj, const char* key) {
  const auto& v = Field(obj, key);
  if (!v.is_number()) throw TBadTemplateData{};
  return v.get<double>();
}
bool ReadBool(const Json& obj, const char* key) {
  const auto& v = Field(obj, key);
  if (!v.is_boolean()) throw TBadTemplateData{};
  return v.get<bool>();
}
std::string ReadString(const Json& obj, const char* key) {
  const auto& v = Field(obj, key);
  if (!v.is_string()) throw TBadTemplateData{};
  return v.get<std::string>();
}
TDateTime ReadDate(const Json& obj, const char* key) {
  auto d = ParseIsoDateTime(ReadString(obj, key));
  // Text that does not parse as a date refuses the section instead of falling back to a default
  // date.
  if (!d) throw TBadTemplateData{};
  return *d;
}
template <class E>
E ReadEnum(const Json& obj, const char* key, int last) {
  const int32_t n = ReadInt(obj, key);
  // The range is tested before the cast, so no value outside the enum's list reaches the items.
  // With last = 3, the values 0 to 3 pass, while -1 and 4 are refused. A new enum value needs a
  // higher last at each call.
  if (n < 0 || n > last) throw TBadTemplateData{};
  return static_cast<E>(n);
}
// A section's array, refused beyond Limit items before any item is built.
const Json& SectionArray(const Json& root, const char* key, size_t Limit) {
  // The result refers into root, as with Field. An array of exactly Limit items is accepted, and
  // an absent key throws, which TryRead turns into a null section.
  const auto& v = Field(root, key);
  if (!v.is_array() || v.size() > Limit) throw TBadTemplateData{};
  return v;
}
constexpr size_t kSettingsLimit = TTemplateFileData::TemplateSettingsItemLimit;
constexpr size_t kProjectLimit = TTemplateFileData::TemplateProjectItemLimit;

// The ids of one kind of item read so far: a look-up costs the same for any file.
using TIdSet = std::unordered_set<int32_t>;

// Nothing here is optional: one missing or mistyped key throws, and FillFromRoot then fails the
// whole read, unlike a bad section, which is only dropped.
TTemplateFileMeta ReadMeta(const Json& root) {
  const auto& m = Field(root, "MetaData");
  if (!m.is_object()) throw TBadTemplateData{};
  TTemplateFileMeta r;
  r.FormatVersion = ReadInt(m, "FormatVersion");
  r.ApplicationName = ReadString(m, "ApplicationName");
  r.ApplicationVersion = ReadString(m, "ApplicationVersion");
  r.SourceDBName = ReadString(m, "SourceDBName");
  r.SourceDBID = ReadString(m, "SourceDBID");
  r.SourceOrg = ReadString(m, "SourceOrg");
  r.CreatedBy = ReadString(m, "CreatedBy");
  r.CreationDate = ReadDate(m, "CreationDate");
  r.TemplateName = ReadString(m, "TemplateName");
  r.TemplateNote = ReadString(m, "TemplateNote");
  return r;
}

std::unique_ptr<TTemplateCategories> ReadCategories(const Json& root) {
  auto s = std::make_unique<TTemplateCategories>();
  for (const auto& e : SectionArray(root, "Categories", kSettingsLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    // The file holds no category ids, so each item is built with id 0 and cannot be told from the
    // others by id.
    auto c = std::make_shared<TNorvaneCategoryItem>(0);
    c->SetCategoryName(ReadString(e, "CategoryName"));
    c->SetDescription(ReadString(e, "Description"));
    c->SetSortOrder(ReadInt(e, "SortOrder"));
    s->CategoryItems.push_back(c);
  }
  return s;
}

std::unique_ptr<TTemplateHourCosts> ReadHourCosts(const Json& root) {
  auto s = std::make_unique<TTemplateHourCosts>();
  for (const auto& e : SectionArray(root, "HourCosts", kSettingsLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    // The braces of the loop body read one row completely before it is added, so a throw in the
    // middle discards the whole section with s.
    auto h = std::make_shared<TNorvaneHourCostItem>(ReadInt(e, "HourCostId"));
    h->SetHourCost(ReadNumber(e, "HourCost"));
    h->SetCostCategory(ReadString(e, "CostCategory"));
    s->HourCostItems.push_back(h);
  }
  return s;
}

std::unique_ptr<TTemplateWorkTypes> ReadWorkTypes(const Json& root) {
  auto s = std::make_unique<TTemplateWorkTypes>();
  for (const auto& e : SectionArray(root, "WorkTypes", kSettingsLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    auto w = std::make_shared<TNorvaneWorkTypeItem>(ReadInt(e, "WorkTypeId"));
    w->SetParent(ReadInt(e, "Parent"));
    w->SetWorkTypeName(ReadString(e, "WorkTypeName"));
    w->SetDescription(ReadString(e, "Description"));
    s->WorkTypeItems.push_back(w);
  }
  // Parents are checked in a second pass, once all ids are known, because a child may stand before
  // its parent in the array. With rows 7 (parent 3) and 3 (parent 0), a check during the first
  // pass would refuse row 7.
  TIdSet ids;
  for (const auto& w : s->WorkTypeItems) ids.insert(w->GetWorkTypeId());
  for (const auto& w : s->WorkTypeItems)
    if (w->GetParent() > 0 && !ids.contains(w->GetParent())) throw TBadTemplateData{};
  return s;
}

// Reads in an order the checks depend on: the project's id, then the groups, then the items that
// sit in groups, and the dependencies last, when every id they may name has been collected. One
// bad value anywhere throws and drops the whole project.
std::unique_ptr<TTemplateProject> ReadProject(const Json& root) {
  const auto& p = Field(root, "Project");
  if (!p.is_object()) throw TBadTemplateData{};
  auto s = std::make_unique<TTemplateProject>();
  const int32_t prjId = ReadInt(p, "PrjID");
  auto prj = std::make_shared<TNorvaneProjectsItem>(prjId);
  prj->SetPrjName(ReadString(p, "PrjName"));
  prj->SetDescription(ReadString(p, "Description"));
  prj->SetBillable(ReadBool(p, "Billable"));
  prj->SetVisibility(ReadEnum<TNorvaneProjectVisibility>(p, "Visibility", 3));
  prj->SetModelView_Zoom(ReadNumber(p, "ModelView_Zoom"));
  prj->SetModelView_PanX(ReadNumber(p, "ModelView_PanX"));
  prj->SetModelView_PanY(ReadNumber(p, "ModelView_PanY"));
  s->ProjectItem = prj;

  // Ties each row to the project being read; returning the id lets the check stand directly in the
  // SetPrjId calls.
  auto readPrjId = [&](const Json& e) {
    if (ReadInt(e, "PrjId") != prjId) throw TBadTemplateData{};
    return prjId;
  };
  // One set for each kind, because ids are unique at most within a kind: act 5 and milestone 5 may
  // both exist, and a dependency must find the right one.
  TIdSet groupIds, actIds, extActIds, milestoneIds, riskIds;
  auto checkGroup = [&](int32_t parentId) {
    // A parent of 0 or less means no group and passes without a look-up.
    if (parentId > 0 && !groupIds.contains(parentId)) throw TBadTemplateData{};
  };
  for (const auto& e : SectionArray(p, "Groups", kProjectLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    auto g = std::make_shared<TNorvaneActGroupsItem>(ReadInt(e, "ActGrpId"));
    g->SetPrjId(readPrjId(e));
    g->SetParentId(ReadInt(e, "ParentId"));
    g->SetGrpName(ReadString(e, "GrpName"));
    g->SetDescription(ReadString(e, "Description"));
    g->SetPrefix(ReadString(e, "Prefix"));
    g->SetColour(ReadUInt32(e, "Colour"));
    g->SetCovariation(ReadNumber(e, "Covariation"));
    g->SetBillable(ReadBool(e, "Billable"));
    groupIds.insert(g->GetActGrpId());
    s->ActGroupItems.push_back(g);
  }
  // Waits until every group is read, since a group may be listed before its parent. The items
  // below can be checked as they are read because groupIds is complete from here on.
  for (const auto& g : s->ActGroupItems) checkGroup(g->GetParentId());
  for (const auto& e : SectionArray(p, "Acts", kProjectLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    auto a = std::make_shared<TNorvaneActItem>(ReadInt(e, "ActId"));
    a->SetPrjId(readPrjId(e));
    a->SetParentId(ReadInt(e, "ParentId"));
    checkGroup(a->GetParentId());
    a->SetAutoAssign(ReadBool(e, "AutoAssign"));
    a->SetActName(ReadString(e, "ActName"));
    a->SetDeveloperId(ReadInt(e, "DeveloperId"));
    a->SetDescription(ReadString(e, "Description"));
    a->SetPrefixNo(ReadInt(e, "PrefixNo"));
    a->SetBillable(ReadBool(e, "Billable"));
    a->SetWorkTypeId(ReadInt(e, "WorkTypeId"));
    // The last argument is the highest value accepted: status 4 passes and 5 drops the project.
    a->SetStatus(ReadEnum<TNorvaneActStatus>(e, "Status", 4));
    a->SetTimeEst_Type(ReadEnum<TNorvaneActProbType>(e, "TimeEst_Type", 2));
    a->SetTimeEst_P1(ReadNumber(e, "TimeEst_P1"));
    a->SetTimeEst_P2(ReadNumber(e, "TimeEst_P2"));
    a->SetTimeEst_P3(ReadNumber(e, "TimeEst_P3"));
    a->SetPositionX(ReadNumber(e, "PositionX"));
    a->SetPositionY(ReadNumber(e, "PositionY"));
    // The id is recorded for endExists, so a dependency can refer to this act further down.
    actIds.insert(a->GetActId());
    s->ActItems.push_back(a);
  }
  for (const auto& e : SectionArray(p, "ExtActs", kProjectLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    auto x = std::make_shared<TNorvaneExtActivityItem>(ReadInt(e, "ExtActId"));
    x->SetPrjId(readPrjId(e));
    x->SetParentId(ReadInt(e, "ParentId"));
    checkGroup(x->GetParentId());
    x->SetActManager(ReadInt(e, "ActManager"));
    x->SetExtActName(ReadString(e, "ExtActName"));
    x->SetDescription(ReadString(e, "Description"));
    x->SetTimeEst_Type(ReadEnum<TNorvaneActProbType>(e, "TimeEst_Type", 2));
    x->SetTimeEst_P1(ReadNumber(e, "TimeEst_P1"));
    x->SetTimeEst_P2(ReadNumber(e, "TimeEst_P2"));
    x->SetTimeEst_P3(ReadNumber(e, "TimeEst_P3"));
    x->SetPositionX(ReadNumber(e, "PositionX"));
    x->SetPositionY(ReadNumber(e, "PositionY"));
    extActIds.insert(x->GetExtActId());
    s->ExtActItems.push_back(x);
  }
  for (const auto& e : SectionArray(p, "Milestones", kProjectLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    auto m = std::make_shared<TNorvaneMilestonesItem>(ReadInt(e, "MilestoneId"));
    m->SetPrjId(readPrjId(e));
    m->SetParentId(ReadInt(e, "ParentId"));
    checkGroup(m->GetParentId());
    m->SetMilestoneName(ReadString(e, "MilestoneName"));
    m->SetDescription(ReadString(e, "Description"));
    m->SetPriopoint(ReadBool(e, "Priopoint"));
    m->SetTollgate(ReadBool(e, "Tollgate"));
    m->SetStartpoint(ReadBool(e, "Startpoint"));
    m->SetDeadline(ReadBool(e, "Deadline"));
    // Read even when Deadline is false, matching the writer, which always puts the key.
    m->SetDeadlineDate(ReadDate(e, "DeadlineDate"));
    m->SetTollAuthority(ReadInt(e, "TollAuthority"));
    m->SetPositionX(ReadNumber(e, "PositionX"));
    m->SetPositionY(ReadNumber(e, "PositionY"));
    milestoneIds.insert(m->GetMilestoneId());
    s->MilestoneItems.push_back(m);
  }
  for (const auto& e : SectionArray(p, "DiscRisks", kProjectLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    auto r = std::make_shared<TNorvaneDiscRiskItem>(ReadInt(e, "DiscRiskId"));
    r->SetPrjId(readPrjId(e));
    r->SetParentId(ReadInt(e, "ParentId"));
    checkGroup(r->GetParentId());
    r->SetRiskManager(ReadInt(e, "RiskManager"));
    r->SetDiscRiskName(ReadString(e, "DiscRiskName"));
    r->SetDescription(ReadString(e, "Description"));
    r->SetRiskProbability(ReadNumber(e, "RiskProbability"));
    r->SetRiskType(ReadEnum<TDiskRiskType>(e, "RiskType", 3));
    r->SetPositionX(ReadNumber(e, "PositionX"));
    r->SetPositionY(ReadNumber(e, "PositionY"));
    riskIds.insert(r->GetDiscRiskId());
    s->DiscRiskItems.push_back(r);
  }
  // Chooses the id set by the kind of end. Both act types look in actIds and all three risk types
  // in riskIds, because they name different moments or outcomes of the same item.
  auto endExists = [&](TNorvaneDependencyType type, int32_t id) {
    switch (type) {
      case DEPENDENCY_ACT_COMPLETE:
      case DEPENDENCY_ACT_START: return actIds.contains(id);
      case DEPENDENCY_EXTACT: return extActIds.contains(id);
      case DEPENDENCY_MILESTONE: return milestoneIds.contains(id);
      case DEPENDENCY_RISK:
      case DEPENDENCY_RISKRESOLVED:
      case DEPENDENCY_RISKFAILED: return riskIds.contains(id);
      // A number can pass the 0 to 7 range test and still have no case here; it then counts as a
      // missing end and refuses the project.
      default: return false;
    }
  };
  for (const auto& e : SectionArray(p, "Dependencies", kProjectLimit)) {
    if (!e.is_object()) throw TBadTemplateData{};
    auto d = std::make_shared<TNorvaneDependenciesItem>(ReadInt(e, "DependencyId"));
    d->SetPrjId(readPrjId(e));
    // The types are set before the ends are checked, because endExists needs the type to know
    // where to look for the id.
    d->SetSourceType(ReadEnum<TNorvaneDependencyType>(e, "SourceType", 7));
    d->SetSourceId(ReadInt(e, "SourceId"));
    d->SetTargetType(ReadEnum<TNorvaneDependencyType>(e, "TargetType", 7));
    d->SetTargetId(ReadInt(e, "TargetId"));
    d->SetSourceOffset(ReadNumber(e, "SourceOffset"));
    d->SetTargetOffset(ReadNumber(e, "TargetOffset"));
    if (!endExists(d->GetSourceType(), d->GetSourceId()) || !endExists(d->GetTargetType(), d->GetTargetId()))
      throw TBadTemplateData{};
    s->DependencyItems.push_back(d);
  }
  return s;
}

// Turns a refused section into a null one, so that the others can still be used. Other exceptions,
// such as running out of memory, pass through to the caller. Section must be named at the call, as
// it cannot be deduced from the arguments.
template <class Section, class Reader>
std::unique_ptr<Section> TryRead(const Json& root, Reader reader) {
  try {
    return reader(root);
  } catch (const TBadTemplateData&) {
    return nullptr;
  } catch (const Json::exception&) {
    return nullptr;
  }
}

// The first pass over a text from outside: a SAX walk that builds nothing and counts the values and
// the nesting, so that the parse that builds the values only runs on a text whose values fit in
// TemplateJsonValueLimit (about 100 bytes each once built), whose strings stay within
// TemplateJsonStringLimit and whose nesting stays within
// TemplateJsonDepthLimit. Parse failures of any kind (syntax, a number beyond a double's range)
// stop it too.
class TTemplateJsonCount final : public nlohmann::json_sax<Json> {
 public:
  // The callers map these to messages: NotJson also covers nesting that is too deep, and TooLarge
  // covers both too many values and an overlong string.
  enum class TResult { Sound, NotJson, TrailingBytes, TooLarge };

  // The last argument makes the parser insist on the end of the text after the root value. A
  // callback that returns false stops the walk, and result_ then holds the reason.
  static TResult Check(const std::string& Text) {
    TTemplateJsonCount count;
    if (Json::sax_parse(Text, &count, Json::input_format_t::json, true)) return TResult::Sound;
    return count.result_;
  }

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  // The size tested is that of the decoded string in bytes, not its characters or its escaped form
  // in the text.
  bool string(string_t& Text) override { return Value() && Within(Text); }
  bool binary(binary_t&) override { return Value(); }
  // The value is counted before the nesting, so a container that breaks both limits is reported as
  // TooLarge.
  bool start_object(std::size_t) override { return Value() && Enter(); }
  // Keys are held to the string limit but are not counted as values.
  bool key(string_t& Text) override { return Within(Text); }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Value() && Enter(); }
  bool end_array() override { return Leave(); }
  // The parser calls this for a syntax failure and for a number out of range. It is not called
  // when another callback stops the walk, so a TooLarge result is not overwritten.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    // Bytes after a complete root value are the file's fault, not the JSON's.
    result_ = rootClosed_ ? TResult::TrailingBytes : TResult::NotJson;
    return false;
  }

 private:
  // Containers count as well as what they hold: {"a":[1,2]} makes 4 values, the object, the array
  // and the two numbers. The limit itself is still allowed.
  bool Value() {
    if (++values_ <= TTemplateFileData::TemplateJsonValueLimit) return true;
    result_ = TResult::TooLarge;
    return false;
  }
  bool Within(const string_t& Text) {
    if (Text.size() <= TTemplateFileData::TemplateJsonStringLimit) return true;
    result_ = TResult::TooLarge;
    return false;
  }
  // Counts the containers open at the moment, not all those met: {"a":[1],"b":[2]} reaches a depth
  // of 2.
  bool Enter() {
    if (++depth_ <= TTemplateFileData::TemplateJsonDepthLimit) return true;
    result_ = TResult::NotJson;
    return false;
  }
  bool Leave() {
    // Depth returns to 0 when the outermost object or array closes, and from then on a parse error
    // means extra bytes after it.
    if (--depth_ == 0) rootClosed_ = true;
    return true;
  }

  size_t values_ = 0;
  int depth_ = 0;
  bool rootClosed_ = false;
  // Starts as NotJson, so a walk that stops without a stated reason does not count as sound.
  TResult result_ = TResult::NotJson;
};

// --- The archive ---

struct TZipCloser {
  // Discarding drops pending changes without writing them, so an exception during SaveToFile
  // leaves the target as it was. For an archive opened to read it simply closes it.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct TZipFileCloser {
  // An entry must be closed before its archive. ReadEntry keeps that order by holding the entry in
  // a local variable while the caller owns the archive.
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// ReadFromFileChecked treats Failed and TooLarge alike; on either, out may hold part of the entry
// and must not be used.
enum class TEntryRead { Ok, Failed, TooLarge };

// Reads a whole entry, counting the bytes as they come and stopping past the limit.
TEntryRead ReadEntry(zip_t* archive, zip_int64_t index, size_t limit, std::string& out) {
  // An entry that admits to being too large is refused before any byte is inflated; one that
  // understates its size is caught by the count below.
  zip_stat_t stat;
  // This sets valid to 0, so that if zip_stat_index fails, the size tests below do not rely on a
  // size that was never filled in.
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
      stat.size > limit)
    return TEntryRead::TooLarge;
  std::unique_ptr<zip_file_t, TZipFileCloser> f(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
  if (!f) return TEntryRead::Failed;
  out.clear();
  // Room for what the entry claims (never beyond the limit), so that a large entry is not copied
  // through ever larger buffers; a wrong claim only costs growth.
  if (stat.valid & ZIP_STAT_SIZE) out.reserve(static_cast<size_t>(stat.size));
  // Unpacks in pieces of 64 KiB, so at most one piece beyond the limit is inflated into the buffer
  // before the read stops.
  char buf[65536];
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
    if (n < 0) return TEntryRead::Failed;
    if (n == 0) break;
    // Tested before the append, so out never grows past the limit. With a limit of 100000, a first
    // piece of 65536 is kept, and a second of the same size makes 131072 and is refused.
    if (out.size() + static_cast<size_t>(n) > limit) return TEntryRead::TooLarge;
    out.append(buf, static_cast<size_t>(n));
  }
  return TEntryRead::Ok;
}

// The 0 given to zip_source_buffer means that libzip neither copies nor frees the bytes. They are
// read when the archive is closed, so the caller must keep the string alive and unchanged until
// then.
void AddEntry(zip_t* archive, const char* name, const std::string& bytes) {
  zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!src) throw std::runtime_error(zip_strerror(archive));
  const zip_int64_t index = zip_file_add(archive, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // Once zip_file_add succeeds the archive owns the source; after a failure it is still ours and
    // must be freed here.
    zip_source_free(src);
    throw std::runtime_error(zip_strerror(archive));
  }
  if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
    throw std::runtime_error(zip_strerror(archive));
}

}  // namespace

void TTemplateFileMeta::InitData(const TTemplateSource& Source) {
  FormatVersion = 1;
  ApplicationName = Source.ApplicationName;
  ApplicationVersion = Source.ApplicationVersion;
  SourceDBName = Source.SourceDBName;
  SourceDBID = Source.SourceDBID;
  SourceOrg = Source.SourceOrg;
  CreatedBy = Source.CreatedBy;
  CreationDate = Source.CreationDate;
  // The source brings no name or note, so both start empty and text from an earlier use does not
  // remain.
  TemplateName.clear();
  TemplateNote.clear();
}

// Fills only the metadata; the sections stay null until the Add...ToExport methods create them,
// and GetJSON leaves out those that are null.
TTemplateFileData::TTemplateFileData(const TTemplateSource& Source) { MetaData.InitData(Source); }

namespace {
// Declared ahead because GetDataFromJSON calls it before its definition. Both unnamed namespace
// blocks are the same namespace, so this and the definition are one function.
bool FillFromRoot(TTemplateFileData& data, const Json& root);
}  // namespace

// Not const, because it sorts the work type list in place. Sections that are null get no key at
// all, which the reader takes as an absent section, while an empty section gives an empty array.
std::string TTemplateFileData::GetJSON() {
  TTemplateJsonWriter w;
  w.BeginObject();
  w.Key("MetaData");
  WriteMeta(w, MetaData);
  if (Categories) {
    // Each category's place in the order the categories tab shows (by the stored order, then the
    // list's), numbered from 1: the stored orders may all be 0 or have gaps until the tab renumbers
    // them.
    std::vector<std::shared_ptr<INorvaneCategoryItem>> shown;
    for (const auto& c : Categories->CategoryItems)
      if (Live(c)) shown.push_back(c);
    // Stored orders 5, 2, 9 become places 2, 1, 3, and orders 0, 0, 0 become 1, 2, 3, since a
    // stable sort keeps the list's order among equals.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->GetSortOrder() < b->GetSortOrder(); });
    // Keyed by the row's address, so the writing loop, which runs in the list's order and not the
    // sorted one, can find each row's place.
    std::unordered_map<const INorvaneCategoryItem*, int32_t> place;
    for (size_t i = 0; i < shown.size(); ++i) place[shown[i].get()] = static_cast<int32_t>(i + 1);
    w.Key("Categories");
    w.BeginArray();
    for (const auto& c : Categories->CategoryItems) {
      if (!Live(c)) continue;
      w.BeginObject();
      w.Key("CategoryName"); w.String(c->GetCategoryName());
      w.Key("Description"); w.String(c->GetDescription());
      // The look-up always finds an entry, because shown was filled with the same Live test as
      // this loop uses. Without that match, operator[] would insert a 0.
      w.Key("SortOrder"); w.Int(place[c.get()]);
      w.EndObject();
    }
    w.EndArray();
  }
  if (HourCosts) {
    w.Key("HourCosts");
    w.BeginArray();
    for (const auto& h : HourCosts->HourCostItems) {
      if (!Live(h)) continue;
      w.BeginObject();
      w.Key("HourCostId"); w.Int(h->GetHourCostId());
      w.Key("HourCost"); w.Number(h->GetHourCost());
      w.Key("CostCategory"); w.String(h->GetCostCategory());
      w.EndObject();
    }
    w.EndArray();
  }
  if (WorkTypes) {
    // Roots first, then by parent id, by name within one parent (code-point order; an empty name
    // first). Stable, so equal names keep their order.
    std::stable_sort(WorkTypes->WorkTypeItems.begin(), WorkTypes->WorkTypeItems.end(),
                     [](const auto& a, const auto& b) {
                       // Null rows sort first and two nulls count as equal, which keeps the
                       // ordering consistent, as the sort requires. It also guards the two lines
                       // below, which dereference both rows.
                       if (!a || !b) return static_cast<bool>(b) && !a;
                       // Rows "B" under 4, "Z" under 0 and "A" under 4 come out as Z, A, B: the
                       // parent decides first and the name only between rows of one parent.
                       if (a->GetParent() != b->GetParent()) return a->GetParent() < b->GetParent();
                       return a->GetWorkTypeName() < b->GetWorkTypeName();
                     });
    w.Key("WorkTypes");
    w.BeginArray();
    for (const auto& t : WorkTypes->WorkTypeItems) {
      if (!Live(t)) continue;
      w.BeginObject();
      w.Key("WorkTypeId"); w.Int(t->GetWorkTypeId());
      w.Key("Parent"); w.Int(t->GetParent());
      w.Key("WorkTypeName"); w.String(t->GetWorkTypeName());
      w.Key("Description"); w.String(t->GetDescription());
      w.EndObject();
    }
    w.EndArray();
  }
  // WriteProject dereferences ProjectItem, so a project section without one is left out.
  if (Project && Project->ProjectItem) {
    w.Key("Project");
    WriteProject(w, *Project);
  }
  w.EndObject();
  return w.Text();
}

// When this returns false, the object is unchanged. When it returns true, all four sections have
// been replaced, and one that was absent or refused is now null. White space after the root object
// is accepted here, unlike in ReadFromFileChecked, and the preview image is not touched.
bool TTemplateFileData::GetDataFromJSON(const std::string& JsonText) {
  Json root;
  try {
    // The counting walk must come first, as it bounds what the parse on the next line may build.
    if (TTemplateJsonCount::Check(JsonText) != TTemplateJsonCount::TResult::Sound) return false;
    root = Json::parse(JsonText);
  } catch (const std::exception&) {
    return false;
  }
  if (!root.is_object()) return false;
  return FillFromRoot(*this, root);
}

namespace {

bool FillFromRoot(TTemplateFileData& data, const Json& root) {
  auto& MetaData = data.MetaData;
  try {
    // ReadMeta finishes before the assignment starts, so a throw leaves the old metadata in place.
    MetaData = ReadMeta(root);
  } catch (const TBadTemplateData&) {
    return false;
  } catch (const Json::exception&) {
    return false;
  }
  // Each section is read on its own, so a bad one does not cost the others. The result is assigned
  // even when null, which removes any section held before.
  data.Categories = TryRead<TTemplateCategories>(root, ReadCategories);
  data.HourCosts = TryRead<TTemplateHourCosts>(root, ReadHourCosts);
  data.WorkTypes = TryRead<TTemplateWorkTypes>(root, ReadWorkTypes);
  data.Project = TryRead<TTemplateProject>(root, ReadProject);
  return true;
}

}  // namespace

void TTemplateFileData::SaveToFile(const std::string& FileName, const std::string& PreviewPng) {
  // The text is built before the archive is opened, so a failure while building it does not
  // involve the target file. It must also outlive zip_close, which is when its bytes are read.
  const std::string json = GetJSON();
  // libzip writes the archive beside the target and renames it over the target when closed, so a
  // failure leaves no half file under FileName.
  int error = 0;
  // ZIP_TRUNCATE ignores what an existing file contains, so entries of an older archive do not
  // carry over into the new one.
  std::unique_ptr<zip_t, TZipCloser> archive(zip_open(FileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (!archive) {
    // Without an archive there is no handle to ask for a message, so one is built from the error
    // code. It is copied into text before zip_error_fini frees what it points to.
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    std::string text = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw std::runtime_error("Cannot write " + FileName + ": " + text);
  }
  AddEntry(archive.get(), "template.json", json);
  // An empty image gets no entry, and the reader accepts a file without one.
  if (!PreviewPng.empty()) AddEntry(archive.get(), "preview.png", PreviewPng);
  // The entries are compressed and written here, so errors such as a full disk appear only now.
  // After a failure the archive is still open, so its message can be read and the closer discards
  // it. After success it is already freed, hence the release below to prevent a second close.
  if (zip_close(archive.get()) != 0) throw std::runtime_error("Cannot write " + FileName + ": " + zip_strerror(archive.get()));
  (void)archive.release();
}

bool TTemplateFileData::ReadFromFile(const std::string& FileName, std::string& ErrMsg) {
  // Clears an earlier message, so ErrMsg is empty after a successful read.
  ErrMsg.clear();
  try {
    return ReadFromFileChecked(FileName, ErrMsg);
  } catch (const std::exception&) {
    // Anything the checks did not foresee (no memory, a file system failure while unpacking): the
    // object has not been touched, as the sections move in only at the very end.
    ErrMsg = "File is not valid";
    return false;
  }
}

bool TTemplateFileData::ReadFromFileChecked(const std::string& FileName, std::string& ErrMsg) {
  std::error_code ec;
  // The error_code overload does not throw; a failed query gives false and the same message as a
  // missing file. A folder is refused here as well.
  if (!std::filesystem::is_regular_file(FileName, ec)) {
    ErrMsg = "File does not exist";
    return false;
  }
  int error = 0;
  // ZIP_CHECKCONS asks libzip for stricter consistency checks on opening, and a file failing them
  // is treated like one that is no archive.
  std::unique_ptr<zip_t, TZipCloser> archive(zip_open(FileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    ErrMsg = "File is not valid";
    return false;
  }
  const zip_int64_t jsonIndex = zip_name_locate(archive.get(), "template.json", 0);
  if (jsonIndex < 0) {
    ErrMsg = "File is not a template";
    return false;
  }
  std::string text;
  // A failed read and an entry over the limit give the same message.
  if (ReadEntry(archive.get(), jsonIndex, TemplateJsonLimit, text) != TEntryRead::Ok) {
    ErrMsg = "File is not a valid template";
    return false;
  }
  // One JSON value; trailing bytes of any kind, white space included, are refused: the writer
  // leaves nothing after the root object. The counting pass runs first, so that nothing is built
  // from a text that is not JSON, nests too deep or holds more values than any template.
  switch (TTemplateJsonCount::Check(text)) {
    case TTemplateJsonCount::TResult::Sound: break;
    // Nesting beyond the limit also ends here, since the counting walk reports it as NotJson.
    case TTemplateJsonCount::TResult::NotJson: ErrMsg = "Incorrect file format"; return false;
    case TTemplateJsonCount::TResult::TrailingBytes:
    case TTemplateJsonCount::TResult::TooLarge: ErrMsg = "Template is invalid"; return false;
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception&) {
    ErrMsg = "Incorrect file format";
    return false;
  }
  // A lone number or an array is sound JSON and passes the walk, but it has no keys to read
  // sections from.
  if (!root.is_object()) {
    ErrMsg = "Incorrect file format";
    return false;
  }
  // The parser accepts white space after the value; the file format does not.
  if (text.back() != '}') {
    ErrMsg = "Template is invalid";
    return false;
  }
  // The text is not needed any more: the values are built.
  std::string().swap(text);
  // Everything is read into a separate object, so each return of false below leaves this one as it
  // was.
  TTemplateFileData fresh;
  if (!FillFromRoot(fresh, root)) {
    ErrMsg = "Template has invalid data";
    return false;
  }
  // The preview belongs to the project, so it is not even looked for when that section is absent
  // or was refused.
  if (fresh.Project) {
    const zip_int64_t previewIndex = zip_name_locate(archive.get(), "preview.png", 0);
    // A missing preview is accepted, but one that cannot be read or exceeds PreviewLimit refuses
    // the whole file, even though its sections were read.
    if (previewIndex >= 0 && ReadEntry(archive.get(), previewIndex, PreviewLimit, fresh.ProjectPreviewImage) != TEntryRead::Ok) {
      ErrMsg = "File is not a valid template";
      return false;
    }
  }
  // Reached once every check has passed. All members are replaced together, so a section or
  // preview the file lacks is cleared and nothing from an earlier template remains.
  MetaData = std::move(fresh.MetaData);
  Categories = std::move(fresh.Categories);
  HourCosts = std::move(fresh.HourCosts);
  WorkTypes = std::move(fresh.WorkTypes);
  Project = std::move(fresh.Project);
  ProjectPreviewImage = std::move(fresh.ProjectPreviewImage);
  return true;
}

}  // namespace quillon
