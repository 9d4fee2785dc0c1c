// The template dialogs with real widgets over a SQLite registry: the project export's proposed
// name and written metadata, the import dialog's summary, mapping, category list, preview zoom and
// the import itself; files from outside that fail, or carry markup and links.

#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "settings/NorvaneExportTemplateDialog.h"
#include "settings/TImportTemplateDialog.h"
#include "settings/TImportTemplatePreviewOverlay.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;

// Gives each test its own registry on a temporary SQLite file, with an administrator logged in,
// one work type and one project holding a single act. A scripted message service stands in for
// real message boxes, so no test waits for a person. Many tests begin with Export, which drives
// the real export dialog, and then hand the written file to the reader or to the import dialog.
class TemplateDialogsTest : public ::testing::Test {
 protected:
  // The registry is loaded from the new schema before any row is added. A failed ASSERT here ends
  // the setup, and gtest then skips the test body but still runs TearDown.
  void SetUp() override {
    station_ = std::make_unique<RegistryTestWorkstation>(db_.Params(), RegistryTestWorkstation::TSchema::Create);
    auto& r = *station_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(false));
    // First and last name are set apart because the export test expects them joined by a space as
    // the file's creator.
    admin_ = r.NewPersonsItem("AD");
    admin_->SetAdmin(true);
    admin_->SetFirstName("Ann");
    admin_->SetLastName("Lee");
    SetCurrentUser(admin_);
    // The fixture keeps its own pointer to the service it installs, so a test can read what was
    // shown after the dialog code has used the service.
    messages_ = std::make_shared<TScriptedMessageService>();
    TQuillonMessageService::Install(messages_);
    dev_ = r.NewWorkTypeItem("Dev", nullptr);
    project_ = r.NewProjectsItem(admin_);
    project_->SetPrjName("Alpha");
    // This one act with dev_ as its work type is what gives the exported file exactly one work
    // type to map; the row counts of 1 further down depend on it.
    r.NewActItem(project_, "Build", admin_, dev_, nullptr);
  }
  // Chooser, message service and login are process-wide, so they are taken back here before the
  // registry goes; otherwise the next test would start with this one's.
  void TearDown() override {
    NorvaneTemplateFiles_SetChooser({});
    TQuillonMessageService::Install(nullptr);
    ClearCurrentLogin();
    station_.reset();
  }
  // Exports the project through the dialog, typing Title; answers the written file.
  QString Export(const QString& Title) {
    QString proposed;
    // The chooser writes into a local variable of this call, so it serves this one export only; a
    // test that needs another answer later installs its own.
    NorvaneTemplateFiles_SetChooser([&](QWidget*, TTemplateFileQuestion, const QString& name) {
      proposed = name;
      return folder_.filePath(QStringLiteral("exported"));
    });
    // The handler has to be in place before the export call below, because that call opens the
    // dialog and comes back only when it is closed.
    test::WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
      auto* title = dialog.findChild<QWidget*>(QStringLiteral("TemplateTitle"))->findChild<QLineEdit*>();
      EXPECT_EQ(title->text(), QStringLiteral("Alpha"));
      // isVisibleTo asks whether the pencil would show once the dialog does, so the answer does
      // not depend on the dialog already being on screen.
      EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("TemplateInformation"))
                       ->findChild<QWidget*>(QStringLiteral("svgEdit"))
                       ->isVisibleTo(&dialog));
      title->setText(Title);
      dialog.StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_SAVE)->click();
    });
    // The label is never shown, so no layout gives it a size; the explicit 200 by 100 pixels give
    // the export an area to picture.
    QLabel board(QStringLiteral("board"));
    board.resize(200, 100);
    NorvaneExportTemplateDialog_ExportProjectTemplate(station_->Registry.get(), project_, &board, {});
    // If the chooser had not been asked, proposed would still be empty and this would fail, so the
    // line also proves that the question came up.
    EXPECT_EQ(proposed, Title);
    return folder_.filePath(QStringLiteral("exported.qzkt"));
  }

  // Declared first and therefore destroyed last, after everything that works on the database.
  test::TempSqliteFile db_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<TScriptedMessageService> messages_;
  std::shared_ptr<INorvanePersonsItem> admin_;
  std::shared_ptr<INorvaneWorkTypeItem> dev_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  QTemporaryDir folder_;
};

// Checks the result by reading the file back from disk, so writer and reader are tested together
// rather than the dialog's own fields.
TEST_F(TemplateDialogsTest, TheExportProposesTheProjectNameAddsTheExtensionAndWritesTheTypedTitle) {
  const QString file = Export(QStringLiteral("Alpha"));
  TTemplateFileData read;
  std::string err;
  ASSERT_TRUE(read.ReadFromFile(file.toStdString(), err)) << err;
  EXPECT_EQ(read.MetaData.TemplateName, "Alpha");
  EXPECT_EQ(read.MetaData.CreatedBy, "Ann Lee");
  ASSERT_NE(read.Project, nullptr);
  EXPECT_FALSE(NorvaneTemplateFiles_DecodePreview(read.ProjectPreviewImage).isNull());
}

// Needs no registry, so it runs without the fixture. "/tmp/plan" gets the extension appended,
// "/tmp/plan.QZKT" already has it in other letter case and stays as typed, and an empty answer
// stays empty instead of becoming a file named just ".qzkt".
TEST(TemplateFileNames, EveryChosenNameEndsInTheTemplateExtension) {
  const struct {
    const char* Chosen;
    const char* Saved;
  } cases[] = {
      {"/tmp/plan", "/tmp/plan.qzkt"},
      {"/tmp/Sensor Platform 3.0", "/tmp/Sensor Platform 3.0.qzkt"},  // a version is not an extension
      {"/tmp/plan.qzkt", "/tmp/plan.qzkt"},
      {"/tmp/plan.QZKT", "/tmp/plan.QZKT"},
      {"", ""},  // cancelled
  };
  for (const auto& c : cases) {
    // Replaced on every pass, since the lambda refers to the current case.
    NorvaneTemplateFiles_SetChooser([&](QWidget*, TTemplateFileQuestion, const QString&) { return QString::fromUtf8(c.Chosen); });
    EXPECT_EQ(NorvaneTemplateFiles_AskSaveName(nullptr, QStringLiteral("x")), QString::fromUtf8(c.Saved)) << c.Chosen;
  }
  // There is no TearDown in a plain TEST, so the chooser is removed by hand before the cases it
  // refers to go out of scope.
  NorvaneTemplateFiles_SetChooser({});
}

// Lets independent programs judge the file, which catches a format error that the program's own
// writer and reader would agree on.
TEST_F(TemplateDialogsTest, AnExportedFilePassesTheUsualToolsForZipJsonAndPng) {
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  // Asked before anything is exported, so a machine without the tools reports a skipped test and
  // not a failed one.
  if (unzip.isEmpty() || python.isEmpty()) GTEST_SKIP() << "unzip or python3 not installed";
  const QString file = Export(QStringLiteral("Alpha"));
  QProcess test;
  // With -t unzip checks every entry against its checksum and ends with 0 only if the archive is
  // sound.
  test.start(unzip, {QStringLiteral("-t"), file});
  ASSERT_TRUE(test.waitForFinished());
  EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
  // Fetches one entry through unzip -p, which writes the bare bytes to standard output without any
  // messages, so it serves the JSON text and the binary picture alike.
  auto entry = [&](const QString& name) {
    QProcess read;
    read.start(unzip, {QStringLiteral("-p"), file, name});
    EXPECT_TRUE(read.waitForFinished());
    return read.readAllStandardOutput();
  };
  QProcess json;
  json.start(python, {QStringLiteral("-m"), QStringLiteral("json.tool")});
  ASSERT_TRUE(json.waitForStarted());
  json.write(entry(QStringLiteral("template.json")));
  // json.tool reads to the end of its input; without closing the channel it would go on waiting
  // and waitForFinished would time out.
  json.closeWriteChannel();
  ASSERT_TRUE(json.waitForFinished());
  EXPECT_EQ(json.exitCode(), 0) << json.readAllStandardError().toStdString();
  // The eight bytes are the PNG signature. None of them is zero, so comparing with a C string
  // covers all of them.
  EXPECT_TRUE(entry(QStringLiteral("preview.png")).startsWith("\x89PNG\r\n\x1a\n"));
}

// Follows one import from reading the file to the created project. The file goes back into the
// registry it came from, so its work type has a counterpart there from the start.
TEST_F(TemplateDialogsTest, TheImportShowsTheFileMapsItsWorkTypesAndCreatesTheProject) {
  auto& r = *station_->Registry;
  const QString file = Export(QStringLiteral("Alpha"));
  // The sort orders run against the order of creation: "Late" is made first with 50, "Early"
  // second with -5. "Early" at the top of the list therefore proves sorting by sort order, and the
  // deleted "Gone" must not be offered.
  auto late = r.NewCategoryItem("Late");
  late->SetSortOrder(50);
  auto early = r.NewCategoryItem("Early");
  early->SetSortOrder(-5);
  auto gone = r.NewCategoryItem("Gone");
  r.DeleteCategoryItem(gone);

  // The category given here must end up selected although it is not the first in the list.
  TImportTemplateDialog dialog(r, late);
  dialog.ReadFile(file);
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lProjectName"))->text(), QStringLiteral("Alpha"));
  EXPECT_TRUE(dialog.findChild<QTextBrowser*>(QStringLiteral("InformationMD"))->toMarkdown().contains(QStringLiteral("[X] Project template")));
  auto* categories = dialog.findChild<QComboBox*>(QStringLiteral("cbProjectTargetCategory"));
  ASSERT_GE(categories->count(), 2);
  EXPECT_EQ(categories->itemText(0), QStringLiteral("Early"));
  EXPECT_EQ(categories->findText(QStringLiteral("Gone")), -1);
  EXPECT_EQ(categories->currentText(), QStringLiteral("Late"));
  EXPECT_EQ(dialog.TargetCategory(), late);

  auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("WorkTypeMappingList"));
  ASSERT_EQ(list->rowCount(), 1);
  // "=" stands for a work type mapped to its match in the registry; after the assignment below the
  // same cell turns into an arrow.
  EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("="));
  auto other = r.NewWorkTypeItem("Other", nullptr);
  // The first ID names the work type in the file, the second the one to use instead. The ID of
  // dev_ fits the first because the file was exported from this registry.
  dialog.AssignWorkType(dev_->GetWorkTypeId(), other->GetWorkTypeId());
  EXPECT_EQ(list->item(0, 1)->text(), QString(QChar(0x2192)));

  auto* import = dialog.findChild<QPushButton*>(QStringLiteral("bImport"));
  ASSERT_TRUE(import->isEnabled());
  import->click();
  // Checked straight after the click, so the import has to finish within it. An ID of 0 would mean
  // that no project was made.
  ASSERT_GT(dialog.CreatedProjectID(), 0);
  EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("WaitOverlay"))->isVisible());
  const auto made = r.GetProjectsItem(dialog.CreatedProjectID());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetCategory(), late->GetCategoryId());
  // The list also holds the act of the original project, which still uses "Dev"; the project ID
  // keeps it out of the comparison.
  for (const auto& a : r.GetActList()) {
    if (a->GetPrjId() == made->GetPrjID()) {
      EXPECT_EQ(a->GetWorkTypeId(), other->GetWorkTypeId());
    }
  }
}

// Two different causes must leave the dialog in the same state: a valid file that holds only
// categories, and bytes that are no archive at all.
TEST_F(TemplateDialogsTest, AFileWithoutProjectOrUnreadableOffersNothingToImport) {
  const QString settings = folder_.filePath(QStringLiteral("settings.qzkt"));
  TTemplateFileData out(TTemplateSource{});
  out.AddCategoriesToExport(*station_->Registry);
  out.SaveToFile(settings.toStdString());
  const QString broken = folder_.filePath(QStringLiteral("broken.qzkt"));
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a zip");
  // Closing flushes the bytes to disk before the dialog opens the file by name.
  f.close();

  for (const QString& file : {settings, broken}) {
    TImportTemplateDialog dialog(*station_->Registry, nullptr);
    dialog.ReadFile(file);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lProjectName"))->text(), QStringLiteral("No Project in Template"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lSelection"))->text(), QStringLiteral("No project in template"));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("bImport"))->isEnabled());
  }
  // The error heading is checked for the broken file only, since a template without a project is a
  // valid file.
  TImportTemplateDialog dialog(*station_->Registry, nullptr);
  dialog.ReadFile(broken);
  EXPECT_TRUE(dialog.findChild<QTextBrowser*>(QStringLiteral("InformationMD"))
                  ->toMarkdown()
                  .startsWith(QStringLiteral("## File is not valid")));
}

// Every failure of reading, a number beyond any range included, gives one of the reader's own
// messages at the top of the information; a later file that fails clears what the earlier showed.
TEST_F(TemplateDialogsTest, AFileTheReaderRefusesShowsItsMessageAndClearsTheLists) {
  const QString good = Export(QStringLiteral("Alpha"));
  // 1e400 is well-formed JSON but lies above the largest double, about 1.8e308, while "{nope"
  // already fails as JSON. Both have to end in the same heading.
  const struct {
    const char* Name;
    QByteArray Json;
    QString Heading;
  } cases[] = {
      {"NumberBeyondDouble", R"({"MetaData":{"FormatVersion":1e400}})", QStringLiteral("## Incorrect file format")},
      {"NotJson", "{nope", QStringLiteral("## Incorrect file format")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = folder_.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".qzkt"));
    int err = 0;
    // Built with libzip directly, so that the archive itself is sound and only the JSON inside it
    // is bad. ZIP_TRUNCATE starts from an empty archive even if the file exists.
    zip_t* z = zip_open(file.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // With the last argument of zip_source_buffer at 0, libzip neither copies nor frees the bytes,
    // so c.Json has to live until zip_close.
    zip_file_add(z, "template.json", zip_source_buffer(z, c.Json.constData(), zip_uint64_t(c.Json.size()), 0), 0);
    // libzip writes the file only here, so the dialog must not read it earlier.
    ASSERT_EQ(zip_close(z), 0);
    TImportTemplateDialog dialog(*station_->Registry, nullptr);
    // The good file comes first in the same dialog, so that there is a row to clear; in a new
    // dialog the count of 0 below would prove nothing.
    dialog.ReadFile(good);
    ASSERT_EQ(dialog.findChild<QTableWidget*>(QStringLiteral("WorkTypeMappingList"))->rowCount(), 1);
    dialog.ReadFile(file);
    EXPECT_TRUE(dialog.findChild<QTextBrowser*>(QStringLiteral("InformationMD"))->toMarkdown().startsWith(c.Heading));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lProjectName"))->text(), QStringLiteral("No Project in Template"));
    EXPECT_EQ(dialog.findChild<QTableWidget*>(QStringLiteral("WorkTypeMappingList"))->rowCount(), 0);
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("bImport"))->isEnabled());
  }
}

// Names and descriptions from a file are text, never markup; its markdown renders without raw
// HTML, loads no picture and follows no link inside the dialog.
TEST_F(TemplateDialogsTest, MarkupFromTheFileShowsAsTextAndItsLinksAndPicturesStayInert) {
  auto& r = *station_->Registry;
  // A real picture is saved, so an empty result further down means that loading was refused and
  // not that the file was absent.
  QImage picture(4, 4, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  const QString png = folder_.filePath(QStringLiteral("local.png"));
  ASSERT_TRUE(picture.save(png));
  const QUrl pictureUrl = QUrl::fromLocalFile(png);
  project_->SetPrjName("<b>Bold</b>");
  auto category = r.NewCategoryItem("<i>Slanted</i>");
  // Filled by hand instead of through the export dialog, because name and note need their own
  // content: the name carries an HTML image, the note a markdown link and a markdown image.
  TTemplateFileData out(TTemplateSource{});
  out.MetaData.TemplateName = "<img src=\"" + pictureUrl.toString().toStdString() + "\">";
  out.MetaData.TemplateNote = "[hosts](file:///etc/hosts) ![pic](" + pictureUrl.toString().toStdString() + ")";
  out.AddCategoriesToExport(r);
  out.AddProjectToExport(project_, r);
  const QString file = folder_.filePath(QStringLiteral("markup.qzkt"));
  out.SaveToFile(file.toStdString());

  TImportTemplateDialog dialog(r, nullptr);
  dialog.ReadFile(file);
  auto* name = dialog.findChild<QLabel*>(QStringLiteral("lProjectName"));
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  EXPECT_EQ(name->text(), QStringLiteral("<b>Bold</b>"));
  int categoryLabels = 0;
  // Labels are picked by their text and not by object name, so any label that shows the category
  // has to be plain text, wherever it sits in the dialog.
  for (auto* label : dialog.findChildren<QLabel*>()) {
    if (!label->text().contains(QStringLiteral("<i>"))) continue;
    ++categoryLabels;
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  }
  // Without this count the loop would also pass if no label showed the category.
  EXPECT_GE(categoryLabels, 1);
  auto* description = dialog.findChild<QTextBrowser*>(QStringLiteral("DescriptionMD"));
  // The tag can be read in the plain text only if it was kept as text; a rendered image would
  // leave no "<img" behind.
  EXPECT_TRUE(description->toPlainText().contains(QStringLiteral("<img")));
  EXPECT_FALSE(description->openLinks());
  EXPECT_FALSE(description->openExternalLinks());
  // Asks the document for the picture the way its layout would. The answer could come as bytes or
  // as a finished image, so both forms are checked.
  const QVariant loaded = description->document()->resource(QTextDocument::ImageResource, pictureUrl);
  EXPECT_TRUE(loaded.toByteArray().isEmpty());
  EXPECT_TRUE(loaded.value<QImage>().isNull());
  // Sends the signal a click on the link would send. The source must stay empty, and "localhost",
  // a usual word in that file, must not appear in the text.
  emit description->anchorClicked(QUrl(QStringLiteral("file:///etc/hosts")));
  EXPECT_TRUE(description->source().isEmpty());
  EXPECT_FALSE(description->toPlainText().contains(QStringLiteral("localhost")));
}

// Creating a project from a template needs an imaginary person; the test takes that away and
// expects the reason as a message, with the registry unchanged.
TEST_F(TemplateDialogsTest, ACreationThatCannotStartSaysWhyHidesTheWaitAndMakesNothing) {
  auto& r = *station_->Registry;
  const QString file = Export(QStringLiteral("Alpha"));
  // Done after the export, so the file is written under normal conditions and only the import
  // meets the lack.
  for (const auto& p : r.GetPersonsList()) p->SetImaginary(false);
  size_t projects = 0;
  // Deleted projects stay in the list, so only the others are counted, here and after the attempt.
  for (const auto& p : r.GetProjectsList()) projects += p->GetIsDeleted() ? 0 : 1;
  TImportTemplateDialog dialog(r, nullptr);
  dialog.ReadFile(file);
  dialog.findChild<QPushButton*>(QStringLiteral("bImport"))->click();
  // The scripted service records the text instead of opening a box, so the click returns and the
  // message can be read here.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown().front().Text, QStringLiteral("Imaginary user not found!"));
  EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("WaitOverlay"))->isVisible());
  EXPECT_EQ(dialog.CreatedProjectID(), 0);
  size_t after = 0;
  for (const auto& p : r.GetProjectsList()) after += p->GetIsDeleted() ? 0 : 1;
  EXPECT_EQ(after, projects);
}

// The file is exported once while the user is still an administrator; only the right to import
// varies between the cases.
TEST_F(TemplateDialogsTest, OnlyWhoMayCreateProjectsCanImportOne) {
  const QString file = Export(QStringLiteral("Alpha"));
  struct Case {
    const char* Name;
    bool Admin;
    bool Manager;
    bool MayImport;
  };
  for (const Case& c : {Case{"Administrator", true, false, true}, Case{"Manager", false, true, true},
                        Case{"Neither", false, false, false}}) {
    SCOPED_TRACE(c.Name);
    // admin_ is the logged-in person, so its flags are changed before each dialog is built and
    // asked for the state of its button.
    admin_->SetAdmin(c.Admin);
    admin_->SetManager(c.Manager);
    TImportTemplateDialog dialog(*station_->Registry, nullptr);
    dialog.ReadFile(file);
    auto* import = dialog.findChild<QPushButton*>(QStringLiteral("bImport"));
    EXPECT_EQ(import->isEnabled(), c.MayImport);
    if (!c.MayImport) {
      EXPECT_EQ(import->toolTip(), QStringLiteral("Only a manager or an administrator may import templates"));
    }
  }
}

// The export starts from the work types page, so that box is ticked and locked while the other two
// are free. Ticking only hour costs must give a file with work types and hour costs, but neither
// categories nor a project.
TEST_F(TemplateDialogsTest, TheSettingsExportAlwaysIncludesThePagesOwnKindAndAddsTheTickedOnes) {
  // The proposed name is made of "Settings from" and the database name "Main" passed in the
  // identity below; the same text is later found in the file as the template name.
  NorvaneTemplateFiles_SetChooser([&](QWidget*, TTemplateFileQuestion, const QString& name) {
    EXPECT_EQ(name, QStringLiteral("Settings from Main"));
    return folder_.filePath(QStringLiteral("settings"));
  });
  test::WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
    // The object name belongs to the dialog element, and the check box is a child inside it, hence
    // the search in two steps.
    auto box = [&](const char* name) { return dialog.findChild<QWidget*>(QString::fromLatin1(name))->findChild<QCheckBox*>(); };
    EXPECT_TRUE(box("IncludeWorkTypes")->isChecked());
    EXPECT_FALSE(box("IncludeWorkTypes")->isEnabled());
    EXPECT_FALSE(box("IncludeCategories")->isChecked());
    EXPECT_TRUE(box("IncludeHourCosts")->isEnabled());
    // One caption for the three boxes, and a read-only information without an edit pencil.
    auto caption = [&](const char* name) {
      return qobject_cast<TNorvaneObjectDialogLabelElement*>(dialog.findChild<QWidget*>(QString::fromLatin1(name)))
          ->TextLabel->text();
    };
    EXPECT_EQ(caption("IncludeCategories"), QStringLiteral("Select settings to include"));
    EXPECT_EQ(caption("IncludeWorkTypes"), QString());
    EXPECT_EQ(caption("IncludeHourCosts"), QString());
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("TemplateInformation"))
                     ->findChild<QWidget*>(QStringLiteral("svgEdit"))
                     ->isVisibleTo(&dialog));
    box("IncludeHourCosts")->setChecked(true);
    dialog.StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_SAVE)->click();
  });
  NorvaneExportTemplateDialog_ExportSettingsTemplate(station_->Registry.get(),
                                                     TNorvaneExportTemplateDialog_Settings::Of(NETD_WorkTypes),
                                                     TTemplateDatabaseIdentity{false, "Main", {}, {}});
  // The export call has returned by now, so the dialog is closed and the file complete.
  TTemplateFileData read;
  std::string err;
  ASSERT_TRUE(read.ReadFromFile(folder_.filePath(QStringLiteral("settings.qzkt")).toStdString(), err)) << err;
  EXPECT_EQ(read.Categories, nullptr);
  EXPECT_NE(read.WorkTypes, nullptr);
  EXPECT_NE(read.HourCosts, nullptr);
  EXPECT_EQ(read.Project, nullptr);
  EXPECT_EQ(read.MetaData.TemplateName, "Settings from Main");
}

// The information texts name the help chapter; with help pages it links there, without them it is
// plain text.
TEST_F(TemplateDialogsTest, TheInformationLinksItsHelpChapterOnlyWithHelpPages) {
  const struct {
    const char* Name;
    QUrl HelpPages;
    QString Expected;
  } cases[] = {
      {"WithHelpPages", QUrl(QStringLiteral("https://help.example/help/")),
       QStringLiteral("See the [Help Chapter](https://help.example/help/#settings_templates) on exported templates")},
      {"WithoutHelpPages", QUrl(), QStringLiteral("See the Help Chapter on exported templates")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The address is kept outside the dialog, so it has to be set before the dialog is opened and
    // its text is built.
    NorvaneExportTemplateDialog_SetHelpAddress(c.HelpPages);
    QString information;
    test::WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
      information = dialog.findChild<QWidget*>(QStringLiteral("TemplateInformation"))->findChild<QPlainTextEdit*>()->toPlainText();
      // Aborting ends the dialog without a save, so this test needs no chooser.
      dialog.StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_ABORT)->click();
    });
    NorvaneExportTemplateDialog_ExportSettingsTemplate(station_->Registry.get(),
                                                       TNorvaneExportTemplateDialog_Settings::Of(NETD_WorkTypes),
                                                       TTemplateDatabaseIdentity{false, "Main", {}, {}});
    EXPECT_TRUE(information.contains(c.Expected)) << information.toStdString();
  }
  // The address would otherwise stay set for the tests that follow.
  NorvaneExportTemplateDialog_SetHelpAddress(QUrl());
}

TEST(TemplatePreviewOverlay, TheWheelZoomsBetweenATenthAndTenTimes) {
  QWidget host;
  host.resize(400, 300);
  TImportTemplatePreviewOverlay overlay(&host);
  QImage picture(40, 30, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  overlay.ShowPicture(picture);
  // Sends the events directly to the overlay, so each one is handled before the next. A delta of
  // 120 is one notch of a usual wheel.
  auto turn = [&](int delta, int times) {
    for (int i = 0; i < times; ++i) {
      QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
      QApplication::sendEvent(&overlay, &e);
    }
  };
  // More notches than the range needs, so the scale has to stop at the limit. The way down gets
  // more of them because it crosses the whole range, from 10 to 0.1.
  turn(120, 60);
  EXPECT_DOUBLE_EQ(overlay.Scale(), TImportTemplatePreviewOverlay::MaxScale);
  turn(-120, 100);
  EXPECT_DOUBLE_EQ(overlay.Scale(), TImportTemplatePreviewOverlay::MinScale);
  // A click on the picture closes the overlay.
  QTest::mouseClick(&overlay, Qt::LeftButton);
  EXPECT_FALSE(overlay.isVisible());
}

}  // namespace
}  // namespace quillon
