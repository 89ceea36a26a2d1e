/*
 * Connects the OK button to a handler that unloads the form.
 */
#include "app/frmAbout.h"

frmAbout::frmAbout() : Form(L.form) { cmdOK.Click = [this] { cmdOK_Click(); }; }

void frmAbout::cmdOK_Click() { Unload(); }
