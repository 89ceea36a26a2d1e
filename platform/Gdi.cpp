#include "Gdi.h"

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

}  // namespace platform
