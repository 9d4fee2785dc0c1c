#pragma once

// Elements for the dialog tests: a text edit bound to one field of a plain row that records every
// Verify, Apply and Restore in a shared journal, and can be told to throw from Apply.

#include <QLabel>
#include <QLineEdit>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"

namespace quillon::test {

// A data row: named text fields.
using TFieldRow = std::map<std::string, std::string>;

struct TJournal {
  std::vector<std::string> Lines;
};

class TFieldElement final : public TNorvaneObjectDialogStringEditElement {
 public:
  TFieldElement(QWidget* owner, std::string field, std::shared_ptr<TFieldRow> row,
                std::shared_ptr<TJournal> journal)
      : TNorvaneObjectDialogStringEditElement(owner), field_(std::move(field)), row_(std::move(row)),
        journal_(std::move(journal)) {
    setObjectName(QString::fromStdString(field_));
    TextLabel->setText(QString::fromStdString(field_));
  }

  bool Verify(bool indicateError) override {
    journal_->Lines.push_back("verify " + field_);
    return TNorvaneObjectDialogStringEditElement::Verify(indicateError);
  }
  void Apply() override {
    journal_->Lines.push_back("apply " + field_);
    (*row_)[field_] = Edit->text().toStdString();
    if (ThrowOnApply) throw std::runtime_error("disk full");
    if (SchedulingField) SetMayRequireRecalc();
  }
  void Restore() override {
    journal_->Lines.push_back("restore " + field_);
    Edit->setText(QString::fromStdString((*row_)[field_]));
  }
  bool HandleCommand(const QString& command) override {
    if (command != QString::fromStdString(field_)) return false;
    journal_->Lines.push_back("command " + field_);
    return true;
  }

  bool ThrowOnApply = false;
  bool SchedulingField = false;

 private:
  std::string field_;
  std::shared_ptr<TFieldRow> row_;
  std::shared_ptr<TJournal> journal_;
};

}  // namespace quillon::test
