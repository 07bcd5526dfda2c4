#include "model/link/line_monitor.h"

#include "model/link/monitor_text.h"

namespace model {

std::string LineMonitor::text() const {
  std::string joined;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += lines_[i];
  }
  return joined;
}

void LineMonitor::append(std::string_view data, const Controls& controls, int keep, int max) {
  // Only the last line can change and lines can only be added, so the terminal rules run on the
  // last line alone.
  std::string last = lines_.empty() ? std::string() : lines_.back();
  AppendTextToLines(last, column_, data, controls.backspace, controls.lineFeed,
                    controls.carriageReturn);
  if (lines_.empty() && last.empty()) return;
  if (!lines_.empty()) lines_.pop_back();
  std::string_view rest = last;
  for (;;) {
    const auto end = rest.find("\r\n");
    lines_.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  TrimStringsToMax(lines_, keep, max);
  notify();
}

void LineMonitor::clear() {
  lines_.clear();
  column_ = 0;
  notify();
}

void LineMonitor::notify() {
  if (observer_ != nullptr) observer_->monitorChanged();
}

}  // namespace model
