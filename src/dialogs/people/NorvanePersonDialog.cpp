/*
 * Decides project rights from a person's roles and fills combo boxes with persons. Both fill
 * functions turn their arguments into a filter and share one template, which merges the new
 * persons with the entries already there, sorts them and rebuilds the box. Each person entry holds
 * a shared pointer to its person as item data, and the lookup and selection functions read it back
 * through NorvanePersonDialog_PersonAt. The edit permission and the deputy test share one check of
 * the project's deputy list.
 */
#include "dialogs/people/NorvanePersonDialog.h"

#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/logic/NorvaneColours.h"

// Lets a QVariant carry the person pointer as item data. The macro has to stand outside the
// namespace and ahead of the code that stores or reads such a variant.
Q_DECLARE_METATYPE(std::shared_ptr<quillon::INorvanePersonsItem>)

namespace quillon {

namespace {

using T = TNorvanePersonDialog_PersonTag;

// These markers stand in the same list as person ids, so they have to stay distinct from real ids.
// The -1 that NorvanePersonDialog_GetSelectedPersonId returns is unrelated and means no person.
constexpr int32_t kAllManagers = -1;
constexpr int32_t kAllDevelopers = -2;
constexpr int32_t kAllRegularDevelopers = -3;
// Keeps the name clear of the person's symbol.
const QString kIconTextPrefix = QStringLiteral("     ");

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Steps shared by the edit permission and the deputy test: listed by id with a role, or by marker.
bool ListedAsDeputy(const INorvanePersonsItem& person, const INorvaneProjectsItem& project) {
  const std::vector<int32_t> deputies = project.GetDeputyAdministrators();
  const bool manager = person.GetManager();
  const bool developer = person.GetDeveloper();
  // Being listed by id is not enough without a role. With deputies {7, -3}, person 7 fails when
  // neither manager nor developer, while a regular developer with id 12 passes through the marker
  // -3.
  if (Contains(deputies, person.GetPersonID()) && (manager || developer)) return true;
  if (manager && Contains(deputies, kAllManagers)) return true;
  if (developer && Contains(deputies, kAllDevelopers)) return true;
  if (person.GetRegular() && developer && Contains(deputies, kAllRegularDevelopers)) return true;
  return false;
}

// Teams get a rounded square, imaginary persons a ring and others a filled disc. The team test
// comes first, so it wins when both flags are set.
QIcon PersonIcon(const INorvanePersonsItem& person) {
  // The person's colour; vacant persons are grey.
  const uint32_t argb =
      person.GetVacant() ? 0xFF9E9E9Eu : ColorFromIndex(person.GetColor(), 0, 0.3, 1.0);
  QPixmap pixmap(18, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(argb | 0xFF000000u));
  if (person.GetTeam()) {
    painter.drawRoundedRect(QRectF(1, 2, 16, 16), 3, 3);
  } else if (person.GetImaginary()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(argb | 0xFF000000u), 2));
    // The 2 wide pen reaches 1 beyond this outline on each side, so the ring covers x 1 to 17 and
    // y 2 to 18, the same area as the disc below.
    painter.drawEllipse(QRectF(2, 3, 14, 14));
  } else {
    painter.drawEllipse(QRectF(1, 2, 16, 16));
  }
  return QIcon(pixmap);
}

// A copy of one combo box entry, taken so that old and new entries can be sorted together before
// the box is rebuilt. Person is null for an entry that holds none.
struct TEntry {
  QString Text;
  QVariant Data;
  QVariant Font;
  QIcon Icon;
  std::shared_ptr<INorvanePersonsItem> Person;
};

// Collects the existing entries, appends the persons that pass, sorts the whole list and writes it
// back. Existing entries are not run through the filter, and a person already in the box is added
// again if it passes.
template <typename Filter>
void Fill(QComboBox& combo, const INorvaneModelStore& store, Filter passes, bool bold, bool withIcons) {
  // The selection has to be read before the box is cleared, since its index means nothing after
  // sorting.
  const QVariant selected = combo.currentIndex() >= 0 ? combo.itemData(combo.currentIndex()) : QVariant();
  const int selectedIndex = combo.currentIndex();
  std::vector<TEntry> entries;
  for (int i = 0; i < combo.count(); ++i) {
    entries.push_back({combo.itemText(i), combo.itemData(i), combo.itemData(i, Qt::FontRole), combo.itemIcon(i),
                       NorvanePersonDialog_PersonAt(combo, i)});
  }
  for (const auto& person : store.GetPersonsList()) {
    if (!person || person->GetIsDeleted() || !passes(*person)) continue;
    TEntry e;
    e.Text = QString::fromStdString(person->GetFirstName()) + QLatin1Char(' ') +
             QString::fromStdString(person->GetLastName());
    e.Data = QVariant::fromValue(person);
    e.Person = person;
    if (bold) {
      QFont font = combo.font();
      font.setBold(true);
      e.Font = font;
    }
    if (withIcons) {
      e.Icon = PersonIcon(*person);
      e.Text = kIconTextPrefix + e.Text;
    }
    entries.push_back(std::move(e));
  }
  // Entries without a person get empty keys, which puts them ahead of named persons; the stable
  // sort keeps their order among themselves.
  auto key = [](const TEntry& e, bool last) {
    if (!e.Person) return QString();
    return QString::fromStdString(last ? e.Person->GetLastName() : e.Person->GetFirstName());
  };
  // "Ann Berg", "Carl Adams" and "Bea Adams" come out as Bea Adams, Carl Adams, Ann Berg.
  std::stable_sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
    const int byLast = QString::localeAwareCompare(key(a, true), key(b, true));
    if (byLast != 0) return byLast < 0;
    return QString::localeAwareCompare(key(a, false), key(b, false)) < 0;
  });

  // Clearing and refilling would otherwise report index changes to the dialog. The blocker lasts
  // to the end of the function, so the final setCurrentIndex is silent too.
  const QSignalBlocker blocker(&combo);
  combo.clear();
  int reselect = -1;
  for (const TEntry& e : entries) {
    combo.addItem(e.Icon, e.Text, e.Data);
    const int index = combo.count() - 1;
    if (e.Font.isValid()) combo.setItemData(index, e.Font, Qt::FontRole);
    // Equal data means the same person object, not merely the same name. If it is listed twice,
    // the first entry after sorting is taken.
    if (selectedIndex >= 0 && reselect < 0 && e.Person && e.Data == selected) reselect = index;
  }
  // Adding entries must not select one: keep what was selected before, else nothing.
  combo.setCurrentIndex(reselect);
  if (withIcons) combo.setIconSize(QSize(18, 20));
}

}  // namespace

// Tags are computed afresh from the flags at each call. Regular, team and imaginary do not count
// as roles for the read-only tag: a person with just the regular flag gets both NPDPT_Regular and
// NPDPT_ReadOnly.
TNorvanePersonDialog_PersonTagSet NorvanePersonDialog_PersonTags(const INorvanePersonsItem& Person) {
  TNorvanePersonDialog_PersonTagSet tags;
  auto set = [&tags](T tag, bool on) {
    if (on) tags.Include(tag);
  };
  set(T::NPDPT_Admin, Person.GetAdmin());
  set(T::NPDPT_Manager, Person.GetManager());
  set(T::NPDPT_Developer, Person.GetDeveloper());
  set(T::NPDPT_Regular, Person.GetRegular());
  set(T::NPDPT_Team, Person.GetTeam());
  set(T::NPDPT_Imaginary, Person.GetImaginary());
  set(T::NPDPT_ReadOnly, !Person.GetAdmin() && !Person.GetManager() && !Person.GetDeveloper());
  return tags;
}

// Differs from the deputy test below in that an imaginary person who is listed with a matching
// role passes here.
bool NorvanePersonDialog_MayEditProject(const INorvanePersonsItem& Person, const INorvaneProjectsItem& Project) {
  if (Person.GetAdmin()) return true;
  if (Project.GetAdministrator() == Person.GetPersonID()) return true;
  return ListedAsDeputy(Person, Project);
}

// The project's own manager is turned away first, even if also listed as a deputy. An
// administrator who is not listed gets false here but true from
// NorvanePersonDialog_MayEditProject.
bool NorvanePersonDialog_IsDeputyManager(const INorvanePersonsItem& Person, const INorvaneProjectsItem& Project) {
  if (Project.GetAdministrator() == Person.GetPersonID()) return false;
  if (Person.GetImaginary()) return false;
  return ListedAsDeputy(Person, Project);
}

void NorvanePersonDialog_FillComboBox(QComboBox& ComboBox, const INorvaneModelStore& ModelStore,
                                      bool DevelopersOnly, bool RegularsOnly, bool ManagersOnly, bool Bold,
                                      bool WithIcons) {
  Fill(
      ComboBox, ModelStore,
      [=](const INorvanePersonsItem& p) {
        // A flag that is false imposes no condition, so with all three false every person who is
        // not deleted passes. Flags that are set add up: developers and regulars together admit
        // only regular developers.
        return (!DevelopersOnly || p.GetDeveloper()) && (!RegularsOnly || p.GetRegular()) &&
               (!ManagersOnly || p.GetManager());
      },
      Bold, WithIcons);
}

void NorvanePersonDialog_FillComboBox(QComboBox& ComboBox, const INorvaneModelStore& ModelStore,
                                      TNorvanePersonDialog_PersonTagSet Required,
                                      TNorvanePersonDialog_PersonTagSet Excluded, bool Bold, bool WithIcons) {
  Fill(
      ComboBox, ModelStore,
      [=](const INorvanePersonsItem& p) {
        const TNorvanePersonDialog_PersonTagSet tags = NorvanePersonDialog_PersonTags(p);
        // Exclusion wins over requirement: with developer required and imaginary excluded, an
        // imaginary developer is left out.
        return tags.Contains(Required) && !tags.Intersects(Excluded);
      },
      Bold, WithIcons);
}

// Accepts any index, including the -1 of a box without a selection, so callers can pass
// currentIndex() directly and need only test the result for null.
std::shared_ptr<INorvanePersonsItem> NorvanePersonDialog_PersonAt(const QComboBox& ComboBox, int Index) {
  if (Index < 0 || Index >= ComboBox.count()) return nullptr;
  const QVariant data = ComboBox.itemData(Index);
  if (!data.canConvert<std::shared_ptr<INorvanePersonsItem>>()) return nullptr;
  return data.value<std::shared_ptr<INorvanePersonsItem>>();
}

int32_t NorvanePersonDialog_GetSelectedPersonId(const QComboBox& ComboBox) {
  const auto person = NorvanePersonDialog_PersonAt(ComboBox, ComboBox.currentIndex());
  return person ? person->GetPersonID() : -1;
}

// Takes the first entry with the id. Signals are not blocked here, unlike during a fill, so
// listeners hear of a changed index.
void NorvanePersonDialog_SelectPerson(QComboBox& ComboBox, int32_t PersonId) {
  for (int i = 0; i < ComboBox.count(); ++i) {
    const auto person = NorvanePersonDialog_PersonAt(ComboBox, i);
    if (person && person->GetPersonID() == PersonId) {
      ComboBox.setCurrentIndex(i);
      return;
    }
  }
}

// Entries without a person are passed over. Returns false and keeps the selection when no initials
// match; an empty Initials matches the first person whose initials are empty.
bool NorvanePersonDialog_SelectPersonByInitials(QComboBox& ComboBox, const QString& Initials) {
  for (int i = 0; i < ComboBox.count(); ++i) {
    const auto person = NorvanePersonDialog_PersonAt(ComboBox, i);
    if (person && QString::fromStdString(person->GetInitials()) == Initials) {
      ComboBox.setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

}  // namespace quillon
