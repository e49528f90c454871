// System metrics: the sizes of a classic desktop of 1024 × 768 pixels, fixed so that
// every window looks the same on every host.
#include <windows.h>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

}  // namespace

// GetSystemMetrics: the size or setting named by an SM_* index; 0 for any other index.
int WINAPI GetSystemMetrics(int nIndex) {
    switch (nIndex) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXVIRTUALSCREEN:
            return kScreenWidth;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
            return kScreenHeight;
        case SM_CYFULLSCREEN:
            return kScreenHeight - 19;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYCAPTION:
        case SM_CYMENU:
            return 19;
        case SM_CXBORDER:
        case SM_CYBORDER:
        case SM_CXFOCUSBORDER:
        case SM_CYFOCUSBORDER:
        case SM_CMONITORS:
        case SM_MOUSEPRESENT:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 4;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSIZE:
        case SM_CYSIZE:
        case SM_CXMENUSIZE:
        case SM_CYMENUSIZE:
            return 18;
        case SM_CYSMCAPTION:
        case SM_CYSMSIZE:
            return 15;
        case SM_CXSMSIZE:
            return 12;
        case SM_CXMIN:
        case SM_CXMINTRACK:
            return 112;
        case SM_CYMIN:
        case SM_CYMINTRACK:
            return 27;
        case SM_CXICONSPACING:
        case SM_CYICONSPACING:
            return 75;
        case SM_CXMAXIMIZED:
            return kScreenWidth + 2 * 4;
        case SM_CYMAXIMIZED:
            return kScreenHeight + 2 * 4;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 13;
        case SM_CMOUSEBUTTONS:
            return 3;
        case SM_SWAPBUTTON:
        default:
            return 0;
    }
}

// SystemParametersInfoW: SPI_GETWORKAREA is the whole screen (there is no task bar).
BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT /*uiParam*/, PVOID pvParam,
                                  UINT /*fWinIni*/) {
    switch (uiAction) {
        case SPI_GETWORKAREA:
            if (!pvParam) break;
            *static_cast<RECT*>(pvParam) = RECT{0, 0, kScreenWidth, kScreenHeight};
            return TRUE;
        default:
            break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
