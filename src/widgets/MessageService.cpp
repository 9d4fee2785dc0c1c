#include "widgets/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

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
// The width the text wraps at, in logical pixels, where the screen has room for it; and what of
// the screen's width and height the text may take at most (the rest is frame, icon and buttons).
constexpr int kMessageTextWidth = 460;
constexpr int kMessageScreenMargin = 160;
constexpr double kMessageTextHeightShare = 0.6;

// Puts Text into the box as a label that is as tall as the whole word-wrapped text, inside an area
// that scrolls once the text is taller than the screen allows. QMessageBox's own label would be
// sized by the box from its first line under the style sheet's rules, so it stays hidden; it keeps
// the text for QMessageBox::text().
void PlaceWholeText(QMessageBox& Box, const QString& Text, const QScreen* Screen)
{
    auto* grid = qobject_cast<QGridLayout*>(Box.layout());
    auto* own = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (grid == nullptr || own == nullptr || grid->indexOf(own) < 0)
        return;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(grid->indexOf(own), &row, &column, &rowSpan, &columnSpan);

    const QRect screen = Screen != nullptr ? Screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int textWidth = std::max(200, std::min(kMessageTextWidth, screen.width() - kMessageScreenMargin));
    const int maxHeight = std::max(100, static_cast<int>(screen.height() * kMessageTextHeightShare));

    auto* area = new QScrollArea(&Box);
    area->setObjectName(QStringLiteral("QuillonMessageScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(false);
    auto* label = new QLabel(area);
    label->setObjectName(QStringLiteral("QuillonMessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(Text);
    area->setWidget(label);
    // The style sheet's rules (padding, font) take part in the measure.
    label->ensurePolished();
    const int textHeight = label->heightForWidth(textWidth);
    label->setFixedSize(textWidth, std::max(textHeight, label->minimumSizeHint().height()));
    const bool scrolls = label->height() > maxHeight;
    const int scrollBar = scrolls ? area->verticalScrollBar()->sizeHint().width() : 0;
    area->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setFixedSize(textWidth + scrollBar, std::min(label->height(), maxHeight));

    own->hide();
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}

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
    // After the icon: setting it lays the box out anew.
    PlaceWholeText(box, Text, Parent != nullptr ? Parent->screen() : QGuiApplication::primaryScreen());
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
