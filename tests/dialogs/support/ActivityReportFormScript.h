#pragma once

// Answers the next status report form (TQuillonActivityReportForm) as a user does: a new estimate
// typed into its fields with the keys, each confirmed with Return, then a click on Update. Main
// thread only; for the dialog and main-window tests that open the form.

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

#include "dialogs/support/ModalDialogDriver.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon::test {

// Minimum and P70: hours as typed ("3", "9").
inline void WhenReportFormShowsReport(const char* Minimum, const char* P70) {
  WhenModalShows<TQuillonActivityReportForm>([Minimum, P70](TQuillonActivityReportForm& form) {
    for (const auto& [name, value] : {std::pair{"eMinTime", Minimum}, std::pair{"eP70", P70}}) {
      auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(name));
      ASSERT_NE(edit, nullptr) << name;
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromLatin1(value));
      QTest::keyClick(edit, Qt::Key_Return);
    }
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("bUpdate")), Qt::LeftButton);
  });
}

}  // namespace quillon::test
