/*
 * Implements the main window's lifetime: construction builds the shell for the fixed mode, a
 * replaceable command target with a do-nothing fallback receives commands, and single mode swaps
 * between the local and remote pages as sessions start and end. The target pointer is never null;
 * it falls back to the owned NoCommands. The command lock gates closing and dropping, so neither
 * proceeds while a command holds it. Work that opens dialogs from inside an event, the
 * command-line load and a dropped file, is posted with a zero-delay timer and runs after the event
 * returns.
 */
#include "ui/main/main_form.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <vector>

#include "files/ini_unit.h"
#include "files/xml_messages.h"
#include "ui/main/close_questions.h"
#include "ui/main/main_texts.h"
#include "ui/main/window_rules.h"
#include "ui/widgets/message_box.h"

namespace ui {
namespace {

// The target of a window whose mode has not put its own in: it runs nothing.
class NoCommands : public CommandTarget {
 public:
  // Reporting false here makes Available false for every command except the window's own, so they
  // stay disabled until a mode sets its target.
  bool Runs(Command) const override { return false; }
  bool Run(Command, const CommandArgs&) override { return false; }
};

QString Text(std::string_view text) {
  // The explicit length means the string_view need not be null-terminated.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TMainForm::TMainForm(const files::INIunit& ini, files::TK762RMCFGRegEntries& recentFiles,
                     bool systemMode, QWidget* parent)
    : QMainWindow(parent),
      ini_(ini),
      recentFiles_(recentFiles),
      systemMode_(systemMode),
      noCommands_(std::make_unique<NoCommands>()),
      target_(noCommands_.get()),
      lock_(this) {
  setObjectName(QStringLiteral("MainForm"));
  // The actions must exist before ConnectActions, and before BuildSingleShell, which hides the
  // Tools menu through actions_.tools.
  actions_ = BuildMenusAndToolBar(this);
  ConnectActions();
  if (systemMode_)
    BuildSystemShell();
  else
    BuildSingleShell();
  // Only system mode accepts drops of a system file.
  setAcceptDrops(systemMode_);
  UpdateCaption();
  UpdateActions();
}

TMainForm::~TMainForm() = default;

void TMainForm::SetCommandTarget(CommandTarget* target) {
  // A nullptr argument falls back to NoCommands rather than leaving target_ null.
  target_ = target != nullptr ? target : noCommands_.get();
  SetAdvancedModeIndicator(target_->AdvancedMode());
  UpdateCaption();
  UpdateActions();
}

void TMainForm::SetTerminalOpener(std::function<void(int comNumber)> opener) {
  terminalOpener_ = std::move(opener);
  UpdateActions();
}

bool TMainForm::IsRemoteSessionActive() const {
  // In single mode a session counts as active only while the remote page is current. With neither
  // page set, the null check gives false.
  if (!systemMode_) return currentPage_ != nullptr && currentPage_ == remotePage_;
  return target_->RemoteSessionActive();
}

void TMainForm::UpdateCaption() {
  setWindowTitle(Text(WindowCaption(ini_.GetTitle(), ini_.GetAbbreviatedCaption(),
                                    target_->FileTitle())));
}

void TMainForm::ShowModemFrame(QWidget* page) {
  currentPage_ = page;
  if (page != nullptr) ShowInPageArea(page);
}

void TMainForm::ShowNodeFrame(NodeKind node, QWidget* page) {
  switch (node) {
    case NodeKind::Unit: ShowModemFrame(page); break;
    case NodeKind::Connection:
      // A connection node with no page leaves the current page as it was.
      if (page != nullptr) ShowModemFrame(page);
      break;
    case NodeKind::None: ShowModemFrame(nullptr); break;
  }
}

void TMainForm::ShowSystemFrame() {
  if (systemMode_ && systemPage_ != nullptr) ShowInPageArea(systemPage_);
}

// Passing nullptr disables every page in the stack.
void TMainForm::EnableOnlyFrame(QWidget* page) {
  for (int i = 0; i < pageStack_->count(); ++i) {
    QWidget* shown = pageStack_->widget(i);
    shown->setEnabled(shown == page);
  }
}

void TMainForm::RemoteConnected() {
  if (!systemMode_ && remotePage_ != nullptr) {
    ShowModemFrame(remotePage_);
    UpdateCaption();
  }
  UpdateActions();
  // The actions are updated before the message box opens, so the menus already reflect the session
  // while it shows.
  ShowInformation(this, MainTexts::kConnectedToRemote);
}

void TMainForm::RemoteDisconnected() {
  if (!systemMode_ && localPage_ != nullptr) {
    ShowModemFrame(localPage_);
    UpdateCaption();
    // The local page's log shows its last line, where the session's end was written.
    if (auto* log = localPage_->findChild<QPlainTextEdit*>(QStringLiteral("Memo_SerialComms"))) {
      log->moveCursor(QTextCursor::End);
      log->ensureCursorVisible();
    }
  }
  UpdateActions();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Everything below runs only on the first show.
  if (!firstShow_) return;
  firstShow_ = false;
  UpdateRecentFilesMenu();
  UpdateActions();
  // Loaded once the window is up, so that the load's dialogs and messages have it behind them.
  if (!commandLineFile_.empty())
    QTimer::singleShot(0, this, &TMainForm::OpenCommandLineFile);
}

void TMainForm::OpenCommandLineFile() {
  // The member is emptied as it is read, so the file is loaded at most once.
  const std::string file = std::exchange(commandLineFile_, {});
  if (!Available(Command::OpenFile)) {
    ShowError(this, std::string(files::XMLMessages::kOpeningFile) + file + ": " +
                        std::string(MainTexts::kNothingOpensFiles));
    return;
  }
  RunCommand(Command::OpenFile, CommandArgs::File(file));
  UpdateRecentFilesMenu();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The unit model may be inside an exchange, pumping events: nothing it uses may go now.
  if (lock_.Held()) {
    event->ignore();
    return;
  }
  try {
    // If the close questions throw, the error is shown and the window stays open.
    if (!MayCloseWindow(*target_, systemMode_, IsRemoteSessionActive(), AskUser())) {
      event->ignore();
      return;
    }
  } catch (const std::exception& error) {
    ShowError(this, error.what());
    event->ignore();
    return;
  }
  try {
    target_->WindowClosing();
  } catch (const std::exception& error) {
    // The user learns that the radio link may still be up, but asked to close: the window goes.
    ShowError(this, error.what());
  }
  // The close is accepted even when WindowClosing threw.
  event->accept();
}

Ask TMainForm::AskUser() {
  return [this](model::MessageKind kind, model::MessageButtons buttons, std::string_view text) {
    return ShowMessage(this, kind, buttons, text);
  };
}

bool TMainForm::OfferToSaveSystem() {
  try {
    return ui::OfferToSaveSystem(*target_, MainTexts::kSystemNotSaved, AskUser());
  } catch (const std::exception& error) {
    ShowError(this, error.what());
    return false;
  }
}

bool TMainForm::AcceptDrag(QDropEvent* event) {
  // Cleared first so that a refused drag leaves no file from an earlier one.
  droppedFile_.clear();
  if (!systemMode_ || lock_.Held() || !Available(Command::OpenFile) ||
      !event->mimeData()->hasUrls())
    return false;
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  // DroppedSystemFile chooses among the local files using the INI's system-file extension. When it
  // returns none, the drag is refused.
  const auto file = DroppedSystemFile(files, ini_.Settings.SystemFileExtension);
  if (!file) return false;
  droppedFile_ = *file;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!AcceptDrag(event)) event->ignore();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
  if (!AcceptDrag(event)) event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event) {
  if (!AcceptDrag(event)) {
    event->ignore();
    return;
  }
  // The name is copied because the next drag event overwrites droppedFile_ before the posted call
  // runs.
  const std::string file = droppedFile_;
  // The drop is taken before the questions, so the dragging program is not kept waiting.
  QTimer::singleShot(0, this, [this, file] {
    if (!OfferToSaveSystem()) return;
    RunCommand(Command::OpenFile, CommandArgs::File(file));
    // The settings page is shown again only when the save question let the open go ahead.
    ShowSystemFrame();
  });
}

}  // namespace ui
