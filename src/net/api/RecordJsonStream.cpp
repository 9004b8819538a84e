/*
 * Reads a record straight from JSON text, without building a document tree first. ReadStream runs
 * Boost.JSON's basic_parser over the text; the parser reports each piece to StreamHandler, which
 * passes it to the sink of the value being read. Sinks set up the frame of a child when a key or
 * list element starts, and the handler clears that frame when the child ends. A ConversionError
 * thrown by a sink stops the parse, gets its path from the open frames and leaves ReadStream as a
 * ParseException.
 */
#include "net/api/RecordJsonStream.h"

#include <boost/json/basic_parser_impl.hpp>

#include <optional>
#include <system_error>

namespace RecordJson::Detail {

// Hands each child to another SkipSink, so everything below a skipped container is skipped as
// well, however deeply it nests.
void SkipSink::Element(Frame& child, std::size_t) {
    child.Emplace<SkipSink>(Frame::Step::Index, {});
}

void SkipSink::Member(std::string_view, Frame& child) {
    child.Emplace<SkipSink>(Frame::Step::Member, {});
}

// A flag has no empty value, so null fails here just as it does in Detail::Read.
void FlagElementSink::Null() {
    Fail(ExpectedShape<bool>(), boost::json::value(nullptr));
}
void FlagElementSink::Scalar(const boost::json::value& scalar) {
    // std::vector<bool> gives no reference to an element, so the flag is read into a local and
    // appended. Read throws for a number, which leaves the list unchanged.
    bool flag = false;
    Read(scalar, flag);
    _list->push_back(flag);
}
void FlagElementSink::Text(std::string_view text) {
    FailText(ExpectedShape<bool>(), text);
}
void FlagElementSink::BeginArray() {
    FailArray(ExpectedShape<bool>());
}
void FlagElementSink::BeginObject() {
    FailObject(ExpectedShape<bool>());
}

void FailText(std::string_view expected, std::string_view text) {
    Fail(expected, boost::json::string(text));
}
void FailArray(std::string_view expected) {
    // The empty array only stands for the kind: the message says "a list" whatever the contents,
    // which have not been parsed yet at this point.
    Fail(expected, boost::json::array());
}
void FailObject(std::string_view expected) {
    Fail(expected, boost::json::object());
}

namespace {

// The parser's handler: keeps one frame per open container and routes each event to the
// sink of the value it belongs to.
class StreamHandler {
public:
    // basic_parser requires these four limits from its handler; the largest size_t means that none
    // of them restricts the input in practice.
    static constexpr std::size_t max_object_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_array_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_key_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_string_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t MaxDepth = 64;  // beyond the parser's own limit
    static constexpr std::string_view RecordShape = "a record (an object)";

    // Frame 0 belongs to the top record. The vector gets its full size here and never grows, so
    // references to frames and sinks stay valid while children are set up.
    explicit StreamHandler(Sink& root) : _frames(MaxDepth + 2) { _frames[0].sink = &root; }

    std::optional<ConversionError> Error;

    bool on_document_begin(boost::system::error_code&) { return true; }
    bool on_document_end(boost::system::error_code&) { return true; }
    bool on_array_begin(boost::system::error_code& ec) {
        return Guard(ec, [&] {
            // At depth -1 the value is the document itself, which must be an object.
            if (_depth < 0) FailArray(RecordShape);
            // BeginArray runs before Enter so that a sink refusing a list fails while _depth + 1
            // still names this value, giving the right path.
            Next().BeginArray();
            Enter(true);
        });
    }
    bool on_array_end(std::size_t, boost::system::error_code&) { return Leave(); }
    bool on_object_begin(boost::system::error_code& ec) {
        return Guard(ec, [&] {
            Next().BeginObject();
            Enter(false);
        });
    }
    bool on_object_end(std::size_t, boost::system::error_code&) { return Leave(); }
    bool on_string_part(std::string_view part, std::size_t, boost::system::error_code&) {
        _text.append(part);
        return true;
    }
    bool on_string(std::string_view last, std::size_t, boost::system::error_code& ec) {
        return Guard(ec, [&] {
            // Boost.JSON may deliver one string in several parts. The pieces are joined only in
            // that case; a string that arrives whole is passed on without a copy.
            if (!_text.empty()) {
                _text.append(last);
                last = _text;
            }
            if (_depth < 0) FailText(RecordShape, last);
            Next().Text(last);
            _text.clear();
            Done();
        });
    }
    bool on_key_part(std::string_view part, std::size_t, boost::system::error_code&) {
        _key.append(part);
        return true;
    }
    bool on_key(std::string_view last, std::size_t, boost::system::error_code& ec) {
        return Guard(ec, [&] {
            if (_key.empty()) {
                // Prepares the slot for the value that follows this key; Next then finds the sink
                // there when the value starts.
                Container().Member(last, _frames[_depth + 1]);
            } else {
                _key.append(last);
                Container().Member(_key, _frames[_depth + 1]);
                _key.clear();
            }
        });
    }
    // Digits are ignored because the finished number arrives in on_int64, on_uint64 or on_double.
    bool on_number_part(std::string_view, boost::system::error_code&) { return true; }
    bool on_int64(std::int64_t v, std::string_view, boost::system::error_code& ec) { return OnScalar(v, ec); }
    bool on_uint64(std::uint64_t v, std::string_view, boost::system::error_code& ec) {
        return OnScalar(v, ec);
    }
    bool on_double(double v, std::string_view, boost::system::error_code& ec) { return OnScalar(v, ec); }
    bool on_bool(bool v, boost::system::error_code& ec) { return OnScalar(v, ec); }
    bool on_null(boost::system::error_code& ec) {
        return Guard(ec, [&] {
            if (_depth < 0) Fail(RecordShape, boost::json::value(nullptr));
            Next().Null();
            Done();
        });
    }
    // The default parse options reject comments, but the parser still needs these two handlers in
    // order to compile.
    bool on_comment_part(std::string_view, boost::system::error_code&) { return true; }
    bool on_comment(std::string_view, boost::system::error_code&) { return true; }

private:
    template <class V>
    bool OnScalar(V v, boost::system::error_code& ec) {
        return Guard(ec, [&] {
            // Wrapped as a JSON value so that sinks can apply the same Read functions and messages
            // as the tree conversion.
            const boost::json::value scalar(v);
            if (_depth < 0) Fail(RecordShape, scalar);
            Next().Scalar(scalar);
            Done();
        });
    }
    template <class F>
    bool Guard(boost::system::error_code& ec, F&& step) {
        try {
            step();
            return true;
        } catch (ConversionError& error) {
            // The path must be taken now, while the frames still describe where the parse stopped.
            // Returning false with ec set is how a handler halts the parser; exceptions of other
            // types pass through.
            AddPath(error);
            Error = std::move(error);
            ec = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
    }

    Sink& Container() { return *_frames[_depth].sink; }
    // The sink of the value that starts now; for a list, its next element.
    Sink& Next() {
        if (_depth >= 0 && _frames[_depth].isArray) {
            Frame& list = _frames[_depth];
            // The count goes up as the element starts, so the first element gets index 0. Members
            // of an object need no such step, since on_key has already prepared their slot.
            list.sink->Element(_frames[_depth + 1], list.elements++);
        }
        return *_frames[_depth + 1].sink;
    }
    void Enter(bool isArray) {
        ++_depth;
        if (static_cast<std::size_t>(_depth) + 1 >= _frames.size())
            throw ConversionError("the document nests too deep");
        _frames[_depth].isArray = isArray;
        _frames[_depth].elements = 0;
    }
    bool Leave() {
        // Closes the container as a finished value: the child slot goes first, then its own. Frame
        // 0 is left alone because it holds the root sink.
        _frames[_depth + 1].Clear();
        if (_depth > 0) _frames[_depth].Clear();
        --_depth;
        return true;
    }
    void Done() { _frames[_depth + 1].Clear(); }

    void AddPath(ConversionError& error) const {
        std::string path;
        // The slot of the value being read. For missions[3].reward[0].count the open containers
        // reach depth 4, and frames 1 to 5 hold missions, 3, reward, 0 and count.
        const int failing = _depth + 1;
        for (int level = 1; level <= failing && level < static_cast<int>(_frames.size()); ++level) {
            const Frame& frame = _frames[level];
            switch (frame.step) {
                case Frame::Step::Member:
                    path.append(".").append(frame.label);
                    break;
                case Frame::Step::Key:
                    path.append("[\"").append(frame.label).append("\"]");
                    break;
                case Frame::Step::Index:
                    path.append("[").append(std::to_string(frame.index)).append("]");
                    break;
                case Frame::Step::Root:
                    break;
            }
        }
        // A sink may have converted part of the value itself, so any path already in the error
        // lies deeper and goes last.
        error.Path = path + error.Path;
        // Searches from the inside out, so the message names the record that declares the nearest
        // member, not an outer one.
        for (int level = failing; level >= 1 && error.Record.empty(); --level) {
            const Frame& frame = _frames[level];
            if (frame.step == Frame::Step::Member && !frame.record.empty()) {
                error.Record = frame.record;
                error.Member = frame.label;
            }
        }
    }

    std::vector<Frame> _frames;
    // Index of the innermost open container, or -1 outside the top object; the value being read
    // sits one frame further.
    int _depth = -1;
    std::string _text;
    std::string _key;
};

}  // namespace

void ReadStream(std::string_view text, std::string_view recordName, Sink& root) {
    boost::json::basic_parser<StreamHandler> parser(boost::json::parse_options{}, root);
    boost::system::error_code ec;
    // The false says that no more text will follow, so a document cut off midway is reported as an
    // error instead of waiting for more.
    const std::size_t consumed = parser.write_some(false, text.data(), text.size(), ec);
    auto& handler = parser.handler();
    // Checked before ec, which is also set in this case but holds only a general code without the
    // path.
    if (handler.Error) {
        throw ParseException(DescribeFailure(recordName, *handler.Error),
                             std::make_exception_ptr(*handler.Error));
    }
    if (ec) throw ParseException(std::string(recordName) + ": not readable JSON: " + ec.message());
    // The parser stops after one complete document, so a second one, as in {} {}, shows up as text
    // not consumed.
    if (!parser.done() || consumed != text.size())
        throw ParseException(std::string(recordName) + ": not readable JSON: text after the document");
}

}  // namespace RecordJson::Detail
