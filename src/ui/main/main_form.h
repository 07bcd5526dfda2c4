#pragma once
// TMainForm, the program's one main window, in one of two modes fixed at start-up:
// - system mode: the system tree in the panel on the left (Panel_Connections), a splitter
//   (Splitter1), and on the right the page area (ScrollBox_ModemConfig) with the system settings
//   page or the page of the unit selected in the tree; as wide as the tree and the page shown need
//   (within the screen) until the user resizes it, the page area keeping its width;
// - single mode: the local unit's page, or during an over-radio session the remote unit's, in a
//   window the user does not resize, which fits the page it shows whenever the page's size
//   changes (within the screen).
// The window is a thin layer: its menus and tool bar hand every command to the mode's
// CommandTarget, and the mode's pages and tree reach it through the public slots below.

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "ui/main/close_questions.h"
#include "ui/main/command_lock.h"
#include "ui/main/command_target.h"
#include "ui/main/main_menus.h"

class QScrollArea;
class QSplitter;
class QStackedLayout;

namespace files {
class INIunit;
class TK762RMCFGRegEntries;
}  // namespace files

namespace ui {

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // The window reads the INI settings (title, captions, the system-file extension) and shows the
  // recent files; both outlive it.
  TMainForm(const files::INIunit& ini, files::TK762RMCFGRegEntries& recentFiles, bool systemMode,
            QWidget* parent = nullptr);
  ~TMainForm() override;

  bool SystemMode() const { return systemMode_; }
  // Fits the window to its pages before it is first shown.
  void setVisible(bool visible) override;

  // --- What a mode puts into the window ---

  // The mode's commands; nullptr (the start) runs none of them. The target outlives the window
  // or is replaced first.
  void SetCommandTarget(CommandTarget* target);
  // Opens the terminal window on a COM port, or brings it to front when it is open already;
  // without an opener the terminal command is disabled.
  void SetTerminalOpener(std::function<void(int comNumber)> opener);
  // System mode: the tree goes into Panel_Connections and the settings page into the page area;
  // the window takes both as its children.
  void SetSystemTree(QWidget* tree);
  void SetSystemPage(QWidget* page);
  // Single mode: the local page is made current and shown; the remote page waits for the
  // session. The window takes both as its children and fits its size to the page it shows.
  void SetLocalPage(QWidget* page);
  void SetRemotePage(QWidget* page);
  // The file named on the command line, loaded through the target's OpenFile at the first show.
  void SetCommandLineFile(std::string file) { commandLineFile_ = std::move(file); }

  // --- What the modes and tests read ---

  QWidget* CurrentPage() const { return currentPage_; }
  QWidget* LocalPage() const { return localPage_; }
  QWidget* RemotePage() const { return remotePage_; }
  QWidget* SystemPage() const { return systemPage_; }
  // System mode: the tree's session flag; single mode: whether the remote page is shown.
  bool IsRemoteSessionActive() const;
  CommandLock& Lock() { return lock_; }
  files::TK762RMCFGRegEntries& RecentFiles() { return recentFiles_; }
  const MainActions& Actions() const { return actions_; }

  // Runs a command as its menu item or tool button does: the window's own (Exit, About, the
  // terminal) itself, the rest through the target, under the command lock where the command talks
  // to a modem, with the save question before New in system mode. Whatever the command throws is
  // shown as an error. True when it did its work; false also when no one runs it.
  bool RunCommand(Command command, const CommandArgs& args = {});
  // Whether anyone runs the command now.
  bool Available(Command command) const;

 public slots:
  void UpdateCaption();
  void UpdateRecentFilesMenu();
  // Enables the menu items and tool buttons for the mode, the session and the tree's selection;
  // run each time a menu opens and after every command and session change.
  void UpdateActions();
  // Sets the Advanced tool button and menu check mark without running their commands.
  void SetAdvancedModeIndicator(bool on);

  // Shows the page in the page area and makes it current; nullptr leaves no current page.
  void ShowModemFrame(QWidget* page);
  // A tree node's page: a unit node shows its page, a connection node the page of its unit when
  // it has one (else nothing changes), any other node leaves no current page.
  void ShowNodeFrame(NodeKind node, QWidget* page);
  void ShowSystemFrame();
  // Enables exactly the given page of those in the page area.
  void EnableOnlyFrame(QWidget* page);

  // An over-radio session started or ended (the tree, or the local and remote pages). In single
  // mode the remote page takes the local page's place and gives it back; the page itself resets
  // the remote unit and hands it the local unit's link settings before it reports.
  void RemoteConnected();
  void RemoteDisconnected();
  void FrameFileLoaded() { UpdateCaption(); }
  void FrameFileSaved() { UpdateCaption(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSystemShell();
  void BuildSingleShell();
  void AddPage(QWidget* page);
  void ShowInPageArea(QWidget* page);
  void FitSingleModeSize();
  int StartingTreeWidth() const;
  static int TreeMinimumWidth();
  QSize ScreenRoom() const;
  QSize WindowAroundPages(QSize& pages);
  QSize PagesSize() const;
  void FitIfPagesChanged();
  void FitToPagesWhenShown();
  void FitToPages();
  void FitWindowToPages();
  void KeepPageAreaWidth();
  void FitPageAreaWidth();
  void ConnectActions();
  bool Dispatch(Command command, const CommandArgs& args);
  void RunAdvancedMode(bool on);
  void OpenTerminal();
  void ShowAbout();
  void OpenCommandLineFile();
  bool AcceptDrag(QDropEvent* event);
  Ask AskUser();
  // The system's save question before its work is replaced; true when the caller may go on.
  bool OfferToSaveSystem();

  const files::INIunit& ini_;
  files::TK762RMCFGRegEntries& recentFiles_;
  const bool systemMode_;
  std::unique_ptr<CommandTarget> noCommands_;
  CommandTarget* target_;
  std::function<void(int)> terminalOpener_;
  CommandLock lock_;
  MainActions actions_;
  std::string commandLineFile_;
  std::string droppedFile_;
  bool firstShow_ = true;

  QSplitter* splitter_ = nullptr;      // Splitter1
  QWidget* treePanel_ = nullptr;       // Panel_Connections
  QScrollArea* pageArea_ = nullptr;    // ScrollBox_ModemConfig
  QStackedLayout* pageStack_ = nullptr;  // the pages, sized by the page shown
  int pageWidth_ = 0;                  // the page area's width, kept when the splitter moves
  int treeWidth_ = 0;                  // the tree's width as pages fit the window
  bool userSized_ = false;             // the user chose the window's size
  QSize pagesSize_;                    // the pages' size the window was last fitted to
  bool fitPending_ = false;            // the pages changed before the window was first shown
  QPointer<QWidget> currentPage_;
  QPointer<QWidget> localPage_;
  QPointer<QWidget> remotePage_;
  QPointer<QWidget> systemPage_;
};

}  // namespace ui
