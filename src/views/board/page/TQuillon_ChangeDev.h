#pragma once

// The change-person dialog: reassigns a set of activities to one person in a single step. The board
// canvas opens it for the activities among the selected symbols (key "p", no person preset) or from
// the colour legend (the clicked person preset). It lists the activities (symbol, name, group and
// project, current person, work type) and offers the developers in a combo box.
//
// Rights: "Assign" is refused (disabled, the reason after the caption) unless the user may edit
// the projects of all activities (NorvanePersonDialog_MayEditProject), is an administrator, or no
// user is given while the login is a service login. The refusal is checked again when Assign runs,
// so a dialog accepted by other means changes nothing.
//
// Saving: on Assign every activity gets the person and the registry is saved blocking. The
// recalculation signal is raised when an open activity of an active or ongoing project changes
// hands. A failed save is logged and reported as false; the rows stay marked for the next save.
//
// Threads: main thread only; modal. Rows of the list are owned by the form, the form by the call.

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillon {

class INorvaneActItem;
class INorvaneModelStore;
class INorvanePersonsItem;

// A 32 x 32 symbol: SVG path data scaled into the widget, solid fill, no stroke.
class TQuillon_ChangeDevSymbol final : public QWidget {
 public:
  explicit TQuillon_ChangeDevSymbol(QWidget* Parent);
  void SetShape(const std::string& SvgPathData);
  // ARGB; 0 draws nothing.
  void SetFill(uint32_t Colour);
  uint32_t Fill() const { return fill_; }
  const std::string& Shape() const { return shape_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  std::string shape_;
  uint32_t fill_ = 0;
};

// One row of the list: the activity's symbol and texts, 32 high.
class TQuillon_ChangeDevElement final : public QWidget {
 public:
  explicit TQuillon_ChangeDevElement(QWidget* Owner);

  // Fills the row from the activity (missing person, group, project or work type: empty texts) and
  // appends it to Parent's layout. A text longer than its column ends in an ellipsis; the whole text
  // is the label's property "fullText" (and its tool tip when cut).
  void InitAndAdd(const std::shared_ptr<INorvaneActItem>& Activity, const INorvaneModelStore& DR, QWidget* Parent);

  // nullptr for the header row.
  std::shared_ptr<INorvaneActItem> ActItem;
  QLabel* lActName = nullptr;
  QLabel* lPrjName = nullptr;
  QLabel* lDevName = nullptr;
  QLabel* lWorkType = nullptr;
  TQuillon_ChangeDevSymbol* MainSymbol = nullptr;
  TQuillon_ChangeDevSymbol* PersonSymbol = nullptr;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

class TQuillon_ChangeDev final : public QDialog {
  Q_OBJECT

 public:
  explicit TQuillon_ChangeDev(QWidget* Owner);

  // Shows the chosen person's symbol (nothing for no person).
  void cbPeopleChange();
  // The list's rows in order (the header row excluded).
  std::vector<TQuillon_ChangeDevElement*> Rows() const;

  QLabel* TextListTitle = nullptr;
  QScrollArea* ActListScrollBox = nullptr;
  QLabel* TextExplanation = nullptr;
  QComboBox* cbPeople = nullptr;
  TQuillon_ChangeDevSymbol* SelectedPersonSymbol = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* ApplyButton = nullptr;
  TQuillon_ChangeDevElement* ListHeader = nullptr;
  std::shared_ptr<INorvaneModelStore> DR;

  // The widget that holds the rows (their parent for InitAndAdd).
  QWidget* ListContent() const { return listContent_; }

 private:
  QWidget* listContent_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
};

// Whether the user may assign all the activities, and, when not, the reason ("Not authorized to
// edit activity "<name>"", naming the first such activity). User nullptr: allowed only for a
// service login.
bool Quillon_ChangeDev_MayAssign(const std::vector<std::shared_ptr<INorvaneActItem>>& Activities,
                                 const INorvaneModelStore& DR, const INorvanePersonsItem* User, QString* Reason);

// Runs the dialog; true when the activities were reassigned and saved. An empty list returns false
// at once. PersonId 0: the combo starts on the first activity's person. Parent: the window it is
// centred on (may be null).
bool Quillon_ChangeDevForm_ShowDialog(const std::vector<std::shared_ptr<INorvaneActItem>>& Activities,
                                      const std::shared_ptr<INorvaneModelStore>& DR,
                                      const std::shared_ptr<INorvanePersonsItem>& User, int32_t PersonId,
                                      QWidget* Parent = nullptr);

}  // namespace quillon
