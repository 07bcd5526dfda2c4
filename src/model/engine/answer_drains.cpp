// What the answer reader waits for before a line goes out: the rest of a try cut short, the
// answer of a line not read, and the late answers still owed to tries that met silence. Each wait
// reads in slices, so that the retries window's abort is looked at between them, and each has a
// bound of its own.
#include <algorithm>

#include "model/engine/answer_reader.h"
#include "model/engine/result_words.h"
#include "model/link/serial_link.h"
#include "model/text/text_fields.h"

namespace model {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Keeps of what came only the tail that can hold a result line and the line ends around it.
void KeepTail(std::string& came, std::size_t resultLineBytes) {
  const std::size_t kept = 4 * resultLineBytes;
  if (came.size() > kept) came.erase(0, came.size() - kept);
}

// Takes the whole lines off the front of text; returns how many of them are results.
int TakeResultLines(std::string& text, std::size_t resultLineBytes) {
  int results = 0;
  std::size_t lineEnd = 0;
  while ((lineEnd = text.find('\n')) != std::string::npos) {
    if (IsAnyResultLine(TextFields::TrimControls(std::string_view(text).substr(0, lineEnd))))
      ++results;
    text.erase(0, lineEnd + 1);
  }
  KeepTail(text, resultLineBytes);
  return results;
}

}  // namespace

void AnswerReader::BeginCommand() {
  DrainUnitTalk();
  StartTry();
}

void AnswerReader::PrepareTry() {
  DrainPending();
  StartTry();
}

void AnswerReader::StartTry() {
  link_->PurgeInput();
  held_.reset();
  listening_ = false;
}

void AnswerReader::DrainUnitTalk() {
  DrainPending();
  AwaitOwedAnswers();
}

void AnswerReader::DrainPending() {
  switch (std::exchange(pending_, Pending::None)) {
    case Pending::None:
      break;
    case Pending::Quiet:
      DrainUntilQuiet();
      break;
    case Pending::Answer:
      AwaitUnreadAnswer();
      break;
  }
}

void AnswerReader::DrainBeforeNext() {
  if (pending_ == Pending::None) pending_ = Pending::Quiet;
}

void AnswerReader::AwaitAnswerBeforeNext() {
  const Clock::time_point now = Clock::now();
  pending_ = Pending::Answer;
  answerSent_ = now;
  answerSettled_ = now + waits_.longerWait;
  answerDue_ = now + waits_.echo;
}

void AnswerReader::ReadSlice(std::string& came) {
  const int gap = Ms(waits_.replyGap);
  std::string slice;
  link_->ReadWithTimeouts(slice, kMaxSilenceAnswer, gap, Ms(kWaitSlice), Ms(kWaitSlice) + gap);
  came += slice;
}

// The line has fallen quiet once nothing came for the gap that ends a reply; over the radio,
// where answers come late, once nothing came for as long as a silence that fails a line. The quiet
// counts from the last byte that came, whoever read it: silence already waited out is not waited
// again.
void AnswerReader::DrainUntilQuiet() {
  const milliseconds quiet = waits_.overRadio ? waits_.lineSilence : waits_.replyGap;
  const Clock::time_point end = Clock::now() + quiet + waits_.firstLine;
  while (!Aborted() && !link_->IsLost()) {
    const Clock::time_point now = Clock::now();
    if (now >= end || now - link_->LastReceived() >= quiet) return;
    std::string dropped;
    ReadSlice(dropped);
  }
}

// The answer of a line not read ends at its result; from a unit that sends no results, once its
// echo came and the line fell quiet, or at once when it echoes nothing either; else after one
// round trip. Never before the unit is done clearing its routing table, when the line did that.
bool AnswerReader::UnreadAnswerCame(std::string_view came, Clock::time_point now) const {
  if (now < answerSettled_) return false;
  if (IsAnyResultLine(LastTextLine(came))) return true;
  const Clock::time_point quietFrom = std::max(link_->LastReceived(), answerSent_);
  if (now - quietFrom < waits_.replyGap) return false;
  if (states_.inForce.results == Known::Off &&
      (states_.inForce.echo == Known::Off || !came.empty()))
    return true;
  return now >= answerDue_;
}

void AnswerReader::AwaitUnreadAnswer() {
  const Clock::time_point end = answerDue_ + waits_.firstLine;
  std::string came;
  while (!Aborted() && !link_->IsLost()) {
    const Clock::time_point now = Clock::now();
    if (now >= end || UnreadAnswerCame(came, now)) return;
    ReadSlice(came);
    KeepTail(came, kResultLineBytes);
  }
}

// A try that met silence may still be answered, and so may each try after it: the answer the
// command took may have been any try's. Each answer owed ends at its result; the next command
// goes out once all came, or once the line has been quiet for a line's wait and the gap that ends
// a reply (the tries that met silence followed one another a silence apart, so their answers
// do too), and within as many such waits as answers are owed and one more.
void AnswerReader::AwaitOwedAnswers() {
  if (owed_ <= 0) return;
  const milliseconds quiet = waits_.firstLine + waits_.replyGap;
  const Clock::time_point end = Clock::now() + quiet * (owed_ + 1);
  std::string came;
  while (owed_ > 0 && !Aborted() && !link_->IsLost()) {
    const Clock::time_point now = Clock::now();
    if (now >= end || now - link_->LastReceived() >= quiet) break;
    ReadSlice(came);
    owed_ -= TakeResultLines(came, kResultLineBytes);
  }
  owed_ = 0;
}

}  // namespace model
