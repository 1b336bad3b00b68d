/*
 * Checks how LibraryLoader binds functions by name and reports failure, using the C math library
 * and a file that does not exist. Failures come back as false from bind and as text from error().
 */
#include "platform/system/LibraryLoader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::system {
namespace {

using Cosine = double (*)(double);

TEST(LibraryLoader, BindsTheFunctionsOfALoadedLibrary) {
    LibraryLoader library("libm.so.6");
    Cosine cosine = nullptr;
    ASSERT_TRUE(library.bind("cos", cosine)) << library.error();
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(library.error().empty());
}

// The error keeps the first failure: neither the second missing name nor the later success of
// "cos" replaces it.
TEST(LibraryLoader, NamesTheFirstFunctionMissingAndBindsTheRest) {
    LibraryLoader library("libm.so.6");
    Cosine missing = nullptr;
    Cosine alsoMissing = nullptr;
    Cosine cosine = nullptr;
    EXPECT_FALSE(library.bind("no_such_function", missing));
    EXPECT_FALSE(library.bind("another_missing_function", alsoMissing));
    EXPECT_TRUE(library.bind("cos", cosine));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(library.error(), "libm.so.6 has no no_such_function");
}

TEST(LibraryLoader, GivesTheLoadersReasonForAMissingLibraryAndBindsNothing) {
    // Construction itself reports nothing; the failed load shows in bind and error(), whose text
    // is the dynamic loader's own.
    LibraryLoader library("libquorvent-missing.so.0");
    Cosine cosine = nullptr;
    EXPECT_FALSE(library.bind("cos", cosine));
    EXPECT_EQ(cosine, nullptr);
    EXPECT_EQ(library.error(), "libquorvent-missing.so.0: cannot open shared object file: No such file or directory");
}

} // namespace
} // namespace platform::system
