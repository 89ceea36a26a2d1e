// The program as it starts, run by a scripted user, for whole-process timings from outside:
//   vistrel_scripted shown REPORT               ends as soon as the main window has been shown and painted
//   vistrel_scripted capture-save BMP REPORT    then captures, saves the whole picture to BMP and exits
// Both end through the File menu's Exit and write into REPORT the process's peak memory and the
// moment the window stood shown and painted.
#include <cstdio>
#include <string>

#include "app/frmCapture.h"
// After the Windows headers, which it needs.
#include <psapi.h>

#include "bench/ScriptedUser.h"
#include "bench/process/ShownAt.h"
#include "platform/Program.h"
#include "platform/Runtime.h"
#include "resources/Layouts.h"

namespace {
std::wstring mode, bmp;
std::string steps;
long long shownAt = 0;

// The working set now and its peak so far, after one step of the run.
void Step(const char* name) {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc));
    char line[160];
    std::snprintf(line, sizeof(line), "step %s %lu %lu\n", name, static_cast<unsigned long>(pmc.WorkingSetSize),
                  static_cast<unsigned long>(pmc.PeakWorkingSetSize));
    steps += line;
}

// A timer of no delay falls due once the window has painted and nothing else is pending.
void CALLBACK Act(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    shownAt = bench::UnixMicroseconds();
    frmCapture& f = *platform::Loaded<frmCapture>();
    Step("shown");
    if (mode == L"capture-save") {
        bench::Command(f, f.M_CAPTURE);
        Step("captured");
        bench::SaveAs(f, bmp, [] { Step("dialog"); });
        Step("saved");
    }
    bench::Command(f, f.M_F_EXIT);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The C run time's own split of the command line: the program itself needs no shell32, so
    // neither does its stand-in.
    const int argc = __argc;
    wchar_t** argv = __wargv;
    if (!argv || argc < 3) return 2;
    mode = argv[1];
    const std::wstring report = argv[argc - 1];
    if (mode == L"capture-save" && argc == 4) bmp = argv[2];
    else if (mode != L"shown") return 2;

    // As the program's own entry point does.
    platform::InitApplication(layout::kProgram);
    platform::Load<frmCapture>().Show();
    SetTimer(nullptr, 0, 0, Act);
    platform::RunMessageLoop();

    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc));
    if (FILE* out = _wfopen(report.c_str(), L"w")) {
        std::fprintf(out, "peak_working_set %lu\npeak_private %lu\n", static_cast<unsigned long>(pmc.PeakWorkingSetSize),
                     static_cast<unsigned long>(pmc.PeakPagefileUsage));
        std::fprintf(out, "shown_at_us %lld\n", shownAt);
        std::fputs(steps.c_str(), out);
        std::fclose(out);
    }
    return 0;
}
