#include "platform/system/LoadedLibrary.h"

#include "platform/system/LibraryLoader.h"

#include <gtest/gtest.h>

namespace platform::system {
namespace {

using Cosine = double (*)(double);

// A library of one function, made as the platform's libraries are; the file and the function name are the
// template's arguments, so that each case is a library of its own.
template <const char* File, const char* Function>
class OneFunctionLibrary : public LoadedLibrary<OneFunctionLibrary<File, Function>> {
public:
    Cosine function = nullptr;
    static inline int made = 0;

private:
    friend class LoadedLibrary<OneFunctionLibrary>;
    OneFunctionLibrary() {
        ++made;
        LibraryLoader library(File);
        library.bind(Function, function);
        this->m_error = library.error();
    }
};

constexpr char mathLibrary[] = "libm.so.6";
constexpr char missingLibrary[] = "libquorvent-missing.so.0";
constexpr char cosine[] = "cos";
constexpr char missingFunction[] = "no_such_function";

TEST(LoadedLibrary, IsMadeOnceOnFirstUseWithItsFunctions) {
    using Math = OneFunctionLibrary<mathLibrary, cosine>;
    EXPECT_EQ(Math::made, 0);
    const Math* math = Math::get();
    ASSERT_NE(math, nullptr) << Math::error();
    EXPECT_DOUBLE_EQ(math->function(0.0), 1.0);
    EXPECT_TRUE(Math::error().empty());
    EXPECT_EQ(Math::get(), math);
    EXPECT_EQ(Math::made, 1);
}

// What a feature gets when its library cannot be used: no library, and the reason to give in its own error.
TEST(LoadedLibrary, IsNoneWithTheReasonWhenTheFileOrAFunctionIsMissing) {
    using Missing = OneFunctionLibrary<missingLibrary, cosine>;
    EXPECT_EQ(Missing::get(), nullptr);
    EXPECT_EQ(Missing::error(), "libquorvent-missing.so.0: cannot open shared object file: No such file or directory");
    EXPECT_EQ(Missing::get(), nullptr);
    EXPECT_EQ(Missing::made, 1);

    using Incomplete = OneFunctionLibrary<mathLibrary, missingFunction>;
    EXPECT_EQ(Incomplete::get(), nullptr);
    EXPECT_EQ(Incomplete::error(), "libm.so.6 has no no_such_function");
}

} // namespace
} // namespace platform::system
