#pragma once

// The planning board's scene of one project: the paper (the surface, a QGraphicsScene) on which
// every activity, milestone, external activity, discrete risk and dependency of the shown project
// has one item, shown in a host view (TNVisualPlanHost). The model owns the items, keeps the zoom
// and the pan, the selection, the display modes and the style, builds and removes items as the
// project tree changes, deletes the selected item, and reports to its page through five callbacks.
//
// Coordinates: a row's PositionX/PositionY is centre-relative; the surface-local point is
// (x + CenterX, y + CenterY). The zoom is the view's scale, the pan (PanX, PanY) the viewport's
// top-left corner in scaled surface pixels.
//
// Editing: every gesture that writes rows (moves, drops, connections, delete, spacing, the add
// menu, the keys) acts only in EditMode and only while the logged-in person may edit the shown
// project (MayEditProject; a service login may); the check is made by the operation itself.
//
// Saving: moved positions are saved 500 ms after the last move (StartDelayedSave); deletes are
// written by the registry at once; connections are saved by the dependency dialog. A failed save is
// logged by the registry and keeps the rows marked, so the next save sends them again.
//
// Lifetimes: items, the pie menu, the finder and the timers are owned by the model (through the
// surface or as QObject children), so no timer or animation outlives the item it acts on.
//
// Threads: main thread only.

#include <QObject>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QSizeF>


#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/scene/NVisualPlanModelTheme.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/symbols/NVisualSymbolLook.h"
#include "views/board/scene/TNVisualPlanModelTypes.h"

class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QTimer;
class QVariantAnimation;

namespace quillon {

class INorvaneDataStore;
class INVisualPlanModelObject;
class TNVisualPlanHost;
class TNVisualPlanSurface;
class TZephraPieMenu;

// The callbacks the page assigns (an empty function is skipped).
using TNVisualPlanModel_OnChangeViewTypeInfoText = std::function<void(const QString& InfoText)>;
using TNVisualPlanModel_OnRefresh = std::function<void()>;
using TNVisualPlanModel_OnStateChange = std::function<void()>;
using TNVisualPlanModel_OnSelect = std::function<void(const std::shared_ptr<INorvanePTNode>& SelectNode)>;
using TNVisualPlanModel_OnStructuralChange = std::function<void(const std::shared_ptr<INorvanePTNode>& SelectNode)>;

// What the tree says about a connection from S to T started at StartType (see
// NVisualPlan_DecideConnection); Existing: the live dependency from S to T, when there is one.
TNVisualPlanConnectFacts NVisualPlan_GatherConnectFacts(TNVisualPlanModel_ConnectionStartType StartType,
                                                        const INorvanePTDependentNode& S, const INorvanePTDependentNode& T,
                                                        std::shared_ptr<INorvanePTDependencyNode>* Existing = nullptr);

class TNVisualPlanModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(double FVisualCenterX READ VisualCenterX WRITE SetVisualCenterX)
  Q_PROPERTY(double FVisualCenterY READ VisualCenterY WRITE SetVisualCenterY)

 public:
  // Host shows the surface; DataRegistry: saves and deletes go through it.
  TNVisualPlanModel(TNVisualPlanHost* Host, std::shared_ptr<INorvaneDataStore> DataRegistry);
  ~TNVisualPlanModel() override;

  // --- Population, refresh, modes, style (TNVisualPlanModel.cpp) ---
  // Rebuilds the scene for the project (nullptr: forgets the project and turns editing off).
  void ShowProject(const std::shared_ptr<INorvanePTProjectNode>& ProjectNode);
  void CheckForNewNodesAndAddThem(const std::shared_ptr<INorvanePTNode>& ParentNode);
  void CreateAndShowAThing(const std::shared_ptr<INorvanePTNode>& Node);
  void RemoveDeletedItems();
  void Refresh();
  void RefreshConnections();
  // Spreads (> 1) or gathers the nodes; only with the right to edit.
  void Spacing(float Factor);
  void SetStyle(bool Dark, const std::string& StyleName, TNVisualSurfaceWhite White = TNVisualSurfaceWhite::ThemeColour);
  void SetVisualMode(TNVisualPlanModelMode Mode);
  TNVisualPlanModelMode GetVisualMode(bool& OutEditMode) const;
  void SetColorMode(TNVisualPlanColorMode Mode);
  TNVisualPlanColorMode GetColorMode() const { return VisualColorMode; }
  TNVisualPlanColorMode GetActiveColorMode() const { return VisualColorMode; }
  void SelectPersonToHighLight(int32_t PersonID);
  // Deletes the selected item after the user confirms.
  void DeleteSelected();
  const TNVisualPlanModelStyle& GetStyleSettings() const { return Theme.Style; }
  const std::shared_ptr<INorvanePTProjectNode>& GetActiveProject() const { return ActiveProject; }
  std::shared_ptr<INorvanePTNode> GetSelectedNode() const;
  std::vector<std::shared_ptr<INorvanePTNode>> GetAllSelectedNodes() const;
  QString GetVisualModeInfoText() const;
  // (Re)starts the delayed save: one save Ms after the last call.
  void StartDelayedSave(unsigned Ms);
  void SetEditMode(bool Value) { EditMode = Value; Refresh(); }
  bool GetEditMode() const { return EditMode; }
  // EditMode on, a project shown, and the logged-in person may edit it.
  bool MayEdit() const;

  // --- Navigation, selection, keys (TNVisualPlanModelNavigation.cpp) ---
  void Home();
  void Zoom(bool ZoomIn);
  void PanStep(float X, float Y);
  void SelectNode(const std::shared_ptr<INorvanePTNode>& Node, bool VisualPing);
  void ClearCoSelected();
  void SelectParent(const std::shared_ptr<INorvanePTNode>& Node);
  void PingSelected();
  void UpdateSelectBox(bool Active, float X, float Y);
  void HideNoneSelected(bool Active);
  void MoveAllSelectedAbs(float X, float Y, bool Snap, bool OnlyCoSelected);
  // Every key the canvas frame gets; true when the board used it.
  bool HandleKeyPress(QChar KeyChar, int Key);
  void HostResizeHandler();
  // WheelDelta: any positive value zooms in one step, any other value out.
  void HostMouseWheelHandler(int WheelDelta);
  void SurfaceMouseDownHandler(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPointF Point);
  // Buttons: the buttons held; ScreenPoint: the pointer on the screen (for panning).
  void SurfaceMouseMoveHandler(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, QPointF Point, QPointF ScreenPoint);
  bool GetVisualObjectPos(INVisualPlanModelObject* Visual, float& X, float& Y) const;

  // --- Connection mode, drags, the add menu (TNVisualPlanModelConnect.cpp) ---
  // Start: the visual whose connection point was clicked.
  void EnterConnectionMode(INVisualPlanModelObject* Start, TNVisualPlanModel_ConnectionStartType StartType);
  void ExitConnectionMode();
  void ConnectTo(INVisualPlanModelObject* Target);
  void UpdateLineIndicator(float X, float Y);
  // The node handlers every symbol calls (Point: inside the symbol, from its top-left corner).
  void VisualMouseDownHandler(INVisualPlanModelObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                              QPointF Point);
  void VisualMouseHoverHandler(INVisualPlanModelObject* Sender);
  // A live drag of the symbol Sender (and the selection it belongs to): Begin when the pointer has
  // moved far enough, Move with every move, End at the release (SurfacePoint: surface-local).
  void BeginVisualDrag(INVisualPlanModelObject* Sender, QPointF PressSurfacePoint);
  void MoveVisualDrag(QPointF SurfacePoint);
  void EndVisualDrag(QPointF SurfacePoint, bool Snap);
  bool IsDragging() const { return DraggedObject != nullptr; }
  // A row dragged from the project tree and dropped at the surface-local point: opens the create
  // dialog of its kind (queued) at the point on the 5-unit grid, copying the row.
  void SurfaceDragDropTreeNode(const std::shared_ptr<INorvanePTNode>& Node, QPointF SurfacePoint);
  void SurfaceDblClickHandler() { ExitConnectionMode(); }
  void PieMenuClickHandler(TZephraPieMenuResult Result);

  // --- State the symbols read ---
  TNVisualPlanHost* Host = nullptr;
  TNVisualPlanSurface* Surface = nullptr;
  std::shared_ptr<INorvaneDataStore> DataRegistry;
  bool ConnectionMode = false;
  INVisualPlanModelObject* ConnectFromObject = nullptr;
  TNVisualPlanModel_ConnectionStartType ConnectionStartType = TNVisualPlanModel_ConnectionStartType::NVPMConnection_SOURCE;
  bool DarkTheme = false;
  std::shared_ptr<INorvanePTProjectNode> ActiveProject;
  INVisualPlanModelObject* SelectedNode = nullptr;
  std::shared_ptr<INorvanePTNode> SelectedParent;
  INVisualPlanModelObject* DraggedObject = nullptr;
  double PanX = 0;
  double PanY = 0;
  double Scale = 1;
  double HostSizeX = 0;
  double HostSizeY = 0;
  bool PanActive = false;
  double PanLastX = 0, PanLastY = 0, PanAnchorX = 0, PanAnchorY = 0;
  float LastKnownMousePosX = 0, LastKnownMousePosY = 0;
  bool SelectBoxActive = false;
  float SelectBoxPosX = 0, SelectBoxPosY = 0;
  TNVisualPlanModelMode VisualMode = NVPMMode_NORMAL;
  TNVisualPlanColorMode VisualColorMode = NVPCMode_NORMAL;
  TNVisualPlanModelTheme Theme;
  bool VisualStyleChanged = false;
  int32_t PersonToHighLight = 0;
  double CenterX = 0;
  double CenterY = 0;
  float VisualObjectMouseDownX = 0, VisualObjectMouseDownY = 0;
  uint32_t ColorCount = 0;
  bool EditMode = false;

  TNVisualPlanModel_OnChangeViewTypeInfoText OnChangeViewTypeInfoText;
  TNVisualPlanModel_OnRefresh OnRefreshCallback;
  TNVisualPlanModel_OnStructuralChange OnStructuralChangeCallback;
  TNVisualPlanModel_OnStateChange OnStateChangeCallback;
  TNVisualPlanModel_OnSelect OnSelectCallback;
  // A right click on a symbol: the description overlay of its node at the global screen position;
  // Done runs after the overlay changed the item. Empty: nothing opens.
  std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QPoint GlobalPosition, std::function<void()> Done)>
      OnShowDescription;

  // The view settings every symbol's look reads.
  TNVisualViewSettings ViewSettings() const;
  QSizeF SurfaceSize() const { return {SurfaceParams.Width, SurfaceParams.Height}; }
  // The visuals in child order (bars first, then nodes).
  const std::vector<INVisualPlanModelObject*>& Visuals() const { return visuals_; }
  // The visual showing Node (same type and id), or nullptr.
  INVisualPlanModelObject* FindVisual(const INorvanePTNode* Node) const;
  // The visual of a node symbol, for the bars' ends (nullptr for others).
  QPointF DragOffsetFor(const INorvanePTNode* Node) const;
  TZephraPieMenu* PieMenu() const { return pieMenu_; }
  QGraphicsEllipseItem* Finder() const { return finder_; }
  QGraphicsLineItem* LineIndicator() const { return lineIndicator_; }
  QGraphicsRectItem* SelectBoxRect() const { return selectBoxRect_; }
  QTimer* DelayedSaveTimer() const { return delayedSaveTimer_; }

  // Counts style changes, so that symbols refit their outlines.
  uint32_t StyleGeneration() const { return styleGeneration_; }
  // Begin/end of a batch of changes: Refresh requests inside it run once, at the end.
  void BeginUpdate();
  void EndUpdate();

  // The view's transform after a change of Scale or the pan.
  void ApplyView();
  double VisualCenterX() const;
  double VisualCenterY() const;
  void SetVisualCenterX(double Value);
  void SetVisualCenterY(double Value);

 private:
  void AddVisual(INVisualPlanModelObject* Visual);
  void ClearScene();
  void CreateAuxiliaries();
  void AddChildrenDepthFirst(INorvanePTNode& Parent);
  void CheckForNewNodes(const std::shared_ptr<INorvanePTNode>& ParentNode, std::vector<std::pair<std::shared_ptr<INorvanePTNode>, int32_t>>& Moves);
  void RunConnectionDecision(INVisualPlanModelObject* Target);
  void OpenCreateDialog(TZephraPieMenuResult Kind, float X, float Y, const std::shared_ptr<INorvanePTNode>& CopyFrom);
  void PositionFinder(float X, float Y);

  TNVisualPlanModelSurfaceParams SurfaceParams;
  uint32_t styleGeneration_ = 1;
  int updateDepth_ = 0;
  bool refreshPending_ = false;
  std::vector<INVisualPlanModelObject*> visuals_;
  // Nodes being dragged live and the offset they have moved by (board units).
  std::vector<const INorvanePTNode*> draggedNodes_;
  std::vector<INVisualPlanModelObject*> draggedVisuals_;
  std::vector<INVisualPlanModelObject*> draggedBars_;
  QPointF dragOffset_;
  QPointF dragStart_;
  TZephraPieMenu* pieMenu_ = nullptr;
  QGraphicsEllipseItem* finder_ = nullptr;
  QVariantAnimation* finderAni_ = nullptr;
  QVariantAnimation* panXAni_ = nullptr;
  QVariantAnimation* panYAni_ = nullptr;
  QGraphicsLineItem* lineIndicator_ = nullptr;
  QGraphicsRectItem* selectBoxRect_ = nullptr;
  QTimer* delayedSaveTimer_ = nullptr;
  QTimer* stupidDelayTimer_ = nullptr;
};

}  // namespace quillon
