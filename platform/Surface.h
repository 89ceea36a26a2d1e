#pragma once
// The drawing surface forms and picture boxes share.
#include <memory>
#include <span>

#include "Bitmap.h"
#include "Container.h"

namespace platform {

// What forms and picture boxes share: a background, a persistent image of the client size that
// repaints the window, a picture, and a pen that draws boxes straight into the image's pixels.
class Surface : public Container {
public:

    Colour BackColor() const { return back_; }
    void SetBackColor(Colour c);
    Colour ForeColor() const { return fore_; }
    void SetForeColor(Colour c) { fore_ = c; }
    int DrawMode() const { return drawMode_; }      // 13 copy pen, 7 exclusive-or pen, 6 invert
    void SetDrawMode(int m) { drawMode_ = m; }
    int DrawStyle() const { return drawStyle_; }    // 0 solid, 2 dotted
    void SetDrawStyle(int s) { drawStyle_ = s; }
    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void SetCurrentX(float x) { currentX_ = x; }
    void SetCurrentY(float y) { currentY_ = y; }

    bool AutoRedraw() const { return autoRedraw_; }
    // Switching it off repaints the window from the image, so what was drawn into the image
    // through hDC() meanwhile shows.
    void SetAutoRedraw(bool on);
    // Setting the picture resets the persistent image to the background with the picture on it.
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(const Picture& p);
    // The persistent image itself, as a picture.
    Picture Image() const { return Picture(image_); }
    // The persistent image's DC while AutoRedraw is on, else the window's own (CS_OWNDC).
    // Borrowed either way: the caller neither releases nor deletes it, and it serves for the one
    // routine that asked, since the image changes with the box's size.
    HDC hDC() const;

    // An unfilled box between two corners in either order, corners included, in the current pen.
    // Only the touched pixels are repainted; the current point ends at the second corner.
    void Box(float x1, float y1, float x2, float y2);
    void Refresh();

    // Borrowed: valid until the image next changes size.
    const Bitmap& image() const { return *image_; }

protected:
    Surface(ScaleMode scale, Colour back, Colour fore, bool autoRedraw)
        : Container(scale), back_(back), fore_(fore), autoRedraw_(autoRedraw) {}
    // Keeps the image as large as the client area, keeping what it held.
    void fitImage(int width, int height);
    // WM_PAINT: copies the update region, rectangle by rectangle, from the image.
    void paint();

private:
    // Adds the rectangles to the window's update region in one go.
    void invalidate(std::span<const RECT> rects);

    Colour back_ = kWindowBackground, fore_ = kWindowText;
    int drawMode_ = 13, drawStyle_ = 0;
    float currentX_ = 0, currentY_ = 0;
    bool autoRedraw_ = false;
    Picture picture_;
    std::shared_ptr<Bitmap> image_ = std::make_shared<Bitmap>(0, 0);
};

}  // namespace platform
