// Saving a 3840x2160 picture as BMP beside the floor for the same work: reading the 32-bit pixels
// once and writing the file's bytes once (a memory copy of the pixels, then a raw write of the
// file's size from memory, flushed to the disk, as a save reports success only then). Replacing a file is held against the raw bytes written to a temporary
// file beside it, flushed to the disk and moved over the old one, as a safe save must do. Ours and
// the floor run in turns, so that the disk's writing back of earlier runs weighs on both alike.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "platform/Bitmap.h"
#include "platform/BmpFile.h"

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
    const std::wstring rawTemp = raw + L".tmp";
    const size_t pixels = static_cast<size_t>(w) * h * 4;
    const size_t bytes = 54 + ((static_cast<size_t>(w) * 3 + 3) & ~size_t{3}) * h;
    std::vector<char> copy(pixels), data(bytes, 0x5a);
    auto save = [&] { platform::SavePicture(picture, saved); };
    auto writeRaw = [&](const std::wstring& name) {
        std::memcpy(copy.data(), bitmap->bits(), pixels);
        HANDLE f = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD done = 0;
        WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &done, nullptr);
        FlushFileBuffers(f);
        CloseHandle(f);
    };
    auto floorNew = [&] { writeRaw(raw); };
    // A replace puts the new file on the disk before it takes the old one's place.
    auto floorReplace = [&] {
        writeRaw(rawTemp);
        MoveFileExW(rawTemp.c_str(), raw.c_str(), MOVEFILE_REPLACE_EXISTING);
    };

    const std::string size = std::to_string(bytes / 1000) + " kB";
    for (bool replacing : {false, true}) {
        save();
        floorNew();
        std::vector<double> ours, floor;
        for (int i = 0; i < 21; ++i) {
            if (!replacing) DeleteFileW(saved.c_str());
            ours.push_back(bench::Seconds(save));
            if (!replacing) DeleteFileW(raw.c_str());
            floor.push_back(bench::Seconds(replacing ? std::function<void()>(floorReplace) : floorNew));
        }
        if (replacing)
            bench::Report("save-replace", "save 3840x2160 BMP over an existing file (" + size + ")",
                          bench::MedianOf(ours), "copy pixels + raw write to a temp file, flush, move over", bench::MedianOf(floor),
                          1.3);
        else
            bench::Report("save-new", "save 3840x2160 BMP, new file (" + size + ")", bench::MedianOf(ours),
                          "copy pixels + raw write of the same size, flush", bench::MedianOf(floor), 1.3);
    }
    DeleteFileW(saved.c_str());
    DeleteFileW(raw.c_str());
}
