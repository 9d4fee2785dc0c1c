/*
 * Messages go through a replaceable service, and both kinds are tested here: a scripted one that
 * answers without a window and the one that opens real message boxes. A guard puts a scripted
 * service in place for its own lifetime. The real box is modal and blocks its caller, so
 * ShowInMessageBox inspects and answers it from a timer. The icon tests compare rendered pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "widgets/MessageService.h"

namespace quillon::test {
namespace {

TEST(MessageService, AScriptedServiceAnswersInOrderThenWithTheDefaultAndRecordsEveryMessage)
{
    auto script = std::make_shared<TScriptedMessageService>();
    TMessageServiceGuard guard(script);
    // Only one answer is scripted: the first question takes No and returns false, the second finds
    // none left and gets its default, Yes.
    script->Answer(TQuillonMessageButton::No);
    EXPECT_FALSE(AskYesNo(TQuillonMessageKind::Confirmation, QStringLiteral("First?")));
    EXPECT_TRUE(AskYesNo(TQuillonMessageKind::Warning, QStringLiteral("Second?")));
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("Third."));
    ASSERT_EQ(script->Shown().size(), 3u);
    EXPECT_EQ(script->Shown()[1].Kind, TQuillonMessageKind::Warning);
    // A message that only informs is recorded too, with Ok as its single button.
    EXPECT_EQ(script->Shown()[2].Buttons, std::vector<TQuillonMessageButton>{TQuillonMessageButton::Ok});
}

TEST(MessageService, TheGuardPutsThePreviousServiceBack)
{
    // Services are compared by address: another object inside the block, the same one again once
    // the guard is gone.
    TQuillonMessageService* before = &TQuillonMessageService::Instance();
    {
        TMessageServiceGuard guard(std::make_shared<TScriptedMessageService>());
        EXPECT_NE(&TQuillonMessageService::Instance(), before);
    }
    EXPECT_EQ(&TQuillonMessageService::Instance(), before);
}

// Shows Text through the program's own dialog service; Look runs on the open box, then the box is
// answered with the button whose text is Press.
TQuillonMessageButton ShowInMessageBox(TQuillonMessageKind Kind, const QString& Text,
                                   const std::vector<TQuillonMessageButton>& Buttons, TQuillonMessageButton Default,
                                   const QString& Press, const std::function<void(QMessageBox&)>& Look)
{
    // Show returns only when the box has been answered, so the timer must be running before the
    // call. It ticks in the box's own event loop, and the captured locals outlive it because Show
    // ends first.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box may not be up yet at an early tick; the next tick looks again.
        if (box == nullptr || !box->isVisible())
            return;
        // Stopped before Look runs, so that no later tick handles the same box twice.
        poll.stop();
        Look(*box);
        for (QAbstractButton* button : box->buttons()) {
            // Button texts may carry an ampersand for the shortcut key, which is removed before
            // comparing. If no button matches Press, nothing is clicked and the box stays open.
            if (button->text().remove(QLatin1Char('&')) == Press)
                button->click();
        }
    });
    poll.start();
    // A service of its own is used here, so the result does not depend on which one is currently
    // installed.
    TQuillonDialogMessageService service;
    return service.Show(Kind, Text, Buttons, Default, nullptr);
}

struct MessageLookCase {
    const char* Name;
    TQuillonMessageKind Kind;
};

class MessageLook : public testing::TestWithParam<MessageLookCase> {};

// The look of the box is checked while it is open, its answer and icon afterwards. The text
// contains tags on purpose: they must appear as typed.
TEST_P(MessageLook, TheBoxWearsTheProgramsIconTitleAndPlainWords)
{
    const MessageLookCase& c = GetParam();
    QImage shownIcon;
    const QString text = QStringLiteral("Delete <b>Fence</b>?");
    const TQuillonMessageButton answer = ShowInMessageBox(
        c.Kind, text, {TQuillonMessageButton::Yes, TQuillonMessageButton::No}, TQuillonMessageButton::Yes,
        QStringLiteral("No"), [&](QMessageBox& box) {
            EXPECT_EQ(box.objectName(), QStringLiteral("QuillonMessage"));
            EXPECT_EQ(box.windowTitle(), QStringLiteral("The Quillon"));
            EXPECT_EQ(box.textFormat(), Qt::PlainText) << "outside text never turns into markup";
            EXPECT_EQ(box.text(), text);
            // The icon is copied out as an image so that it can still be compared after the box
            // has closed.
            shownIcon = box.iconPixmap().toImage();
            for (QAbstractButton* button : box.buttons())
                EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
            // A failed assertion leaves only this function; the box is still answered afterwards,
            // so the test does not hang.
            ASSERT_NE(box.defaultButton(), nullptr);
            EXPECT_EQ(box.defaultButton()->text().remove(QLatin1Char('&')), QStringLiteral("Yes"));
        });
    // The default is Yes but No is pressed, which shows that the answer comes from the click.
    EXPECT_EQ(answer, TQuillonMessageButton::No);
    ASSERT_FALSE(shownIcon.isNull());
    // Rendered at the same size and pixel ratio as the box's icon, since images of different
    // dimensions never compare equal.
    const QImage own = MessageIcon(c.Kind).pixmap(QSize(40, 40), qApp->devicePixelRatio()).toImage();
    // Both go to one pixel format first, because a different format alone can make equal pictures
    // compare unequal.
    EXPECT_EQ(shownIcon.convertToFormat(QImage::Format_ARGB32), own.convertToFormat(QImage::Format_ARGB32));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MessageLook,
                         testing::Values(MessageLookCase{"Information", TQuillonMessageKind::Information},
                                         MessageLookCase{"Confirmation", TQuillonMessageKind::Confirmation},
                                         MessageLookCase{"Warning", TQuillonMessageKind::Warning},
                                         MessageLookCase{"Error", TQuillonMessageKind::Error}),
                         [](const testing::TestParamInfo<MessageLookCase>& info) { return std::string(info.param.Name); });

TEST(MessageService, EveryKindHasItsOwnIcon)
{
    const std::vector<TQuillonMessageKind> kinds{TQuillonMessageKind::Information, TQuillonMessageKind::Confirmation,
                                                 TQuillonMessageKind::Warning, TQuillonMessageKind::Error};
    std::vector<QImage> pictures;
    for (TQuillonMessageKind kind : kinds) {
        const QImage picture = MessageIcon(kind).pixmap(QSize(40, 40), 1.0).toImage();
        ASSERT_FALSE(picture.isNull()) << static_cast<int>(kind);
        // Each picture is compared with all earlier ones, so the four kinds give six pairs and no
        // two may look alike.
        for (const QImage& earlier : pictures)
            EXPECT_NE(picture, earlier) << static_cast<int>(kind);
        pictures.push_back(picture);
    }
}

}  // namespace
}  // namespace quillon::test
