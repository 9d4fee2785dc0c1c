#pragma once

// A sentence builder of the dependency create dialog: two sentences, each led by a radio button,
// made of words that wrap like running text and an hour field. The words of the chosen sentence
// are black and its hour field is enabled; the other sentence is greyed out. Option A's hours must
// be 0 or more, option B's more than 0.
//
// Threads: main thread only.

#include <functional>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialogFlowElement.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quillon {

class TNorvaneDependencyDialogCreateActDependencyElement final : public TNorvaneObjectDialogFlowElement {
  Q_OBJECT

 public:
  enum class TOption : uint8_t { A = 0, B = 1 };
  // The tag of a label that belongs to neither sentence.
  static constexpr int kSpacerTag = 3;

  // GroupName names the radio group (and the element's object name).
  TNorvaneDependencyDialogCreateActDependencyElement(QWidget* AOwner, const QString& GroupName);

  // Building the sentences, in reading order. Tag: 0 for option A, 1 for option B, kSpacerTag.
  void AddRadioButton(TOption Option);
  QLabel* AddWord(const QString& Text, int Tag);
  QLineEdit* AddHourField(const QString& Text, TOption Option);
  void AddWordBreak();

  // Re-highlights the chosen sentence, resizes the element and calls OnChange.
  void ChangeHandler();
  bool Verify(bool IndicateError) override;
  void Restore() override;

  TOption SelectedOption() const;
  void SelectOption(TOption Option);
  // The hour field of an option; null until added.
  QLineEdit* HourField(TOption Option) const { return hourFields_[static_cast<int>(Option)]; }
  // True, and Hours set, when the option's field reads as a number.
  bool ReadHours(TOption Option, double& Hours) const;

  QRadioButton* OptionA = nullptr;
  QRadioButton* OptionB = nullptr;
  std::function<void()> OnChange;

 private:
  struct TWord {
    QLabel* Label;
    int Tag;
  };

  void UpdateHeight();

  QWidget* sentences_ = nullptr;
  QButtonGroup* group_ = nullptr;
  std::vector<TWord> words_;
  QLineEdit* hourFields_[2] = {nullptr, nullptr};
};

// The resource name of the picture of the two builders' choice: "Dependency_" + source code +
// target code + "_png".
QString NorvaneDependencyDialog_BuilderPictureName(const TNorvaneDependencyDialogCreateActDependencyElement& TargetBuilder,
                                                   const TNorvaneDependencyDialogCreateActDependencyElement& SourceBuilder);

}  // namespace quillon
