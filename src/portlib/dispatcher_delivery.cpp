// Trigger handlers, trigger checks and the delivery of trigger messages.
#include <algorithm>

#include "dispatcher.h"

namespace portlib {

namespace {

constexpr uint32_t kRingEvents = kEventRing | kEventRingTrailing;
constexpr uint32_t kModemEvents = kEventCts | kEventDsr | kEventRlsd | kEventRing | kEventRingTrailing;
constexpr uint32_t kLineEventsFrom = kEventBreak;  // a low byte of 64 or more: break or error

constexpr uint8_t kKeepLinesMask = 240;

TLogSubkind DeliverySubkind(uint32_t message) {
  switch (message) {
    case kMsgTriggerAvail: return TLogSubkind::Avail;
    case kMsgTriggerData: return TLogSubkind::Data;
    case kMsgTriggerTimer: return TLogSubkind::Timer;
    default: return TLogSubkind::Status;
  }
}

}  // namespace

// ---- Handler lists ----

std::vector<TZlBaseDispatcher::THandlerRecord>& TZlBaseDispatcher::ListOf(THandlerList list) {
  // The default case covers the Window list, the only other value of THandlerList.
  switch (list) {
    case THandlerList::Method: return methodHandlers_;
    case THandlerList::Procedure: return procedureHandlers_;
    default: return windowHandlers_;
  }
}

// The caller holds the data lock. Ids start at 1 and only grow, so a callingRecord_ of 0 means
// that no handler is running, and an id is never reused by a later record.
void TZlBaseDispatcher::AddHandler(THandlerList list, THandlerRecord record) {
  record.Id = nextRecordId_++;
  ListOf(list).push_back(record);
  handlersInstalled_ = true;
}

void TZlBaseDispatcher::AnnounceUnreadAgain() {
  // Bytes that arrived before a new handler were announced to nobody who could read them, and a
  // handler short of room read only part of what it heard of: the next pass announces what is
  // unread again, so a greeting sent right after the open is seen without waiting for more
  // traffic, and a reader that fell behind gets the rest of a ring that is no longer filling.
  {
    std::lock_guard dispatch(dispatchLock_);
    // A scan position of -1 is never reached, so the next FireDataTrigger finds notYet true and
    // may announce the unread bytes again at the same position.
    availFiredAt_ = -1;
    announceAgain_ = true;
  }
  // This wakes a dispatch thread that is waiting for room in a full ring; the nudge lets a pass
  // start without new input.
  roomFreed_.notify_all();
  inputQueue_.Nudge();
}

void TZlBaseDispatcher::InstallHandler(THandlerList list, THandlerRecord record) {
  {
    std::lock_guard data(dataLock_);
    AddHandler(list, record);
  }
  // This is called after the data lock is released, because AnnounceUnreadAgain takes the dispatch
  // lock.
  AnnounceUnreadAgain();
}

void TZlBaseDispatcher::AddWindowHandler(TZlWindow* window) {
  // Only the window field is set; AddHandler assigns the Id, and the other fields keep their
  // defaults.
  InstallHandler(THandlerList::Window, {.Window = window});
  Log(TLogKind::TrgHdAlc, TLogSubkind::Window, 0);
}

void TZlBaseDispatcher::AddProcedureHandler(TZlTriggerProc procedure) {
  InstallHandler(THandlerList::Procedure, {.Procedure = procedure});
}

void TZlBaseDispatcher::AddMethodHandler(TZlTriggerMethod method) {
  InstallHandler(THandlerList::Method, {.Method = method});
  Log(TLogKind::TrgHdAlc, TLogSubkind::Method, 0);
}

template <class Match>
void TZlBaseDispatcher::RemoveHandler(THandlerList list, Match match) {
  // This is a unique_lock because the wait below releases and retakes it.
  std::unique_lock data(dataLock_);
  auto& records = ListOf(list);
  auto it = std::find_if(records.begin(), records.end(),
                         [&](const THandlerRecord& r) { return !r.Removed && match(r); });
  if (it == records.end()) {
    RecomputeHandlersInstalled();
    return;
  }
  // With no delivery running, no loop holds an index into the list, so the record can be erased at
  // once.
  if (!insideDelivery_) {
    records.erase(it);
    return;
  }
  // During a delivery the record is only marked, so that the indices of the running DeliverToList
  // or DeliverToWindows loop stay valid; EndDelivery erases it.
  it->Removed = true;
  handlerRemoved_ = true;
  uint64_t id = it->Id;
  // A caller on the delivery's own thread returns here: waiting for callingRecord_ to change would
  // wait on its own handler.
  if (CallerInDeliveryLocked()) return;
  // Another thread: a window send to this window that has not started never will; a handler
  // that is running now finishes before the caller may free what it uses.
  if (pendingSend_ && it->Window && &pendingSend_->Window() == it->Window) pendingSend_->Cancel();
  // AfterHandler clears callingRecord_ and notifies, so this returns once the removed handler's
  // call has ended.
  handlerDone_.wait(data, [&] { return callingRecord_ != id; });
}

void TZlBaseDispatcher::RemoveWindowHandler(TZlWindow* window) {
  RemoveHandler(THandlerList::Window, [window](const THandlerRecord& r) { return r.Window == window; });
  Log(TLogKind::TrgHdDsp, TLogSubkind::Window, 0);
}

void TZlBaseDispatcher::RemoveProcedureHandler(TZlTriggerProc procedure) {
  RemoveHandler(THandlerList::Procedure,
                [procedure](const THandlerRecord& r) { return r.Procedure == procedure; });
}

void TZlBaseDispatcher::RemoveMethodHandler(TZlTriggerMethod method) {
  RemoveHandler(THandlerList::Method, [&method](const THandlerRecord& r) { return r.Method == method; });
  Log(TLogKind::TrgHdDsp, TLogSubkind::Method, 0);
}

void TZlBaseDispatcher::RecomputeHandlersInstalled() {
  // Any procedure or method, more than one window record, or wanted window delivery counts as
  // installed.
  handlersInstalled_ = windowHandlers_.size() > 1 || !procedureHandlers_.empty() ||
                       !methodHandlers_.empty() || windowDeliveryWanted_;
}

// A flag of 0 changes nothing but still recomputes handlersInstalled_.
void TZlBaseDispatcher::UpdateHandlerFlags(int flag) {
  std::lock_guard lock(dataLock_);
  if (flag == 1) windowDeliveryWanted_ = true;
  if (flag == 2) windowDeliveryWanted_ = false;
  RecomputeHandlersInstalled();
}

// ---- Delivery ----

bool TZlBaseDispatcher::DeliverTrigger(uint32_t message, uint32_t wParam, uint16_t data) {
  {
    std::lock_guard lock(dataLock_);
    // With nothing installed, the delivery counts as handled: no peek is set up and no byte is
    // consumed.
    if (!handlersInstalled_) return true;
    insideDelivery_ = true;
    // CallerInDeliveryLocked compares against this thread id.
    deliveryThread_ = std::this_thread::get_id();
  }
  Log(TLogKind::Trigger, DeliverySubkind(message), wParam);
  // In avail and data deliveries, ReadBlock only looks at the bytes; EndDelivery consumes them.
  const bool peek = message == kMsgTriggerAvail || message == kMsgTriggerData;
  {
    std::lock_guard dispatch(dispatchLock_);
    peekMax_ = 0;
    peekMode_ = peek;
  }
  // The port handle goes in the high word and the trigger's data in the low word; handle 3 and
  // data 5 give 0x00030005.
  const int32_t lParam = static_cast<int32_t>((static_cast<uint32_t>(handle_) << 16) + data);
  // Methods are called first, then procedures, then windows; the first list that ends with a close
  // pending skips the rest.
  bool closed = !DeliverToList(THandlerList::Method, message, wParam, lParam) ||
                !DeliverToList(THandlerList::Procedure, message, wParam, lParam) ||
                !DeliverToWindows(message, wParam, lParam);
  bool result = !closed;
  EndDelivery(peek, closed, message, wParam, result);
  return result;
}

// After each handler: a close asked for inside it ends the delivery; else the most that any
// handler has read so far is kept. False when the delivery must end.
bool TZlBaseDispatcher::AfterHandler() {
  {
    std::lock_guard lock(dataLock_);
    // Clearing callingRecord_ and notifying releases any RemoveHandler that is waiting for this
    // handler.
    callingRecord_ = 0;
    if (closePending_) {
      handlerDone_.notify_all();
      return false;
    }
  }
  handlerDone_.notify_all();
  std::lock_guard dispatch(dispatchLock_);
  // Each handler starts at offset 0, so peekMax_ is the farthest any single handler read: handlers
  // that read 10 and 4 bytes lead to 10 bytes consumed.
  peekMax_ = std::max(peekMax_, peekOffset_);
  return true;
}

bool TZlBaseDispatcher::DeliverToList(THandlerList list, uint32_t message, uint32_t wParam,
                                      int32_t lParam) {
  for (size_t i = 0;; ++i) {
    THandlerRecord record;
    {
      std::lock_guard lock(dataLock_);
      auto& records = ListOf(list);
      if (i >= records.size()) return true;
      if (records[i].Removed) continue;
      record = records[i];
      callingRecord_ = record.Id;
    }
    {
      std::lock_guard dispatch(dispatchLock_);
      // Each handler sees the unread bytes from their start.
      peekOffset_ = 0;
    }
    if (record.Procedure)
      record.Procedure(message, wParam, lParam);
    else if (record.Method.Code)
      record.Method.Code(record.Method.Data, message, wParam, lParam);
    if (!AfterHandler()) return false;
  }
}

bool TZlBaseDispatcher::DeliverToWindows(uint32_t message, uint32_t wParam, int32_t lParam) {
  for (size_t i = 0;; ++i) {
    std::shared_ptr<TZlWindowSend> send;
    {
      std::lock_guard lock(dataLock_);
      // Windows receive deliveries only under the same condition that RecomputeHandlersInstalled
      // uses for windows.
      if (windowHandlers_.size() <= 1 && !windowDeliveryWanted_) return true;
      if (i >= windowHandlers_.size()) return true;
      // Once kill is set, the remaining windows are skipped.
      if (windowHandlers_[i].Removed || Killed()) continue;
      send = std::make_shared<TZlWindowSend>(*windowHandlers_[i].Window, message, wParam, lParam);
      // Publishing the send lets a RemoveWindowHandler on another thread cancel it before it
      // starts.
      pendingSend_ = send;
      callingRecord_ = windowHandlers_[i].Id;
    }
    {
      std::lock_guard dispatch(dispatchLock_);
      peekOffset_ = 0;
    }
    // A window that does not answer in time misses this delivery.
    send->Run(sendTimeout_);
    {
      std::lock_guard lock(dataLock_);
      pendingSend_.reset();
    }
    if (!AfterHandler()) return false;
  }
}

void TZlBaseDispatcher::EndDelivery(bool peek, bool closed, uint32_t message, uint32_t wParam,
                                    bool& result) {
  if (peek) {
    {
      std::lock_guard dispatch(dispatchLock_);
      peekMode_ = false;
      // A delivery that ended in a close consumes nothing, so the bytes stay in the ring.
      if (!closed && peekMax_ > 0) {
        dispatchRing_.Advance(peekMax_);
        consumed_ += static_cast<uint64_t>(peekMax_);
      }
      // wParam carries the count announced: if 20 were announced and the most read was 12, then 12
      // are consumed, 8 stay, and the false ends the caller's RunChecks.
      if (!closed && message == kMsgTriggerAvail && static_cast<uint32_t>(peekMax_) != wParam)
        result = false;  // the handlers left bytes unread
    }
    // The wake-up comes after the dispatch lock is released, since consumed bytes may have freed
    // room.
    roomFreed_.notify_all();
  }
  std::lock_guard lock(dataLock_);
  insideDelivery_ = false;
  deliveryThread_ = {};
  // The marked records are erased only now, when no delivery loop is indexing the lists.
  if (handlerRemoved_) {
    for (auto* list : {&windowHandlers_, &procedureHandlers_, &methodHandlers_})
      std::erase_if(*list, [](const THandlerRecord& r) { return r.Removed; });
    handlerRemoved_ = false;
  }
  handlerDone_.notify_all();
}

// ---- Trigger checks ----

std::optional<bool> TZlBaseDispatcher::FireStatusTrigger() {
  TStatusInputs inputs;
  {
    // The output count is taken under the output lock alone, before the data lock, so the two
    // locks are never held together here.
    std::lock_guard out(outputLock_);
    inputs.OutputUsed = OutputCountLocked();
  }
  std::optional<TTriggerHit> hit;
  {
    std::lock_guard lock(dataLock_);
    inputs.OutputFree = outSize_ - inputs.OutputUsed;
    inputs.ModemStatus = modemStatus_;
    inputs.LineErrors = lineErrors_;
    inputs.OutputSentPending = outputSentPending_;
    hit = triggers_.CheckStatus(inputs);
    // CheckStatus may change the pending output-sent flag, so its value is written back.
    outputSentPending_ = inputs.OutputSentPending;
    // Remembered so that the end of the pass resets the status hits.
    if (hit) statusFired_ = true;
  }
  if (!hit) return std::nullopt;
  return DeliverTrigger(hit->Message, hit->WParam, hit->Data);
}

std::optional<bool> TZlBaseDispatcher::FireTimerTrigger() {
  std::optional<TTriggerHit> hit;
  {
    std::lock_guard lock(dataLock_);
    hit = triggers_.CheckTimers(MillisecondClock());
  }
  if (!hit) return std::nullopt;
  return DeliverTrigger(hit->Message, hit->WParam, hit->Data);
}

std::optional<bool> TZlBaseDispatcher::FireDataTrigger() {
  int32_t threshold;
  bool matching;
  {
    std::lock_guard lock(dataLock_);
    threshold = triggers_.AvailThreshold();
    matching = triggers_.HasDataTriggers();
  }
  // The bytes not yet scanned, copied out (only for data triggers) so that the matcher runs
  // without the dispatch lock.
  std::vector<uint8_t> fresh;
  uint64_t scanStart, tail, position;
  {
    std::lock_guard dispatch(dispatchLock_);
    // Without a ring (the port is not open) there is nothing to scan or announce.
    if (!dispatchRing_.Allocated()) return std::nullopt;
    scanStart = scanned_;
    tail = consumed_;
    position = received_;
    if (matching) {
      auto count = static_cast<int32_t>(received_ - scanned_);
      fresh.resize(static_cast<size_t>(count));
      // The bytes not yet scanned start scanned_ - consumed_ bytes past the ring's tail.
      dispatchRing_.Copy(static_cast<int32_t>(scanned_ - consumed_), fresh.data(), count);
    }
  }
  std::vector<TTriggerHit> matches;
  size_t longest = 0;
  if (matching) {
    std::lock_guard lock(dataLock_);
    // The scan stops at the byte that completes a match; position then ends just after it: with
    // scanStart 100 and a match completing at i = 4, position is 105, and the later bytes are
    // scanned on the next call.
    for (size_t i = 0; i < fresh.size() && longest == 0; ++i) {
      longest = triggers_.FeedByte(fresh[i]);
      if (longest) position = scanStart + i + 1;
    }
    if (longest) matches = triggers_.TakeDataMatches();
  }
  uint32_t availCount = 0;
  {
    std::lock_guard dispatch(dispatchLock_);
    // Without a match, position is still received_, so every copied byte counts as scanned.
    scanned_ = position;
    // The avail message is announced at most once per scan position, until AnnounceUnreadAgain
    // resets it.
    bool notYet = availFiredAt_ != static_cast<int64_t>(position);
    // The count of unread bytes ahead of the match: with tail 90, position 105 and a 5-byte match,
    // this is 10, and a threshold of 8 announces 10.
    auto before = static_cast<int64_t>(position - tail) - static_cast<int64_t>(longest);
    if (longest && threshold > 0 && notYet && before >= threshold) {
      availCount = static_cast<uint32_t>(before);
      availFiredAt_ = static_cast<int64_t>(position);
    } else if (!longest && threshold > 0 && notYet && InputCountLocked() >= threshold) {
      availCount = static_cast<uint32_t>(InputCountLocked());
      availFiredAt_ = static_cast<int64_t>(position);
    }
  }
  if (availCount == 0 && matches.empty()) return std::nullopt;
  // Every matched trigger hears of its match, even when the announcement before it was not
  // read whole: a match is never lost.
  bool result = availCount == 0 || DeliverTrigger(kMsgTriggerAvail, availCount, 0);
  for (const auto& m : matches) {
    if (ClosePending()) return false;
    // DeliverTrigger comes first in the expression, so every match is delivered even after a false
    // result.
    result = DeliverTrigger(m.Message, m.WParam, m.Data) && result;
  }
  return result;
}

bool TZlBaseDispatcher::RunChecks(std::optional<bool> (TZlBaseDispatcher::*check)()) {
  // A check repeats until it fires nothing (true), until a delivery returns false, or until a
  // close is pending (false).
  while (!ClosePending()) {
    auto fired = (this->*check)();
    if (!fired) return true;
    if (!*fired) return false;
  }
  return false;
}

// ---- Passes ----

uint32_t TZlBaseDispatcher::TakeEventWord() {
  TIOBuffer* first = inputQueue_.Peek();
  if (!first) return 0;
  // A status buffer at the head is consumed and yields its event word; a data buffer is left in
  // the queue.
  if (auto* status = dynamic_cast<TStatusBuffer*>(first)) {
    uint32_t word = status->Status;
    inputQueue_.Pop();
    return word;
  }
  inputQueue_.Release(first);  // data stays for the ring filling below
  return 0;
}

void TZlBaseDispatcher::DispatchPass() {
  uint32_t word = TakeEventWord();
  bool inside;
  {
    std::lock_guard lock(dataLock_);
    // Ring events are latched in ringPending_ under the data lock.
    if (word & kRingEvents) ringPending_ = true;
    // While a delivery is running, the checks are skipped, but the status is still refreshed and
    // the ring still filled.
    inside = insideDelivery_;
  }
  bool going = true;
  if (word & kModemEvents) {
    RefreshModemChanges();
    if (!inside) going = RunChecks(&TZlBaseDispatcher::FireStatusTrigger);
  }
  // A word of 0x0081 has a low byte of 129, so the error bit leads to RefreshStatus.
  if (going && (word & 0xFF) >= kLineEventsFrom) {
    RefreshStatus();
    if (!inside) going = RunChecks(&TZlBaseDispatcher::FireStatusTrigger);
  }
  // The ring is filled even after a check has returned false.
  FillDispatchRing();
  if (going && !inside) {
    uint8_t status = ModemStatus(kKeepLinesMask);
    {
      std::lock_guard lock(dataLock_);
      modemStatus_ = status;
    }
    // The data triggers are checked only when the status checks ended without a false delivery.
    if (RunChecks(&TZlBaseDispatcher::FireStatusTrigger)) RunChecks(&TZlBaseDispatcher::FireDataTrigger);
  }
  std::lock_guard lock(dataLock_);
  // The status hits are reset once, at the end of a pass in which one fired, not after each
  // delivery.
  if (statusFired_) {
    triggers_.ResetStatusHits();
    statusFired_ = false;
  }
}

void TZlBaseDispatcher::TimerPass() {
  {
    std::lock_guard lock(dataLock_);
    if (closePending_ || insideDelivery_) return;
    statusFired_ = false;
  }
  bool again = true;
  // The loop goes on while any check fires, whatever its delivery returned; a timer is checked
  // only when no status trigger fired.
  while (again && !ClosePending()) {
    auto fired = FireStatusTrigger();
    if (!fired) fired = FireTimerTrigger();
    again = fired.has_value();
  }
  std::lock_guard lock(dataLock_);
  if (statusFired_) {
    triggers_.ResetStatusHits();
    statusFired_ = false;
  }
}

bool TZlBaseDispatcher::FireTriggers() {
  // The first check that fires decides the result; when none fires, the result is false.
  auto fired = FireTimerTrigger();
  if (!fired) fired = FireStatusTrigger();
  if (!fired) fired = FireDataTrigger();
  return fired.value_or(false);
}

void TZlBaseDispatcher::FillDispatchRing() {
  {
    std::unique_lock dispatch(dispatchLock_);
    if (!dispatchRing_.Allocated()) return;
    // When the ring is full, the data stays in the input queue until room is freed.
    if (dispatchRing_.Full()) {
      dispatch.unlock();
      static constexpr std::string_view kFull = "Dispatch buffer full.";
      Log(TLogKind::Dispatch, TLogSubkind::Status, 0,
          {reinterpret_cast<const uint8_t*>(kFull.data()), kFull.size()});
      return;
    }
    // Each data buffer at the head of the queue in turn, up to a status buffer or a full ring,
    // in at most two pieces each: up to the end of the ring, then from its start.
    for (int32_t wanted; (wanted = std::min(InputQueued(), dispatchRing_.Room())) > 0;) {
      for (int piece = 0; piece < 2 && wanted > 0; ++piece) {
        // A wrap splits a read in two: with 100 bytes of room and 30 up to the ring's end, the
        // first piece is 30 and the second 70.
        int32_t part = std::min(wanted, dispatchRing_.ContiguousRoom());
        uint8_t* head = dispatchRing_.HeadPointer();
        // A failed read counts as 0 bytes and ends the filling.
        int32_t got = std::max(ReadDevice(head, part), 0);
        if (got == 0) return;
        dispatchRing_.Commit(got);
        received_ += static_cast<uint64_t>(got);
        wanted -= got;
        Log(TLogKind::Dispatch, TLogSubkind::ReadCom, static_cast<uint32_t>(got),
            {head, static_cast<size_t>(got)});
      }
    }
  }
}

}  // namespace portlib
