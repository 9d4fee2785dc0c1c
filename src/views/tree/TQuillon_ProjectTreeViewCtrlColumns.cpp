// The six value columns: the header labels over them, the column menu and the presets, the width
// of the tree column and where the board splitter snaps.

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <functional>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "views/tree/TQuillon_ProjectTreeSplitter.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

namespace quillon {

namespace {

constexpr int kHeaderHeight = 20;
// Four steps of 60 lead from 250 exactly to 490. ChangeTreeColumnWidth tests the limit only before
// it steps, so a step that doesn't divide this range would let the width run past it.
constexpr int32_t kFirstColumnStep = 60;

// The header text with the configured currency symbol in place of "¤".
QString HeaderText(TQuillon_ProjectTreeColumnType Type) {
  // The currency setting is read on each call, so LayOutHeaders shows a changed symbol the next
  // time it runs, while the menu entries keep the text they got in CreateMenus.
  return QString::fromStdString(ProjectTreeColumnHeaderText(Type, SystemConfigValue(NSCV_Currency).Value));
}

bool ValidColumn(int Column) { return Column >= 1 && Column <= 6; }

// Turns a click on a header label into a call with the label's position.
class HeaderClickFilter final : public QObject {
 public:
  HeaderClickFilter(std::function<void(QLabel*)> OnClick, QObject* Parent) : QObject(Parent), onClick_(std::move(OnClick)) {}

 protected:
  // Reacts to the release of any mouse button and consumes it, so the label's own handling and its
  // parent don't see that release. Other events pass through untouched.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::MouseButtonRelease) return false;
    if (auto* label = qobject_cast<QLabel*>(Watched)) onClick_(label);
    return true;
  }

 private:
  std::function<void(QLabel*)> onClick_;
};

// Paints the plot's hour scale on the plot header (label 7) in place of its text.
class HeaderLegendPainter final : public QObject {
 public:
  HeaderLegendPainter(const TQuillon_ProjectTreePlotState& Plot, QObject* Parent) : QObject(Parent), plot_(Plot) {}

 protected:
  // Consuming the paint event keeps QLabel from drawing its own text over the scale; other events
  // go on to the label.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* label = qobject_cast<QLabel*>(Watched);
    if (Event->type() != QEvent::Paint || label == nullptr) return false;
    TQuillon_StyleConfig& style = GlobalStyleConfig();
    // Runs before the two style colours below are read.
    style.CheckInit();
    QPainter painter(label);
    DrawProjectTreeHeaderLegend(painter, QRectF(label->rect()), plot_, style.ColorQZK_Text, style.ColorPrioListMonthBGOdd,
                                *GetFormatSettings());
    return true;
  }

 private:
  // A reference rather than a copy, so a zoom that changes the controller's Plot shows at the
  // label's next repaint. The Plot must therefore outlive this painter.
  const TQuillon_ProjectTreePlotState& plot_;
};

}  // namespace

// Builds one column menu shared by all six headers, and the preset menu. Each column action
// carries its type as data, which PrepareColumnMenu compares to set the check mark. The loop
// includes QZK_PTCT_END, the entry that empties a column.
void TQuillon_ProjectTreeViewCtrl::CreateMenus() {
  headerPopupMenu_ = new QMenu(host_);
  headerPopupMenu_->setObjectName("ProjectTreeColumnMenu");
  for (int type = static_cast<int>(QZK_PTCT_DONE_EXP); type <= static_cast<int>(QZK_PTCT_END); ++type) {
    const auto columnType = static_cast<TQuillon_ProjectTreeColumnType>(type);
    QAction* action = headerPopupMenu_->addAction(columnType == QZK_PTCT_END ? QStringLiteral("Nothing") : HeaderText(columnType));
    action->setCheckable(true);
    action->setData(type);
    QObject::connect(action, &QAction::triggered, headerPopupMenu_, [this, columnType] {
      // The column is read when the action fires, not captured, because the menu serves whichever
      // header opened it last. Before PrepareColumnMenu has set the property it reads as 0, which
      // ValidColumn rejects.
      const int column = headerPopupMenu_->property("column").toInt();
      if (!ValidColumn(column)) return;
      ColumnType[static_cast<size_t>(column - 1)] = columnType;
      UpdateSplitterSnapAfterChange();
      RefreshTree();
    });
  }
  columnsPreSelectPopupMenu_ = new QMenu(host_);
  columnsPreSelectPopupMenu_->setObjectName("ProjectTreePresetMenu");
  for (int preset = 1; preset <= QuillonProjectTreeColumnPresetCount; ++preset) {
    const auto name = ProjectTreeColumnPreset(preset).Name;
    QAction* action = columnsPreSelectPopupMenu_->addAction(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    action->setData(preset);
    QObject::connect(action, &QAction::triggered, columnsPreSelectPopupMenu_, [this, preset] { ApplyPreset(preset); });
  }
}

// May be called again with another strip: labels that still exist are moved to the new parent, and
// labels destroyed along with the old one read as null here and are created anew.
void TQuillon_ProjectTreeViewCtrl::AddHeadersTo(QWidget* Parent) {
  for (int position = 1; position <= 7; ++position) {
    auto& label = headers_[static_cast<size_t>(position - 1)];
    if (label == nullptr) {
      label = new QLabel(Parent);
      label->setObjectName(QStringLiteral("ProjectTreeHeader%1").arg(position));
      label->setProperty("column", position);
      if (position < 7) {
        label->setCursor(Qt::PointingHandCursor);
        // Opens the column menu on a click. The filter belongs to the menu, which this
        // controller frees, so a click never reaches a freed controller.
        if (headerClickFilter_ == nullptr)
          headerClickFilter_ = new HeaderClickFilter(
              [this](QLabel* clicked) {
                if (QMenu* menu = PrepareColumnMenu(clicked->property("column").toInt())) {
                  const QWidget* parent = clicked->parentWidget();
                  menu->popup(parent != nullptr ? parent->mapToGlobal(QPoint(clicked->x(), 2)) : clicked->mapToGlobal(QPoint(0, 2)));
                }
              },
              headerPopupMenu_);
        label->installEventFilter(headerClickFilter_);
      } else {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The painter reads the controller's plot scale; it belongs to the column menu, which
        // this controller frees, so it never paints from a freed controller.
        label->installEventFilter(new HeaderLegendPainter(Plot, headerPopupMenu_));
        // As wide as the screen, so the hour scale isn't cut off on a wide window; LayOutHeaders
        // later moves this label but never resizes it.
        label->resize(Parent->screen() != nullptr ? Parent->screen()->size().width() : 4000, kHeaderHeight);
      }
    } else {
      label->setParent(Parent);
    }
    // A provisional place only; LayOutHeaders below sets the real positions, and the widths of
    // labels 1 to 6.
    label->setGeometry(Quillon_ProjectTreeFirstColumnX, 0, position < 7 ? 80 : label->width(), kHeaderHeight);
    // Needed on the reuse path too, since setParent hides a widget.
    label->show();
  }
  LayOutHeaders(0);
}

void TQuillon_ProjectTreeViewCtrl::AddPlotOptionsButton(QWidget* Icon) {
  QLabel* plotHeader = headers_[6];
  if (plotHeader == nullptr || Icon == nullptr) return;
  // The header lets clicks through to the strip below it; its button must get them.
  plotHeader->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  Icon->setParent(plotHeader);
  Icon->move(3, 0);
  // setParent has hidden the button, so it must be shown again.
  Icon->show();
}

QLabel* TQuillon_ProjectTreeViewCtrl::Header(int Position) const {
  if (Position < 1 || Position > 7) return nullptr;
  return headers_[static_cast<size_t>(Position - 1)];
}

// Changes only the type and the caption; rows and splitter stay as they are until the caller
// refreshes. A caption lasts only on a QZK_PTCT_CUSTOM column, as LayOutHeaders rewrites the
// others.
void TQuillon_ProjectTreeViewCtrl::SetColumnType(int Column, TQuillon_ProjectTreeColumnType NewType, const QString& HeaderTextOverride) {
  if (!ValidColumn(Column)) return;
  ColumnType[static_cast<size_t>(Column - 1)] = NewType;
  if (!HeaderTextOverride.isEmpty())
    if (auto* label = Header(Column)) label->setText(HeaderTextOverride);
}

void TQuillon_ProjectTreeViewCtrl::ApplyPreset(int Preset) {
  if (Preset < 1 || Preset > QuillonProjectTreeColumnPresetCount) return;
  ColumnType = ProjectTreeColumnPreset(Preset).Columns;
  // Must be set before UpdateSplitterSnapAfterChange, which reads it to tell a snapped splitter
  // from a free one.
  VisibleColumnsCount = ColumnType[0] == QZK_PTCT_END ? 7 : 6;
  RefreshTree();
  UpdateSplitterSnapAfterChange();
}

QMenu* TQuillon_ProjectTreeViewCtrl::PrepareColumnMenu(int Position) {
  if (!ValidColumn(Position) || headerPopupMenu_ == nullptr) return nullptr;
  const auto type = ColumnType[static_cast<size_t>(Position - 1)];
  if (type == QZK_PTCT_CUSTOM) return nullptr;
  headerPopupMenu_->setProperty("column", Position);
  // setChecked doesn't emit triggered, so moving the check mark here doesn't change the column.
  for (QAction* action : headerPopupMenu_->actions()) action->setChecked(action->data().toInt() == static_cast<int>(type));
  return headerPopupMenu_;
}

// Places the labels from left to right, each starting where the previous one ends: with widths 50
// and 60 from x 250, they start at 250, 300 and 360. Labels sit at the bottom of the strip, so a
// height of 32 gives y 12, and 14 for the plot header. PlotOffset shifts the plot header alone.
void TQuillon_ProjectTreeViewCtrl::LayOutHeaders(int PlotOffset) {
  int x = Quillon_ProjectTreeFirstColumnX;
  for (int position = 1; position <= 6; ++position) {
    const auto type = ColumnType[static_cast<size_t>(position - 1)];
    const int width = ProjectTreeColumnWidth(type);
    if (auto* label = Header(position)) {
      // A custom column keeps the caption its host gave it.
      if (type != QZK_PTCT_CUSTOM || label->text().isEmpty()) label->setText(HeaderText(type));
      const int parentHeight = label->parentWidget() != nullptr ? label->parentWidget()->height() : kHeaderHeight;
      label->setGeometry(x, parentHeight - kHeaderHeight, width, kHeaderHeight);
    }
    // Advances even when the label is missing, so later headers stay over their columns.
    x += width;
  }
  if (auto* label = Header(7)) {
    const int parentHeight = label->parentWidget() != nullptr ? label->parentWidget()->height() : kHeaderHeight;
    label->move(x + PlotOffset, parentHeight - kHeaderHeight + 2);
  }
}

std::array<int32_t, 6> TQuillon_ProjectTreeViewCtrl::ColumnWidths() const {
  std::array<int32_t, 6> widths{};
  for (size_t n = 0; n < widths.size(); ++n) widths[n] = ProjectTreeColumnWidth(ColumnType[n]);
  return widths;
}

// Records the snap result but doesn't call SplitterMoveCallback; the caller moves the splitter to
// the returned x.
float TQuillon_ProjectTreeViewCtrl::GetSplitterSnapX(float FromX) {
  const auto snap = QuillonTreeSplitterSnap(Quillon_ProjectTreeFirstColumnX, ColumnWidths(), FromX);
  VisibleColumnsCount = snap.VisibleColumnsCount;
  SplitterPosition = snap.X;
  return snap.X;
}

void TQuillon_ProjectTreeViewCtrl::UpdateSplitterSnapAfterChange() {
  if (!SplitterMoveCallback) return;
  // A free splitter counts 7, but there are only six columns, so it is measured against the end of
  // the sixth.
  const int32_t k = std::min(VisibleColumnsCount, 6);
  const auto boundary = static_cast<float>(QuillonTreeColumnBoundary(Quillon_ProjectTreeFirstColumnX, ColumnWidths(), k));
  // A snapped splitter follows its boundary; a free one only when the columns now reach past it.
  if ((VisibleColumnsCount < 7 && SplitterPosition != boundary) || boundary > SplitterPosition) {
    // Stored before the callback, so a callback that leads back here finds the position up to date
    // and the move isn't repeated. A free splitter at 900 stays for a boundary of 850 and moves
    // for 950; a snapped one moves for both.
    SplitterPosition = boundary;
    SplitterMoveCallback(boundary);
  }
}

// Going from 430 to 490 returns 490 with IncEnabled false and DecEnabled true. At a limit the
// width stays, but the refresh still runs.
int32_t TQuillon_ProjectTreeViewCtrl::ChangeTreeColumnWidth(TQuillon_ColumnWidthChange Change, bool& DecEnabled, bool& IncEnabled) {
  if (Change == TQuillon_ColumnWidthChange::Increase) {
    if (Quillon_ProjectTreeFirstColumnX < kMaxFirstColumnX) Quillon_ProjectTreeFirstColumnX += kFirstColumnStep;
  } else if (Quillon_ProjectTreeFirstColumnX > kMinFirstColumnX) {
    Quillon_ProjectTreeFirstColumnX -= kFirstColumnStep;
  }
  RefreshTree();
  UpdateSplitterSnapAfterChange();
  if (host_ != nullptr) host_->viewport()->update();
  DecEnabled = Quillon_ProjectTreeFirstColumnX > kMinFirstColumnX;
  IncEnabled = Quillon_ProjectTreeFirstColumnX < kMaxFirstColumnX;
  return Quillon_ProjectTreeFirstColumnX;
}

float TQuillon_ProjectTreeViewCtrl::ContentX(float X) const {
  if (host_ == nullptr || host_->horizontalScrollBar() == nullptr) return X;
  // With the view scrolled right by 120, viewport x 200 is x 320 in the rows.
  return X + static_cast<float>(host_->horizontalScrollBar()->value());
}

// Row and column are looked up independently, so a false result can still leave one or both
// outputs filled, such as a row with QZK_PTCT_END.
bool TQuillon_ProjectTreeViewCtrl::GetPositionColumnInfo(float X, float Y, TQuillon_ProjectTreeViewItem*& PTVItem,
                                                         TQuillon_ProjectTreeColumnType& ActiveColumnType) const {
  PTVItem = nullptr;
  ActiveColumnType = QZK_PTCT_END;
  if (host_ == nullptr || model_ == nullptr) return false;
  // indexAt expects viewport coordinates, so X goes in unscrolled here; only the column lookup
  // below needs ContentX.
  const QModelIndex index = host_->indexAt(QPointF(X, Y).toPoint());
  if (index.isValid()) PTVItem = model_->RowOf(index);
  const TQuillon_ProjectTreeColumnHit hit = ProjectTreeColumnAt(Quillon_ProjectTreeFirstColumnX, ColumnType, ContentX(X));
  if (hit.Position == 0) return false;
  ActiveColumnType = hit.Type;
  // Position counts from 1, hence the minus 1 for the text array; the test for 0 above keeps that
  // index valid.
  return PTVItem != nullptr && !PTVItem->ColumnText[static_cast<size_t>(hit.Position - 1)].empty();
}

bool TQuillon_ProjectTreeViewCtrl::MouseWheelZoom(int WheelDelta, float X) {
  if (!ProjectTreeMouseWheelZoom(Plot, WheelDelta, X)) return false;
  if (host_ != nullptr) host_->viewport()->update();
  // The legend is drawn from the same Plot as the rows, so both must repaint or the hour scale
  // would no longer match the bars.
  if (auto* label = Header(7)) label->update();
  return true;
}

}  // namespace quillon
