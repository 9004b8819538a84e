/*
 * Checks that TypeName gives the fully qualified name and that ShortTypeName strips only the outer
 * namespaces: Box<outer::inner::Probe> keeps those of its argument, and int, having none, comes
 * back unchanged.
 */
#include "engine/core/TypeName.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace outer::inner {
struct Probe {};
template <class T>
struct Box {};
}  // namespace outer::inner

namespace {

TEST(TypeNameTest, ShortNamesDropTheNamespacesButKeepThoseOfTemplateArguments) {
    EXPECT_EQ(engine::TypeName(typeid(outer::inner::Probe)), "outer::inner::Probe");
    EXPECT_EQ(engine::ShortTypeName(typeid(outer::inner::Probe)), "Probe");
    EXPECT_EQ(engine::ShortTypeName(typeid(outer::inner::Box<outer::inner::Probe>)), "Box<outer::inner::Probe>");
    EXPECT_EQ(engine::ShortTypeName(typeid(int)), "int");
}

}  // namespace
