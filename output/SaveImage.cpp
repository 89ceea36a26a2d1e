#include "app/frmCapture.h"
#include "output/frmFile.h"
#include "platform/BmpFile.h"
#include "platform/Error.h"
#include "platform/Runtime.h"
#include "resources/Texts.h"

using namespace platform;

// Save As: asks for a path, writes the whole picture or the selection's inside there as BMP, and
// resets the selection whatever came of it.
void frmCapture::SaveImage() {
    cmdSave.SetTag(L"");
    Load<frmFile>().Show(kModal);
    const std::wstring path = cmdSave.Tag();
    if (!path.empty()) {
        auto report = [&](const std::wstring& description) {
            Beep();
            MsgBox(texts::CannotWrite(path, description), MB_ICONEXCLAMATION);
        };
        try {
            if (chkAll.Value() == kChecked) {
                SavePicture(picDisplay.Image(), path);
            } else {
                CutSelection();
                if (picBuffer.ScaleWidth() <= 0 || picBuffer.ScaleHeight() <= 0)
                    throw RuntimeError(texts::SelectionHasNoInside(static_cast<long>(picBuffer.ScaleWidth()),
                                                                   static_cast<long>(picBuffer.ScaleHeight())));
                SavePicture(picBuffer.Image(), path);
                picBuffer.SetPicture(Picture::Empty());
                picBuffer.SetAutoRedraw(false);
            }
        } catch (...) {  // whatever went wrong, the user hears of it and the selection is reset
            report(CurrentErrorDescription());
        }
    }
    ResetSelection();
}
