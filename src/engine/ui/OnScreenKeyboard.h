#pragma once

#include <memory>
#include <string>

namespace engine {

// The phone's on-screen keyboard, headless: opening it gives a handle that the game
// polls each frame; the device (a test) finishes it with Done or Cancel through
// Current(). One keyboard is open at a time; opening another closes the first as lost.
class OnScreenKeyboard {
public:
    enum class Type {
        Default,
        ASCIICapable,
        NumbersAndPunctuation,
        URL,
        NumberPad,
        PhonePad,
        NamePhonePad,
        EmailAddress
    };
    enum class Status { Visible, Done, Canceled, LostFocus };

    struct Options {
        Type type = Type::Default;
        bool autocorrection = true;
        bool multiline = false;
        bool secure = false;
        std::string placeholder;
    };

    static std::shared_ptr<OnScreenKeyboard> Open(std::string text, Options options);
    static std::shared_ptr<OnScreenKeyboard> Open(std::string text) {
        return Open(std::move(text), Options{});
    }
    // The keyboard that is open, or null.
    static std::shared_ptr<OnScreenKeyboard> Current();
    static bool isSupported();
    // Desktop builds have none; tests and phone builds say so.
    static void SetSupported(bool supported);

    const std::string& text() const { return _text; }
    // What the player has typed so far (the device sets it).
    void SetText(std::string text);
    Status status() const { return _status; }
    bool active() const { return _status == Status::Visible; }
    bool done() const { return _status == Status::Done; }
    bool wasCanceled() const { return _status == Status::Canceled; }
    const Options& options() const { return _options; }

    // The device's side: the player confirmed (with the final text) or dismissed it.
    void Done(std::string text);
    void Cancel();

    OnScreenKeyboard(std::string text, Options options)
        : _text(std::move(text)), _options(std::move(options)) {}

private:
    std::string _text;
    Options _options;
    Status _status = Status::Visible;
};

}  // namespace engine
