// Client sizes in a container's scale.
#include "Container.h"

#include "Window.h"

namespace platform {

double Container::ScaleWidth() const { return ClientRect(containerWindow()).right / pixelsPerUnitX(); }
double Container::ScaleHeight() const { return ClientRect(containerWindow()).bottom / pixelsPerUnitY(); }

}  // namespace platform
