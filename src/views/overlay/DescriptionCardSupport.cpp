/*
 * Gives the description cards their shared style, person names, edit right and base colour. Names
 * and rights are looked up anew on each call, while the style is read once and then shared by all
 * callers.
 */
#include "views/overlay/DescriptionCardSupport.h"

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/DescriptionCardWords.h"

namespace quillon {

const TNVisualPlanModelStyle& DescriptionOverlayStyle()
{
  // Defaults are read first so that "Wide" is laid over them. The static lives until the program
  // ends, so returned references stay valid, but later style changes are not picked up.
  static const TNVisualPlanModelStyle style = [] {
    TNVisualPlanModelStyle s;
    s.ReadDefaults();
    s.ReadStyle("Wide");
    return s;
  }();
  return style;
}

QString CardPersonName(const INorvaneDataStore& DR, int32_t PersonId)
{
  const auto person = DR.GetPersonsItem(PersonId);
  if (!person)
    return MissingPersonName();
  return QString::fromStdString(person->GetFirstName() + " " + person->GetLastName());
}

QString CardPersonNameWithInitials(const INorvaneDataStore& DR, int32_t PersonId)
{
  const auto person = DR.GetPersonsItem(PersonId);
  if (!person)
    return MissingPersonName();
  return QString::fromStdString(person->GetFirstName() + " " + person->GetLastName() + " (" + person->GetInitials() +
                                ")");
}

bool CardMayEditProject(const INorvaneProjectsItem* Project)
{
  // Tested before anything else, so a service login passes even with a null project.
  if (IsServiceLogin())
    return true;
  const auto user = GetCurrentUser();
  return user && Project != nullptr && NorvanePersonDialog_MayEditProject(*user, *Project);
}

QRgb CardBaseColour(const INorvanePTNode& Node)
{
  const auto parent = Node.Parent();
  // The type test is what makes the cast valid. A group without an item falls through to the
  // default colour.
  if (parent && parent->GetNodeType() == NPTNODE_ACTGROUP) {
    const auto& group = static_cast<const INorvanePTActGroupNode&>(*parent).GetActGroupItem();
    if (group)
      return QRgb(uint32_t(group->GetColour()));
  }
  return DescriptionOverlayStyle().DefaultColor;
}

}  // namespace quillon
