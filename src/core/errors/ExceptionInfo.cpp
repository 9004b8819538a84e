/*
 * Rethrows a captured exception to learn its type, message and cause, then prints it with one
 * level of cause; a cause of that cause is not printed.
 */
#include "core/errors/ExceptionInfo.h"

#include "engine/core/TypeName.h"
#include "net/api/ParseException.h"

ExceptionInfo ExceptionInfo::Of(const std::exception_ptr& error) {
    ExceptionInfo info;
    if (!error) return info;
    try {
        // WorldConfigException is itself a std::exception, so its handler must stand before the
        // general one or its cause would be lost.
        std::rethrow_exception(error);
    } catch (const WorldConfigException& e) {
        info = {engine::ShortTypeName(typeid(e)), e.what(), e.InnerException()};
    } catch (const ParseException& e) {
        info = {engine::ShortTypeName(typeid(e)), e.what(), e.InnerException()};
    } catch (const std::exception& e) {
        info = {engine::ShortTypeName(typeid(e)), e.what(), nullptr};
    } catch (...) {
        info = {"unknown exception", "", nullptr};
    }
    return info;
}

std::string ExceptionInfo::LogLine() const {
    if (!Inner) return Message + "\n";
    const ExceptionInfo inner = Of(Inner);
    return Message + ": " + inner.TypeName + "=>" + inner.Message + "\n";
}
