// "S Regs": every S-register of the unit on four sub-pages, each with its label; the status
// registers are shown read-only and S13, which the unit does not implement, is disabled.
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"
#include "ui/widgets/text_controls.h"
#include "ui/pages/sreg_labels.h"

namespace ui::page {
namespace {

constexpr int kRegisterRowSpacing = 2;

QWidget* BuildRegisterPage(const SRegisterPage& range, SRegisterControls& s) {
  QGridLayout* grid = nullptr;
  const QByteArray name = "TabSheet_S" + QByteArray::number(range.first);
  QWidget* page = MakeTabPage(name.constData(), grid);
  for (int n = range.first; n <= range.last; ++n) {
    const int row = n - range.first;
    const QByteArray number = QByteArray::number(n);
    auto* tag = new QLabel("S" + QString::number(n), page);
    tag->setObjectName("Label_S" + number + "L");
    auto* label = new QLabel(PageText(kSRegisterLabels[n].data()), page);
    label->setObjectName("Label_S" + number);
    label->setTextFormat(Qt::PlainText);
    QSpinBox* spin = MakeBoundSpin(page, ("SpinEdit_S" + number).constData());
    spin->setReadOnly(IsReadOnlyRegister(n));
    spin->setButtonSymbols(IsReadOnlyRegister(n) ? QAbstractSpinBox::NoButtons
                                                 : QAbstractSpinBox::UpDownArrows);
    spin->setEnabled(n != kNotImplementedRegister);
    NameByLabel(label, spin);
    grid->addWidget(tag, row, 0);
    grid->addWidget(label, row, 1);
    grid->addWidget(spin, row, 2);
    s.spins[n] = spin;
    s.labels[n] = label;
  }
  grid->setColumnMinimumWidth(1, 260);
  // The longest sub-page sets the height of the whole modem page: its rows sit close, so that the
  // page fits a 1280 x 800 screen in the usual font.
  grid->setVerticalSpacing(kRegisterRowSpacing);
  return page;
}

}  // namespace

QWidget* BuildSRegsTab(PageControls& c) {
  auto* tab = new QWidget;
  tab->setObjectName("TabSheet_SRegs");
  auto* pages = new QTabWidget(tab);
  pages->setObjectName("PageControl_SRegs");
  for (const SRegisterPage& range : kSRegisterPages)
    pages->addTab(BuildRegisterPage(range, c.sRegs), PageText(range.caption.data()));
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(pages);
  c.sRegs.PageControl_SRegs = pages;
  c.TabSheet_SRegs = tab;
  return tab;
}

}  // namespace ui::page
