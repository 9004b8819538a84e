#include "net/OrderedRecordDelivery.h"

#include "net/ParseWorkerPool.h"

OrderedRecordDelivery::OrderedRecordDelivery(rx::Observer<Record> observer)
    : _observer(std::move(observer)) {}

void OrderedRecordDelivery::Convert(boost::json::value data, Parser parser, bool last) {
    if (_ended) return;
    const std::uint64_t index = _firstIndex + _slots.size();
    _slots.push_back(Slot{false, last, nullptr, nullptr});
    // The worker holds the delivery until its result is posted, and hands its hold to the
    // posted action, so the delivery is always released on the main thread.
    ParseWorkerPool::Instance().Run(
        [self = shared_from_this(), index, data = std::move(data), parser = std::move(parser)]() mutable {
            Record record;
            std::exception_ptr error;
            try {
                record = parser(data);
            } catch (...) {
                error = std::current_exception();
            }
            // The error is moved too: the worker keeps no share of what the main thread reads.
            ParseWorkerPool::PostToMainThread(
                [self = std::move(self), index, record = std::move(record),
                 error = std::move(error)]() mutable { self->Fill(index, std::move(record), error); });
        });
}

void OrderedRecordDelivery::Fail(std::exception_ptr error) {
    if (_ended) return;
    _slots.push_back(Slot{true, true, nullptr, error});
    Drain();
}

void OrderedRecordDelivery::Fill(std::uint64_t index, Record record, std::exception_ptr error) {
    if (_ended || index < _firstIndex || index - _firstIndex >= _slots.size()) return;
    Slot& slot = _slots[index - _firstIndex];
    slot.ready = true;
    slot.record = std::move(record);
    slot.error = error;
    Drain();
}

void OrderedRecordDelivery::Drain() {
    // Keeps this alive should the observer drop the last handle while it is called.
    auto self = shared_from_this();
    while (!_ended && !_slots.empty() && _slots.front().ready) {
        Slot slot = std::move(_slots.front());
        _slots.pop_front();
        ++_firstIndex;
        if (slot.error) {
            _ended = true;
            _slots.clear();
            _observer.OnError(slot.error);
            return;
        }
        _observer.OnNext(slot.record);
        if (slot.last) {
            _ended = true;
            _slots.clear();
            _observer.OnCompleted();
            return;
        }
    }
}
