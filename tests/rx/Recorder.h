/*
 * Turns what a stream delivers into one line of text that a test can compare as a whole. A
 * Recorder subscribes handlers that append to its line, using Show for values and MessageOf for
 * errors; Record does so in one call, for streams that deliver while Subscribe runs.
 */
#pragma once

#include <exception>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "rx/Observable.h"

namespace rx::test {

// The error must not be null, since rethrowing is how its text is read.
inline std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "?";
    }
}

template <class T>
std::string Show(const T& value) {
    if constexpr (std::is_same_v<T, Unit>) {
        return "u";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (requires(std::ostream & os) { os << value; }) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        std::string out = "[";
        // The opening bracket counts as one character, so the comma starts with the second
        // element: 1 and 2 give [1,2].
        for (const auto& v : value) out += (out.size() > 1 ? "," : "") + Show(v);
        return out + "]";
    }
}

// Writes every notification of a stream into one line: values, "E:<message>" for an
// error and "C" for completion, separated by spaces.
template <class T>
class Recorder {
public:
    Disposable SubscribeTo(const Observable<T>& source) {
        // The handlers hold this, so the recorder must outlive the subscription and stay at its
        // address.
        return source.Subscribe([this](const T& v) { Write(Show(v)); },
                                [this](std::exception_ptr e) { Write("E:" + MessageOf(e)); },
                                [this] { Write("C"); });
    }

    void Write(const std::string& entry) { _line += (_line.empty() ? "" : " ") + entry; }
    const std::string& Line() const { return _line; }
    void Reset() { _line.clear(); }

private:
    std::string _line;
};

template <class T>
std::string Record(const Observable<T>& source) {
    Recorder<T> recorder;
    recorder.SubscribeTo(source);
    return recorder.Line();
}

}  // namespace rx::test
