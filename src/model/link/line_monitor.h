#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace model {

// Told whenever the lines of a monitor changed, so a memo can mirror them and scroll to the end.
class LineMonitorObserver {
 public:
  virtual ~LineMonitorObserver() = default;
  virtual void monitorChanged() = 0;
};

// The lines of a monitor, filled the way a simple terminal fills its screen: the lines and the
// cursor column in the last line. The user interface mirrors it into a memo.
class LineMonitor {
 public:
  // The control characters the monitor acts on.
  struct Controls {
    char carriageReturn = 13;
    char lineFeed = 10;
    char backspace = 8;
  };

  const std::vector<std::string>& lines() const { return lines_; }
  int column() const { return column_; }
  // The lines joined by CR LF, as a memo's text.
  std::string text() const;

  void setObserver(LineMonitorObserver* observer) { observer_ = observer; }

  // Appends received data (see AppendTextToLines); then, when more than max lines are held,
  // deletes lines from the top until keep lines are left.
  void append(std::string_view data, const Controls& controls, int keep, int max);
  // Clears the lines and the column.
  void clear();

 private:
  void notify();

  std::vector<std::string> lines_;
  int column_ = 0;
  LineMonitorObserver* observer_ = nullptr;
};

}  // namespace model
