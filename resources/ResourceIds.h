#pragma once
// Resource numbers shared by the resource script and the layouts.
#define IDI_VISTREL 1
#define IDB_PICTURE1 101
#define IDB_ABOUT 102
// Packed pictures (RCDATA). The pictures drawn again for 120, 144 and 192 DPI: the 96-DPI number plus 100, 200 and 300.
#define IDB_PICTURE1_120 201
#define IDB_ABOUT_120 202
#define IDB_PICTURE1_144 301
#define IDB_ABOUT_144 302
#define IDB_PICTURE1_192 401
#define IDB_ABOUT_192 402
