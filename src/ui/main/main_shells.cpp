// The two layouts of the main window and their sizes: system mode with the tree beside a page
// area as wide as its pages need, single mode with one page in a window that fits it.
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/main/main_form.h"
#include "ui/widgets/rescale.h"

namespace ui {
namespace {

// The design sizes, at 96 pixels per inch: the tree's width and the page's width and height (the
// page area's size before it holds a page).
constexpr int kTreeWidth = 90;
constexpr int kPageWidth = 675;
constexpr int kPageHeight = 436;
constexpr int kTreeMinimumWidth = 30;
constexpr int kMargin = 5;

int ScaledUp(int n) { return static_cast<int>(std::ceil(n * Rescale::Current().Factor)); }

QScrollArea* NewPageArea(QWidget* parent, QStackedWidget*& stack) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(QStringLiteral("ScrollBox_ModemConfig"));
  area->setAccessibleName(QCoreApplication::translate("MainForm", "Page"));
  area->setWidgetResizable(true);
  stack = new QStackedWidget(area);
  stack->setObjectName(QStringLiteral("PageStack"));
  area->setWidget(stack);
  return area;
}

// Makes the window's layout read the area's size again: a splitter between them keeps the old
// sizes until a posted event, so each widget on the way is told at once.
void RefreshSizes(QMainWindow* window, QWidget* area) {
  for (QWidget* w = area->parentWidget(); w != nullptr && w != window; w = w->parentWidget())
    w->updateGeometry();
  window->layout()->invalidate();
}

// The window's smallest size while the area holds at least `content`.
QSize WindowSizeAround(QMainWindow* window, QWidget* area, QSize content) {
  const QSize before = area->minimumSize();
  area->setMinimumSize(content);
  RefreshSizes(window, area);
  const QSize size = window->minimumSizeHint();
  area->setMinimumSize(before);
  RefreshSizes(window, area);
  return size;
}

}  // namespace

void TMainForm::BuildSystemShell() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Panel_Client"));
  auto* layout = new QHBoxLayout(client);
  const int margin = Rescale::ScaleValue(kMargin);
  layout->setContentsMargins(margin, margin, margin, margin);

  splitter_ = new QSplitter(Qt::Horizontal, client);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  splitter_->setChildrenCollapsible(false);
  treePanel_ = new QWidget(splitter_);
  treePanel_->setObjectName(QStringLiteral("Panel_Connections"));
  auto* treeLayout = new QVBoxLayout(treePanel_);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  pageArea_ = NewPageArea(splitter_, pageStack_);
  splitter_->addWidget(treePanel_);
  splitter_->addWidget(pageArea_);
  // A wider window widens the tree; the page area keeps the pages' width.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  layout->addWidget(splitter_);
  setCentralWidget(client);
  connect(splitter_, &QSplitter::splitterMoved, this, &TMainForm::KeepPageAreaWidth);
  // A page that grows (built, or showing more tabs) widens the page area with it.
  pageStack_->installEventFilter(this);

  treePanel_->setMinimumWidth(Rescale::ScaleValue(kTreeMinimumWidth) + 1);
  FitToPagesWhenShown();
}

// The page area's size that shows the largest page whole, and at least the design size, so that
// the window does not open smaller than a unit's page would like.
QSize TMainForm::PagesSize() const {
  const int frame = 2 * pageArea_->frameWidth();
  const QSize pages = pageStack_->sizeHint().expandedTo(pageStack_->minimumSizeHint());
  return pages.expandedTo({ScaledUp(kPageWidth), ScaledUp(kPageHeight)}) + QSize(frame, frame);
}

// The tree's width as the window opens: the design width, or more when its caption's words need it.
int TMainForm::StartingTreeWidth() const {
  return std::max(ScaledUp(kTreeWidth), treePanel_->minimumSizeHint().width());
}

// The room for the window on its screen, less its frame.
QSize TMainForm::ScreenRoom() const {
  return screen()->availableGeometry().size() - (frameGeometry().size() - size());
}

// The window's size around a page area that shows `pages` whole. When the window cannot be that
// tall on the screen, the pages scroll down and the scroll bar takes a part of the width: `pages`
// grows by it.
QSize TMainForm::WindowAroundPages(QSize& pages) {
  const QSize window = WindowSizeAround(this, pageArea_, pages);
  if (window.height() <= ScreenRoom().height()) return window;
  pages.rwidth() += pageArea_->verticalScrollBar()->sizeHint().width();
  return WindowSizeAround(this, pageArea_, pages);
}

// The window grows, within the screen, to the tree and the whole of the largest page; a smaller
// screen leaves the page area scrolling. The page area keeps the pages' width from then on.
void TMainForm::FitWindowToPages() {
  QSize pages = PagesSize();
  const int treeWidth = isVisible() ? splitter_->sizes().value(0) : StartingTreeWidth();
  treePanel_->setMinimumWidth(treeWidth);
  const QSize wanted = WindowAroundPages(pages);
  treePanel_->setMinimumWidth(Rescale::ScaleValue(kTreeMinimumWidth) + 1);
  pageWidth_ = pages.width();
  resize((isVisible() ? size().expandedTo(wanted) : wanted).boundedTo(ScreenRoom()));
  splitter_->setSizes({treeWidth, pageWidth_});
  FitPageAreaWidth();
}

void TMainForm::FitIfPagesChanged() {
  const QSize pages = PagesSize();
  if (pages == pagesSize_) return;
  pagesSize_ = pages;
  FitWindowToPages();
}

// The window is fitted to its pages once as it is first shown, however often the start changed
// them (a tree, a settings page, the local page): measuring a window is much of its start.
void TMainForm::FitToPagesWhenShown() {
  if (!isVisible()) {
    fitPending_ = true;
    return;
  }
  FitToPages();
}

void TMainForm::FitToPages() {
  if (systemMode_)
    FitIfPagesChanged();
  else
    FitSingleModeSize();
}

void TMainForm::setVisible(bool visible) {
  if (visible && std::exchange(fitPending_, false)) FitToPages();
  QMainWindow::setVisible(visible);
}

// A page that grows or shrinks (built, or showing more or fewer controls) resizes the page area:
// in system mode the window grows with it, in single mode the window fits it again.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pageStack_ && event->type() == QEvent::LayoutRequest) FitToPagesWhenShown();
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::BuildSingleShell() {
  actions_.tools->menuAction()->setVisible(false);
  pageArea_ = NewPageArea(this, pageStack_);
  pageArea_->setFrameShape(QFrame::NoFrame);
  setCentralWidget(pageArea_);
  pageStack_->installEventFilter(this);
  FitToPagesWhenShown();
}

// The window fits the page it shows exactly (the design size before there is one), as far as the
// screen has room; a smaller screen scrolls the page.
void TMainForm::FitSingleModeSize() {
  QSize content(ScaledUp(kPageWidth), ScaledUp(kPageHeight));
  if (currentPage_ != nullptr)
    content = currentPage_->sizeHint().expandedTo(currentPage_->minimumSizeHint());
  if (content == pagesSize_) return;
  pagesSize_ = content;
  setFixedSize(WindowAroundPages(content).boundedTo(ScreenRoom()));
}

void TMainForm::AddPage(QWidget* page) {
  if (pageStack_->indexOf(page) >= 0) return;
  pageStack_->addWidget(page);
  FitToPagesWhenShown();
}

void TMainForm::SetSystemTree(QWidget* tree) {
  if (!systemMode_ || tree == nullptr) return;
  treePanel_->layout()->addWidget(tree);
  if (!isVisible()) FitToPagesWhenShown();
}

void TMainForm::SetSystemPage(QWidget* page) {
  if (!systemMode_ || page == nullptr) return;
  systemPage_ = page;
  AddPage(page);
  ShowSystemFrame();
}

void TMainForm::SetLocalPage(QWidget* page) {
  if (systemMode_ || page == nullptr) return;
  localPage_ = page;
  AddPage(page);
  ShowModemFrame(page);
  UpdateCaption();
}

void TMainForm::SetRemotePage(QWidget* page) {
  if (systemMode_ || page == nullptr) return;
  remotePage_ = page;
  AddPage(page);
  EnableOnlyFrame(currentPage_);
}

// The user moved the splitter: the window grows or shrinks with the tree, so the page area keeps
// its width.
void TMainForm::KeepPageAreaWidth() {
  const int change = pageWidth_ - splitter_->sizes().value(1);
  // At the screen's edge the window stops growing, and so does the tree.
  if (change != 0) resize(std::min(width() + change, ScreenRoom().width()), height());
  FitPageAreaWidth();
}

// The tree takes whatever width the page area does not need.
void TMainForm::FitPageAreaWidth() {
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  if (total <= pageWidth_ || sizes.value(1) == pageWidth_) return;
  splitter_->setSizes({total - pageWidth_, pageWidth_});
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (splitter_ != nullptr) FitPageAreaWidth();
}

}  // namespace ui
