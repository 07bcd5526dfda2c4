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
#include <QStackedLayout>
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

// The pages of the page area, one shown at a time, measured by the page shown alone: a wide page
// waiting behind a narrow one neither widens the window nor makes the narrow one scroll.
class ShownPageLayout : public QStackedLayout {
 public:
  using QStackedLayout::QStackedLayout;

  QSize sizeHint() const override {
    const QWidget* page = currentWidget();
    return page != nullptr ? page->sizeHint().expandedTo(minimumSize()) : QSize();
  }
  QSize minimumSize() const override {
    const QWidget* page = currentWidget();
    if (page == nullptr) return {};
    QSize least = page->minimumSizeHint();
    if (page->minimumWidth() > 0) least.setWidth(page->minimumWidth());
    if (page->minimumHeight() > 0) least.setHeight(page->minimumHeight());
    return least;
  }
  bool hasHeightForWidth() const override {
    const QWidget* page = currentWidget();
    return page != nullptr && page->hasHeightForWidth();
  }
  int heightForWidth(int width) const override {
    const QWidget* page = currentWidget();
    return page != nullptr ? page->heightForWidth(width) : -1;
  }
};

QScrollArea* NewPageArea(QWidget* parent, QStackedLayout*& stack) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(QStringLiteral("ScrollBox_ModemConfig"));
  area->setAccessibleName(QCoreApplication::translate("MainForm", "Page"));
  area->setWidgetResizable(true);
  auto* holder = new QWidget(area);
  holder->setObjectName(QStringLiteral("PageStack"));
  stack = new ShownPageLayout(holder);
  area->setWidget(holder);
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
  // A page that grows or shrinks (built, showing more tabs, another page) resizes the page area.
  pageStack_->parentWidget()->installEventFilter(this);

  treePanel_->setMinimumWidth(TreeMinimumWidth());
  FitToPagesWhenShown();
}

int TMainForm::TreeMinimumWidth() { return Rescale::ScaleValue(kTreeMinimumWidth) + 1; }

// The page area's size that shows the page shown whole, and at least the design size, so that
// the window does not open smaller than a unit's page would like.
QSize TMainForm::PagesSize() const {
  const int frame = 2 * pageArea_->frameWidth();
  const QSize pages = pageStack_->sizeHint().expandedTo(pageStack_->minimumSize());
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

// The window takes the width of the tree and the whole of the page shown, and grows to the page's
// height, within the screen: a narrower page gives width back. On a screen too small for both the
// tree keeps its width and the page area scrolls. A size the user gave the window stays; the page
// area then takes the width it needs from the tree, as far as the tree can give it.
void TMainForm::FitWindowToPages() {
  if (treeWidth_ == 0) treeWidth_ = StartingTreeWidth();
  QSize pages = PagesSize();
  treePanel_->setMinimumWidth(treeWidth_);
  const QSize wanted = WindowAroundPages(pages);
  treePanel_->setMinimumWidth(TreeMinimumWidth());
  const QSize room = ScreenRoom();
  pageWidth_ = std::max(0, pages.width() - std::max(0, wanted.width() - room.width()));
  if (!userSized_) {
    const int height = isVisible() ? std::max(wanted.height(), size().height()) : wanted.height();
    resize(QSize(wanted.width(), height).boundedTo(room));
    splitter_->setSizes({treeWidth_, pageWidth_});
  }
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
  if (watched == pageStack_->parentWidget() && event->type() == QEvent::LayoutRequest)
    FitToPagesWhenShown();
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::BuildSingleShell() {
  actions_.tools->menuAction()->setVisible(false);
  pageArea_ = NewPageArea(this, pageStack_);
  pageArea_->setFrameShape(QFrame::NoFrame);
  setCentralWidget(pageArea_);
  pageStack_->parentWidget()->installEventFilter(this);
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

// The page area shows the page, the only one enabled, and the window fits it.
void TMainForm::ShowInPageArea(QWidget* page) {
  AddPage(page);
  pageStack_->setCurrentWidget(page);
  EnableOnlyFrame(page);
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
// its width. The tree keeps the width the user gave it when later pages fit the window.
void TMainForm::KeepPageAreaWidth() {
  const int change = pageWidth_ - splitter_->sizes().value(1);
  // At the screen's edge the window stops growing, and so does the tree.
  if (change != 0) resize(std::min(width() + change, ScreenRoom().width()), height());
  FitPageAreaWidth();
  treeWidth_ = splitter_->sizes().value(0);
}

// The tree takes whatever width the page area does not need; a window too narrow for both leaves
// the tree its least width, and the page area the rest.
void TMainForm::FitPageAreaWidth() {
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  const int page = std::max(0, std::min(pageWidth_, total - TreeMinimumWidth()));
  if (sizes.value(1) == page) return;
  splitter_->setSizes({total - page, page});
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Only the window system resizes a shown window on its own: the user dragged its edge or
  // maximised it (or a window manager placed it so). Pages no longer change that size.
  if (splitter_ != nullptr && event->spontaneous() && isVisible()) userSized_ = true;
  if (splitter_ != nullptr) FitPageAreaWidth();
}

}  // namespace ui
