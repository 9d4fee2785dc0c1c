#include "widgets/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace quillon {
namespace {

std::shared_ptr<TQuillonMessageService>& Installed()
{
    static std::shared_ptr<TQuillonMessageService> service = std::make_shared<TQuillonDialogMessageService>();
    return service;
}

QMessageBox::StandardButton ToStandard(TQuillonMessageButton Button)
{
    switch (Button) {
    case TQuillonMessageButton::Ok: return QMessageBox::Ok;
    case TQuillonMessageButton::Yes: return QMessageBox::Yes;
    case TQuillonMessageButton::No: return QMessageBox::No;
    case TQuillonMessageButton::Cancel: return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QString MessageIconFile(TQuillonMessageKind Kind)
{
    switch (Kind) {
    case TQuillonMessageKind::Information: return QStringLiteral(":/widgets/messages/Information.svg");
    case TQuillonMessageKind::Confirmation: return QStringLiteral(":/widgets/messages/Confirmation.svg");
    case TQuillonMessageKind::Warning: return QStringLiteral(":/widgets/messages/Warning.svg");
    case TQuillonMessageKind::Error: return QStringLiteral(":/widgets/messages/Error.svg");
    }
    return QStringLiteral(":/widgets/messages/Information.svg");
}

const char* MessageKindName(TQuillonMessageKind Kind)
{
    switch (Kind) {
    case TQuillonMessageKind::Information: return "information";
    case TQuillonMessageKind::Confirmation: return "confirmation";
    case TQuillonMessageKind::Warning: return "warning";
    case TQuillonMessageKind::Error: return "error";
    }
    return "information";
}

// Side of the icon in the box, in logical pixels.
constexpr int kMessageIconSize = 40;

bool Offers(const std::vector<TQuillonMessageButton>& Buttons, TQuillonMessageButton Button)
{
    return std::find(Buttons.begin(), Buttons.end(), Button) != Buttons.end();
}

TQuillonMessageButton EscapeAnswer(const std::vector<TQuillonMessageButton>& Buttons)
{
    if (Offers(Buttons, TQuillonMessageButton::Cancel))
        return TQuillonMessageButton::Cancel;
    if (Offers(Buttons, TQuillonMessageButton::No))
        return TQuillonMessageButton::No;
    return Buttons.empty() ? TQuillonMessageButton::Ok : Buttons.back();
}

}  // namespace

QIcon MessageIcon(TQuillonMessageKind Kind)
{
    return QIcon(MessageIconFile(Kind));
}

TQuillonMessageService& TQuillonMessageService::Instance()
{
    return *Installed();
}

void TQuillonMessageService::Install(std::shared_ptr<TQuillonMessageService> Service)
{
    Installed() = Service ? std::move(Service) : std::make_shared<TQuillonDialogMessageService>();
}

TQuillonMessageButton ShowMessage(TQuillonMessageKind Kind, const QString& Text,
                                  const std::vector<TQuillonMessageButton>& Buttons,
                                  TQuillonMessageButton DefaultButton, QWidget* Parent)
{
    // Keep the service alive while its dialog runs, even if a nested event installs another.
    const std::shared_ptr<TQuillonMessageService> service = Installed();
    return service->Show(Kind, Text, Buttons, DefaultButton, Parent);
}

bool AskYesNo(TQuillonMessageKind Kind, const QString& Text, QWidget* Parent)
{
    return ShowMessage(Kind, Text, {TQuillonMessageButton::Yes, TQuillonMessageButton::No},
                       TQuillonMessageButton::Yes, Parent) == TQuillonMessageButton::Yes;
}

void ShowOkMessage(TQuillonMessageKind Kind, const QString& Text, QWidget* Parent)
{
    ShowMessage(Kind, Text, {TQuillonMessageButton::Ok}, TQuillonMessageButton::Ok, Parent);
}

TQuillonMessageButton TQuillonDialogMessageService::Show(TQuillonMessageKind Kind, const QString& Text,
                                                         const std::vector<TQuillonMessageButton>& Buttons,
                                                         TQuillonMessageButton DefaultButton, QWidget* Parent)
{
    QMessageBox box(Parent);
    box.setObjectName(QStringLiteral("QuillonMessage"));
    box.setProperty("messageKind", QString::fromLatin1(MessageKindName(Kind)));
    box.setWindowTitle(QString::fromLatin1(kQuillonMessageTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(Text);
    const qreal ratio = Parent != nullptr ? Parent->devicePixelRatio() : qApp->devicePixelRatio();
    box.setIconPixmap(MessageIcon(Kind).pixmap(QSize(kMessageIconSize, kMessageIconSize), ratio));
    std::map<QAbstractButton*, TQuillonMessageButton> answers;
    for (TQuillonMessageButton button : Buttons)
        answers.emplace(static_cast<QAbstractButton*>(box.addButton(ToStandard(button))), button);
    if (Buttons.empty())
        answers.emplace(static_cast<QAbstractButton*>(box.addButton(QMessageBox::Ok)), TQuillonMessageButton::Ok);
    // Words only: the desktop theme's button pictures would not match the program's icons.
    for (const auto& entry : answers)
        entry.first->setIcon(QIcon());
    box.setDefaultButton(ToStandard(DefaultButton));
    box.exec();
    const auto found = answers.find(box.clickedButton());
    return found != answers.end() ? found->second : EscapeAnswer(Buttons);
}

TQuillonMessageButton TScriptedMessageService::Show(TQuillonMessageKind Kind, const QString& Text,
                                                    const std::vector<TQuillonMessageButton>& Buttons,
                                                    TQuillonMessageButton DefaultButton, QWidget*)
{
    shown_.push_back({Kind, Text, Buttons, DefaultButton});
    if (script_.empty())
        return DefaultButton;
    const TQuillonMessageButton answer = script_.front();
    script_.pop_front();
    return answer;
}

TMessageServiceGuard::TMessageServiceGuard(std::shared_ptr<TQuillonMessageService> Service)
    : previous_(Installed())
{
    TQuillonMessageService::Install(std::move(Service));
}

TMessageServiceGuard::~TMessageServiceGuard()
{
    Installed() = previous_;
}

}  // namespace quillon
