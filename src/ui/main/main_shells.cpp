// The two layouts of the main window and their sizes: system mode with the tree beside a page
// area that keeps its width, single mode with one page in a window of fixed size.
#include <QHBoxLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

#include "ui/main/main_form.h"
#include "ui/widgets/rescale.h"

namespace ui {
namespace {

// The design sizes, at 96 pixels per inch: the tree's width and the page's width and height.
constexpr int kTreeWidth = 90;
constexpr int kPageWidth = 675;
constexpr int kPageHeight = 436;
constexpr int kTreeMinimumWidth = 30;
constexpr int kMargin = 5;

int ScaledUp(int n) { return static_cast<int>(std::ceil(n * Rescale::Current().Factor)); }

QScrollArea* NewPageArea(QWidget* parent, QStackedWidget*& stack) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(QStringLiteral("ScrollBox_ModemConfig"));
  area->setWidgetResizable(true);
  stack = new QStackedWidget(area);
  stack->setObjectName(QStringLiteral("PageStack"));
  area->setWidget(stack);
  return area;
}

// The window's smallest size while the area holds at least `content`.
QSize WindowSizeAround(QMainWindow* window, QWidget* area, QSize content) {
  const QSize before = area->minimumSize();
  area->setMinimumSize(content);
  window->layout()->invalidate();
  const QSize size = window->minimumSizeHint();
  area->setMinimumSize(before);
  window->layout()->invalidate();
  return size;
}

}  // namespace

void TMainForm::BuildSystemShell() {
  pageWidth_ = ScaledUp(kPageWidth);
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
  // A wider window widens the tree; the page area keeps the page's width.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  layout->addWidget(splitter_);
  setCentralWidget(client);
  connect(splitter_, &QSplitter::splitterMoved, this, &TMainForm::KeepPageAreaWidth);

  const int frame = 2 * pageArea_->frameWidth();
  treePanel_->setMinimumWidth(ScaledUp(kTreeWidth));
  const QSize size =
      WindowSizeAround(this, pageArea_, {pageWidth_ + frame, ScaledUp(kPageHeight) + frame});
  treePanel_->setMinimumWidth(Rescale::ScaleValue(kTreeMinimumWidth) + 1);
  pageWidth_ += frame;
  setMinimumSize(size);
  resize(size);
  splitter_->setSizes({ScaledUp(kTreeWidth), pageWidth_});
}

void TMainForm::BuildSingleShell() {
  actions_.tools->menuAction()->setVisible(false);
  pageArea_ = NewPageArea(this, pageStack_);
  pageArea_->setFrameShape(QFrame::NoFrame);
  setCentralWidget(pageArea_);
  FitSingleModeSize();
}

// The window fits its page exactly: the local page's size once it is there, else the design size.
void TMainForm::FitSingleModeSize() {
  QSize content(ScaledUp(kPageWidth), ScaledUp(kPageHeight));
  if (localPage_ != nullptr)
    content = localPage_->sizeHint().expandedTo(localPage_->minimumSizeHint());
  setFixedSize(WindowSizeAround(this, pageArea_, content));
}

void TMainForm::AddPage(QWidget* page) {
  if (pageStack_->indexOf(page) < 0) pageStack_->addWidget(page);
}

void TMainForm::SetSystemTree(QWidget* tree) {
  if (!systemMode_ || tree == nullptr) return;
  treePanel_->layout()->addWidget(tree);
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
  FitSingleModeSize();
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
  if (change != 0) resize(width() + change, height());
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
