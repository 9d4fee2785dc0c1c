/*
 * Measures shown text and widget positions against the room they have. Each function returns an
 * empty string when all is whole and otherwise a message with the widget's name, so a test can
 * compare with "" and still print the reason. They only read the current geometry and do not
 * depend on each other.
 */
#include "shell/support/TextFits.h"

#include <algorithm>

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace quillon::test {

std::string LabelCut(const QLabel& Label)
{
    const std::string name = Label.objectName().toStdString() + " \"" + Label.text().toStdString() + "\"";
    // Checked before measuring, because a shortened text would fit. A label whose full text ends
    // in an ellipsis is reported too.
    if (Label.text().endsWith(QChar(0x2026)))
        return name + " is shortened";
    const QFontMetrics metrics = Label.fontMetrics();
    if (Label.wordWrap()) {
        const QRect room = Label.contentsRect();
        // The huge height lets the text wrap downwards freely. A single word wider than the room
        // is not broken, so the width has to be compared as well.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, Label.text());
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return {};
        return name + " wrapped needs " + std::to_string(needed.width()) + " by " + std::to_string(needed.height()) +
               " of " + std::to_string(room.width()) + " by " + std::to_string(room.height());
    }
    const QStringList lines = Label.text().split(QLatin1Char('\n'));
    int needed = 0;
    for (const QString& line : lines)
        needed = std::max(needed, metrics.horizontalAdvance(line));
    // A negative indent means Qt chooses it, and counts as 0 here. With contents 100 wide, margin
    // 2 and indent 5, the room is 100 - 4 - 10 = 86.
    const int room = Label.contentsRect().width() - 2 * Label.margin() - 2 * std::max(0, Label.indent());
    const int height = static_cast<int>(lines.size()) * metrics.height();
    if (needed <= room && height <= Label.contentsRect().height())
        return {};
    return name + " needs " + std::to_string(needed) + " by " + std::to_string(height) + " of " + std::to_string(room) +
           " by " + std::to_string(Label.contentsRect().height());
}

std::string DateEditCut(const QDateTimeEdit& Edit)
{
    const auto* field = Edit.findChild<QLineEdit*>();
    if (field == nullptr)
        return Edit.objectName().toStdString() + " has no edit field";
    // The field's text margins are 2 on each side, and the cursor takes one more.
    const int needed = field->fontMetrics().horizontalAdvance(Edit.text()) + 1;
    // A field 84 wide leaves 80, so a text of 79 plus the cursor just fits.
    const int room = field->width() - 4;
    // right() is the last pixel inside, x + width - 1, hence the strict comparison with the width
    // below.
    const int rightEdge = field->geometry().right();
    if (needed <= room && rightEdge < Edit.width())
        return {};
    return Edit.objectName().toStdString() + " \"" + Edit.text().toStdString() + "\" needs " + std::to_string(needed) +
           " of " + std::to_string(room);
}

std::string OutsideParent(const QWidget& Widget)
{
    const QWidget* parent = Widget.parentWidget();
    // A hidden widget has an empty visible region, so it is reported as clipped too.
    if (Widget.visibleRegion().boundingRect() != Widget.rect())
        return Widget.objectName().toStdString() + " is clipped by an enclosing widget";
    if (parent == nullptr || parent->rect().contains(Widget.geometry()))
        return {};
    const QRect g = Widget.geometry();
    return Widget.objectName().toStdString() + " at " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
           std::to_string(g.width()) + "x" + std::to_string(g.height()) + " outside its parent of " +
           std::to_string(parent->width()) + "x" + std::to_string(parent->height());
}

}  // namespace quillon::test
