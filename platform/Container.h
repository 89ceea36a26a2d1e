#pragma once
// The scale of a form or picture box: what its units are in twips and in its window's pixels.
#include "Design.h"
#include "Win32.h"

namespace platform {

// What controls sit in: a form or a picture box. Positions inside, its client size and the mouse
// positions it reports are in its scale: twips, or its window's pixels at the DPI of the monitor the
// window is on.
class Container {
public:
    virtual ~Container() = default;
    virtual HWND containerWindow() const = 0;
    // One of the window's pixels in twips, at the window's DPI.
    virtual double twipsPerPixel() const = 0;

    ScaleMode scaleMode() const { return scale_; }
    double twipsPerUnitX() const { return scale_ == ScaleMode::Pixels ? twipsPerPixel() : 1.0; }
    double twipsPerUnitY() const { return twipsPerUnitX(); }
    // The window's pixels in one unit: 1 in a pixel scale, 1/15 in twips at 96 DPI.
    double pixelsPerUnitX() const { return twipsPerUnitX() / twipsPerPixel(); }
    double pixelsPerUnitY() const { return twipsPerUnitY() / twipsPerPixel(); }
    // The client area, in the scale.
    double ScaleWidth() const;
    double ScaleHeight() const;

protected:
    explicit Container(ScaleMode scale) : scale_(scale) {}

private:
    ScaleMode scale_;
};

}  // namespace platform
