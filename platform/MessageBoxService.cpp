#include "MessageBoxService.h"
#include <SDL2/SDL_messagebox.h>
#include <cstdio>

namespace Zyl
{

namespace
{

MessageBoxService* gs_pkInstalled = nullptr;

}

MessageBoxService& MessageBoxService::Get ()
{
    static SdlMessageBox s_kDefault;
    return gs_pkInstalled ? *gs_pkInstalled : s_kDefault;
}

void MessageBoxService::Set (MessageBoxService* pkService)
{
    gs_pkInstalled = pkService;
}

void SdlMessageBox::Show (const std::string& rkTitle, const std::string& rkText)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, rkTitle.c_str(), rkText.c_str(),
            nullptr) != 0)
    {
        std::fprintf(stderr, "%s: %s\n", rkTitle.c_str(), rkText.c_str());
    }
}

}
