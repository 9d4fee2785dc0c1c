// The program's message box in the program's look shows the whole of a long question or message:
// the label is as tall as its word-wrapped text and lies inside the box, and a text taller than
// the screen allows (on the test platform's screen of 800 pixels) scrolls instead of running off it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "shell/TQuillonApplication.h"
#include "widgets/MessageService.h"
#include "widgets/QuillonLook.h"

namespace quillon::test {
namespace {

// Words of Length characters in all, the way a long question reads.
QString Words(int Length)
{
    const QString word = QStringLiteral("portfolio ");
    QString text;
    while (text.size() < Length)
        text += word;
    text.truncate(Length - 1);
    return text + QLatin1Char('?');
}

struct TLongTextCase {
    const char* Name;
    int Length;
    TQuillonMessageKind Kind;
    bool Scrolls;
};

class MessageBoxWholeText : public testing::TestWithParam<TLongTextCase> {
 protected:
  void SetUp() override
  {
      style_ = QApplication::style()->name();
      palette_ = QApplication::palette();
      ApplyQuillonLook(*qApp, QuillonStyleSheet());
  }
  void TearDown() override
  {
      qApp->setStyleSheet(QString());
      QApplication::setStyle(style_);
      QApplication::setPalette(palette_);
  }

 private:
  QString style_;
  QPalette palette_;
};

TEST_P(MessageBoxWholeText, TheLabelHoldsTheWholeWrappedTextInsideTheBox)
{
    const TLongTextCase& c = GetParam();
    const QString text = Words(c.Length);
    bool looked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll.stop();
        looked = true;
        EXPECT_EQ(box->text(), text);
        auto* label = box->findChild<QLabel*>(QStringLiteral("QuillonMessageText"));
        auto* area = box->findChild<QScrollArea*>(QStringLiteral("QuillonMessageScroll"));
        EXPECT_NE(label, nullptr);
        EXPECT_NE(area, nullptr);
        if (label != nullptr && area != nullptr) {
            EXPECT_EQ(label->text(), text);
            EXPECT_TRUE(label->wordWrap());
            // The label is as tall as its text wrapped at its own width: more than one line.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_GT(label->height(), 2 * label->fontMetrics().lineSpacing());
            const QRect inBox(label->mapTo(box, QPoint(0, 0)), label->size());
            const QRect areaInBox(area->mapTo(box, QPoint(0, 0)), area->size());
            EXPECT_TRUE(box->rect().contains(areaInBox)) << "the text area runs off the box";
            if (c.Scrolls) {
                EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
                EXPECT_EQ(area->verticalScrollBar()->maximum(), label->height() - area->viewport()->height());
                EXPECT_LE(box->height(), box->screen()->availableGeometry().height());
            } else {
                EXPECT_TRUE(box->rect().contains(inBox)) << "the label is cut by the box";
                EXPECT_FALSE(area->verticalScrollBar()->isVisible());
            }
        }
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("No"))
                button->click();
        if (box->isVisible())
            box->done(0);
    });
    poll.start();
    TQuillonDialogMessageService service;
    service.Show(c.Kind, text, {TQuillonMessageButton::Yes, TQuillonMessageButton::No}, TQuillonMessageButton::Yes,
                 nullptr);
    EXPECT_TRUE(looked);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxWholeText,
    testing::Values(TLongTextCase{"Question120", 120, TQuillonMessageKind::Confirmation, false},
                    TLongTextCase{"Message2000", 2000, TQuillonMessageKind::Error, false},
                    TLongTextCase{"TallerThanTheScreen", 8000, TQuillonMessageKind::Warning, true}),
    [](const testing::TestParamInfo<TLongTextCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
