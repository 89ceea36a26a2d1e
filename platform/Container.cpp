// Client sizes in a container's scale, read from the system: the scale stands beneath the window
// classes and needs nothing of them.
#include "Container.h"

namespace platform {
namespace {
RECT ClientOf(HWND h) {
    RECT r{};
    if (h) GetClientRect(h, &r);
    return r;
}
}  // namespace

double Container::ScaleWidth() const { return ClientOf(containerWindow()).right / pixelsPerUnitX(); }
double Container::ScaleHeight() const { return ClientOf(containerWindow()).bottom / pixelsPerUnitY(); }

}  // namespace platform
