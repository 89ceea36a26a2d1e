#pragma once
#include <string>

#include "platform/Controls.h"
#include "platform/FileLists.h"
#include "resources/Layouts.h"

// The Save-As dialog: builds a path from a drive, a directory and a BMP file name, or takes a typed
// one, and hands it to the main window's save-path slot (cmdSave's Tag) when the user accepts it.
// It creates nothing and checks nothing on the path.
class frmFile : public platform::Form {
public:
    frmFile();

    static constexpr const layout::FrmFile& L = layout::frmFile;
    platform::Label lblMsg1{*this, L.lblMsg1};
    platform::DriveListBox drvFile{*this, L.drvFile};
    platform::DirListBox DirFile{*this, L.DirFile};
    platform::FileListBox filFile{*this, L.filFile};
    platform::CommandButton cmdOK{*this, L.cmdOK};
    platform::TextBox txtFile{*this, L.txtFile};
    platform::CommandButton cmdCancel{*this, L.cmdCancel};
    platform::Label Label1{*this, L.Label1};

    // Events
    void Form_Load() override;
    void drvFile_Change();
    void DirFile_Change();
    void filFile_Click();
    void filFile_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    // The directory list's path with one separator after it; a drive root has its own.
    std::wstring DirectoryPrefix() const;
    // While the drive change puts the previous drive back, a failure of that nested run has been reported already.
    bool restoringDrive_ = false;
};
