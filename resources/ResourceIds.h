#pragma once
// Resource numbers shared by the resource script and the layouts.
#define IDI_VISTREL 1
#define IDB_PICTURE1 101
#define IDB_ABOUT 102
