#include "platform/system/SdlLibrary.h"

#include <gtest/gtest.h>

namespace platform::system {
namespace {

TEST(SdlLibrary, IsLoadedOnFirstUseWithEveryFunctionTheProgramCalls) {
    const SdlLibrary* sdl = SdlLibrary::get();
    ASSERT_NE(sdl, nullptr) << SdlLibrary::error();
    EXPECT_TRUE(SdlLibrary::error().empty());
    for (const bool bound : {sdl->GetError != nullptr,
                             sdl->InitSubSystem != nullptr,
                             sdl->QuitSubSystem != nullptr,
                             sdl->WasInit != nullptr,
                             sdl->SetHintWithPriority != nullptr,
                             sdl->ResetHint != nullptr,
                             sdl->GetCurrentVideoDriver != nullptr,
                             sdl->CreateWindow != nullptr,
                             sdl->DestroyWindow != nullptr,
                             sdl->GetWindowSurface != nullptr,
                             sdl->UpdateWindowSurface != nullptr,
                             sdl->UpdateWindowSurfaceRects != nullptr,
                             sdl->CreateRGBSurfaceWithFormatFrom != nullptr,
                             sdl->FreeSurface != nullptr,
                             sdl->SetSurfaceBlendMode != nullptr,
                             sdl->FillRect != nullptr,
                             sdl->MapRGB != nullptr,
                             sdl->UpperBlit != nullptr,
                             sdl->UpperBlitScaled != nullptr,
                             sdl->PollEvent != nullptr,
                             sdl->StartTextInput != nullptr,
                             sdl->GetDefaultCursor != nullptr,
                             sdl->CreateSystemCursor != nullptr,
                             sdl->SetCursor != nullptr,
                             sdl->FreeCursor != nullptr,
                             sdl->DisableScreenSaver != nullptr,
                             sdl->EnableScreenSaver != nullptr,
                             sdl->RWFromConstMem != nullptr,
                             sdl->RWclose != nullptr}) {
        EXPECT_TRUE(bound);
    }
    EXPECT_EQ(SdlLibrary::get(), sdl);
}

// The functions are the library the tests link: one SDL in the process, whichever way it is called.
TEST(SdlLibrary, CallsTheSameSdlTheProcessLinks) {
    const SdlLibrary* sdl = SdlLibrary::get();
    ASSERT_NE(sdl, nullptr) << SdlLibrary::error();
    EXPECT_EQ(sdl->WasInit, &::SDL_WasInit);
    ::SDL_SetError("set through the linked library");
    EXPECT_STREQ(sdl->GetError(), "set through the linked library");
}

} // namespace
} // namespace platform::system
