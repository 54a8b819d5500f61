// SystemLibrary and LoadedFunctions: a library loaded on first use is usable only when it and
// every function asked for are there, and the reason names what is missing.
#include "platform/runtime/system_library.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tzgm::platform;

namespace {

struct StringFunctions {
    // Taking the type from the <cstring> declaration keeps the pointer's signature in step with
    // it; the operand of decltype is never evaluated.
    decltype(&::strlen) length;
};

TEST(SystemLibraryTest, UsableOnlyWithTheLibraryAndEveryFunction) {
    struct Case {
        const char* file;
        const char* function;
        const char* why;
    };
    // The last row asks for a function that does exist elsewhere, so its reason must name the file
    // that failed to load, even though bind is still called afterwards.
    const Case cases[] = {
        {"libc.so.6", "strlen", ""},
        {"libc.so.6", "tzgm_no_such_function", "the C library has no tzgm_no_such_function"},
        {"libtzgm-no-such-library.so.0", "strlen",
         "the C library (libtzgm-no-such-library.so.0) cannot be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        SystemLibrary library(c.file, QStringLiteral("the C library"));
        // Starts the pointer at null, so a non-null value after bind can only have come from bind.
        StringFunctions f{};
        library.bind(f.length, c.function);
        EXPECT_EQ(library.why(), QString::fromLatin1(c.why));
        EXPECT_EQ(library.ok(), library.why().isEmpty());
        EXPECT_EQ(f.length != nullptr, library.ok());
    }
}

TEST(SystemLibraryTest, FunctionsAreBoundOnceAndAMissingOneSaysWhy) {
    int binds = 0;
    // Counts its own runs through the captured reference, which is how the test tells a reused
    // table from one bound again.
    const auto bindAll = [&binds](SystemLibrary& library, StringFunctions& f) {
        ++binds;
        library.bind(f.length, "strlen");
    };
    const StringFunctions* first =
        LoadedFunctions<StringFunctions>("libc.so.6", "the C library", bindAll, nullptr);
    const StringFunctions* second =
        LoadedFunctions<StringFunctions>("libc.so.6", "the C library", bindAll, nullptr);
    // Fatal on null, because first is called through below.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(binds, 1);
    EXPECT_EQ(first->length("mouse"), 5u);

    QString why;
    // Same struct and library as above but another binding function: the result must be null, not
    // the table already bound.
    const StringFunctions* missing = LoadedFunctions<StringFunctions>(
        "libc.so.6", "the C library",
        [](SystemLibrary& library, StringFunctions& f) { library.bind(f.length, "tzgm_none"); },
        &why);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(why, QStringLiteral("the C library has no tzgm_none"));
}

} // namespace
