/*
 * Turns a caught exception into a type name, a message and an optional inner exception, from which
 * LogLine builds one line of log text.
 */
#include "core/ExceptionInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "net/api/ParseException.h"

std::string ExceptionInfo::ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments may hold "::" of their own; the namespace ends before them.
    const std::size_t templateStart = name.find('<');
    // For "a::B<c::D>" the search starts at index 4 and goes backwards, finds the "::" at 1 and
    // leaves "B<c::D>".
    const std::size_t separator = name.rfind("::", templateStart);
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

ExceptionInfo ExceptionInfo::Of(const std::exception_ptr& error) {
    ExceptionInfo info;
    if (!error) return info;
    try {
        // Rethrowing is the way to reach the type; the first matching handler wins, so the general
        // ones stand last.
        std::rethrow_exception(error);
    } catch (const WorldConfigException& e) {
        info = {ShortTypeName(typeid(e)), e.what(), e.InnerException()};
    } catch (const ParseException& e) {
        info = {ShortTypeName(typeid(e)), e.what(), e.InnerException()};
    } catch (const std::exception& e) {
        info = {ShortTypeName(typeid(e)), e.what(), nullptr};
    } catch (...) {
        info = {"unknown exception", "", nullptr};
    }
    return info;
}

std::string ExceptionInfo::LogLine() const {
    if (!Inner) return Message + "\n";
    // Only one level is written; an inner exception of the inner one is not followed.
    const ExceptionInfo inner = Of(Inner);
    return Message + ": " + inner.TypeName + "=>" + inner.Message + "\n";
}
