// Counts of the handles our owners hold and of those the system says the process has; solid brushes by colour.
#include "Gdi.h"

#include <map>

namespace platform {
namespace {
HandleCounts held;
}  // namespace

void CountHeld(HandleKind kind, int delta) { (kind == HandleKind::Gdi ? held.gdi : held.user) += delta; }

HandleCounts HeldHandles() { return held; }

HandleCounts SystemHandles() {
    const HANDLE self = GetCurrentProcess();
    return {static_cast<long>(GetGuiResources(self, GR_GDIOBJECTS)),
            static_cast<long>(GetGuiResources(self, GR_USEROBJECTS))};
}

HBRUSH SolidBrushFor(Colour c) {
    // Few colours ever occur; the brushes live as long as the program.
    static std::map<COLORREF, Brush> brushes;
    const COLORREF ref = ToColorRef(c);
    auto& b = brushes[ref];
    if (!b) b.reset(CreateSolidBrush(ref));
    return b.get();
}

}  // namespace platform
