/*
 * Shows the contents of a template file and brings them into the current database, as a new
 * project or as settings. ReadFile is the centre: it loads a file on a worker thread, replaces
 * file_, and refreshes the texts, the preview, the settings lists and the work type mapping from
 * it. The project import then uses file_, mapping_ and targetCategory_, which the table's
 * selectors and the category box keep up to date. The two entry functions at the end ask for a
 * file first and read it before the dialog is shown.
 */
#include "settings/TImportTemplateDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <functional>
#include <thread>

#include "core/DateTime.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/registry/INorvaneModelStore.h"
#include "settings/NorvaneTemplateFiles.h"
#include "settings/TImportTemplatePreviewOverlay.h"
#include "settings/TImportTemplateSettingsList.h"
#include "settings/TTemplateMarkdownView.h"
#include "widgets/MessageService.h"

namespace quillon {

namespace {

// A status without a case of its own falls to the not-equal sign. StatusHint makes the same split,
// so a new status needs a case in both.
QString StatusSymbol(TTemplateElementMapping_Status Status) {
  switch (Status) {
    case TEMS_EQUAL: return QStringLiteral("=");
    case TEMS_CLOSE: return QString(QChar(0x2248));
    case TEMS_ASSIGNED: return QString(QChar(0x2192));
    default: return QString(QChar(0x2260));
  }
}

QString StatusHint(TTemplateElementMapping_Status Status) {
  switch (Status) {
    case TEMS_EQUAL: return QStringLiteral("A work type with the same name");
    case TEMS_CLOSE: return QStringLiteral("A related work type");
    case TEMS_ASSIGNED: return QStringLiteral("Chosen by hand");
    default: return QStringLiteral("No equivalent found: the default work type");
  }
}

QDateTime ToQDateTime(TDateTime value) {
  const auto f = DecodeDateTime(value);
  return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second, f.millisecond));
}

// Importing a project template makes a project: who may create projects (a manager, an
// administrator or a service login) may import one.
bool MayImportTemplates() {
  if (IsServiceLogin()) return true;
  const auto user = GetCurrentUser();
  return user && (user->GetAdmin() || user->GetManager());
}

// The picture in the project tab: a click enlarges it.
class TPreviewLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override {
    QLabel::mouseReleaseEvent(Event);
    if (OnClick) OnClick();
  }
};

}  // namespace

// Builds the widgets once; each file read later refills them. The order near the end matters: the
// category box is filled before its signal is connected.
TImportTemplateDialog::TImportTemplateDialog(INorvaneDataStore& DataRegistry,
                                             std::shared_ptr<INorvaneCategoryItem> TargetCategory, QWidget* Parent)
    : QDialog(Parent), registry_(DataRegistry), targetCategory_(std::move(TargetCategory)) {
  setObjectName(QStringLiteral("ImportTemplateDialog"));
  setWindowTitle(QStringLiteral("Import from template file"));
  setMinimumSize(890, 480);
  resize(874, 640);
  // Read once, so a change of login or rights while the dialog is open does not reach the import
  // button.
  mayImport_ = MayImportTemplates();

  auto* root = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(QStringLiteral("File:"), this));
  fileName_ = new QLabel(this);
  fileName_->setObjectName(QStringLiteral("lFileName"));
  fileName_->setTextFormat(Qt::PlainText);
  fileRow->addWidget(fileName_, 1);
  auto* open = new QPushButton(QStringLiteral("Open File"), this);
  open->setObjectName(QStringLiteral("bOpenFile"));
  open->setToolTip(QStringLiteral("Select template file"));
  open->setAutoDefault(false);
  fileRow->addWidget(open);
  root->addLayout(fileRow);

  auto* upper = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral(" Template Title and Description"), this));
  description_ = new TTemplateMarkdownView(this);
  description_->setObjectName(QStringLiteral("DescriptionMD"));
  left->addWidget(description_);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Information"), this));
  information_ = new TTemplateMarkdownView(this);
  information_->setObjectName(QStringLiteral("InformationMD"));
  right->addWidget(information_);
  upper->addLayout(left, 1);
  upper->addLayout(right, 1);
  auto* upperBox = new QWidget(this);
  upperBox->setLayout(upper);
  upperBox->setFixedHeight(180);
  upper->setContentsMargins(0, 0, 0, 0);
  root->addWidget(upperBox);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tbMainTabControl"));
  auto* projectTab = new QWidget(tabs_);
  auto* projectRow = new QHBoxLayout(projectTab);
  auto* projectLeft = new QVBoxLayout;
  projectLeft->addWidget(new QLabel(QStringLiteral("Template Project"), projectTab));
  projectName_ = new QLabel(QStringLiteral("Project Name"), projectTab);
  projectName_->setObjectName(QStringLiteral("lProjectName"));
  // Names from a file are text: markup in them is shown, never rendered.
  projectName_->setTextFormat(Qt::PlainText);
  QFont big = projectName_->font();
  big.setPointSize(16);
  projectName_->setFont(big);
  projectLeft->addWidget(projectName_);
  projectLeft->addWidget(new QLabel(QStringLiteral("<u>Work Type Mapping</u>"), projectTab));
  mappingList_ = new QTableWidget(0, 3, projectTab);
  mappingList_->setObjectName(QStringLiteral("WorkTypeMappingList"));
  mappingList_->setHorizontalHeaderLabels(
      {QStringLiteral("Template Work Type"), QString(), QStringLiteral("Translate to Work Type")});
  mappingList_->verticalHeader()->hide();
  mappingList_->setAlternatingRowColors(true);
  mappingList_->setSelectionMode(QAbstractItemView::NoSelection);
  mappingList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mappingList_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  mappingList_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  mappingList_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  projectLeft->addWidget(mappingList_, 1);
  auto* categoryRow = new QHBoxLayout;
  categoryRow->addWidget(new QLabel(QStringLiteral("Create in Category"), projectTab));
  category_ = new QComboBox(projectTab);
  category_->setObjectName(QStringLiteral("cbProjectTargetCategory"));
  categoryRow->addWidget(category_, 1);
  projectLeft->addLayout(categoryRow);
  projectRow->addLayout(projectLeft, 1);
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addWidget(new QLabel(QStringLiteral("Preview image"), projectTab));
  auto* preview = new TPreviewLabel(projectTab);
  preview->setObjectName(QStringLiteral("iPreviewImage"));
  preview->setAlignment(Qt::AlignCenter);
  preview->setMinimumSize(360, 240);
  preview->setFrameShape(QFrame::StyledPanel);
  preview->setCursor(Qt::PointingHandCursor);
  // overlay_ is created further down, which works because a click can only come after the
  // constructor has finished. preview_ holds the full-size picture, not the scaled one in the
  // label, and is null while there is no picture to show.
  preview->OnClick = [this] {
    if (!preview_.isNull()) overlay_->ShowPicture(preview_);
  };
  previewLabel_ = preview;
  previewColumn->addWidget(previewLabel_, 1);
  projectRow->addLayout(previewColumn, 1);
  tabs_->addTab(projectTab, QStringLiteral("Project"));
  const struct {
    TNorvaneExportTemplateDialog_SettingType Kind;
    const char* Caption;
    const char* Question;
  } settingsTabs[] = {
      {NETD_Categories, "Categories", "Categories import completed. Do you want to close the dialog?"},
      {NETD_WorkTypes, "Work Types", "Work types import completed. Do you want to close the dialog?"},
      {NETD_HourCosts, "Hour Costs", "Hour costs import completed. Do you want to close the dialog?"},
  };
  for (const auto& tab : settingsTabs) {
    auto* list = new TImportTemplateSettingsList(tab.Kind, registry_, tabs_);
    const QString question = QString::fromLatin1(tab.Question);
    list->OnImported = [this, question] { SettingsImported(question); };
    // Indexed by the kind's value, 0 to 2, the way SettingsList looks it up. The tabs themselves
    // sit at 1 to 3 because Project was added first.
    settingsLists_[static_cast<int>(tab.Kind)] = list;
    tabs_->addTab(list, QString::fromLatin1(tab.Caption));
  }
  root->addWidget(tabs_, 1);

  auto* bottom = new QHBoxLayout;
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("bClose"));
  close->setToolTip(QStringLiteral("Close import template dialog"));
  close->setAutoDefault(false);
  bottom->addWidget(close);
  bottom->addStretch(1);
  selection_ = new QLabel(QStringLiteral("X items selected"), this);
  selection_->setObjectName(QStringLiteral("lSelection"));
  selection_->setTextFormat(Qt::PlainText);
  bottom->addWidget(selection_);
  import_ = new QPushButton(QStringLiteral("Import Project Template"), this);
  import_->setObjectName(QStringLiteral("bImport"));
  import_->setToolTip(QStringLiteral("Execute import without closing dialog"));
  import_->setMinimumWidth(160);
  import_->setEnabled(false);
  bottom->addWidget(import_);
  root->addLayout(bottom);

  // The wait overlay: drawn once before the creation blocks the main thread.
  wait_ = new QLabel(QStringLiteral("Creating Project, please wait ..."), this);
  wait_->setObjectName(QStringLiteral("WaitOverlay"));
  static_cast<QLabel*>(wait_)->setAlignment(Qt::AlignCenter);
  QFont waitFont = wait_->font();
  waitFont.setPointSize(50);
  wait_->setFont(waitFont);
  // The window colour is painted only with auto-fill on. Its alpha of 0xA0 is 160 of 255, about 63
  // per cent, so the dialog still shows through.
  wait_->setAutoFillBackground(true);
  QPalette veil = wait_->palette();
  veil.setColor(QPalette::Window, QColor::fromRgba(0xA0FFFFFFu));
  wait_->setPalette(veil);
  // Mouse events pass through the veil, so it does not block the dialog by itself; during a read
  // the event loop's flag holds input back.
  wait_->setAttribute(Qt::WA_TransparentForMouseEvents);
  wait_->hide();
  overlay_ = new TImportTemplatePreviewOverlay(this);

  connect(close, &QPushButton::clicked, this, [this] {
    if (closeAccepts_) accept();
    else reject();
  });
  // The project's selection and import button belong to the project tab.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    selection_->setVisible(index == 0);
    import_->setVisible(index == 0);
  });
  connect(open, &QPushButton::clicked, this, [this] {
    const QString name = NorvaneTemplateFiles_AskOpenName(this);
    if (!name.isEmpty()) ReadFile(name);
  });
  connect(import_, &QPushButton::clicked, this, &TImportTemplateDialog::ImportProject);
  FillCategories();
  // Connecting after FillCategories protects the caller's choice. Qt makes the first item added to
  // an empty box the current one, so an earlier connection would set targetCategory_ to the first
  // category while the loop is still comparing against it. With the third category wanted, the
  // first would end up selected.
  connect(category_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) targetCategory_ = registry_.GetCategoryItem(category_->itemData(index).toInt());
  });
}

TImportTemplateDialog::~TImportTemplateDialog() = default;

TImportTemplateSettingsList* TImportTemplateDialog::SettingsList(TNorvaneExportTemplateDialog_SettingType Kind) const {
  return settingsLists_[static_cast<int>(Kind)];
}

// Switching away from tab 0 also fires currentChanged, which hides the project's selection text
// and import button.
void TImportTemplateDialog::ShowSettingsTab(TNorvaneExportTemplateDialog_SettingType Kind) {
  tabs_->setCurrentWidget(SettingsList(Kind));
}

// Runs after a settings list has imported. Yes closes the dialog as accepted; no keeps it open and
// makes the Close button accept later, so that the import is not reported as a cancelled dialog.
void TImportTemplateDialog::SettingsImported(const QString& Question) {
  if (AskYesNo(TQuillonMessageKind::Confirmation, Question, this)) accept();
  else closeAccepts_ = true;
}

// Lists the live categories by sort order; the stable sort keeps the registry's sequence for equal
// orders. The caller's category is recognised by name and sort order rather than by id, and if
// several match, the last one wins.
void TImportTemplateDialog::FillCategories() {
  category_->clear();
  std::vector<std::shared_ptr<INorvaneCategoryItem>> live;
  for (const auto& c : registry_.GetCategoryList())
    if (c && !c->GetIsDeleted()) live.push_back(c);
  std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a->GetSortOrder() < b->GetSortOrder(); });
  // Without a wanted category the first entry is taken. With one, -1 stands until a match is
  // found; if none is, the box stays blank and targetCategory_ remains as the caller gave it.
  int selected = targetCategory_ ? -1 : 0;
  for (const auto& c : live) {
    category_->addItem(QString::fromStdString(c->GetCategoryName()), c->GetCategoryId());
    if (targetCategory_ && c->GetCategoryName() == targetCategory_->GetCategoryName() &&
        c->GetSortOrder() == targetCategory_->GetSortOrder())
      selected = category_->count() - 1;
  }
  // Covers an empty list: selected is 0 and count is 0, so 0 >= 0 turns it into -1 and no item is
  // looked up.
  if (selected >= category_->count()) selected = -1;
  category_->setCurrentIndex(selected);
  if (selected >= 0) targetCategory_ = registry_.GetCategoryItem(category_->itemData(selected).toInt());
}

// Needs file_ to be set, which ReadFile does before calling. After a failed read the error comes
// first as a heading, and the rest shows whatever the file object holds.
QString TImportTemplateDialog::Summary(const QString& Error) const {
  QStringList lines;
  if (!Error.isEmpty()) lines << QStringLiteral("## ") + Error;
  const auto& m = file_->MetaData;
  const QLocale locale;
  lines << QStringLiteral("Created by: **") + QString::fromStdString(m.CreatedBy) + QStringLiteral("** at ") +
               locale.toString(ToQDateTime(m.CreationDate), QLocale::ShortFormat);
  QString database = QStringLiteral("Database: ") + QString::fromStdString(m.SourceDBName);
  if (!m.SourceOrg.empty()) database += QStringLiteral(" @ ") + QString::fromStdString(m.SourceOrg);
  lines << database << QString::fromStdString(m.SourceDBID) << QString() << QStringLiteral("Contents:");
  if (file_->Project) lines << QStringLiteral("[X] Project template");
  if (file_->Categories)
    lines << QStringLiteral("[X] Categories (%1 items)").arg(file_->Categories->CategoryItems.size());
  if (file_->HourCosts) lines << QStringLiteral("[X] Hour Costs (%1 items)").arg(file_->HourCosts->HourCostItems.size());
  if (file_->WorkTypes) lines << QStringLiteral("[X] Work Types (%1 items)").arg(file_->WorkTypes->WorkTypeItems.size());
  lines << QString() << QStringLiteral("Template format version = %1").arg(m.FormatVersion)
        << QString::fromStdString(m.ApplicationName) + QLatin1Char(' ') + QString::fromStdString(m.ApplicationVersion);
  // Two spaces before a line break are markdown's hard break, so each entry keeps its own line.
  // The empty entries become blank lines that separate the groups.
  return lines.join(QStringLiteral("  \n"));
}

// Replaces what the dialog shows with the contents of FileName. It returns only after the read is
// complete, so callers can go straight on to ShowSettingsTab or exec. A failed read replaces the
// previous file as well, and its error appears in the information text.
void TImportTemplateDialog::ReadFile(const QString& FileName) {
  // A file near the size limit takes a good part of a second to read: it is read on a thread of its
  // own while a local loop keeps the screens painted. User input waits until the read is over, so
  // nothing in the dialog changes under it; the thread only fills its own object, which moves in
  // here afterwards.
  struct TRead {
    std::unique_ptr<TTemplateFileData> File = std::make_unique<TTemplateFileData>();
    std::string Error;
  };
  auto read = std::make_shared<TRead>();
  {
    auto* wait = static_cast<QLabel*>(wait_);
    // The label is shared with ImportProject, so its creation text is kept here and put back after
    // the read.
    const QString waitText = wait->text();
    wait->setText(QStringLiteral("Reading template file, please wait ..."));
    wait->setGeometry(rect());
    // The entry functions read before exec, while the dialog is still hidden; the veil is not
    // shown then.
    if (isVisible()) {
      wait->show();
      wait->raise();
    }
    QEventLoop loop;
    // The thread holds the loop by reference, so join must come before the loop goes out of scope.
    std::thread reader([read, name = FileName.toStdString(), &loop] {
      read->File->ReadFromFile(name, read->Error);
      // A queued call waits in the main thread's event queue. If a small file is read before exec
      // starts, the quit is still there and ends the loop once it runs; a direct quit would come
      // too early and be lost, and the loop would never end.
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop ends only on the reader's own call, so the thread has nothing left to do.
    reader.join();
    wait->hide();
    wait->setText(waitText);
  }
  file_ = std::move(read->File);
  const std::string error = read->Error;
  fileName_->setText(FileName);
  description_->SetTemplateMarkdown(QStringLiteral("# ") + QString::fromStdString(file_->MetaData.TemplateName) +
                                    QStringLiteral("\n\n") + QString::fromStdString(file_->MetaData.TemplateNote));
  information_->SetTemplateMarkdown(Summary(QString::fromStdString(error)));
  // Cleared first so that a file without a project does not keep the previous picture, which a
  // click would still enlarge.
  preview_ = QImage();
  if (file_->Project) {
    preview_ = NorvaneTemplateFiles_DecodePreview(file_->ProjectPreviewImage);
    projectName_->setText(QString::fromStdString(file_->Project->ProjectItem->GetPrjName()));
  } else {
    projectName_->setText(QStringLiteral("No Project in Template"));
  }
  if (preview_.isNull()) {
    previewLabel_->setPixmap(QPixmap());
  } else {
    // The label gets a scaled copy while preview_ stays full size for the overlay. A 1600 x 1200
    // picture in a 360 x 240 label is limited by its height, 240 / 1200 = 0.2, and becomes 320 x
    // 240.
    previewLabel_->setPixmap(QPixmap::fromImage(preview_).scaled(previewLabel_->size(), Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
  }
  for (auto* list : settingsLists_) list->Fill(*file_);
  UpdateImportInfo();
}

// Brings the button, the selection text and the mapping table in line with file_. The button is
// set before RebuildMapping runs, because that may switch it off again when nothing can be mapped.
void TImportTemplateDialog::UpdateImportInfo() {
  import_->setText(QStringLiteral("Import Project Template"));
  if (file_ && file_->Project) {
    selection_->setText(QStringLiteral("Import project template as ") +
                        QString::fromStdString(file_->Project->ProjectItem->GetPrjName()));
    import_->setEnabled(mayImport_);
    if (!mayImport_) import_->setToolTip(QStringLiteral("Only a manager or an administrator may import templates"));
    RebuildMapping();
  } else {
    selection_->setText(QStringLiteral("No project in template"));
    import_->setEnabled(false);
    mapping_.Clear();
    usedWorkTypes_.clear();
    FillMappingList();
  }
}

void TImportTemplateDialog::RebuildMapping() {
  // Choices made by hand for the previous file are dropped here too.
  mapping_.Clear();
  const std::vector<std::shared_ptr<INorvaneWorkTypeItem>> none;
  usedWorkTypes_ = LookupWorkTypesItemsAndParents(file_->Project->GetUsedWorkTypes(),
                                                  file_->WorkTypes ? file_->WorkTypes->WorkTypeItems : none);
  // FillMappingList uses the entries without testing for null, so empty ones must go here.
  std::erase_if(usedWorkTypes_, [](const auto& w) { return !w; });
  try {
    MapWorkTypes(mapping_, usedWorkTypes_, registry_);
  } catch (const std::exception& e) {
    // A database without any work type: nothing can be mapped, so nothing can be imported.
    import_->setEnabled(false);
    selection_->setText(QString::fromStdString(e.what()));
  }
  FillMappingList();
}

void TImportTemplateDialog::FillMappingList() {
  // Dropping all rows also removes the previous selectors, which the table owns.
  mappingList_->setRowCount(0);
  // Each root followed by its sub work types.
  std::vector<std::shared_ptr<INorvaneWorkTypeItem>> ordered;
  for (const auto& t : usedWorkTypes_) {
    // A work type counts as a root when it has no parent or when its parent is not among the used
    // ones.
    if (t->GetParent() > 0 && GetWorkTypeItemFromArray(t->GetParent(), usedWorkTypes_)) continue;
    ordered.push_back(t);
    for (const auto& child : usedWorkTypes_)
      if (child->GetParent() == t->GetWorkTypeId()) ordered.push_back(child);
  }
  // Catches what the first pass leaves out, such as a third level: with A, B under A and C under
  // B, that pass adds A and B, but C hangs on B, which is no root. Without this loop C would have
  // no row.
  for (const auto& t : usedWorkTypes_)
    if (std::find(ordered.begin(), ordered.end(), t) == ordered.end()) ordered.push_back(t);

  for (const auto& t : ordered) {
    const int row = mappingList_->rowCount();
    mappingList_->insertRow(row);
    auto* name = new QTableWidgetItem(QString::fromStdString(t->GetWorkTypeName()));
    if (t->GetParent() > 0) name->setText(QStringLiteral("    ") + name->text());
    mappingList_->setItem(row, 0, name);
    const auto status = mapping_.GetStatus(NPTNODE_WORKTYPE, t->GetWorkTypeId());
    auto* icon = new QTableWidgetItem(StatusSymbol(status));
    icon->setTextAlignment(Qt::AlignCenter);
    icon->setToolTip(StatusHint(status));
    mappingList_->setItem(row, 1, icon);
    auto* selector = new QComboBox(mappingList_);
    selector->setObjectName(QStringLiteral("WorkTypeSelector_%1").arg(t->GetWorkTypeId()));
    for (const auto& w : registry_.GetWorkTypeList()) {
      if (!w || w->GetIsDeleted()) continue;
      QString text = QString::fromStdString(w->GetWorkTypeName());
      // Sub work types are listed with their parent, as in "Engineering / Design", so that equal
      // names under different parents can be told apart.
      if (w->GetParent() > 0)
        if (const auto parent = registry_.GetWorkTypeItem(w->GetParent()))
          text = QString::fromStdString(parent->GetWorkTypeName()) + QStringLiteral(" / ") + text;
      selector->addItem(text, w->GetWorkTypeId());
    }
    // findData answers -1 when the mapped work type is not in the list, for example because it is
    // deleted, and the box then shows no choice.
    selector->setCurrentIndex(selector->findData(mapping_.GetMapped(NPTNODE_WORKTYPE, t->GetWorkTypeId())));
    const int32_t templateId = t->GetWorkTypeId();
    // activated fires for a choice by the user, not for setCurrentIndex, so setting the index here
    // or in AssignWorkType does not call back. The id is captured by value because t ends with
    // this loop pass.
    connect(selector, &QComboBox::activated, this, [this, selector, templateId](int index) {
      if (index >= 0) AssignWorkType(templateId, selector->itemData(index).toInt());
    });
    mappingList_->setCellWidget(row, 2, selector);
  }
}

// Records a choice made by hand and updates its row in place, so the other rows and selectors stay
// as they are. The row is found through the object name given in FillMappingList, so both places
// must build that name alike.
void TImportTemplateDialog::AssignWorkType(int32_t TemplateWorkTypeId, int32_t DatabaseWorkTypeId) {
  mapping_.AddRecord(NPTNODE_WORKTYPE, TemplateWorkTypeId, DatabaseWorkTypeId, TEMS_ASSIGNED);
  for (int row = 0; row < mappingList_->rowCount(); ++row) {
    auto* selector = qobject_cast<QComboBox*>(mappingList_->cellWidget(row, 2));
    if (!selector || selector->objectName() != QStringLiteral("WorkTypeSelector_%1").arg(TemplateWorkTypeId)) continue;
    selector->setCurrentIndex(selector->findData(DatabaseWorkTypeId));
    mappingList_->item(row, 1)->setText(StatusSymbol(TEMS_ASSIGNED));
    mappingList_->item(row, 1)->setToolTip(StatusHint(TEMS_ASSIGNED));
  }
}

// Repeats the conditions behind the button's state, so a call without a file, a project or the
// right to import does nothing. When the creation returns, the dialog closes as accepted; an
// exception shows its message and leaves the dialog open.
void TImportTemplateDialog::ImportProject() {
  if (!file_ || !file_->Project || !mayImport_) return;
  if (!targetCategory_) {
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("There is no category to create the project in."), this);
    return;
  }
  wait_->setGeometry(rect());
  wait_->show();
  wait_->raise();
  // repaint draws at once; show alone would leave the painting to the event loop, which does not
  // run during the creation.
  wait_->repaint();
  SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
  bool saved = false;
  try {
    saved = file_->Project->CreateProjectFromTemplate(mapping_, GetCurrentUser(), targetCategory_, registry_,
                                                      createdProjectId_);
  } catch (const std::exception& e) {
    wait_->hide();
    ShowOkMessage(TQuillonMessageKind::Error, QString::fromStdString(e.what()), this);
    return;
  }
  wait_->hide();
  UIEventLog().LogUIEvent(QVUIE_ZephraTemplateImport);
  if (!saved) QApplication::beep();
  accept();
}

// Asks for the file before the dialog exists and answers 0 if none is chosen. The result is a
// project id even here, because the user can switch to the Project tab and import that as well.
int32_t Quillon_ImportTemplate_ImportSettings(TNorvaneExportTemplateDialog_SettingType SettingType,
                                              INorvaneDataStore& DataRegistry,
                                              const std::shared_ptr<INorvaneCategoryItem>& TargetCategory) {
  const QString name = NorvaneTemplateFiles_AskOpenName(nullptr);
  if (name.isEmpty()) return 0;
  TImportTemplateDialog dialog(DataRegistry, TargetCategory);
  dialog.ReadFile(name);
  dialog.ShowSettingsTab(SettingType);
  dialog.exec();
  return dialog.CreatedProjectID();
}

// Takes the same path as the settings entry but switches no tab, so the dialog opens on Project.
int32_t Quillon_ImportTemplate_ImportProject(INorvaneDataStore& DataRegistry,
                                             const std::shared_ptr<INorvaneCategoryItem>& TargetCategory) {
  const QString name = NorvaneTemplateFiles_AskOpenName(nullptr);
  if (name.isEmpty()) return 0;
  TImportTemplateDialog dialog(DataRegistry, TargetCategory);
  dialog.ReadFile(name);
  dialog.exec();
  return dialog.CreatedProjectID();
}

}  // namespace quillon
