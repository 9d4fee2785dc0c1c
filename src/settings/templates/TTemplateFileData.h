#pragma once

// A template file (".qzkt"): a zip archive with "template.json" (one project's structure, or the
// organisation's categories, hour costs and work types, plus the metadata) and, for a project, a
// "preview.png" of the board as it was shown when exported. The object writes and reads that file.
//
// Items read from a file are row items made in memory with the file's ids, never inserted into a
// table or the registry; items put here for export are the registry's own rows, held by reference.
// The preview travels as PNG bytes: the screens take the picture and decode it.
//
// Reading is guarded against files from outside: "template.json" is counted while it is unpacked
// and refused beyond TemplateJsonLimit bytes (never trusting the size the archive claims), the
// preview beyond PreviewLimit, nesting deeper than TemplateJsonDepthLimit, more JSON values than
// TemplateJsonValueLimit (counted before any is built), sections longer than their item limits; ids
// are checked through hashed sets, so reading costs about the same per byte for any file. A refused
// file gives one of the reader's messages and leaves the object as it was.
//
// Threads: one thread at a time per object; not shared. The import dialog reads on a thread of its
// own and hands the object to the main thread. Failures: ReadFromFile reports through its message and
// result; SaveToFile throws std::runtime_error and leaves no file under the chosen name then.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/reference/NorvaneWorkType.h"
#include "settings/templates/TTemplateElementMapping.h"
#include "settings/templates/TTemplateJsonWriter.h"

namespace quillon {

class INorvaneModelStore;

// What the running program knows of itself and of the database it exports from; handed in by the
// shell. The demo edition leaves the database identity empty.
struct TTemplateSource {
  std::string ApplicationName;     // "QuillonMACx86" or "DemoQuillonMACx86"
  std::string ApplicationVersion;
  std::string SourceDBName;
  std::string SourceDBID;
  std::string SourceOrg;
  std::string CreatedBy;           // "service" for a service login, else first and last name
  TDateTime CreationDate = 0;      // local date and time of the export
};

struct TTemplateFileMeta {
  int32_t FormatVersion = 0;
  std::string ApplicationName;
  std::string ApplicationVersion;
  std::string SourceDBName;
  std::string SourceDBID;
  std::string SourceOrg;
  std::string CreatedBy;
  TDateTime CreationDate = 0;
  std::string TemplateName;
  std::string TemplateNote;

  void InitData(const TTemplateSource& Source);
};

struct TTemplateCategories {
  std::vector<std::shared_ptr<INorvaneCategoryItem>> CategoryItems;
};

struct TTemplateHourCosts {
  std::vector<std::shared_ptr<INorvaneHourCostItem>> HourCostItems;
  // Appends the registry's hour cost unless one with that id is there.
  void AddIfNotPresent(int32_t HourCostId, const INorvaneModelStore& DR);
};

struct TTemplateWorkTypes {
  std::vector<std::shared_ptr<INorvaneWorkTypeItem>> WorkTypeItems;
  // Appends the registry's work type unless one with that id is there, then its missing ancestors
  // from the nearest parent up. An id the registry does not know adds nothing.
  void AddIfNotPresent(int32_t WorkTypeId, const INorvaneModelStore& DR);
};

struct TTemplateProject {
  // Parallel to ActItems for export: each gamma activity's minimum and 70 % estimate, hours.
  std::vector<float> CalcTimeEstP1;
  std::vector<float> CalcTimeEstP2;
  std::shared_ptr<INorvaneProjectsItem> ProjectItem;
  std::vector<std::shared_ptr<INorvaneActGroupsItem>> ActGroupItems;
  std::vector<std::shared_ptr<INorvaneActItem>> ActItems;
  std::vector<std::shared_ptr<INorvaneExtActivityItem>> ExtActItems;
  std::vector<std::shared_ptr<INorvaneMilestonesItem>> MilestoneItems;
  std::vector<std::shared_ptr<INorvaneDiscRiskItem>> DiscRiskItems;
  std::vector<std::shared_ptr<INorvaneDependenciesItem>> DependencyItems;

  // The project's undeleted rows of every kind, in the registry's order.
  void InitProjectExportData(const std::shared_ptr<INorvaneProjectsItem>& Project, const INorvaneModelStore& DR);
  // Fills CalcTimeEstP1/P2 from the same estimate that copying a project uses.
  void CalcTimeEstimates(INorvaneModelStore& DR);
  // The distinct work-type ids of ActItems, in order of first use.
  std::vector<int32_t> GetUsedWorkTypes() const;

  // Creates the project (status Idea, in ParentCategory, ProjectManager its administrator) with its
  // groups, activities, external activities, milestones, risks and dependencies, every new row with
  // a fresh id; ElementMapping translates the file's ids and receives a record (TEMS_ASSIGNED) for
  // every row made. Activities get the database's first undeleted placeholder person and the work
  // type ElementMapping gives theirs. Returns the result of the registry's blocking save; CreatedPrjId
  // is the new project's id (0 when none remains).
  // Everything the creation needs is checked before the first row is made: a project manager (a
  // service login has none), the category, a placeholder person ("Imaginary user not found!"), a
  // mapped and existing work type for every activity, a name for every item; a missing one throws
  // std::runtime_error and creates nothing. A failure after the first row (a refused row, a
  // dependency whose end was not created, a database error) removes the new project with all it
  // holds and rethrows: no half project stays. Main thread; blocks while the rows are written.
  bool CreateProjectFromTemplate(TTemplateElementMapping& ElementMapping,
                                 const std::shared_ptr<INorvanePersonsItem>& ProjectManager,
                                 const std::shared_ptr<INorvaneCategoryItem>& ParentCategory, INorvaneModelStore& DR,
                                 int32_t& CreatedPrjId) const;
};

// The item of the array with that id (the last when several have it); nullptr when none.
std::shared_ptr<INorvaneWorkTypeItem> GetWorkTypeItemFromArray(
    int32_t WorkTypeId, const std::vector<std::shared_ptr<INorvaneWorkTypeItem>>& WorkTypeItems);
// The work types of the given ids (nullptr for an unknown id), then their missing parents, then
// the grandparents, up to the roots; each once.
std::vector<std::shared_ptr<INorvaneWorkTypeItem>> LookupWorkTypesItemsAndParents(
    const std::vector<int32_t>& WorkTypeId, const std::vector<std::shared_ptr<INorvaneWorkTypeItem>>& TemplateWorkTypeItems);

class TTemplateFileData final {
 public:
  static constexpr size_t TemplateJsonLimit = 32u * 1024u * 1024u;
  static constexpr size_t PreviewLimit = 8u * 1024u * 1024u;
  static constexpr int TemplateJsonDepthLimit = 64;
  // What one file may hold, far above any real organisation's settings or project: the JSON values
  // of "template.json" (counted before anything is built from them, so that a file under the size
  // limit never needs more than about 100 MB while it is read), the items of each settings section
  // and of each of the project's lists (a section beyond its count is left absent).
  static constexpr size_t TemplateJsonValueLimit = 250'000;
  // Bytes of one JSON string (a name, a description or a key) as it stands in the text.
  static constexpr size_t TemplateJsonStringLimit = 1024u * 1024u;
  static constexpr size_t TemplateSettingsItemLimit = 1'000;
  static constexpr size_t TemplateProjectItemLimit = 5'000;

  // An export's object: metadata from Source (format version 1); no section.
  explicit TTemplateFileData(const TTemplateSource& Source);
  // An empty object to read into.
  TTemplateFileData() = default;

  TTemplateFileMeta MetaData;
  std::unique_ptr<TTemplateCategories> Categories;
  std::unique_ptr<TTemplateHourCosts> HourCosts;
  std::unique_ptr<TTemplateWorkTypes> WorkTypes;
  std::unique_ptr<TTemplateProject> Project;
  // The PNG bytes of "preview.png"; empty when the file has none or no project.
  std::string ProjectPreviewImage;

  // The text of "template.json". Sorts WorkTypes' items in place (roots first, by parent, by name).
  std::string GetJSON();
  // Fills the sections from a parsed root object; false only when "MetaData" is bad (the other
  // sections are then as before). A bad section other than "MetaData" is left absent.
  bool GetDataFromJSON(const std::string& JsonText);

  // Writes the archive: "template.json" and, when PreviewPng is not empty, "preview.png", both
  // deflated. Throws std::runtime_error when the file cannot be written; the archive is written
  // beside the target and renamed over it, so no half file is left under FileName.
  void SaveToFile(const std::string& FileName, const std::string& PreviewPng = {});
  // Replaces the contents with the file's. On failure ErrMsg holds one of "File does not exist",
  // "File is not valid", "File is not a template", "File is not a valid template", "Incorrect file
  // format", "Template is invalid", "Template has invalid data", the result is false and the
  // object is unchanged.
  // Never throws: anything unforeseen (no memory, a file system failure) is "File is not valid".
  // Any thread, on an object no other thread touches.
  bool ReadFromFile(const std::string& FileName, std::string& ErrMsg);

  // Export (main thread): each replaces its section from the registry.
  void AddCategoriesToExport(const INorvaneModelStore& DR);
  void AddHourCostsToExport(const INorvaneModelStore& DR);
  void AddWorkTypesToExport(const INorvaneModelStore& DR);
  // Nothing without a project; else the project section and the work types its activities use.
  void AddProjectToExport(const std::shared_ptr<INorvaneProjectsItem>& ProjectItem, INorvaneModelStore& DR);

 private:
  // ReadFromFile's checks in order; may throw on what they do not foresee.
  bool ReadFromFileChecked(const std::string& FileName, std::string& ErrMsg);
};

}  // namespace quillon
