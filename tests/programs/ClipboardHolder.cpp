// Holds the clipboard open, as another program would, until told to let go.
#include "platform/Win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, L"VistrelTest.Clipboard.Held");
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"VistrelTest.Clipboard.Release");
    if (!held || !release || !OpenClipboard(nullptr)) return 1;
    SetEvent(held);
    WaitForSingleObject(release, 60000);
    CloseClipboard();
    return 0;
}
