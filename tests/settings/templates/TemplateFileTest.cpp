// Template files: a project and the settings written from a real SQLite registry and read back,
// and every way a file from outside can be wrong, each refused with its message and nothing
// changed.

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "model/plan/TNorvaneDependenciesData.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "settings/templates/TTemplateFileData.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
namespace fs = std::filesystem;

// A folder of its own for each test object, removed with it. The process id keeps parallel test
// runs apart and the object's address keeps two live objects apart. Do not copy one: the copy
// would remove the same folder.
class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() / ("quillon-templates-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, which matters inside
    // a destructor.
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// An archive with the given entries, stored as the test says (the reader must not trust them).
void WriteZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  // A fatal assertion returns from this helper only; the calling test is marked as failed but goes
  // on.
  ASSERT_NE(z, nullptr);
  for (const auto& [name, bytes] : entries) {
    // The final 0 tells libzip not to free the buffer. It reads the bytes only in zip_close, so
    // the entries must stay alive until then, which the caller's reference ensures.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    const auto index = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
    ASSERT_GE(index, 0);
    // Strong compression turns the megabytes of blanks and zeros used below into a small file, so
    // the size limits are met on unpacking and not on the archive itself.
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
  }
  // Nothing is written before this call; it also frees the archive when it succeeds.
  ASSERT_EQ(zip_close(z), 0);
}

// A section without the outer braces, like the strings after it. Tests join the sections with
// commas and let Root add the braces.
const std::string kMeta =
    R"("MetaData":{"FormatVersion":1,"ApplicationName":"QuillonMACx86","ApplicationVersion":"1.0","SourceDBName":"db",)"
    R"("SourceDBID":"id","SourceOrg":"","CreatedBy":"Ann Lee","CreationDate":"2026-03-04T05:06:07.089Z",)"
    R"("TemplateName":"T","TemplateNote":"N"})";
// Type 5 hangs under type 4. One case below lists 5 alone to get an unknown parent.
const std::string kWorkTypes =
    R"("WorkTypes":[{"WorkTypeId":4,"Parent":0,"WorkTypeName":"Dev","Description":""},)"
    R"({"WorkTypeId":5,"Parent":4,"WorkTypeName":"Test","Description":""}])";
const std::string kHourCosts = R"("HourCosts":[{"HourCostId":2,"HourCost":95.5,"CostCategory":"Senior"}])";
const std::string kCategories = R"("Categories":[{"CategoryName":"R&D","Description":"","SortOrder":3}])";

// The arguments are pasted in as raw JSON. The defaults give a sound project, and each argument
// can spoil one single rule: a status, a project id that differs from 9, a group that does not
// exist, or a dependency's source type.
std::string ProjectJson(const std::string& actStatus = "0", const std::string& actPrjId = "9",
                        const std::string& extParent = "0", const std::string& sourceType = "1") {
  // The first act lies in group 3 and the second in none, which is 0. Both use work type 5, so the
  // cases with a project also carry kWorkTypes.
  return R"("Project":{"PrjID":9,"PrjName":"P","Description":"","Billable":true,"Visibility":1,)"
         R"("ModelView_Zoom":1.5,"ModelView_PanX":0,"ModelView_PanY":0,)"
         R"("Groups":[{"ActGrpId":3,"PrjId":9,"ParentId":0,"GrpName":"G","Description":"","Prefix":"","Colour":4294901760,"Covariation":0.5,"Billable":false}],)"
         R"("Acts":[{"ActId":1,"PrjId":)" + actPrjId + R"(,"ParentId":3,"AutoAssign":false,"ActName":"A","DeveloperId":77,"Description":"",)"
         R"("PrefixNo":0,"Billable":false,"WorkTypeId":5,"Status":)" + actStatus + R"(,"TimeEst_Type":0,"TimeEst_P1":1,"TimeEst_P2":2,"TimeEst_P3":3,"PositionX":10,"PositionY":20},)"
         R"({"ActId":2,"PrjId":9,"ParentId":0,"AutoAssign":false,"ActName":"B","DeveloperId":77,"Description":"",)"
         R"("PrefixNo":0,"Billable":false,"WorkTypeId":5,"Status":0,"TimeEst_Type":0,"TimeEst_P1":1,"TimeEst_P2":2,"TimeEst_P3":3,"PositionX":10,"PositionY":20}],)"
         R"("ExtActs":[{"ExtActId":1,"PrjId":9,"ParentId":)" + extParent + R"(,"ActManager":1,"ExtActName":"E","Description":"","TimeEst_Type":1,"TimeEst_P1":1,"TimeEst_P2":2,"TimeEst_P3":3,"PositionX":0,"PositionY":0}],)"
         R"("Milestones":[],"DiscRisks":[],)"
         R"("Dependencies":[{"DependencyId":1,"PrjId":9,"SourceType":)" + sourceType + R"(,"SourceId":1,"TargetType":0,"TargetId":2,"SourceOffset":4,"TargetOffset":0}]})";
}

// One row of the table. The test takes the first source that is set, in the order FillerObjects,
// CategoryCount, Entries, RawFile. With none set no file is written at all, which is the
// "MissingFile" case.
struct TFileCase {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Entries{};  // none: a plain text file
  std::string RawFile{};                                         // used when Entries is empty
  std::string Message{};                                         // empty: read succeeds
  // The sections expected after a successful read. An empty Message with a false flag means that
  // the file is accepted but the faulty section is left out: "ActStatus5" loses its project and
  // keeps its work types.
  bool HasProject = false, HasCategories = false, HasWorkTypes = false, HasHourCosts = false;
  // Made when the case runs, not when the table is: blanks after "template.json"'s text, and a
  // "preview.png" of that many zero bytes.
  size_t PadTemplateJson = 0;
  // This and the padding above work only together with Entries; the generated files further down
  // ignore them.
  size_t PreviewZeros = 0;
  // Made when the case runs: a "template.json" of the metadata and a "Filler" array of that many
  // empty objects, or of the metadata and that many categories.
  size_t FillerObjects = 0;
  // Set to the limit itself and to one more, to pin the exact edge.
  size_t CategoryCount = 0;
};

std::string Root(const std::string& body) { return "{" + body + "}"; }

class TemplateFileCases : public ::testing::TestWithParam<TFileCase> {};

TEST_P(TemplateFileCases, ReadsWhatIsSoundAndRefusesTheRestWithItsMessage) {
  const auto& c = GetParam();
  TempFolder folder;
  const std::string file = folder.File("case.qzkt");
  if (c.FillerObjects > 0) {
    std::string filler;
    // Each object takes three characters with its comma, and the first takes two. Three million of
    // them make about nine million bytes, reserved once instead of grown step by step.
    filler.reserve(c.FillerObjects * 3);
    for (size_t i = 0; i < c.FillerObjects; ++i) filler += i == 0 ? "{}" : ",{}";
    WriteZip(file, {{"template.json", Root(kMeta + R"(,"Filler":[)" + filler + "]")}});
  } else if (c.CategoryCount > 0) {
    std::string categories;
    for (size_t i = 0; i < c.CategoryCount; ++i)
      categories += (i == 0 ? "" : ",") + std::string(R"({"CategoryName":"C","Description":"","SortOrder":)") +
                    std::to_string(i) + "}";
    WriteZip(file, {{"template.json", Root(kMeta + R"(,"Categories":[)" + categories + "]")}});
  } else if (!c.Entries.empty()) {
    auto entries = c.Entries;
    // The padding goes to the first entry, so a case that uses it must list "template.json" first.
    entries[0].second.append(c.PadTemplateJson, ' ');
    if (c.PreviewZeros > 0) entries.emplace_back("preview.png", std::string(c.PreviewZeros, '\0'));
    WriteZip(file, entries);
  } else if (!c.RawFile.empty()) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // read.
    std::ofstream(file, std::ios::binary) << c.RawFile;
  }
  // An object holding an earlier file's sections: a refused file must leave it as it was.
  TTemplateFileData data;
  // Filled beforehand so that both outcomes can be told apart: a refused file must leave these
  // values, and an accepted one must replace them.
  data.MetaData.TemplateName = "earlier";
  data.Categories = std::make_unique<TTemplateCategories>();
  std::string err;
  const bool ok = data.ReadFromFile(file, err);
  // The message decides the outcome: an empty one goes with true, any other with false, and the
  // two may not disagree.
  EXPECT_EQ(err, c.Message);
  EXPECT_EQ(ok, c.Message.empty());
  if (!ok) {
    EXPECT_EQ(data.MetaData.TemplateName, "earlier");
    EXPECT_NE(data.Categories, nullptr);
    return;
  }
  EXPECT_EQ(data.Project != nullptr, c.HasProject);
  // Categories were set before the read, so "MetaDataOnly" also shows that an accepted file clears
  // sections it does not contain.
  EXPECT_EQ(data.Categories != nullptr, c.HasCategories);
  EXPECT_EQ(data.WorkTypes != nullptr, c.HasWorkTypes);
  EXPECT_EQ(data.HourCosts != nullptr, c.HasHourCosts);
}

// Strings at namespace scope are built from top to bottom, so this has to stay below the sections
// it joins.
const std::string kAll = Root(kMeta + "," + kCategories + "," + kHourCosts + "," + kWorkTypes + "," + ProjectJson());

// The unnamed values follow the fields of TFileCase: name, entries, raw text, message, then
// project, categories, work types and hour costs. Faults in the file as a whole carry a message;
// faults inside one section carry none and cost that section alone. One trailing blank is
// "Template is invalid", while 40 MiB of them already fail on size with another message. One
// category above the limit drops the categories, whereas an oversized preview refuses the whole
// file, although its "template.json" is sound.
INSTANTIATE_TEST_SUITE_P(
    Files, TemplateFileCases,
    ::testing::Values(
        TFileCase{"MissingFile", {}, "", "File does not exist"},
        TFileCase{"TextFile", {}, "just text", "File is not valid"},
        TFileCase{"ZipWithoutEntry", {{"other.txt", "x"}}, "", "File is not a template"},
        TFileCase{"NotJson", {{"template.json", "{nope"}}, "", "Incorrect file format"},
        TFileCase{"TrailingBytes", {{"template.json", Root(kMeta) + "xx"}}, "", "Template is invalid"},
        TFileCase{"TrailingBlank", {{"template.json", Root(kMeta) + " "}}, "", "Template is invalid"},
        TFileCase{"NoTemplateNote", {{"template.json", R"({"MetaData":{"FormatVersion":1}})"}}, "", "Template has invalid data"},
        TFileCase{"MetaDataOnly", {{"template.json", Root(kMeta)}}, "", ""},
        TFileCase{"AllSections", {{"template.json", kAll}}, "", "", true, true, true, true},
        TFileCase{"CategoryWithoutSortOrder",
                  {{"template.json", Root(kMeta + R"(,"Categories":[{"CategoryName":"X","Description":""}],)" + kWorkTypes + "," + kHourCosts)}},
                  "", "", false, false, true, true},
        TFileCase{"WorkTypeWithUnknownParent",
                  {{"template.json", Root(kMeta + R"(,"WorkTypes":[{"WorkTypeId":5,"Parent":4,"WorkTypeName":"T","Description":""}])")}},
                  "", "", false, false, false, false},
        TFileCase{"ActStatus5", {{"template.json", Root(kMeta + "," + kWorkTypes + "," + ProjectJson("5"))}}, "", "", false, false, true},
        TFileCase{"SourceType7", {{"template.json", Root(kMeta + "," + kWorkTypes + "," + ProjectJson("0", "9", "0", "7"))}}, "", "", false, false, true},
        TFileCase{"SourceTypeNone", {{"template.json", Root(kMeta + "," + kWorkTypes + "," + ProjectJson("0", "9", "0", "8"))}}, "", "", false, false, true},
        TFileCase{"PrjIdMismatch", {{"template.json", Root(kMeta + "," + kWorkTypes + "," + ProjectJson("0", "8"))}}, "", "", false, false, true},
        TFileCase{"ExtActUnknownGroup", {{"template.json", Root(kMeta + "," + kWorkTypes + "," + ProjectJson("0", "9", "42"))}}, "", "", false, false, true},
        TFileCase{"Bomb", {{"template.json", Root(kMeta)}}, "", "File is not a valid template", false, false, false, false,
                  40u * 1024u * 1024u},
        TFileCase{"DeepNesting", {{"template.json", std::string(100000, '[') + std::string(100000, ']')}}, "", "Incorrect file format"},
        // A number beyond a double's range is a format error of the reader's own, not the JSON
        // library's exception.
        TFileCase{"NumberBeyondDouble", {{"template.json", R"({"MetaData":{"FormatVersion":1e400}})"}}, "", "Incorrect file format"},
        // An unsigned value of 2^63 and above never reads as a wrapped negative.
        TFileCase{"UnsignedBeyondInt64",
                  {{"template.json", Root(kMeta + R"(,"Categories":[{"CategoryName":"X","Description":"","SortOrder":18446744073709551615}])")}},
                  "", ""},
        TFileCase{"UnsignedAtTwoTo63",
                  {{"template.json", Root(kMeta + R"(,"Categories":[{"CategoryName":"X","Description":"","SortOrder":9223372036854775808}])")}},
                  "", ""},
        // Far below the size limit, yet more values than any real template holds: refused before
        // anything is built from it.
        TFileCase{.Name = "MillionsOfEmptyObjects", .Message = "Template is invalid", .FillerObjects = 3'000'000},
        TFileCase{"StringBeyondTheLimit",
                  {{"template.json", Root(kMeta + R"(,"Long":")" + std::string(TTemplateFileData::TemplateJsonStringLimit + 1, 'x') + "\"")}},
                  "", "Template is invalid"},
        TFileCase{.Name = "CategoriesAtTheLimit", .HasCategories = true,
                  .CategoryCount = TTemplateFileData::TemplateSettingsItemLimit},
        TFileCase{.Name = "CategoriesBeyondTheLimit", .CategoryCount = TTemplateFileData::TemplateSettingsItemLimit + 1},
        TFileCase{"OversizedPreview", {{"template.json", kAll}}, "", "File is not a valid template", false, false, false,
                  false, 0, 9u * 1024u * 1024u}),
    [](const auto& info) { return info.param.Name; });

// The "Bomb" case states its true size. Here the headers claim far less than the entry unpacks to,
// so the reader has to count the bytes it really gets.
TEST(TemplateFileBomb, AnEntryThatUnderstatesItsSizeIsStillCountedAndRefused) {
  TempFolder folder;
  const std::string file = folder.File("liar.qzkt");
  // Written honestly first, with 41,943,040 blanks after the metadata; the sizes are altered in
  // the finished file.
  WriteZip(file, {{"template.json", Root(kMeta) + std::string(40u * 1024u * 1024u, ' ')}});
  // Both headers claim 100 bytes: local header at offset 22, central directory at offset 24.
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  // Stream buffer iterators read to the end without setting the stream's end-of-file state, so the
  // same stream can be used for writing below.
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Finds the first place where the four-byte signature occurs and overwrites four bytes at the
  // given distance from it. The archive has a single entry, so the first match is the right one.
  // The positions come from the copy in bytes, while the writes go to the file.
  auto patch = [&](const char* signature, size_t offset) {
    const size_t at = bytes.find(std::string(signature, 4));
    ASSERT_NE(at, std::string::npos);
    // ZIP stores numbers with the lowest byte first, so these four bytes read as 100.
    const char small[4] = {100, 0, 0, 0};
    f.seekp(static_cast<std::streamoff>(at + offset));
    f.write(small, 4);
  };
  // Only the unpacked size is changed. The packed size just before it stays true, so the
  // compressed data can still be found and unpacked.
  patch("PK\x03\x04", 22);
  patch("PK\x01\x02", 24);
  // Closed before the read, so that the patched bytes are in the file and not in the stream's
  // buffer.
  f.close();
  TTemplateFileData data;
  data.MetaData.TemplateName = "earlier";
  std::string err;
  EXPECT_FALSE(data.ReadFromFile(file, err));
  // The wording is left open here; what counts is that the refusal comes with a message and that
  // the earlier data is kept.
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(data.MetaData.TemplateName, "earlier");
}

// A project built in a real registry, exported, read back and written again: the same text.
class TemplateRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    station_ = std::make_unique<RegistryTestWorkstation>(db_.Params(), RegistryTestWorkstation::TSchema::Create);
    ASSERT_TRUE(station_->Registry->UpdateFromStorage(false));
  }
  // Declared before station_, so the workstation is destroyed first and the database file after
  // it.
  test::TempSqliteFile db_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  TempFolder folder_;
};

// Fills a project with one or more rows of each kind a template holds and with values that are
// easy to lose: nested groups, fractions, milliseconds, characters beyond ASCII. The last check
// compares whole texts, so the earlier ones mainly help to find what went wrong.
TEST_F(TemplateRoundTripTest, AProjectExportedFromTheRegistryReadsBackToTheSameText) {
  auto& r = *station_->Registry;
  auto person = r.NewPersonsItem("AL");
  auto project = r.NewProjectsItem(person);
  // Holds quotes, a solidus and UTF-8 characters of two, three and four bytes. The last one lies
  // beyond U+FFFF and needs a pair of UTF-16 units in the JSON.
  project->SetPrjName("Sensor \"Platform\" 3.0 / Caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80");
  auto root = r.NewWorkTypeItem("Dev", nullptr);
  auto sub = r.NewWorkTypeItem("Test", root);
  // Used only by the activity that is deleted below, so it must not reach the file.
  auto unused = r.NewWorkTypeItem("Unused", nullptr);
  auto outer = r.NewActGroupsItem("Outer", project, nullptr);
  auto inner = r.NewActGroupsItem("Inner", project, outer);
  auto a1 = r.NewActItem(project, "First", person, sub, inner);
  a1->SetTimeEst_Type(ACTRISKTYPE_BOX);
  a1->SetTimeEst_P1(1.25);
  a1->SetTimeEst_P2(2.5);
  a1->SetTimeEst_P3(7);
  auto a2 = r.NewActItem(project, "Second", person, sub, nullptr);
  auto gone = r.NewActItem(project, "Gone", person, unused, nullptr);
  r.DeleteActItem(gone);
  auto ms = r.NewMilestonesItem(project, "Gate", outer);
  ms->SetDeadline(true);
  // The 250 milliseconds must come out as ".250Z" in the text and be the same after reading.
  ms->SetDeadlineDate(EncodeDateTime({2026, 5, 29, 23, 30, 0, 250}));
  auto risk = r.NewDiscRiskItem(project, person, "Risk", nullptr);
  auto ext = r.NewExtActivityItem(project, person, "Supplier", nullptr);
  auto dep = r.NewDependenciesItem(a1, a2);
  ASSERT_NE(dep, nullptr);
  // Type and offset are set explicitly, so that this dependency carries more than whatever a new
  // one starts with.
  dep->SetSourceType(DEPENDENCY_ACT_START);
  dep->SetSourceOffset(4);
  // The dependencies join different kinds of item, so a reader that looked only among the
  // activities would lose two of the three.
  ASSERT_NE(r.NewDependenciesItem(ms, risk), nullptr);
  ASSERT_NE(r.NewDependenciesItem(ext, a2), nullptr);

  // The date is fixed, so the text does not depend on when the test runs.
  TTemplateSource source{"DemoQuillonMACx86", "1.0", "", "", "", "Ann Lee", EncodeDateTime({2026, 3, 4, 5, 6, 7, 89})};
  TTemplateFileData out(source);
  out.MetaData.TemplateName = "Name";
  out.MetaData.TemplateNote = "Line one\nline two";
  out.AddProjectToExport(project, r);
  const std::string file = folder_.File("project.qzkt");
  // The preview is not a real image, and it comes back byte for byte, so it is carried as plain
  // bytes and not decoded.
  out.SaveToFile(file, "\x89PNG fake");
  const std::string written = out.GetJSON();

  // Pure ASCII, the solidus escaped, characters beyond ASCII as UTF-16 units.
  for (char c : written) ASSERT_LT(static_cast<unsigned char>(c), 128u);
  EXPECT_NE(written.find(R"(\/ Caf\u00E9 \u2713 \uD83D\uDE00)"), std::string::npos);
  EXPECT_NE(written.find(R"("DeadlineDate":"2026-05-29T23:30:00.250Z")"), std::string::npos);
  // Only the work types the live activities use, with their ancestors: roots first.
  ASSERT_NE(out.WorkTypes, nullptr);
  // The live activities use only Test; Dev comes in as its parent and has to stand before it.
  ASSERT_EQ(out.WorkTypes->WorkTypeItems.size(), 2u);
  EXPECT_EQ(out.WorkTypes->WorkTypeItems[0], root);
  // Covers the deleted activity, whose name must not appear anywhere in the text.
  EXPECT_EQ(written.find("Gone"), std::string::npos);

  TTemplateFileData in;
  std::string err;
  ASSERT_TRUE(in.ReadFromFile(file, err)) << err;
  ASSERT_NE(in.Project, nullptr);
  EXPECT_EQ(in.Project->ProjectItem->GetPrjName(), project->GetPrjName());
  EXPECT_EQ(in.Project->ActItems.size(), 2u);
  EXPECT_EQ(in.Project->DependencyItems.size(), 3u);
  // Compares with the item in the registry, so a loss of the milliseconds or a shift of the time
  // on reading would show.
  EXPECT_EQ(in.Project->MilestoneItems[0]->GetDeadlineDate(), ms->GetDeadlineDate());
  EXPECT_EQ(in.ProjectPreviewImage, "\x89PNG fake");
  // Writing again from the data read must give the same characters, so a written field that was
  // dropped, changed or put in another order on reading would fail here.
  EXPECT_EQ(in.GetJSON(), written);
}

TEST_F(TemplateRoundTripTest, SettingsWithOnlyWorkTypesWriteNoOtherKeyAndLeaveOutDeletedRows) {
  auto& r = *station_->Registry;
  auto gone = r.NewWorkTypeItem("Gone", nullptr);
  // Deleted before the export, so the search for its name below checks that the row is left out.
  r.DeleteWorkTypeItem(gone);
  TTemplateFileData out(TTemplateSource{});
  out.AddWorkTypesToExport(r);
  const std::string text = out.GetJSON();
  // A section that was not added leaves out its key altogether, rather than writing an empty list.
  // On reading, an absent key gives a null section, as Project shows further down.
  EXPECT_EQ(text.find("\"Categories\""), std::string::npos);
  EXPECT_EQ(text.find("\"HourCosts\""), std::string::npos);
  EXPECT_EQ(text.find("Gone"), std::string::npos);
  const std::string file = folder_.File("settings.qzkt");
  out.SaveToFile(file);
  TTemplateFileData in;
  std::string err;
  ASSERT_TRUE(in.ReadFromFile(file, err)) << err;
  EXPECT_EQ(in.Project, nullptr);
  ASSERT_NE(in.WorkTypes, nullptr);
  EXPECT_EQ(in.GetJSON(), out.GetJSON());
}

// The categories carry the order the categories tab shows (by their stored order, then the
// registry's), numbered from 1, also where the stored orders are all 0 or have gaps.
TEST_F(TemplateRoundTripTest, CategoriesCarryTheOrderTheyAreShownInNumberedFromOne) {
  auto& r = *station_->Registry;
  auto late = r.NewCategoryItem("Late");
  // Late is created first but stored with 9, so it has to move behind the others; its exported
  // order is its place in the list, 4, and not the 9.
  late->SetSortOrder(9);
  r.NewCategoryItem("Second");
  r.NewCategoryItem("Third");
  // The deleted category must neither appear nor use up a number, or Late would come out as 5.
  r.DeleteCategoryItem(r.NewCategoryItem("Gone"));
  TTemplateFileData out(TTemplateSource{});
  out.AddCategoriesToExport(r);
  const std::string file = folder_.File("categories.qzkt");
  out.SaveToFile(file);
  TTemplateFileData in;
  std::string err;
  ASSERT_TRUE(in.ReadFromFile(file, err)) << err;
  ASSERT_NE(in.Categories, nullptr);
  std::map<std::string, int32_t> orders;
  // Collected by name, so the comparison does not depend on the order of the list, yet a missing
  // or additional name still fails.
  for (const auto& c : in.Categories->CategoryItems) orders[c->GetCategoryName()] = c->GetSortOrder();
  // "Projects" is the row every database starts with.
  EXPECT_EQ(orders, (std::map<std::string, int32_t>{{"Projects", 1}, {"Second", 2}, {"Third", 3}, {"Late", 4}}));
}

TEST_F(TemplateRoundTripTest, AFileThatCannotBeWrittenThrowsAndLeavesNothing) {
  TTemplateFileData out(TTemplateSource{});
  // The folder in this path is never created, and SaveToFile is expected to fail rather than
  // create it.
  const std::string file = folder_.File("missing-folder/x.qzkt");
  EXPECT_THROW(out.SaveToFile(file), std::runtime_error);
  EXPECT_FALSE(fs::exists(file));
}

// The types form a small tree: 2 and 3 under 1, and 4 under 3. Asked for 2 and 4, the lookup gives
// these first, then their parents 1 and 3. Type 1 is also the parent of 3 but must not come twice.
// Parents follow their children here, so the order with roots first, seen in an exported project,
// is not the work of this function.
TEST(TemplateWorkTypeLookup, UsedTypesThenTheirSharedParentOnce) {
  auto make = [](int32_t id, int32_t parent) {
    auto w = std::make_shared<TNorvaneWorkTypeItem>(id);
    w->SetParent(parent);
    return std::shared_ptr<INorvaneWorkTypeItem>(w);
  };
  const std::vector<std::shared_ptr<INorvaneWorkTypeItem>> items{make(1, 0), make(2, 1), make(3, 1), make(4, 3)};
  const auto result = LookupWorkTypesItemsAndParents({2, 4}, items);
  std::vector<int32_t> ids;
  // A null entry becomes -1, so it shows up as a difference in the comparison instead of a crash.
  for (const auto& w : result) ids.push_back(w ? w->GetWorkTypeId() : -1);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 4, 1, 3}));
}

}  // namespace
}  // namespace quillon
