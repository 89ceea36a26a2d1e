// Saving a 3840x2160 picture as BMP beside writing the same number of bytes to a file raw, from a
// buffer already in memory: what packing the pixels and keeping an existing file safe cost. Both
// are timed for a new file and for replacing one, in turns, so that the disk's writing back of
// earlier runs weighs on both alike.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "platform/Bitmap.h"
#include "platform/BmpFile.h"

namespace {
double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MedianOf(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
}  // namespace

VISTREL_BENCH(SaveBmp) {
    const int w = 3840, h = 2160;
    auto bitmap = std::make_shared<platform::Bitmap>(w, h);
    if (bitmap->empty()) {
        std::printf("SaveBmp: no %dx%d bitmap could be made\n", w, h);
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap->row(y)[x] = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
    const platform::Picture picture(bitmap);

    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    const std::wstring saved = std::wstring(dir) + L"vistrel-bench-save.bmp";
    const std::wstring raw = std::wstring(dir) + L"vistrel-bench-raw.bin";
    const size_t bytes = 54 + ((static_cast<size_t>(w) * 3 + 3) & ~size_t{3}) * h;
    const std::vector<char> data(bytes, 0x5a);
    auto save = [&] { platform::SavePicture(picture, saved); };
    auto writeRaw = [&] {
        HANDLE f = CreateFileW(raw.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD done = 0;
        WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &done, nullptr);
        CloseHandle(f);
    };

    for (bool replacing : {false, true}) {
        save();
        writeRaw();
        std::vector<double> ours, baseline;
        for (int i = 0; i < 31; ++i) {
            if (!replacing) DeleteFileW(saved.c_str());
            ours.push_back(Seconds(save));
            if (!replacing) DeleteFileW(raw.c_str());
            baseline.push_back(Seconds(writeRaw));
        }
        bench::Report(std::string("save 3840x2160 BMP, ") + (replacing ? "replacing a file" : "new file") + " (" +
                          std::to_string(bytes / 1000) + " kB)",
                      MedianOf(ours), MedianOf(baseline), 1.3);
    }
    DeleteFileW(saved.c_str());
    DeleteFileW(raw.c_str());
}
