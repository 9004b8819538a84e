#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

#include "net/api/BaseResponse.h"
#include "rx/Observer.h"

// Converts the answers of one call into records on the worker pool and hands them to the
// call's observer on the main thread in the order the answers arrived, however the
// workers finish. A failure is delivered after the records that came before it.
class OrderedRecordDelivery : public std::enable_shared_from_this<OrderedRecordDelivery> {
public:
    using Record = std::shared_ptr<BaseResponse>;
    using Parser = std::function<Record(const boost::json::value&)>;

    explicit OrderedRecordDelivery(rx::Observer<Record> observer);

    // Main thread. With `last` the stream completes after this record.
    void Convert(boost::json::value data, Parser parser, bool last);
    // Main thread.
    void Fail(std::exception_ptr error);

private:
    struct Slot {
        bool ready = false;
        bool last = false;
        Record record;
        std::exception_ptr error;
    };

    void Fill(std::uint64_t index, Record record, std::exception_ptr error);
    void Drain();

    rx::Observer<Record> _observer;
    std::deque<Slot> _slots;
    std::uint64_t _firstIndex = 0;  // the index of _slots.front()
    bool _ended = false;
};
